#pragma once
// Weighed goods in the item list: an item of the symbology "EAN-13 price" keeps as its barcode
// the prefix and the item number that the scale and the tills share ("2112345"); each of its
// tickets carries an EAN-13 built from them and the price in force on the run's day (or the
// item's net weight), in the shop's layout of the digits, chosen once in the configuration.
#include <string>
#include <string_view>

#include "common/Problem.h"
#include "items/Item.h"
#include "weighed/WeighedCode.h"
#include "weighed/WeighedLayouts.h"

namespace tagwright {

struct Decimal;

bool IsWeighed(const Item& item);

// Why the barcode cannot be a weighed item's prefix and number (digits, starting 20 to 29);
// empty where it can. The layout, known at the run, settles how many digits it takes.
std::string WeighedNumberProblem(std::string_view barcode);

// The 13 digits of the item's ticket on a day whose price in force is `price` (null: none), by
// the layout; refused (reason Barcode) with why where the layout cannot carry them.
MaybeProblem WeighedTicketCode(const Item& item, const WeighedLayout& layout, const Decimal* price, std::string& code);

}  // namespace tagwright
