#pragma once
// File names as the tool reads them: the kind of a file is told by its ending, in any case.
#include <string_view>

namespace tagwright {

inline bool EndsWithNoCase(std::string_view path, std::string_view lowerEnding) {
  if (path.size() < lowerEnding.size()) return false;
  for (std::size_t i = 0; i < lowerEnding.size(); ++i) {
    char c = path[path.size() - lowerEnding.size() + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != lowerEnding[i]) return false;
  }
  return true;
}

}  // namespace tagwright
