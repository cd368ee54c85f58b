#include "pricing/PriceHistory.h"

#include <algorithm>

namespace tagwright {
namespace {

MaybeProblem Added(std::vector<PriceChange>& changes, std::optional<Decimal> amount, Day from, const char* what) {
  if (!changes.empty() && from < changes.back().from)
    return Problem{Problem::Reason::Price, std::string("a ") + what + " from " + DayText(from) +
                                               " comes before its last change, on " + DayText(changes.back().from) +
                                               ": a price history is only added to"};
  if (!changes.empty() && from == changes.back().from) {
    changes.back().amount = amount;
  } else {
    changes.push_back({amount, from});
  }
  return std::nullopt;
}

// The change in force on a day: the last one from that day or before.
const PriceChange* InForce(const std::vector<PriceChange>& changes, Day day) {
  const auto after = std::upper_bound(changes.begin(), changes.end(), day,
                                      [](Day d, const PriceChange& change) { return d < change.from; });
  return after == changes.begin() ? nullptr : &*(after - 1);
}

}  // namespace

MaybeProblem PriceHistory::ChangeNormal(Decimal amount, Day from) {
  return Added(normal_, amount, from, "normal price");
}

MaybeProblem PriceHistory::ChangeSpecial(std::optional<Decimal> amount, Day from) {
  return Added(special_, amount, from, "special price");
}

MaybeProblem PriceHistory::SetSpecialDays(std::optional<Day> first, std::optional<Day> last) {
  if (first && last && *last < *first)
    return Problem{Problem::Reason::Price,
                   "the special price's last day, " + DayText(*last) + ", comes before its first, " + DayText(*first)};
  specialFirst_ = first;
  specialLast_ = last;
  return std::nullopt;
}

std::optional<Decimal> PriceHistory::NormalOn(Day day) const {
  const PriceChange* change = InForce(normal_, day);
  return change != nullptr ? change->amount : std::nullopt;
}

std::optional<Decimal> PriceHistory::SpecialOn(Day day) const {
  if ((specialFirst_ && day < *specialFirst_) || (specialLast_ && day > *specialLast_)) return std::nullopt;
  const PriceChange* change = InForce(special_, day);
  return change != nullptr ? change->amount : std::nullopt;
}

std::optional<Decimal> PriceHistory::PriceOn(Day day) const {
  if (std::optional<Decimal> special = SpecialOn(day)) return special;
  return NormalOn(day);
}

std::optional<Day> PriceHistory::FirstDay() const {
  std::optional<Day> first;
  if (!normal_.empty()) first = normal_.front().from;
  for (const PriceChange& change : special_) {
    if (!change.amount) continue;
    // A special price before its first day was never in force.
    const Day inForce = specialFirst_ ? std::max(change.from, *specialFirst_) : change.from;
    if (!first || inForce < *first) first = inForce;
    break;
  }
  return first;
}

Day PriceHistory::SpecialStretchBegins(Day day) const {
  const PriceChange* change = InForce(special_, day);
  Day begins = change != nullptr ? change->from : day;
  if (specialFirst_ && begins < *specialFirst_) begins = *specialFirst_;
  return begins;
}

std::vector<Day> PriceHistory::TurningDays(Day first, Day last) const {
  std::vector<Day> days;
  const auto within = [&](Day d) { return d >= first && d <= last; };
  for (const auto* changes : {&normal_, &special_}) {
    auto at = std::lower_bound(changes->begin(), changes->end(), first,
                               [](const PriceChange& change, Day d) { return change.from < d; });
    for (; at != changes->end() && at->from <= last; ++at) days.push_back(at->from);
  }
  if (specialFirst_ && within(*specialFirst_)) days.push_back(*specialFirst_);
  if (specialLast_ && *specialLast_ < Day::max() && within(*specialLast_ + std::chrono::days{1}))
    days.push_back(*specialLast_ + std::chrono::days{1});
  std::sort(days.begin(), days.end());
  days.erase(std::unique(days.begin(), days.end()), days.end());
  return days;
}

}  // namespace tagwright
