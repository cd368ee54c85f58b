#pragma once
// tagwright-cli stock search: label sheets and rolls found by product number, brand, label size
// or labels per sheet, in the catalogue and the user's own template files.
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "settings/TicketSettings.h"

namespace tagwright {

// args: the words after "stock".
int RunStockCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err);

// What render's and print's usage say of --stock, a paragraph of its own.
extern const std::string_view kSheetStockUsage;

// render's and print's --stock PRODUCT: the grid of the stock the product number names, laid
// on a printer whose printable area starts leftMm and topMm from the paper's corner, put into
// the settings for this run. Gives the exit status: kExitOk, or that of a failure said on err: a
// catalogue that cannot be read (1), a number that names no stock or several (2).
int UseNamedStock(const std::string& name, double leftMm, double topMm, TicketSettings& settings,
                  std::string_view command, std::ostream& err);

}  // namespace tagwright
