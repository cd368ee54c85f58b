#pragma once
// The command-line tool: the dispatcher to its commands and its usage. main() only hands over
// its arguments and streams, so tests run it in-process.
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>

namespace tagwright {

// The usage of the whole tool, as --help shows it.
extern const std::string_view kCliUsage;

// args are the arguments after the program name.
int RunCli(std::span<const std::string> args, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace tagwright
