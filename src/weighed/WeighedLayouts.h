#pragma once
// How shops' scales write a weighed item's EAN-13: a prefix 20 to 29, the item number, the
// price (or weight), with or without a price check digit ahead of it, and the EAN-13 check
// digit last. One table of the layouts in use; a layout is named as it spells its digits, I the
// item number, V the price check digit, P the price and W the weight.
#include <span>
#include <string_view>

namespace tagwright {

enum class WeighedValue {
  Price,   // in the smallest unit of the money (cents)
  Weight,  // in grams
};

struct WeighedLayout {
  std::string_view name;  // "IIIII V PPPP"
  int prefixDigits;       // the prefix, 2 from 20 to 29
  int itemDigits;
  bool priceCheckDigit;  // a price check digit stands ahead of the value
  int valueDigits;
  WeighedValue value;
};

// The layout where the shop chose none: the prefix, an item number of 5, the price check
// digit and a price of 4.
inline constexpr std::string_view kDefaultWeighedLayout = "IIIII V PPPP";

std::span<const WeighedLayout> WeighedLayouts();
// The layout of that name, exactly as the table writes it; nothing for another name.
const WeighedLayout* FindWeighedLayout(std::string_view name);

}  // namespace tagwright
