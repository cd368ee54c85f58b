#include "pricing/PriorPrice.h"

#include <algorithm>

#include "money/MoneyWriting.h"

namespace tagwright {
namespace {

constexpr std::chrono::days kOneDay{1};
constexpr Decimal kHundred{100, 0};

// An amount in a sentence, with at least as many decimals as the shop writes ("0,8" as "0,80").
std::string Shown(Decimal amount, const NumberForm& form) {
  return WriteNumber(Rescaled(amount, std::max(amount.scale, form.decimals), Rounding::HalfUp).value_or(amount), form);
}

// The first day of the reduction in force on `day`: the start of its stretch, or, where the rule
// keeps a stepwise reduction's first prior price, of the first of the stretches before it that
// followed one another without a break, each at least as high as the next.
Day ReductionBegan(const PriceHistory& history, Day day, const PriorPriceRule& rule) {
  Day began = history.SpecialStretchBegins(day);
  while (rule.stepwiseKeepsFirst) {
    const std::optional<Decimal> before = history.SpecialOn(began - kOneDay);
    if (!before || *before < *history.SpecialOn(began)) break;
    began = history.SpecialStretchBegins(began - kOneDay);
  }
  return began;
}

// The lowest price in force on a day from `first` to `last`: what is in force changes only on
// the history's turning days.
std::optional<Decimal> LowestPrice(const PriceHistory& history, Day first, Day last) {
  std::optional<Decimal> lowest = history.PriceOn(first);
  for (Day turn : history.TurningDays(first + kOneDay, last)) {
    const std::optional<Decimal> price = history.PriceOn(turn);
    if (price && (!lowest || *price < *lowest)) lowest = price;
  }
  return lowest;
}

}  // namespace

MaybeProblem PriorPriceOn(const PriceHistory& history, Day day, const PriorPriceRule& rule, const NumberForm& form,
                          std::optional<PriorPrice>& prior) {
  prior.reset();
  const std::optional<Decimal> special = history.SpecialOn(day);
  if (!special || (history.Perishable() && rule.perishableExempt)) return std::nullopt;
  PriorPrice found;
  found.special = *special;
  found.reductionBegan = ReductionBegan(history, day, rule);
  const Day last = found.reductionBegan - kOneDay;
  Day first = found.reductionBegan - std::chrono::days{rule.lookBackDays};
  const std::optional<Day> known = history.FirstDay();
  std::optional<Decimal> lowest;
  if (known && *known <= last) {
    if (*known > first) {
      first = *known;
      found.historyDays = static_cast<int>((found.reductionBegan - first).count());
    }
    lowest = LowestPrice(history, first, last);
  }
  if (!lowest)
    return Problem{Problem::Reason::Price, "the special price " + Shown(*special, form) + " from " +
                                               DayText(found.reductionBegan) +
                                               " has no earlier price to be reduced from"};
  if (!(*special < *lowest))
    return Problem{Problem::Reason::Price, "the special price " + Shown(*special, form) +
                                               " is not below the prior price " + Shown(*lowest, form)};
  found.amount = *lowest;
  const std::optional<Decimal> off = Difference(*lowest, *special);
  const std::optional<Decimal> percent = off ? MulDiv(*off, kHundred, *lowest, 0, Rounding::Down) : std::nullopt;
  found.percent = percent ? static_cast<int>(percent->units) : 0;
  prior = found;
  return std::nullopt;
}

std::string ReductionText(int percent, const PriorPriceRule& rule) {
  return "-" + std::to_string(percent) + std::string(rule.percentSign);
}

std::string ShortHistoryNote(int days, const PriorPriceRule& rule) {
  return "the price history covers " + std::to_string(days) + (days == 1 ? " day" : " days") +
         " before a reduction, fewer than the " + std::to_string(rule.lookBackDays) +
         " its prior price is the lowest of: the lowest price of those days is shown";
}

}  // namespace tagwright
