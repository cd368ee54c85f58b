#pragma once
// Code 93's symbol values and its two check characters, shared by the encoder, which writes
// the checks, and the bar builder, which recognises them at the end of a full-ASCII text.
#include <cstdint>

#include "barcode/FullAscii.h"

namespace tagwright {

// The value of a Code 93 character as the barcode text and the full-ASCII pairs write it, or
// -1: the 43 data characters, then the shifts (%), (/) and (+) as "[", "\" and "]".
constexpr int Code93Value(int code) noexcept {
  switch (code) {
    case '[': return 44;                    // shift (%)
    case '\\': return 45;                   // shift (/)
    case ']': return 46;                    // shift (+)
    default: return Code39CharValue(code);  // "*" is shift ($), 43
  }
}

// The C and K check values of the symbol values given to Add from the rightmost leftwards:
// C weighs them 1 to 20, K 2 to 15 and then 1 to 15, each weighting starting again after its
// last weight; K also weighs C, with 1.
class Code93Checks {
 public:
  constexpr void Add(int value) noexcept {
    sumC_ += value * (place_ % 20 + 1);
    sumK_ += value * ((place_ + 1) % 15 + 1);
    ++place_;
  }
  constexpr int C() const noexcept { return static_cast<int>(sumC_ % 47); }
  constexpr int K() const noexcept { return static_cast<int>((sumK_ + C()) % 47); }

 private:
  std::int64_t sumC_ = 0;
  std::int64_t sumK_ = 0;
  std::int64_t place_ = 0;  // position from the right, minus one
};

}  // namespace tagwright
