#pragma once
// tagwright-cli encode: barcode texts turned into the barcode-font text of a symbology without
// the window, one from the command line or a batch of JSON requests from standard input.
#include <iosfwd>
#include <span>
#include <string>

namespace tagwright {

// args: the words after "encode".
int RunEncodeCommand(std::span<const std::string> args, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace tagwright
