#include "pricing/TicketChanges.h"

#include "pricing/PriorPrice.h"

namespace tagwright {

TicketPrices TicketPricesOn(const PriceHistory& history, Day day, const PriorPriceRule& rule) {
  TicketPrices ticket;
  ticket.normal = history.NormalOn(day);
  ticket.special = history.SpecialOn(day);
  std::optional<PriorPrice> prior;
  ticket.refused = PriorPriceOn(history, day, rule, {}, prior).has_value();
  if (prior) ticket.prior = prior->amount, ticket.percent = prior->percent;
  return ticket;
}

bool TicketDiffers(const PriceHistory& history, Day a, Day b, const PriorPriceRule& rule) {
  return TicketPricesOn(history, a, rule) != TicketPricesOn(history, b, rule);
}

std::vector<Day> TicketChangeDays(const PriceHistory& history, Day after, Day through, const PriorPriceRule& rule) {
  // What a ticket shows changes only where what is in force does: the prior price of a
  // reduction is fixed by the day it began, which is itself one of the history's turning days.
  std::vector<Day> days;
  for (Day turn : history.TurningDays(after + std::chrono::days{1}, through))
    if (TicketDiffers(history, turn - std::chrono::days{1}, turn, rule)) days.push_back(turn);
  return days;
}

}  // namespace tagwright
