// Exact decimals: values compared as values, and every rounding the one it is named.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "money/Decimal.h"

namespace tagwright {

void PrintTo(const Decimal& d, std::ostream* out) { *out << d.units << "e-" << d.scale; }

namespace {

TEST(Decimal, ComparesByValueWhateverTheScale) {
  EXPECT_EQ((Decimal{25, 1}), (Decimal{250, 2}));
  EXPECT_LT((Decimal{199, 2}), (Decimal{2, 0}));
  EXPECT_GT((Decimal{-1, 3}), (Decimal{-1, 2}));
  EXPECT_EQ((Decimal{0, 0}), (Decimal{0, 18}));
  // The largest units at the largest scale against the smallest at none.
  EXPECT_LT((Decimal{std::numeric_limits<std::int64_t>::max(), kMostScale}), (Decimal{10, 0}));
}

TEST(Decimal, RescalingRoundsAsNamed) {
  const struct {
    Decimal value;
    int scale;
    Rounding rounding;
    std::optional<Decimal> expected;
  } cases[] = {
      {{5, 3}, 2, Rounding::HalfUp, Decimal{1, 2}},    // 0,005 -> 0,01
      {{-5, 3}, 2, Rounding::HalfUp, Decimal{-1, 2}},  // halves away from zero
      {{49, 4}, 2, Rounding::HalfUp, Decimal{0, 2}},   // 0,0049 -> 0,00
      {{7114, 3}, 2, Rounding::HalfUp, Decimal{711, 2}},
      {{99, 4}, 2, Rounding::Down, Decimal{0, 2}},  // towards zero
      {{-99, 4}, 2, Rounding::Down, Decimal{0, 2}},
      {{2, 0}, 2, Rounding::Down, Decimal{200, 2}},  // more decimals: exact
      {{std::numeric_limits<std::int64_t>::max(), 0}, 1, Rounding::HalfUp, std::nullopt},
      {{1, 0}, kMostScale + 1, Rounding::HalfUp, std::nullopt},
  };
  for (const auto& c : cases) {
    const std::optional<Decimal> got = Rescaled(c.value, c.scale, c.rounding);
    ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.value.units << "e-" << c.value.scale;
    if (got) {
      EXPECT_EQ(got->units, c.expected->units);
      EXPECT_EQ(got->scale, c.scale);
    }
  }
}

TEST(Decimal, SumsAndProductsAreExact) {
  EXPECT_EQ(Sum({10, 2}, {20, 2}), (Decimal{30, 2}));  // 0,10 + 0,20 is 0,30, exactly
  EXPECT_EQ(Difference({1, 0}, {1, 2}), (Decimal{99, 2}));
  EXPECT_EQ(Product({12, 0}, {28349523125, 9}), (Decimal{340194277500, 9}));  // 12 oz in g
  EXPECT_FALSE(Sum({std::numeric_limits<std::int64_t>::max(), 0}, {1, 0}));
  EXPECT_FALSE(Product({std::numeric_limits<std::int64_t>::max(), 0}, {2, 0}));
}

TEST(Decimal, MulDivRoundsOnceAsNamed) {
  EXPECT_EQ(MulDiv({249, 2}, {1000, 0}, {350, 0}, 2, Rounding::HalfUp), (Decimal{711, 2}));  // 7,1142…
  EXPECT_EQ(MulDiv({329, 2}, {16, 0}, {12, 0}, 2, Rounding::HalfUp), (Decimal{439, 2}));     // 4,3866…
  EXPECT_EQ(MulDiv({1, 0}, {1, 0}, {3, 0}, 6, Rounding::Down), (Decimal{333333, 6}));
  EXPECT_FALSE(MulDiv({1, 0}, {1, 0}, {0, 2}, 2, Rounding::HalfUp));  // no dividing by zero
  EXPECT_FALSE(MulDiv({std::numeric_limits<std::int64_t>::max(), 0}, {std::numeric_limits<std::int64_t>::max(), 0},
                      {1, 0}, 0, Rounding::HalfUp));
  // Every small quotient, against whole-number arithmetic: halves away from zero, or towards it.
  for (int n = -60; n <= 60; ++n) {
    for (int d = -7; d <= 7; ++d) {
      if (d == 0) continue;
      const int sign = (n < 0) != (d < 0) ? -1 : 1;
      const int magnitudeN = n < 0 ? -n : n, magnitudeD = d < 0 ? -d : d;
      const int halfUp = sign * ((2 * magnitudeN + magnitudeD) / (2 * magnitudeD));
      EXPECT_EQ(MulDiv({n, 0}, {1, 0}, {d, 0}, 0, Rounding::HalfUp), (Decimal{halfUp, 0})) << n << "/" << d;
      EXPECT_EQ(MulDiv({n, 0}, {1, 0}, {d, 0}, 0, Rounding::Down), (Decimal{n / d, 0})) << n << "/" << d;
    }
  }
}

}  // namespace
}  // namespace tagwright
