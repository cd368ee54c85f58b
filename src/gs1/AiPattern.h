#pragma once
// AIs and the patterns that the dictionary's req= and ex= name: "3103", "31nn", "394n" (each n
// one digit).
#include <string_view>

namespace tagwright::gs1 {

// Two to four digits.
bool IsAiShape(std::string_view ai);
// Two to four digits or n.
bool IsAiPattern(std::string_view pattern);
bool Matches(std::string_view pattern, std::string_view ai);
// Whether the pattern stands for more than one AI ("31nn").
bool IsWildcard(std::string_view pattern);

}  // namespace tagwright::gs1
