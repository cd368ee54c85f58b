#pragma once
// tagwright-cli items: the shop's item list brought in from a till system's file, written out,
// and listed.
#include <iosfwd>
#include <span>
#include <string>

namespace tagwright {

// args: the words after "items".
int RunItemsCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err);

}  // namespace tagwright
