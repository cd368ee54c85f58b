#pragma once
// Each country's unit price rules as a table: the reference quantities a unit price may be
// given per, the rounding, when small amounts are written in the minor unit, and the text of
// the line a ticket shows.
#include <span>
#include <string_view>

#include "money/Decimal.h"
#include "pricing/NetQuantity.h"

namespace tagwright {

// "per 100 g" is {Unit::Gram, 100}.
struct Reference {
  Unit unit;
  int count;

  bool operator==(const Reference&) const = default;
};

struct ReferenceQuantity {
  Reference per;
  std::string_view label;  // in the line ("kg", "100 g", "litre")
  bool looseOnly;          // for goods measured out in the customer's presence only
};

struct UnitPriceProfile {
  std::string_view country;       // ISO 3166 code
  std::string_view law;           // where the rules stand, for the operator
  std::string_view currencyCode;  // the currency of the line's signs (money/Currencies.h)
  char decimalSeparator;          // where the shop's prices show none
  // The first reference of each kind is the one used unless another is asked for; a kind with
  // none needs no unit price.
  std::span<const ReferenceQuantity> references;
  Rounding rounding;
  int decimals;       // of the major unit
  int minorDecimals;  // below one major unit the amount is written in the minor unit with so
                      // many decimals; -1: never
  // The line, with {amount}, {sign} (the currency's), {minor} (its minor unit's) and {unit}.
  std::string_view line;
  std::string_view minorLine;
};

std::span<const UnitPriceProfile> UnitPriceProfiles();
// The profile of a country; nullptr where the table has none.
const UnitPriceProfile* UnitPriceProfileOf(std::string_view country);

}  // namespace tagwright
