#pragma once
// tagwright-cli encode and barcode for the symbols a ticket carries beside the window's
// symbologies: GS1 DataMatrix, DataMatrix and QR, and a weighed item's EAN-13 with its price
// in it ("EAN-13 price").
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tagwright {

// Their names, as --type takes them.
std::vector<std::string_view> SymbolTypeNames();

// True where the words after encode or barcode name one of them with --type.
bool NamesSymbolType(std::span<const std::string> args);

// command: "encode" or "barcode"; args: the words after it.
int RunSymbolCommand(std::string_view command, std::span<const std::string> args, std::ostream& out, std::ostream& err);

}  // namespace tagwright
