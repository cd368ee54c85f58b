// Weighed items' EAN-13 codes: the price check digit, the layouts, and codes built and read back.
#include <gtest/gtest.h>

#include <string>

#include "weighed/PriceCheckDigit.h"
#include "weighed/WeighedCode.h"

namespace tagwright {
namespace {

TEST(PriceCheckDigit, OfFourAndFiveDigitPrices) {
  const struct {
    std::string_view digits;
    char check;
  } cases[] = {{"2875", '9'}, {"0249", '1'}, {"0000", '0'}, {"14685", '6'}, {"00249", '7'}, {"00000", '0'}};
  for (const auto& c : cases) EXPECT_EQ(PriceCheckDigit(c.digits), c.check) << c.digits;
  for (const std::string_view other : {"", "249", "024", "002490", "02a9", "0249 "})
    EXPECT_EQ(PriceCheckDigit(other), std::nullopt) << other;
}

// GS1's weighting factors written out as arithmetic: each product's units digit less (or plus)
// its tens digit. Every price of 4 and 5 digits gets the digit the rules give.
int Weighted(char factor, int digit) {
  switch (factor) {
    case '2': return ((2 * digit) % 10 - (2 * digit) / 10 + 10) % 10;  // 2-
    case '3': return (3 * digit) % 10;                                 // 3
    case '+': return ((5 * digit) % 10 + (5 * digit) / 10) % 10;       // 5+
    default: return ((5 * digit) % 10 - (5 * digit) / 10 + 10) % 10;   // 5-
  }
}

TEST(PriceCheckDigit, FollowsTheWeightingRulesForEveryPrice) {
  for (int price = 0; price < 10000; ++price) {
    std::string digits = std::to_string(price);
    digits.insert(0, 4 - digits.size(), '0');
    int sum = 0;
    for (std::size_t i = 0; i < 4; ++i) sum += Weighted("2235"[i] == '5' ? '-' : "2235"[i], digits[i] - '0');
    ASSERT_EQ(PriceCheckDigit(digits), static_cast<char>('0' + sum * 3 % 10)) << digits;
  }
  for (int price = 0; price < 100000; ++price) {
    std::string digits = std::to_string(price);
    digits.insert(0, 5 - digits.size(), '0');
    int sum = 0;
    for (std::size_t i = 0; i < 5; ++i) sum += Weighted("+2-+2"[i], digits[i] - '0');
    const int wanted = (10 - sum % 10) % 10;
    int check = 0;
    while (Weighted('-', check) != wanted) ++check;
    ASSERT_EQ(PriceCheckDigit(digits), static_cast<char>('0' + check)) << digits;
  }
}

// Every layout fills the 13 digits, and its name spells its digits.
TEST(WeighedLayouts, FillThirteenDigitsAsTheirNamesSpell) {
  for (const WeighedLayout& layout : WeighedLayouts()) {
    SCOPED_TRACE(layout.name);
    EXPECT_EQ(layout.prefixDigits + layout.itemDigits + (layout.priceCheckDigit ? 1 : 0) + layout.valueDigits + 1, 13);
    const char value = layout.value == WeighedValue::Price ? 'P' : 'W';
    std::string spelt = std::string(layout.itemDigits, 'I') + (layout.priceCheckDigit ? " V " : " ");
    spelt += std::string(layout.valueDigits, value);
    EXPECT_EQ(layout.name, spelt);
    EXPECT_EQ(FindWeighedLayout(layout.name), &layout);
  }
  EXPECT_EQ(FindWeighedLayout("IIIII V PPPPP"), nullptr);
}

struct CodeCase {
  std::string_view layout;
  WeighedItem item;
  std::string code;
};

const CodeCase kCodes[] = {
    {"IIIII V PPPP", {21, 12345, 249}, "2112345102498"}, {"IIIII V PPPP", {29, 99999, 2875}, "2999999928755"},
    {"IIIII V PPPP", {20, 0, 0}, "2000000000008"},       {"IIIII PPPPP", {22, 4711, 1299}, "2204711012996"},
    {"IIII V PPPPP", {23, 815, 14685}, "2308156146855"}, {"IIII V PPPPP", {28, 9999, 249}, "2899997002498"},
    {"IIIII V WWWW", {25, 31, 750}, "2500031407505"},    {"IIIII WWWWW", {26, 1, 12500}, "2600001125009"},
};

TEST(WeighedCode, BuiltAndReadBack) {
  for (const CodeCase& c : kCodes) {
    SCOPED_TRACE(std::string(c.layout) + " " + c.code);
    const WeighedLayout& layout = *FindWeighedLayout(c.layout);
    std::string code;
    ASSERT_EQ(BuildWeighedCode(layout, c.item, code), std::nullopt);
    EXPECT_EQ(code, c.code);
    WeighedItem read;
    ASSERT_EQ(ReadWeighedCode(layout, code, read), std::nullopt);
    EXPECT_EQ(read.prefix, c.item.prefix);
    EXPECT_EQ(read.item, c.item.item);
    EXPECT_EQ(read.value, c.item.value);
  }
}

std::string Refusal(const MaybeProblem& problem) {
  EXPECT_TRUE(problem);
  if (!problem) return {};
  EXPECT_EQ(problem->reason, Problem::Reason::Barcode);
  return problem->text;
}

TEST(WeighedCode, RefusesWhatTheLayoutCannotHold) {
  const struct {
    std::string_view layout;
    WeighedItem item;
    std::string text;
  } cases[] = {
      {"IIIII V PPPP", {30, 1, 1}, "a weighed item's code starts with 20 to 29, not 30"},
      {"IIIII V PPPP", {2, 1, 1}, "a weighed item's code starts with 20 to 29, not 2"},
      {"IIIII V PPPP", {21, 123456, 1}, "the layout IIIII V PPPP holds item numbers from 0 to 99999, not 123456"},
      {"IIII V PPPPP", {21, -1, 1}, "the layout IIII V PPPPP holds item numbers from 0 to 9999, not -1"},
      {"IIIII V PPPP",
       {21, 1, 10000},
       "the layout IIIII V PPPP holds prices from 0 to 9999 in the money's smallest unit, not 10000"},
      {"IIIII WWWWW", {21, 1, -5}, "the layout IIIII WWWWW holds weights from 0 to 99999 grams, not -5"},
  };
  for (const auto& c : cases) {
    std::string code = "unchanged";
    EXPECT_EQ(Refusal(BuildWeighedCode(*FindWeighedLayout(c.layout), c.item, code)), c.text);
    EXPECT_EQ(code, "unchanged");
  }
}

// A misread price is told by its check digit: a code whose price check digit alone is wrong (its
// EAN-13 check digit made right again) is refused, as is one whose EAN-13 check digit is wrong.
TEST(WeighedCode, RefusesACodeWhoseCheckDigitsDisagree) {
  const struct {
    std::string_view layout;
    std::string code;
    std::string text;
  } cases[] = {
      {"IIIII V PPPP", "2112345202498", "the check digit of 2112345202498 should be 5, not 8"},
      {"IIIII V PPPP", "2112345202495", "the check digit of the price in 2112345202495 should be 1, not 2"},
      {"IIIII V PPPP", "2112345102497", "the check digit of 2112345102497 should be 8, not 7"},
      {"IIII V PPPPP", "2308155146856", "the check digit of the price in 2308155146856 should be 6, not 5"},
      {"IIIII V WWWW", "2500031607509", "the check digit of the weight in 2500031607509 should be 4, not 6"},
      {"IIIII V PPPP", "4006381333931",
       "4006381333931 is no weighed item's code: it starts with 40, not with 20 to 29"},
      {"IIIII V PPPP", "211234510249", "\"211234510249\" is no EAN-13: it must be 13 digits"},
      {"IIIII V PPPP", "21123451024a8", "\"21123451024a8\" is no EAN-13: it must be 13 digits"},
  };
  for (const auto& c : cases) {
    WeighedItem item{1, 2, 3};
    EXPECT_EQ(Refusal(ReadWeighedCode(*FindWeighedLayout(c.layout), c.code, item)), c.text);
    EXPECT_EQ(item.item, 2);
  }
}

}  // namespace
}  // namespace tagwright
