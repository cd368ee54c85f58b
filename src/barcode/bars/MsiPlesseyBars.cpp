#include "barcode/bars/BarPatterns.h"

namespace tagwright {

bool MsiPlesseyBars(std::string_view, int, BarSymbol&) { return false; }

}  // namespace tagwright
