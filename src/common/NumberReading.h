#pragma once
// The number readings that the program applies to texts typed by the operator.
#include <cstdint>
#include <optional>
#include <string_view>

namespace tagwright {

// Leading-number reading: skips leading blanks, then reads an optional sign, digits and
// one optional decimal point up to the first character that cannot continue the number.
// Nothing readable gives 0.
double LeadingNumber(std::string_view text) noexcept;

// The separators of the user's numbers. thousandsSeparator 0: the locale groups no digits.
struct NumberFormat {
  char decimalPoint = '.';
  char thousandsSeparator = 0;
};

// The separators of the user's locale (LC_NUMERIC and friends from the environment), read
// once. A locale that cannot be had, or whose separators are not single bytes, gives "." and
// no grouping.
const NumberFormat& UserNumberFormat();

// Strict reading: the whole text as a number, blanks (code 32) before and after allowed.
// Grammar: optional sign, digits with at most one decimal point (at least one digit), then an
// optional exponent (e or E, optional sign, digits). A thousands separator may stand between
// two digits before the decimal point. Anything else, an empty text, or a number beyond the
// range of a double gives nothing.
std::optional<double> StrictNumber(std::string_view text, const NumberFormat& format);

// A whole number from a reading, halves going to the even neighbour (2.5 gives 2, 3.5 gives 4).
// Values beyond the range of a 64-bit integer are held at its ends.
std::int64_t RoundHalfEven(double value) noexcept;

// A remainder that takes the sign of the number divided (-7 mod 4 is -3).
constexpr std::int64_t ModSigned(std::int64_t dividend, std::int64_t divisor) noexcept {
  return dividend % divisor;  // C++ truncates towards zero, which gives exactly this sign rule
}

}  // namespace tagwright
