// An item's prices over time: the price in force on a day, the special price only between its
// days, and a history that is only ever added to.
#include "Histories.h"

namespace tagwright {

namespace {

using testing::Amount;
using testing::D;

TEST(PriceHistory, ThePriceInForceOnADay) {
  const PriceHistory history =
      testing::HistoryOf({.normal = {{"2,99", D(1, 1)}, {"2,49", D(2, 11)}, {"2,99", D(2, 18)}},
                          .special = {{"1,99", D(3, 1)}, {nullptr, D(3, 15)}, {"1,49", D(4, 1)}},
                          .specialFirst = D(1, 1),
                          .specialLast = D(4, 10)});
  const struct {
    Day day;
    const char *normal, *special, *paid;
  } cases[] = {
      {D(1, 1) - std::chrono::days{1}, nullptr, nullptr, nullptr},  // before the first change
      {D(1, 1), "2,99", nullptr, "2,99"},
      {D(2, 11), "2,49", nullptr, "2,49"},
      {D(2, 17), "2,49", nullptr, "2,49"},
      {D(2, 18), "2,99", nullptr, "2,99"},
      {D(3, 1), "2,99", "1,99", "1,99"},
      {D(3, 14), "2,99", "1,99", "1,99"},
      {D(3, 15), "2,99", nullptr, "2,99"},  // the special price ended
      {D(4, 10), "2,99", "1,49", "1,49"},
      {D(4, 11), "2,99", nullptr, "2,99"},  // after the special's last day
  };
  const auto expect = [](const char* text) { return text ? std::optional(Amount(text)) : std::nullopt; };
  for (const auto& c : cases) {
    EXPECT_EQ(history.NormalOn(c.day), expect(c.normal)) << DayText(c.day);
    EXPECT_EQ(history.SpecialOn(c.day), expect(c.special)) << DayText(c.day);
    EXPECT_EQ(history.PriceOn(c.day), expect(c.paid)) << DayText(c.day);
  }
  EXPECT_EQ(history.FirstDay(), D(1, 1));
  EXPECT_EQ(history.SpecialStretchBegins(D(3, 10)), D(3, 1));
  EXPECT_EQ(history.TurningDays(),
            (std::vector<Day>{D(1, 1), D(2, 11), D(2, 18), D(3, 1), D(3, 15), D(4, 1), D(4, 11)}));
}

TEST(PriceHistory, IsOnlyAddedTo) {
  PriceHistory history;
  ASSERT_EQ(history.ChangeNormal(Amount("2,99"), D(3, 8)), std::nullopt);
  const MaybeProblem earlier = history.ChangeNormal(Amount("2,49"), D(3, 3));
  ASSERT_TRUE(earlier);
  EXPECT_EQ(earlier->reason, Problem::Reason::Price);
  EXPECT_EQ(
      earlier->text,
      "a normal price from 2025-03-03 comes before its last change, on 2025-03-08: a price history is only added to");
  // The day's last change is the day's price.
  ASSERT_EQ(history.ChangeNormal(Amount("2,79"), D(3, 8)), std::nullopt);
  EXPECT_EQ(history.NormalChanges().size(), 1u);
  EXPECT_EQ(history.NormalOn(D(3, 8)), Amount("2,79"));
  const MaybeProblem days = history.SetSpecialDays(D(3, 9), D(3, 1));
  ASSERT_TRUE(days);
  EXPECT_EQ(days->text, "the special price's last day, 2025-03-01, comes before its first, 2025-03-09");
}

}  // namespace
}  // namespace tagwright
