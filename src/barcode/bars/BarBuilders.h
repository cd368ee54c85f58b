#pragma once
// The bar builders of the symbology families, one per family, each reading a barcode-font
// text as that family's font does. Each gives false for a text it cannot draw; the symbol is
// then left in any state (MakeBarSymbol clears it).
#include <string_view>

#include "barcode/BarSymbol.h"

namespace tagwright {

bool Code39Bars(std::string_view text, int extended, BarSymbol& out);
bool Code93Bars(std::string_view text, int extended, BarSymbol& out);
bool Code11Bars(std::string_view text, int argument, BarSymbol& out);
bool MsiPlesseyBars(std::string_view text, int checkScheme, BarSymbol& out);
bool Interleaved2of5Bars(std::string_view text, int argument, BarSymbol& out);
bool TelepenBars(std::string_view text, int argument, BarSymbol& out);
bool PostNetBars(std::string_view text, int argument, BarSymbol& out);
bool RoyalMailBars(std::string_view text, int argument, BarSymbol& out);
bool Code128Bars(std::string_view text, int variant, BarSymbol& out);
bool Ean13Bars(std::string_view text, int addOnLength, BarSymbol& out);
bool Ean8Bars(std::string_view text, int addOnLength, BarSymbol& out);
bool UpcABars(std::string_view text, int addOnLength, BarSymbol& out);
bool UpcEBars(std::string_view text, int addOnLength, BarSymbol& out);

}  // namespace tagwright
