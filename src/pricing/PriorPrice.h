#pragma once
// The prior price a reduced ticket must show: the lowest price the shop applied on the days
// before the reduction began (the rule of its country, PriorPriceRules.h), and the reduction
// in percent taken from it.
#include <optional>
#include <string>

#include "common/Problem.h"
#include "money/DecimalText.h"
#include "pricing/PriceHistory.h"
#include "pricing/PriorPriceRules.h"

namespace tagwright {

struct PriorPrice {
  Decimal amount;      // the prior price
  Decimal special;     // the special price in force on the day asked
  Day reductionBegan;  // the first day of the reduction (of its first step, where it deepened without a break)
  int percent = 0;     // the reduction from the prior price in whole percent, rounded down
  // Where the history covers fewer days before the reduction than the rule looks back: how many
  // it covers (the prior price is the lowest of those).
  std::optional<int> historyDays;
};

// The prior price on a ticket of `day`. Nothing, and no problem, where no special price is in
// force that day, or where the item is perishable and the rule exempts such goods. The prior
// price is the lowest price in force (the special price where one was, else the normal) on the
// rule's days before the reduction began; a reduction that deepened without a break began with
// its first step. Refused (reason Price), with amounts written in form: a special price that is
// not below its prior price ("the special price 0,90 is not below the prior price 0,80"), and one
// with no earlier price to be reduced from.
MaybeProblem PriorPriceOn(const PriceHistory& history, Day day, const PriorPriceRule& rule, const NumberForm& form,
                          std::optional<PriorPrice>& prior);

// The reduction as a ticket shows it: "-20 %".
std::string ReductionText(int percent, const PriorPriceRule& rule);

// What the operator reads, once per run, where a history covers fewer days than the rule looks
// back (PriorPrice::historyDays).
std::string ShortHistoryNote(int days, const PriorPriceRule& rule);

}  // namespace tagwright
