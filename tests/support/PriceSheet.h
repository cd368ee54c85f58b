#pragma once
// A sheet for reading prices back from the page: three tickets across one row, each the item's
// name and its prices including tax (the lines the price rules ask for below them), in a font
// the machine has.
#include "settings/TicketSettings.h"

namespace tagwright::testing {

inline TicketSettings PriceSheet() {
  TicketSettings settings = TicketSettings::Loaded();
  settings.Set(fields::Across, "3");
  settings.Set(fields::Down, "1");
  settings.Set(fields::NoOfPages, "1");
  for (const CheckField f : {fields::Coy, fields::StockNo, fields::ScriptOn, fields::NPET, fields::SPET, fields::BC})
    settings.Set(f, 0);
  for (const CheckField f : {fields::ItemName, fields::NPIT, fields::SPIT}) settings.Set(f, 1);
  for (const FontFields& set : kFontSets) settings.Set(set.name, "DejaVu Sans");
  return settings;
}

}  // namespace tagwright::testing
