#pragma once
// An exact decimal number: a whole number of units of 10^-scale ("2,49" is 249 at scale 2).
// Prices, prior prices, unit prices and net quantities are held so, and no binary floating
// point comes near them: 0,10 + 0,20 is 0,30, and a unit price is the one a shop works out by
// hand. Every operation that can leave 64 bits gives nothing rather than a wrong value.
#include <compare>
#include <cstdint>
#include <optional>

namespace tagwright {

// The most decimals a Decimal carries.
inline constexpr int kMostScale = 18;

// How a value that falls between two neighbours of a scale is brought to one of them. Every
// operation that drops digits is told which, so that no rounding happens unseen.
enum class Rounding {
  // To the nearer neighbour, halves away from zero: commercial rounding, as shops expect
  // (0,005 gives 0,01; -0,005 gives -0,01).
  HalfUp,
  // Towards zero: a reduction in percent is never claimed larger than it is.
  Down,
};

struct Decimal {
  std::int64_t units = 0;
  int scale = 0;  // 0 to kMostScale

  // By value: 2,5 equals 2,50.
  friend bool operator==(const Decimal& a, const Decimal& b);
  friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b);
};

// The same value at another scale (0 to kMostScale), rounded as told where digits are dropped.
std::optional<Decimal> Rescaled(Decimal value, int scale, Rounding rounding);
// a + b and a - b at the larger of their scales.
std::optional<Decimal> Sum(Decimal a, Decimal b);
std::optional<Decimal> Difference(Decimal a, Decimal b);
// a × b exactly (the scales add up).
std::optional<Decimal> Product(Decimal a, Decimal b);
// a × b ÷ c at `scale`, rounded once, as told; nothing where c is zero.
std::optional<Decimal> MulDiv(Decimal a, Decimal b, Decimal c, int scale, Rounding rounding);

}  // namespace tagwright
