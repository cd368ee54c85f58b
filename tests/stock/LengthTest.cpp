// Lengths as stock writes them, held exactly and rounded to twips.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "stock/Length.h"

namespace tagwright {
namespace {

// Exactly this many units of 1/127,000,000,000 twip.
constexpr std::int64_t Units(std::int64_t twips, std::int64_t numerator = 0, std::int64_t denominator = 1) {
  return twips * Length::kPerTwip + numerator * Length::kPerTwip / denominator;
}

struct LengthCase {
  const char* text;
  std::int64_t units;
};

TEST(Length, EveryUnitConvertsExactly) {
  const LengthCase cases[] = {
      {"72pt", Units(1440)},
      {"72", Units(1440)},  // points without a unit
      {"1in", Units(1440)},
      {"6pc", Units(1440)},
      {"25.4mm", Units(1440)},
      {"2.54cm", Units(1440)},
      {"0.0625in", Units(90)},
      {"21.2", Units(424)},
      {"63.5mm", Units(3600)},
      {"5mm", Units(0, 36000, 127)},  // 283 59/127 twips
      {"15.5mm", Units(0, 111600, 127)},
      {"1.333333333pt", Units(26, 66666666, 100000000)},
      {"0 pt", 0},  // the format's own default, with its blank
      {" 1.5in ", Units(2160)},
      {"-0.5mm", -Units(0, 3600, 127)},
      {"+.5in", Units(720)},
      {"1e2pt", Units(2000)},
      {"3.93386e-16pt", 0},  // far below a unit
      {"in", 0},             // a unit without a number, as the data has it
      {"", 0},
  };
  for (const LengthCase& c : cases) {
    const std::optional<Length> length = ParseLength(c.text);
    ASSERT_TRUE(length) << c.text;
    EXPECT_EQ(length->Units(), c.units) << c.text;
  }
}

TEST(Length, TextThatIsNoLengthIsRefused) {
  for (const char* text : {"abc", "1furlong", "1.2.3mm", "-", ".", "--1", "1e", "1mmm", "1 m m", "mm5", "1,5mm",
                           "1e20in", "99999999999999999999pt", "1.0000000000000000001pt"}) {
    EXPECT_FALSE(ParseLength(text)) << text;
  }
}

TEST(Length, CatalogueFractions) {
  EXPECT_EQ(ParseTwipsFraction("3628")->Units(), Units(3628));
  EXPECT_EQ(ParseTwipsFraction("-5")->Units(), Units(-5));
  EXPECT_EQ(ParseTwipsFraction("1512000/127")->Units(), ParseLength("210mm")->Units());
  EXPECT_EQ(ParseTwipsFraction("196693/125000000000000000000")->Units(), 0);
  for (const char* text : {"", "1/0", "a", "1/", "/2", "1.5", "1 /2", "--1", "1/-2"}) {
    EXPECT_FALSE(ParseTwipsFraction(text)) << text;
  }
}

TEST(Length, RoundsToWholeTwipsHalvesToEven) {
  const struct {
    const char* text;
    std::int64_t twips;
  } cases[] = {
      {"0.025pt", 0}, {"0.075pt", 2}, {"0.125pt", 2},   {"-0.025pt", 0}, {"-0.075pt", -2},
      {"0.026pt", 1}, {"5mm", 283},   {"63.5mm", 3600}, {"-5mm", -283},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseLength(c.text)->RoundedTwips(), c.twips) << c.text;
}

TEST(Length, FormatsForTemplateFiles) {
  EXPECT_EQ(FormatLength(Length::FromTwips(424)), "21.2pt");
  EXPECT_EQ(FormatLength(Length::FromTwips(-283)), "-14.15pt");
  EXPECT_EQ(FormatLength(Length()), "0pt");
  EXPECT_EQ(FormatLength(*ParseLength("63.5mm")), "180pt");
  EXPECT_EQ(FormatLength(*ParseLength("15.5mm")), "15.5mm");
  for (const char* text : {"15.5mm", "1.333333333pt", "0.0625in", "-0.5mm", "0.7cm"}) {
    EXPECT_EQ(ParseLength(FormatLength(*ParseLength(text))), ParseLength(text)) << text;
  }
}

}  // namespace
}  // namespace tagwright
