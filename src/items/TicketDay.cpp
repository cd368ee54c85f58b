#include "items/TicketDay.h"

#include "pricing/UnitPriceProfiles.h"

namespace tagwright {

const UnitPriceProfile& TicketDay::UnitPrices() const {
  const UnitPriceProfile* profile = UnitPriceProfileOf(country);
  return profile != nullptr ? *profile : *UnitPriceProfileOf(kDefaultPriceCountry);
}

std::string TicketDay::RulesInWords() const {
  return "Price rules of " + country + ": prior prices by " + std::string(Rule().law) + ", unit prices by " +
         std::string(UnitPrices().law);
}

}  // namespace tagwright
