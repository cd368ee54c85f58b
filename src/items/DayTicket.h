#pragma once
// An item as its ticket takes it on a run's day: the prices in force that day, what the price
// rules of the shop's country make of them, and the data of its 2D code.
#include <string>
#include <vector>

#include "items/Item.h"
#include "items/TicketDay.h"
#include "tickets/ItemSource.h"

namespace tagwright {

// The ticket item of the day (tickets/ItemSource.h): the prices in force (the special price
// only where it is in force), its prior price and reduction, unit price, promotion days and
// element string; and why it must not print, where it must not (a special price that is no
// reduction, a price that is no amount, a barcode of letters no barcode carries, GS1 data GS1
// refuses). notes gets what the run is to say once after it (a history covering fewer days
// than the rule looks back).
TicketItem TicketItemOn(const Item& item, const TicketDay& tickets, std::vector<std::string>& notes);

}  // namespace tagwright
