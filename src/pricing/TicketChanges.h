#pragma once
// Which tickets change on a day: a promotion begins or ends, a planned price takes effect, a
// reduction deepens. What a ticket shows of an item's prices on a day, and the days on which
// that changes, so that "changed since last printed" can find the tickets to print again.
#include <optional>
#include <vector>

#include "pricing/PriceHistory.h"
#include "pricing/PriorPriceRules.h"

namespace tagwright {

struct TicketPrices {
  std::optional<Decimal> normal, special, prior;
  int percent = 0;
  bool refused = false;  // a special price that is no reduction (PriorPriceOn refuses it)

  bool operator==(const TicketPrices&) const = default;
};

TicketPrices TicketPricesOn(const PriceHistory& history, Day day, const PriorPriceRule& rule);

// Whether the ticket of day a shows other prices than the ticket of day b.
bool TicketDiffers(const PriceHistory& history, Day a, Day b, const PriorPriceRule& rule);

// The days after `after`, up to and including `through`, whose ticket differs from the day
// before's, in order.
std::vector<Day> TicketChangeDays(const PriceHistory& history, Day after, Day through, const PriorPriceRule& rule);

}  // namespace tagwright
