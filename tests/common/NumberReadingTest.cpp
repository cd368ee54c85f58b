#include <gtest/gtest.h>

#include <optional>

#include "common/Bytes.h"
#include "common/NumberReading.h"

namespace tagwright {
namespace {

TEST(LeadingNumber, ReadsUpToTheFirstCharacterThatCannotContinue) {
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {"12", 12},     {"  7x", 7}, {"-3", -3}, {"+4", 4},  {".5", 0.5},      {"5.", 5},
      {"2.5.1", 2.5}, {"1 2", 1},  {"", 0},    {"x1", 0},  {"-", 0},         {".", 0},
      {"- 1", 0},     {"1e3", 1},  {"\t5", 0}, {"007", 7}, {"-0.25", -0.25},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(LeadingNumber(c.text), c.value) << '"' << c.text << '"';
}

TEST(StrictNumber, ReadsTheWholeTextOrNothing) {
  const NumberFormat plain{'.', 0};
  const NumberFormat english{'.', ','};
  const NumberFormat german{',', '.'};
  const struct {
    const char* text;
    NumberFormat format;
    std::optional<double> value;
  } cases[] = {
      {"500", plain, 500},
      {" 500 ", plain, 500},
      {"-20", plain, -20},
      {"+4", plain, 4},
      {"2.5", plain, 2.5},
      {".5", plain, 0.5},
      {"5.", plain, 5},
      {"1e3", plain, 1000},
      {"1E-2", plain, 0.01},
      {"007", plain, 7},
      {"", plain, {}},
      {"   ", plain, {}},
      {"x", plain, {}},
      {"3x", plain, {}},
      {"1 2", plain, {}},
      {"1e", plain, {}},
      {"-", plain, {}},
      {".", plain, {}},
      {"2.5.1", plain, {}},
      {"\t5", plain, {}},
      {"1,000", plain, {}},
      {"1e999", plain, {}},
      {"- 1", plain, {}},
      {"1,000", english, 1000},
      {"1,000.5", english, 1000.5},
      {"1,", english, {}},
      {",1", english, {}},
      {"1.5,0", english, {}},
      {"2,5", german, 2.5},
      {"2.5", german, 25},
      {"1.000,25", german, 1000.25},
      {"2.5.", german, {}},
  };
  for (const auto& c : cases) {
    const std::optional<double> got = StrictNumber(c.text, c.format);
    EXPECT_EQ(got.has_value(), c.value.has_value()) << '"' << c.text << '"';
    if (got && c.value) {
      EXPECT_DOUBLE_EQ(*got, *c.value) << '"' << c.text << '"';
    }
  }
}

TEST(StrictNumber, CharactersAboveAsciiNeverCountAsDigits) {
  EXPECT_FALSE(StrictNumber(Bytes({'1', 185}), NumberFormat{}));  // superscript one
  EXPECT_FALSE(StrictNumber(Bytes({160, '1'}), NumberFormat{}));  // no-break space is no blank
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
