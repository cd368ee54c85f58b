#include "weighed/WeighedCode.h"

#include <algorithm>
#include <charconv>

#include "barcode/EanCheck.h"
#include "weighed/PriceCheckDigit.h"

namespace tagwright {
namespace {

constexpr std::size_t kCodeDigits = 13;

std::int64_t PowerOfTen(int exponent) {
  std::int64_t power = 1;
  for (int i = 0; i < exponent; ++i) power *= 10;
  return power;
}

// The prefixes of that many digits that mark a weighed item: 20 to 29 for two.
std::int64_t LeastPrefix(const WeighedLayout& layout) { return 2 * PowerOfTen(layout.prefixDigits - 1); }
std::int64_t MostPrefix(const WeighedLayout& layout) { return 3 * PowerOfTen(layout.prefixDigits - 1) - 1; }

std::string Padded(std::int64_t number, int digits) {
  std::string text = std::to_string(number);
  return std::string(static_cast<std::size_t>(digits) - std::min(text.size(), static_cast<std::size_t>(digits)), '0') +
         text;
}

std::int64_t Number(std::string_view digits) {
  std::int64_t number = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), number);
  return number;
}

std::string_view ValueWord(const WeighedLayout& layout) {
  return layout.value == WeighedValue::Price ? "price" : "weight";
}

std::string_view ValueUnit(const WeighedLayout& layout) {
  return layout.value == WeighedValue::Price ? " in the money's smallest unit" : " grams";
}

Problem Refused(std::string text) { return {Problem::Reason::Barcode, std::move(text)}; }

// "the layout IIIII V PPPP holds item numbers from 0 to 99999, not 123456"
Problem BeyondLayout(const WeighedLayout& layout, std::string_view what, int digits, std::int64_t given,
                     std::string_view unit = {}) {
  return Refused("the layout " + std::string(layout.name) + " holds " + std::string(what) + " from 0 to " +
                 std::to_string(PowerOfTen(digits) - 1) + std::string(unit) + ", not " + std::to_string(given));
}

}  // namespace

MaybeProblem BuildWeighedCode(const WeighedLayout& layout, const WeighedItem& item, std::string& code) {
  if (item.prefix < LeastPrefix(layout) || item.prefix > MostPrefix(layout)) {
    return Refused("a weighed item's code starts with " + std::to_string(LeastPrefix(layout)) + " to " +
                   std::to_string(MostPrefix(layout)) + ", not " + std::to_string(item.prefix));
  }
  if (item.item < 0 || item.item >= PowerOfTen(layout.itemDigits))
    return BeyondLayout(layout, "item numbers", layout.itemDigits, item.item);
  if (item.value < 0 || item.value >= PowerOfTen(layout.valueDigits))
    return BeyondLayout(layout, std::string(ValueWord(layout)) + "s", layout.valueDigits, item.value,
                        ValueUnit(layout));

  const std::string value = Padded(item.value, layout.valueDigits);
  std::string digits = Padded(item.prefix, layout.prefixDigits) + Padded(item.item, layout.itemDigits);
  if (layout.priceCheckDigit) digits += *PriceCheckDigit(value);
  digits += value;
  digits += EanCheckDigit(EanKind::Ean13, digits);
  code = std::move(digits);
  return std::nullopt;
}

MaybeProblem ReadWeighedCode(const WeighedLayout& layout, std::string_view code, WeighedItem& item) {
  const std::string shown(code);
  if (code.size() != kCodeDigits || !std::ranges::all_of(code, [](char c) { return c >= '0' && c <= '9'; }))
    return Refused("\"" + shown + "\" is no EAN-13: it must be 13 digits");
  const char check = EanCheckDigit(EanKind::Ean13, code.substr(0, kCodeDigits - 1));
  if (code.back() != check)
    return Refused("the check digit of " + shown + " should be " + check + ", not " + code.back());

  std::size_t at = 0;
  const auto take = [&](int digits) {
    const std::string_view taken = code.substr(at, static_cast<std::size_t>(digits));
    at += static_cast<std::size_t>(digits);
    return taken;
  };
  const std::int64_t prefix = Number(take(layout.prefixDigits));
  if (prefix < LeastPrefix(layout) || prefix > MostPrefix(layout)) {
    return Refused(shown + " is no weighed item's code: it starts with " + Padded(prefix, layout.prefixDigits) +
                   ", not with " + std::to_string(LeastPrefix(layout)) + " to " + std::to_string(MostPrefix(layout)));
  }
  const std::int64_t number = Number(take(layout.itemDigits));
  const char priceCheck = layout.priceCheckDigit ? take(1).front() : 0;
  const std::string_view value = take(layout.valueDigits);
  if (layout.priceCheckDigit) {
    const char right = *PriceCheckDigit(value);
    if (priceCheck != right) {
      return Refused("the check digit of the " + std::string(ValueWord(layout)) + " in " + shown + " should be " +
                     right + ", not " + priceCheck);
    }
  }
  item = {static_cast<int>(prefix), number, Number(value)};
  return std::nullopt;
}

}  // namespace tagwright
