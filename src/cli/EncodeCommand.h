#pragma once
// The command-line tool: encodes barcode texts without the window, one at a time or as a batch
// of JSON requests. main() only hands over its arguments and streams, so tests run it in-process.
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "cli/ExitStatus.h"

namespace tagwright {

// args are the arguments after the program name.
int RunCli(std::span<const std::string> args, std::istream& in, std::ostream& out, std::ostream& err);

// Bytes written as pairs of hexadecimal digits ("41 42" or "4142", either case); blanks and tabs
// may stand between bytes but not inside one. Nothing when the text breaks that rule.
std::optional<std::string> ParseHexBytes(std::string_view hex);

}  // namespace tagwright
