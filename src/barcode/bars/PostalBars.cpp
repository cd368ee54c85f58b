#include "barcode/bars/BarPatterns.h"

namespace tagwright {

bool PostNetBars(std::string_view, int, BarSymbol&) { return false; }

bool RoyalMailBars(std::string_view, int, BarSymbol&) { return false; }

}  // namespace tagwright
