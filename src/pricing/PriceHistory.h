#pragma once
// The prices of one item over time: its normal price and its special price, each a list of
// changes (an amount and the first day it is in force), only ever added to, so that the prices
// of any past day can be told again. The special price is in force only between its first and
// last day where the item has them. Amounts are exact decimals; the texts the shop wrote stay
// with the item.
#include <optional>
#include <vector>

#include "common/Problem.h"
#include "money/Decimal.h"
#include "pricing/Days.h"

namespace tagwright {

struct PriceChange {
  std::optional<Decimal> amount;  // none: no price from this day (a special price that ends)
  Day from;
};

class PriceHistory {
 public:
  // A change from a day on. A change dated before the last one is refused (reason Price): the
  // history is only added to. A second change on the same day replaces the first: the day's
  // last change is the day's price.
  MaybeProblem ChangeNormal(Decimal amount, Day from);
  MaybeProblem ChangeSpecial(std::optional<Decimal> amount, Day from);
  // The first and last day the special price may be in force (either may be open). A last day
  // before the first is refused (reason Price).
  MaybeProblem SetSpecialDays(std::optional<Day> first, std::optional<Day> last);
  // Goods that spoil soon, reduced for that reason, show no prior price where the rule says so.
  void SetPerishable(bool perishable) { perishable_ = perishable; }

  const std::vector<PriceChange>& NormalChanges() const { return normal_; }
  const std::vector<PriceChange>& SpecialChanges() const { return special_; }
  std::optional<Day> SpecialFirstDay() const { return specialFirst_; }
  std::optional<Day> SpecialLastDay() const { return specialLast_; }
  bool Perishable() const { return perishable_; }

  // The prices in force on a day; none before the first change or where none is in force.
  std::optional<Decimal> NormalOn(Day day) const;
  std::optional<Decimal> SpecialOn(Day day) const;
  // What the customer pays that day: the special price where one is in force, else the normal.
  std::optional<Decimal> PriceOn(Day day) const;
  // The first day the history knows a price; none while it knows none.
  std::optional<Day> FirstDay() const;
  // The first day of the stretch of days on which the special price in force on `day` has been
  // the same without a break (a new amount or the first special day begins a stretch).
  Day SpecialStretchBegins(Day day) const;
  // The days from `first` to `last` on which what is in force may change: each change's day,
  // the special's first day and the day after its last, in order. Found by halving, so that a
  // long history costs only the days asked for.
  std::vector<Day> TurningDays(Day first = Day::min(), Day last = Day::max()) const;

 private:
  std::vector<PriceChange> normal_, special_;
  std::optional<Day> specialFirst_, specialLast_;
  bool perishable_ = false;
};

}  // namespace tagwright
