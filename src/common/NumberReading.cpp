#include "common/NumberReading.h"

#include <charconv>
#include <cmath>
#include <limits>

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
  const auto [end, ec] = std::from_chars(text.data() + start, text.data() + i, value,
                                         std::chars_format::fixed);
  if (ec == std::errc::result_out_of_range) value = std::numeric_limits<double>::infinity();
  (void)end;
  return negative ? -value : value;
}

std::int64_t RoundHalfEven(double value) noexcept {
  constexpr double kLimit = 9.2e18;  // inside the range of a 64-bit integer
  if (std::isnan(value)) return 0;
  if (value >= kLimit) return static_cast<std::int64_t>(kLimit);
  if (value <= -kLimit) return -static_cast<std::int64_t>(kLimit);
  return static_cast<std::int64_t>(std::nearbyint(value));  // the default rounding mode is to nearest, ties to even
}

}  // namespace tagwright
