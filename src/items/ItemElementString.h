#pragma once
// The GS1 data of an item's 2D code, from the item list's fields: its GTIN (the item's EAN or
// UPC code), its net weight or volume, its price where the shop wants it, its expiry or
// best-before date and its batch, checked against GS1's dictionary. No Qt.
#include <optional>
#include <string>

#include "common/Problem.h"
#include "items/Item.h"
#include "money/Decimal.h"

namespace tagwright {

// The item's GTIN, fourteen digits: its barcode where it is a whole EAN-13, UPC-A or EAN-8 code,
// or the data of one under the item's own symbology with the check digit the encoder adds;
// empty for any other barcode.
std::string GtinOf(const Item& item);

// The element string in brackets: "(01)09520123456788(3103)000350(17)270131(10)LOT42", the net
// quantity as (310n), (315n), (320n) or (357n) where its unit is a weight or volume, price as
// (392n) where given. Empty, and no problem, for an item without a GTIN. Data GS1 refuses is
// refused (reason Gs1Data) with why.
MaybeProblem ItemElementString(const Item& item, const std::optional<Decimal>& price, std::string& elementString);

}  // namespace tagwright
