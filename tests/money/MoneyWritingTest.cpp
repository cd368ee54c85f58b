// Amounts worked out from a shop's price, written back the way the shop wrote it; and every
// price read, written and read again, the same.
#include <gtest/gtest.h>

#include "money/MoneyReading.h"
#include "money/MoneyWriting.h"

namespace tagwright {
namespace {

MoneyForm FormOf(const char* text) {
  std::optional<WrittenAmount> read;
  EXPECT_EQ(ReadAmount(text, read), std::nullopt) << text;
  return read ? read->form : MoneyForm{};
}

TEST(WriteAmount, AComputedAmountInTheShopsOwnForm) {
  const struct {
    const char* shopWrote;
    Decimal amount;
    const char* number;
    const char* withCurrency;
  } cases[] = {
      {"2,49", {711, 2}, "7,11", "7,11"},
      {"1.99", {711, 2}, "7.11", "7.11"},
      {"1.234,56", {1234560, 2}, "12.345,60", "12.345,60"},
      {"1,234.56", {1234560, 2}, "12,345.60", "12,345.60"},
      {"1 234,56", {123456789, 2}, "1 234 567,89", "1 234 567,89"},
      {"1,99", {123456, 2}, "1234,56", "1234,56"},  // no grouping written, none added
      {"\xE2\x82\xAC 2,49", {711, 2}, "7,11", "\xE2\x82\xAC 7,11"},
      {"2,49 \xE2\x82\xAC", {711, 2}, "7,11", "7,11 \xE2\x82\xAC"},
      {"2,49\xE2\x82\xAC", {711, 2}, "7,11", "7,11\xE2\x82\xAC"},
      {"$3.29", {439, 2}, "4.39", "$4.39"},
      {"3,29 EUR", {711, 2}, "7,11", "7,11 EUR"},
      {"\xE2\x82\xAC 2,49", {-249, 2}, "-2,49", "-\xE2\x82\xAC 2,49"},
      {"99p", {733, 3}, "0.733", "73.3p"},
      {"99p", {12, 1}, "1.2", "120p"},
      {"2", {711, 2}, "7.11", "7.11"},  // no separator written: the caller's fallback
      {"5,-", {711, 2}, "7,11", "7,11"},
      {"2,49", {5, 2}, "0,05", "0,05"},
      {"2,49", {0, 0}, "0", "0"},
  };
  for (const auto& c : cases) {
    const MoneyForm form = FormOf(c.shopWrote);
    EXPECT_EQ(WriteNumber(c.amount, form.number), c.number) << c.shopWrote;
    EXPECT_EQ(WriteAmount(c.amount, form), c.withCurrency) << c.shopWrote;
  }
  EXPECT_EQ(WriteNumber({711, 2}, FormOf("2").number, ','), "7,11");
  // A shop that groups with commas writes decimals after a point, whatever the fallback.
  EXPECT_EQ(WriteNumber({123456789, 2}, FormOf("1,234,567").number, ','), "1,234,567.89");
  EXPECT_EQ(WriteNumber({711, 2}, FormOf("1.234.567").number, '.'), "7,11");
  EXPECT_EQ(ImpliedDecimalSeparator(FormOf("1 234 567").number), 0);
}

TEST(WriteAmount, WhatIsWrittenReadsBackTheSame) {
  for (const char* text :
       {"1,99", "1.234,56", "1,234.56", "1 234,56", "1'234.50", "\xE2\x82\xAC 2,49", "2,49 \xE2\x82\xAC", "$3.29",
        "\xC2\xA3"
        "3.00",
        "3,29 EUR", "99p", "40.5\xC2\xA2", "-\xE2\x82\xAC 2,49", "0,5", ".5", "1.234.567,891", "0", "CHF 12.50"}) {
    std::optional<WrittenAmount> first, again;
    ASSERT_EQ(ReadAmount(text, first), std::nullopt) << text;
    const std::string written = WriteAmount(first->amount, first->form);
    ASSERT_EQ(ReadAmount(written, again, first->form.number.decimalSeparator), std::nullopt)
        << text << " -> " << written;
    EXPECT_EQ(again->amount, first->amount) << text << " -> " << written;
    EXPECT_EQ(again->form.currency, first->form.currency) << text << " -> " << written;
    EXPECT_EQ(again->form.currencyFirst, first->form.currencyFirst) << text << " -> " << written;
  }
}

}  // namespace
}  // namespace tagwright
