#pragma once
// Amounts written back the way the shop writes its prices. Nothing is rounded here: an amount
// is written with all its decimals, so the caller rounds first, by a rule it names.
#include <string>

#include "money/Decimal.h"
#include "money/MoneyForm.h"

namespace tagwright {

// The digits of value in form: its decimal separator (the one its grouping implies, else
// fallbackSeparator, where the shop wrote none), its grouping where it wrote one, a minus before
// them; "7,11" for a shop that wrote "2,49", "12.345,60" for one that wrote "1.234,56".
std::string WriteNumber(Decimal value, const NumberForm& form, char fallbackSeparator = '.');

// The same with the currency sign or code where the shop puts it, in the minor unit where it
// writes so (a minus before all): "€ 7,11", "7,11 EUR", "-$2.49", "73.3p".
std::string WriteAmount(Decimal value, const MoneyForm& form, char fallbackSeparator = '.');

}  // namespace tagwright
