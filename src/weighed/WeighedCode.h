#pragma once
// A weighed item's EAN-13 built from its item number and price (or weight) in a layout, and
// read back.
#include <cstdint>
#include <string>
#include <string_view>

#include "common/Problem.h"
#include "weighed/WeighedLayouts.h"

namespace tagwright {

// The symbology's name, where a barcode type is chosen: on the command line and in the item list.
inline constexpr std::string_view kWeighedSymbology = "EAN-13 price";

struct WeighedItem {
  int prefix = 0;          // 20 to 29: which the shop's tills take for which goods
  std::int64_t item = 0;   // the item number the scale and the tills share
  std::int64_t value = 0;  // the price in the money's smallest unit (cents), or the weight in grams
};

// The 13 digits of the item's code. A prefix, item number or value that the layout cannot hold
// is refused with reason Barcode.
MaybeProblem BuildWeighedCode(const WeighedLayout& layout, const WeighedItem& item, std::string& code);

// The item a code carries. A code that is not 13 digits, whose prefix is not the layout's, or
// whose EAN-13 or price check digit is wrong is refused with reason Barcode.
MaybeProblem ReadWeighedCode(const WeighedLayout& layout, std::string_view code, WeighedItem& item);

}  // namespace tagwright
