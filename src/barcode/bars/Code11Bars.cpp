#include "barcode/bars/BarPatterns.h"

namespace tagwright {

bool Code11Bars(std::string_view, int, BarSymbol&) { return false; }

}  // namespace tagwright
