#include "barcode/bars/BarPatterns.h"

namespace tagwright {

bool Code128Bars(std::string_view, int, BarSymbol&) { return false; }

}  // namespace tagwright
