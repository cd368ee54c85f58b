#pragma once
// tagwright-cli stock search: label sheets and rolls found by product number, brand, label size
// or labels per sheet, in the catalogue and the user's own template files.
#include <iosfwd>
#include <span>
#include <string>

namespace tagwright {

// args: the words after "stock".
int RunStockCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err);

}  // namespace tagwright
