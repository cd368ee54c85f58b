#pragma once
// The checks that the dictionary names for the parts of values ("csum", "yymmd0", ...). Each
// looks at one part and gives the fault in the operator's words ("the check digit should be
// 8"), or nothing where the part is right.
#include <optional>
#include <string>
#include <string_view>

namespace tagwright::gs1 {

// The fault in words, or nothing.
using LintFault = std::optional<std::string>;
using LintCheck = LintFault (*)(std::string_view part);

struct Linter {
  std::string_view name;
  LintCheck check;
};

// The check of that name, or null where the program has none.
const Linter* FindLinter(std::string_view name);

}  // namespace tagwright::gs1
