#pragma once
// The number readings that the program applies to texts typed by the operator.
#include <cstdint>
#include <string_view>

namespace tagwright {

// Leading-number reading: skips leading blanks, then reads an optional sign, digits and
// one optional decimal point up to the first character that cannot continue the number.
// Nothing readable gives 0.
double LeadingNumber(std::string_view text) noexcept;

// A whole number from a reading, halves going to the even neighbour (2.5 gives 2, 3.5 gives 4).
// Values beyond the range of a 64-bit integer are held at its ends.
std::int64_t RoundHalfEven(double value) noexcept;

// A remainder that takes the sign of the number divided (-7 mod 4 is -3).
constexpr std::int64_t ModSigned(std::int64_t dividend, std::int64_t divisor) noexcept {
  return dividend % divisor;  // C++ truncates towards zero, which gives exactly this sign rule
}

}  // namespace tagwright
