#pragma once
// The day a run's tickets are for, and the shop's rules for them: whose prior price rule and
// unit price rules apply, whether the 2D code carries the price, and how the scale lays out a
// weighed item's code. They are chosen once in the configuration (Tagwright.conf, group
// "Prices": Country, an ISO 3166 code, Germany's by default; Gs1Price, true or false, false by
// default; WeighedLayout, a layout's name as weighed/WeighedLayouts.h spells it).
#include <string>

#include "pricing/Days.h"
#include "pricing/PriorPriceRules.h"
#include "weighed/WeighedLayouts.h"

namespace tagwright {

struct UnitPriceProfile;

inline constexpr const char* kDefaultPriceCountry = "DE";

struct TicketDay {
  Day day;
  std::string country = kDefaultPriceCountry;
  bool gs1Price = false;  // (392n) in the 2D code
  std::string weighedLayout = std::string(kDefaultWeighedLayout);

  // The country's prior price rule; the EU's for a country without one of its own.
  const PriorPriceRule& Rule() const { return PriorPriceRuleOf(country); }
  // The country's unit price rules; Germany's for a country without a profile.
  const UnitPriceProfile& UnitPrices() const;
  // Whose rules these are, for the operator: "Price rules of DE: prior prices by PAngV § 11,
  // unit prices by PAngV § 5".
  std::string RulesInWords() const;
};

// The configuration's rules for the day (ItemStore's configuration file).
TicketDay ConfiguredTicketDay(Day day);
// The same for today, where the program runs.
TicketDay TodaysTickets();

}  // namespace tagwright
