#pragma once
// How a ticket says the days of a promotion, short and in the words of the shop's country:
// "1.3.–7.3.", "ab 1.3.", "bis 7.3.". No Qt.
#include <optional>
#include <string>
#include <string_view>

#include "pricing/Days.h"

namespace tagwright {

// The days from first to last (either open); empty where both are. A country without words of
// its own (TicketDay's country) takes Germany's.
std::string PromotionText(std::string_view country, std::optional<Day> first, std::optional<Day> last);

}  // namespace tagwright
