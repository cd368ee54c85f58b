#pragma once
// The currencies whose signs a price may carry, and how each writes its minor unit.
#include <span>
#include <string_view>

namespace tagwright {

struct Currency {
  std::string_view code;       // ISO 4217, as shops also write it ("3,29 EUR")
  std::string_view sign;       // "€" (UTF-8)
  std::string_view minorSign;  // the minor unit after a number ("99p", "40.5¢")
  int minorDigits;             // minor units to the major unit, as a power of ten
};

std::span<const Currency> Currencies();
// The currency of this ISO code; nullptr where the table has none.
const Currency* CurrencyOfCode(std::string_view code);

}  // namespace tagwright
