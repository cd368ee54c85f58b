#pragma once
// The unit price of a pack from its net quantity and the price in force, by a country's rules
// (UnitPriceProfiles.h): "7,11 €/kg", "73.3p per kg", "$4.39 per lb".
#include <optional>
#include <string>

#include "common/Problem.h"
#include "money/DecimalText.h"
#include "pricing/NetQuantity.h"
#include "pricing/UnitPriceProfiles.h"

namespace tagwright {

struct UnitPriceAsk {
  bool loose = false;            // measured out in the customer's presence
  std::optional<Reference> per;  // a reference other than the profile's first for the kind
};

struct UnitPriceLine {
  Decimal amount;  // in the major unit, rounded as the line writes it
  Reference per;
  std::string text;  // the line (UTF-8)
};

// The unit price line of a pack of `quantity` at `price`, its number written in the shop's form
// (the profile's decimal separator where the shop wrote none). Nothing, and no problem, where
// the profile needs no unit price for the kind (goods by the piece in Germany). Refused (reason
// Price): a reference the profile does not allow for the goods, or one of another kind.
MaybeProblem UnitPriceOf(const UnitPriceProfile& profile, NetQuantity quantity, Decimal price, const NumberForm& form,
                         const UnitPriceAsk& ask, std::optional<UnitPriceLine>& line);

}  // namespace tagwright
