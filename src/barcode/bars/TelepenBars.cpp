#include "barcode/bars/BarPatterns.h"

namespace tagwright {

bool TelepenBars(std::string_view, int, BarSymbol&) { return false; }

}  // namespace tagwright
