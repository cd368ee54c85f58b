#include "money/MoneyWriting.h"

#include <algorithm>

#include "money/Currencies.h"

namespace tagwright {

std::string WriteNumber(Decimal value, const NumberForm& form, char fallbackSeparator) {
  const bool negative = value.units < 0;
  // The digits of the magnitude, at least one before the decimals (-0,05 is "-0,05").
  std::string digits;
  for (std::uint64_t u = negative ? 0 - static_cast<std::uint64_t>(value.units)
                                  : static_cast<std::uint64_t>(value.units);
       u > 0 || static_cast<int>(digits.size()) <= value.scale; u /= 10)
    digits.insert(digits.begin(), static_cast<char>('0' + u % 10));
  const std::size_t whole = digits.size() - static_cast<std::size_t>(value.scale);
  std::string out = negative ? "-" : "";
  for (std::size_t i = 0; i < whole; ++i) {
    if (i > 0 && (whole - i) % 3 == 0) out += form.groupSeparator;
    out += digits[i];
  }
  if (value.scale > 0) {
    const char implied = ImpliedDecimalSeparator(form);
    out += implied != 0 ? implied : fallbackSeparator;
    out.append(digits, whole);
  }
  return out;
}

std::string WriteAmount(Decimal value, const MoneyForm& form, char fallbackSeparator) {
  // In minor units the same units stand at fewer decimals (0,733 £ is 73.3p).
  const Currency* currency = form.minorUnits ? CurrencyOfCode(form.currencyCode) : nullptr;
  std::optional<Decimal> minor;
  if (currency != nullptr) minor = Rescaled(value, std::max(value.scale, currency->minorDigits), Rounding::HalfUp);
  if (minor) minor->scale -= currency->minorDigits;
  std::string number = WriteNumber(minor.value_or(value), form.number, fallbackSeparator);
  const bool negative = !number.empty() && number.front() == '-';
  if (negative) number.erase(0, 1);
  const std::string blank = form.currencySpaced ? " " : "";
  std::string out = negative ? "-" : "";
  if (form.currency.empty()) return out + number;
  return form.currencyFirst ? out + form.currency + blank + number : out + number + blank + form.currency;
}

}  // namespace tagwright
