#include "common/NumberReading.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <locale>
#include <string>

#include "common/Bytes.h"

namespace tagwright {

double LeadingNumber(std::string_view text) noexcept {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const std::size_t start = i;
  bool point = false;
  bool digits = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      digits = true;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (!digits) return 0.0;
  // from_chars reads the same whatever the locale; it takes "5." and ".5" as they stand.
  double value = 0.0;
  const auto [end, ec] = std::from_chars(text.data() + start, text.data() + i, value, std::chars_format::fixed);
  if (ec == std::errc::result_out_of_range) value = std::numeric_limits<double>::infinity();
  (void)end;
  return negative ? -value : value;
}

const NumberFormat& UserNumberFormat() {
  static const NumberFormat format = [] {
    NumberFormat f;
    try {
      const std::locale user("");
      const auto& punct = std::use_facet<std::numpunct<char>>(user);
      f.decimalPoint = punct.decimal_point();
      // An empty grouping means the locale writes no separators, whatever thousands_sep says.
      if (!punct.grouping().empty() && Code(punct.thousands_sep()) > 32) f.thousandsSeparator = punct.thousands_sep();
      if (Code(f.decimalPoint) <= 32 || f.decimalPoint == f.thousandsSeparator) f = NumberFormat{};
    } catch (const std::exception&) {
      // A LANG naming a locale that is not installed: fall back to plain "." numbers.
    }
    return f;
  }();
  return format;
}

std::optional<double> StrictNumber(std::string_view text, const NumberFormat& format) {
  auto isDigit = [](char c) { return Code(c) >= '0' && Code(c) <= '9'; };
  std::size_t i = 0;
  std::size_t end = text.size();
  while (i < end && text[i] == ' ') ++i;
  while (end > i && text[end - 1] == ' ') --end;
  // Rebuilt in the one form that from_chars reads: no separators, "." as the point, no "+".
  std::string plain;
  plain.reserve(end - i);
  if (i < end && (text[i] == '+' || text[i] == '-')) {
    if (text[i] == '-') plain.push_back('-');
    ++i;
  }
  bool digits = false;
  bool point = false;
  for (; i < end; ++i) {
    const char c = text[i];
    if (isDigit(c)) {
      digits = true;
      plain.push_back(c);
    } else if (c == format.decimalPoint && !point) {
      point = true;
      plain.push_back('.');
    } else if (format.thousandsSeparator != 0 && c == format.thousandsSeparator && !point && i > 0 &&
               isDigit(text[i - 1]) && i + 1 < end && isDigit(text[i + 1])) {
      // a grouping separator between two digits of the whole part: read past it
    } else {
      break;
    }
  }
  if (!digits) return std::nullopt;
  if (i < end && (text[i] == 'e' || text[i] == 'E')) {
    plain.push_back('e');
    ++i;
    if (i < end && (text[i] == '+' || text[i] == '-')) plain.push_back(text[i++]);
    bool exponentDigits = false;
    for (; i < end && isDigit(text[i]); ++i) {
      exponentDigits = true;
      plain.push_back(text[i]);
    }
    if (!exponentDigits) return std::nullopt;
  }
  if (i != end) return std::nullopt;
  double value = 0.0;
  const char* last = plain.data() + plain.size();
  const auto [stop, ec] = std::from_chars(plain.data(), last, value);
  if (ec != std::errc() || stop != last || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::int64_t RoundHalfEven(double value) noexcept {
  constexpr double kLimit = 9.2e18;  // inside the range of a 64-bit integer
  if (std::isnan(value)) return 0;
  if (value >= kLimit) return static_cast<std::int64_t>(kLimit);
  if (value <= -kLimit) return -static_cast<std::int64_t>(kLimit);
  return static_cast<std::int64_t>(std::nearbyint(value));  // the default rounding mode is to nearest, ties to even
}

}  // namespace tagwright
