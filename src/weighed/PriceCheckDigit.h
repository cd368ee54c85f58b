#pragma once
// The price check digit of a weighed item's code: GS1's check over the 4 or 5 digits of a
// price (or weight), which a till reads to tell a misread price from a true one.
#include <optional>
#include <string_view>

namespace tagwright {

// The check digit of 4 or 5 digits; nothing for any other text.
std::optional<char> PriceCheckDigit(std::string_view digits);

}  // namespace tagwright
