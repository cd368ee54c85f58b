#pragma once
// tagwright-cli print: the Print button's run on the settings file's values, to the default
// printer.
#include <iosfwd>
#include <span>
#include <string>

namespace tagwright {

// args: the words after "print".
int RunPrintCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err);

}  // namespace tagwright
