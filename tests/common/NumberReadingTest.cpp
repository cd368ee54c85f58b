#include <gtest/gtest.h>

#include "common/NumberReading.h"

namespace tagwright {
namespace {

TEST(LeadingNumber, ReadsUpToTheFirstCharacterThatCannotContinue) {
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {"12", 12},     {"  7x", 7},  {"-3", -3},    {"+4", 4},     {".5", 0.5},  {"5.", 5},
      {"2.5.1", 2.5}, {"1 2", 1},   {"", 0},       {"x1", 0},     {"-", 0},     {".", 0},
      {"- 1", 0},     {"1e3", 1},   {"\t5", 0},    {"007", 7},    {"-0.25", -0.25},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(LeadingNumber(c.text), c.value) << '"' << c.text << '"';
}

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
  EXPECT_EQ(RoundHalfEven(0.5), 0);
  EXPECT_EQ(RoundHalfEven(1.5), 2);
  EXPECT_EQ(RoundHalfEven(2.5), 2);
  EXPECT_EQ(RoundHalfEven(-2.5), -2);
  EXPECT_EQ(RoundHalfEven(-3.5), -4);
  EXPECT_EQ(RoundHalfEven(2.51), 3);
  EXPECT_EQ(RoundHalfEven(1e300), RoundHalfEven(1e19));  // held at the end of the range
}

TEST(ModSigned, TakesTheSignOfTheDividend) {
  EXPECT_EQ(ModSigned(7, 4), 3);
  EXPECT_EQ(ModSigned(-7, 4), -3);
  EXPECT_EQ(ModSigned(-8, 4), 0);
}

}  // namespace
}  // namespace tagwright
