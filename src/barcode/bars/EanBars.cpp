#include "barcode/bars/BarPatterns.h"

namespace tagwright {

bool Ean13Bars(std::string_view, int, BarSymbol&) { return false; }

bool Ean8Bars(std::string_view, int, BarSymbol&) { return false; }

bool UpcABars(std::string_view, int, BarSymbol&) { return false; }

bool UpcEBars(std::string_view, int, BarSymbol&) { return false; }

}  // namespace tagwright
