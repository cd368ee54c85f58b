// The days on which an item's ticket changes, and whether two days' tickets differ: checked
// against the ticket of every single day.
#include "Histories.h"

#include "pricing/TicketChanges.h"

namespace tagwright {
namespace {

using testing::D;
using testing::HistoryCase;

const PriorPriceRule& Rule() { return PriorPriceRuleOf("DE"); }

// Every day from after+1 to through whose ticket differs from the day before's.
std::vector<Day> ChangesDayByDay(const PriceHistory& history, Day after, Day through) {
  std::vector<Day> days;
  for (Day d = after + std::chrono::days{1}; d <= through; d += std::chrono::days{1})
    if (TicketPricesOn(history, d - std::chrono::days{1}, Rule()) != TicketPricesOn(history, d, Rule()))
      days.push_back(d);
  return days;
}

const HistoryCase kHistories[] = {
    // A promotion of two weeks after a dip of the normal price.
    {{{"2,99", D(1, 1)}, {"2,49", D(2, 11)}, {"2,99", D(2, 18)}}, {{"1,99", D(1, 1)}}, D(3, 1), D(3, 14)},
    // A planned price rise.
    {{{"2,99", D(1, 1)}, {"3,19", D(4, 1)}}},
    // A stepwise reduction, a break, a shallower one that is refused, and its end.
    {{{"2,99", D(1, 1)}},
     {{"2,49", D(3, 1)},
      {"1,99", D(3, 8)},
      {nullptr, D(3, 15)},
      {"2,49", D(3, 20)},
      {"2,79", D(3, 25)},
      {nullptr, D(4, 2)}}},
    // A price changed and changed back, perishable goods reduced.
    {.normal = {{"2,99", D(1, 1)}, {"3,09", D(2, 1)}, {"2,99", D(2, 1)}},
     .special = {{"1,49", D(3, 3)}, {nullptr, D(3, 4)}},
     .perishable = true},
};

TEST(TicketChanges, TheDaysAreThoseOnWhichTheTicketChanges) {
  for (const HistoryCase& c : kHistories) {
    const PriceHistory history = testing::HistoryOf(c);
    EXPECT_EQ(TicketChangeDays(history, D(1, 1) - std::chrono::days{2}, D(6, 30), Rule()),
              ChangesDayByDay(history, D(1, 1) - std::chrono::days{2}, D(6, 30)));
  }
}

TEST(TicketChanges, APromotionBeginsAndEnds) {
  const PriceHistory history = testing::HistoryOf(kHistories[0]);
  EXPECT_EQ(TicketChangeDays(history, D(1, 1), D(3, 31), Rule()),
            (std::vector<Day>{D(2, 11), D(2, 18), D(3, 1), D(3, 15)}));
  const TicketPrices during = TicketPricesOn(history, D(3, 5), Rule());
  EXPECT_EQ(during.special, testing::Amount("1,99"));
  EXPECT_EQ(during.prior, testing::Amount("2,49"));
  EXPECT_EQ(during.percent, 20);
  EXPECT_FALSE(TicketDiffers(history, D(3, 1), D(3, 14), Rule()));
  EXPECT_TRUE(TicketDiffers(history, D(3, 14), D(3, 15), Rule()));
  EXPECT_FALSE(TicketDiffers(history, D(2, 20), D(3, 15), Rule()));  // the normal price again
}

TEST(TicketChanges, APlannedPriceTakesEffect) {
  const PriceHistory history = testing::HistoryOf(kHistories[1]);
  EXPECT_FALSE(TicketDiffers(history, D(1, 2), D(3, 31), Rule()));
  EXPECT_TRUE(TicketDiffers(history, D(3, 31), D(4, 1), Rule()));
  EXPECT_EQ(TicketChangeDays(history, D(1, 1), D(12, 31), Rule()), std::vector<Day>{D(4, 1)});
}

TEST(TicketChanges, ADeepenedReductionKeepsItsPriorPriceAndARefusedOneIsSaid) {
  const PriceHistory history = testing::HistoryOf(kHistories[2]);
  const TicketPrices first = TicketPricesOn(history, D(3, 1), Rule()),
                     deeper = TicketPricesOn(history, D(3, 8), Rule());
  EXPECT_EQ(first.prior, deeper.prior);
  EXPECT_NE(first.percent, deeper.percent);
  const TicketPrices shallower = TicketPricesOn(history, D(3, 25), Rule());
  EXPECT_TRUE(shallower.refused);
  EXPECT_FALSE(shallower.prior);
}

}  // namespace
}  // namespace tagwright
