#include "money/Decimal.h"

#include <limits>

namespace tagwright {
namespace {

// 128 bits hold the product of two 64-bit numbers, so that a × b ÷ c is rounded once, exactly.
__extension__ using Wide = __int128;

constexpr Wide kLowest = std::numeric_limits<std::int64_t>::min();
constexpr Wide kHighest = std::numeric_limits<std::int64_t>::max();

// 10^n for n from 0 to 38, the most a Wide holds.
std::optional<Wide> PowerOfTen(int n) {
  if (n < 0 || n > 38) return std::nullopt;
  Wide p = 1;
  for (int i = 0; i < n; ++i) p *= 10;
  return p;
}

std::optional<Wide> Times(Wide a, Wide b) {
  Wide product = 0;
  if (__builtin_mul_overflow(a, b, &product)) return std::nullopt;
  return product;
}

Wide Abs(Wide v) { return v < 0 ? -v : v; }

// n ÷ d, rounded as told (d not zero).
Wide Divided(Wide n, Wide d, Rounding rounding) {
  Wide quotient = n / d;
  const Wide remainder = Abs(n % d);
  if (rounding == Rounding::HalfUp && remainder != 0 && remainder >= Abs(d) - remainder)
    quotient += (n < 0) != (d < 0) ? -1 : 1;
  return quotient;
}

std::optional<Decimal> Fitted(Wide units, int scale) {
  if (units < kLowest || units > kHighest || scale < 0 || scale > kMostScale) return std::nullopt;
  return Decimal{static_cast<std::int64_t>(units), scale};
}

// The units of value at the larger scale `scale` (no more than kMostScale above its own).
Wide UnitsAt(Decimal value, int scale) { return static_cast<Wide>(value.units) * *PowerOfTen(scale - value.scale); }

}  // namespace

bool operator==(const Decimal& a, const Decimal& b) { return (a <=> b) == 0; }

std::strong_ordering operator<=>(const Decimal& a, const Decimal& b) {
  const int scale = a.scale > b.scale ? a.scale : b.scale;
  return UnitsAt(a, scale) <=> UnitsAt(b, scale);
}

std::optional<Decimal> Rescaled(Decimal value, int scale, Rounding rounding) {
  if (scale < 0 || scale > kMostScale) return std::nullopt;
  if (scale >= value.scale) return Fitted(UnitsAt(value, scale), scale);
  return Fitted(Divided(value.units, *PowerOfTen(value.scale - scale), rounding), scale);
}

std::optional<Decimal> Sum(Decimal a, Decimal b) {
  const int scale = a.scale > b.scale ? a.scale : b.scale;
  return Fitted(UnitsAt(a, scale) + UnitsAt(b, scale), scale);
}

std::optional<Decimal> Difference(Decimal a, Decimal b) { return Sum(a, Decimal{-b.units, b.scale}); }

std::optional<Decimal> Product(Decimal a, Decimal b) {
  return Fitted(static_cast<Wide>(a.units) * b.units, a.scale + b.scale);
}

std::optional<Decimal> MulDiv(Decimal a, Decimal b, Decimal c, int scale, Rounding rounding) {
  if (c.units == 0 || scale < 0 || scale > kMostScale) return std::nullopt;
  // a·b/c at `scale` is a.units·b.units·10^shift / c.units, with shift = scale + c.scale - a.scale - b.scale.
  std::optional<Wide> numerator = static_cast<Wide>(a.units) * b.units;
  Wide denominator = c.units;
  const int shift = scale + c.scale - a.scale - b.scale;
  if (const std::optional<Wide> power = PowerOfTen(shift < 0 ? -shift : shift); !power) {
    return std::nullopt;
  } else if (shift >= 0) {
    numerator = Times(*numerator, *power);
  } else if (const std::optional<Wide> wider = Times(denominator, *power)) {
    denominator = *wider;
  } else {
    return std::nullopt;
  }
  if (!numerator) return std::nullopt;
  return Fitted(Divided(*numerator, denominator, rounding), scale);
}

}  // namespace tagwright
