#pragma once
// How a shop writes its prices, as read from one it wrote, so that an amount worked out from it
// (a unit price, a prior price) is written back the shop's own way: "2,49 €" gives "7,11 €".
#include <string>

#include "money/DecimalText.h"

namespace tagwright {

struct MoneyForm {
  NumberForm number;
  std::string currency;         // the sign or code as written ("€", "EUR", "p"); empty where none
  std::string currencyCode;     // its ISO code ("EUR"); empty where none
  bool currencyFirst = false;   // "€ 2,49", "$3.29"
  bool currencySpaced = false;  // a blank between the sign and the digits
  bool minorUnits = false;      // written in the currency's minor unit ("99p", "40.5¢")

  bool operator==(const MoneyForm&) const = default;
};

}  // namespace tagwright
