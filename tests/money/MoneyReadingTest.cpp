// Prices as shops write them, read into exact amounts and the way they were written; what is
// no amount, refused with the sentence the shop owner reads.
#include <gtest/gtest.h>

#include "money/MoneyReading.h"

namespace tagwright {
namespace {

constexpr const char* kEuro = "\xE2\x82\xAC";

struct Read {
  const char* text;
  std::int64_t units;
  int scale;
  char decimal = 0;
  std::string group = {};
  std::string currency = {};
  std::string code = {};
  bool first = false;
  bool spaced = false;
  bool minor = false;
};

TEST(ReadAmount, PricesAsShopsWriteThem) {
  const std::string euro = kEuro;
  const Read cases[] = {
      {"1,99", 199, 2, ','},
      {"1.99", 199, 2, '.'},
      {"1.234,56", 123456, 2, ',', "."},
      {"1,234.56", 123456, 2, '.', ","},
      {"1 234,56", 123456, 2, ',', " "},
      {"1\xC2\xA0"
       "234,56",
       123456, 2, ',', "\xC2\xA0"},  // no-break space
      {"1'234.50", 123450, 2, '.', "'"},
      {"1.234.567", 1234567, 0, 0, "."},
      {"1.234.567,8", 12345678, 1, ',', "."},
      {"\xE2\x82\xAC 2,49", 249, 2, ',', "", euro, "EUR", true, true},
      {"2,49 \xE2\x82\xAC", 249, 2, ',', "", euro, "EUR", false, true},
      {"\xE2\x82\xAC"
       "2",
       2, 0, 0, "", euro, "EUR", true, false},
      {"2,49\xE2\x82\xAC", 249, 2, ',', "", euro, "EUR", false, false},
      {"$3.29", 329, 2, '.', "", "$", "USD", true, false},
      {"\xC2\xA3"
       "3.00",
       300, 2, '.', "", "\xC2\xA3", "GBP", true, false},
      {"3,29 EUR", 329, 2, ',', "", "EUR", "EUR", false, true},
      {"eur 3,29", 329, 2, ',', "", "eur", "EUR", true, true},
      {"CHF 1'250.00", 125000, 2, '.', "'", "CHF", "CHF", true, true},
      {"99p", 99, 2, 0, "", "p", "GBP", false, false, true},
      {"40.5\xC2\xA2", 405, 3, '.', "", "\xC2\xA2", "USD", false, false, true},
      {"5,-", 5, 0, ','},
      {"5,\xE2\x80\x93 \xE2\x82\xAC", 5, 0, ',', "", euro, "EUR", false, true},
      {"  1,99\t", 199, 2, ','},
      {"0,5", 5, 1, ','},
      {"12.", 12, 0, '.'},
      {".5", 5, 1, '.'},
      {"0,500", 500, 3, ','},  // a leading zero groups nothing
      {"1234,567", 1234567, 3, ','},
      {"007", 7, 0},
      {"0", 0, 0},
      {"-1,99", -199, 2, ','},
      {"\xE2\x88\x92"
       "1,99",
       -199, 2, ','},  // minus sign
      {"- 1,99", -199, 2, ','},
      {"-\xE2\x82\xAC 2,49", -249, 2, ',', "", euro, "EUR", true, true},
      {"\xE2\x82\xAC -2,49", -249, 2, ',', "", euro, "EUR", true, true},
      {"-2,49 \xE2\x82\xAC", -249, 2, ',', "", euro, "EUR", false, true},
      {"999999999999999", 999999999999999, 0},  // fifteen digits
      {"0,123456", 123456, 6, ','},             // six decimals
      {"000000000000000001", 1, 0},             // leading zeros are no digits of the amount
  };
  for (const Read& c : cases) {
    std::optional<WrittenAmount> read;
    ASSERT_EQ(ReadAmount(c.text, read), std::nullopt) << c.text;
    ASSERT_TRUE(read) << c.text;
    EXPECT_EQ(read->amount.units, c.units) << c.text;
    EXPECT_EQ(read->amount.scale, c.scale) << c.text;
    EXPECT_EQ(read->form.number.decimalSeparator, c.decimal) << c.text;
    EXPECT_EQ(read->form.number.groupSeparator, c.group) << c.text;
    EXPECT_EQ(read->form.currency, c.currency) << c.text;
    EXPECT_EQ(read->form.currencyCode, c.code) << c.text;
    EXPECT_EQ(read->form.currencyFirst, c.first) << c.text;
    EXPECT_EQ(read->form.currencySpaced, c.spaced) << c.text;
    EXPECT_EQ(read->form.minorUnits, c.minor) << c.text;
  }
}

TEST(ReadAmount, ABlankTextIsNoPriceAndNoProblem) {
  for (const char* text : {"", "   ", "\t", "\xC2\xA0"}) {
    std::optional<WrittenAmount> read = WrittenAmount{};
    EXPECT_EQ(ReadAmount(text, read), std::nullopt) << '"' << text << '"';
    EXPECT_FALSE(read) << '"' << text << '"';
  }
}

TEST(ReadAmount, WhatIsNoAmountIsRefusedWithWhy) {
  const std::pair<const char*, const char*> cases[] = {
      {"abc", "\"abc\" is no amount: it has no digits"},
      {",", "\",\" is no amount: it has no digits"},
      {"\xE2\x82\xAC", "\"\xE2\x82\xAC\" is no amount: it has no digits"},
      {"1,2,3", "\"1,2,3\" is no amount: its digits are not grouped in threes"},
      {"1.234.5", "\"1.234.5\" is no amount: its digits are not grouped in threes"},
      {"12 34", "\"12 34\" is no amount: its digits are not grouped in threes"},
      {"0,211,211", "\"0,211,211\" is no amount: its digits are not grouped in threes"},
      {"1,23.4", "\"1,23.4\" is no amount: its digits are not grouped in threes"},
      {"1 234.567,8", "\"1 234.567,8\" is no amount: its digits are not grouped in threes"},
      {"1,2.3.4", "\"1,2.3.4\" is no amount: it has more than one decimal separator"},
      {"1.234",
       "\"1.234\" is no amount: it may be a thousand and more or have three decimals; write it without the "
       "separator (\"1234\") or with the decimals (\"1.234,00\")"},
      {"2,500",
       "\"2,500\" is no amount: it may be a thousand and more or have three decimals; write it without the "
       "separator (\"2500\") or with the decimals (\"2,500.00\")"},
      {"1234567890123456", "\"1234567890123456\" is no amount: it has 16 digits; a number here has at most 15"},
      {"0,1234567", "\"0,1234567\" is no amount: it has 7 decimals; a number here has at most 6"},
      {"2,49x", "\"2,49x\" is no amount: \"x\" is no digit, separator or currency sign"},
      {"1,99 \xE2\x82\xAC\xE2\x82\xAC",
       "\"1,99 \xE2\x82\xAC\xE2\x82\xAC\" is no amount: \"\xE2\x82\xAC\" is no digit, "
       "separator or currency sign"},
      {"\xE2\x82\xAC 2,49 \xE2\x82\xAC",
       "\"\xE2\x82\xAC 2,49 \xE2\x82\xAC\" is no amount: it has more than one "
       "currency sign"},
      {"EURO 2", "\"EURO 2\" is no amount: \"E\" is no digit, separator or currency sign"},
      {"--1", "\"--1\" is no amount: \"-\" is no digit, separator or currency sign"},
      {"2,49-", "\"2,49-\" is no amount: \"-\" is no digit, separator or currency sign"},
      {"neun", "\"neun\" is no amount: it has no digits"},
      {"1\x1b", "\"1\\x1b\" is no amount: \"\\x1b\" is no digit, separator or currency sign"},
  };
  for (const auto& [text, why] : cases) {
    std::optional<WrittenAmount> read;
    const MaybeProblem problem = ReadAmount(text, read);
    ASSERT_TRUE(problem) << text;
    EXPECT_EQ(problem->reason, Problem::Reason::Price);
    EXPECT_EQ(problem->text, why);
    EXPECT_FALSE(read) << text;
  }
}

TEST(ReadAmount, AKnownDecimalSeparatorSettlesThreeDigitsAfterOne) {
  const struct {
    const char* text;
    char known;
    std::int64_t units;
    int scale;
  } cases[] = {{"1.234", ',', 1234, 0},
               {"1.234", '.', 1234, 3},
               {"1,234", '.', 1234, 0},
               {"1,234", ',', 1234, 3},
               {"1,99", '.', 199, 2}};  // two decimals are decimals whatever the shop's habit
  for (const auto& c : cases) {
    std::optional<WrittenAmount> read;
    ASSERT_EQ(ReadAmount(c.text, read, c.known), std::nullopt) << c.text << " " << c.known;
    EXPECT_EQ(read->amount.units, c.units) << c.text << " " << c.known;
    EXPECT_EQ(read->amount.scale, c.scale) << c.text << " " << c.known;
  }
}

TEST(ReadPrice, APriceIsNeverBelowZero) {
  std::optional<WrittenAmount> read;
  const MaybeProblem problem = ReadPrice("-1,99", read);
  ASSERT_TRUE(problem);
  EXPECT_EQ(problem->text, "\"-1,99\" is no price: it is below zero");
  EXPECT_FALSE(read);
  EXPECT_EQ(ReadPrice("-0,00", read), std::nullopt);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->amount, (Decimal{0, 0}));
  EXPECT_EQ(ReadPrice("", read), std::nullopt);
  EXPECT_FALSE(read);
}

}  // namespace
}  // namespace tagwright
