#pragma once
// Choosing label stock for the settings: the product that the operator names, and the
// grid fields it gives on a printer.
#include <string>
#include <string_view>

#include "common/Problem.h"
#include "settings/TicketSettings.h"
#include "stock/Grid.h"
#include "stock/StockCatalogue.h"

namespace tagwright {

// The product named by its product number, with its brand (or the brand's start) before it
// where several brands have that number: "L7160", "Avery L7160", and brand and part as
// `stock search` writes them, "Online Labels OL5000 (case)" (with a blank or a tab between
// them); letters in any case, blanks and signs of the number left out. Products of one stock
// are one: "J8160" and "L7160" are the same labels. Where the name is no product's or is
// several stocks', the problem says why, in a sentence that says at most the name's first 60
// characters.
Outcome<const Product*> NamedProduct(const StockCatalogue& catalogue, std::string_view name);

// Sets the six grid fields to the product's first layout on a printer whose printable area
// starts at margins; for a roll the orientation "Roll", and for a sheet "Portrait" where it was
// "Roll". Gives what changed.
FieldSet ApplyStock(TicketSettings& settings, const Product& product, const PrintableMargins& margins);

}  // namespace tagwright
