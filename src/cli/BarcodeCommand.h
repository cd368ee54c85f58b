#pragma once
// tagwright-cli barcode: the barcode of a text drawn as bars into an SVG, PNG or PDF file.
#include <iosfwd>
#include <span>
#include <string>

namespace tagwright {

// args: the words after "barcode".
int RunBarcodeCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err);

}  // namespace tagwright
