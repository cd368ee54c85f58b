#include "barcode/bars/BarPatterns.h"

namespace tagwright {

bool Interleaved2of5Bars(std::string_view, int, BarSymbol&) { return false; }

}  // namespace tagwright
