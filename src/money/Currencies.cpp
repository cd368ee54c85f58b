#include "money/Currencies.h"

namespace tagwright {
namespace {

constexpr Currency kCurrencies[] = {
    {"EUR", "\xE2\x82\xAC", "ct", 2},  // €
    {"GBP", "\xC2\xA3", "p", 2},       // £, pence
    {"USD", "$", "\xC2\xA2", 2},       // $, ¢
    {"CHF", "Fr.", "Rp.", 2},          // Franken, Rappen
};

}  // namespace

std::span<const Currency> Currencies() { return kCurrencies; }

const Currency* CurrencyOfCode(std::string_view code) {
  for (const Currency& currency : kCurrencies)
    if (currency.code == code) return &currency;
  return nullptr;
}

}  // namespace tagwright
