#include "items/TicketDay.h"

#include "pricing/UnitPriceProfiles.h"

namespace tagwright {

const UnitPriceProfile& TicketDay::UnitPrices() const {
  const UnitPriceProfile* profile = UnitPriceProfileOf(country);
  return profile != nullptr ? *profile : *UnitPriceProfileOf(kDefaultPriceCountry);
}

}  // namespace tagwright
