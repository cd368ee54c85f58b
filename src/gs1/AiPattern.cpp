#include "gs1/AiPattern.h"

#include <algorithm>

#include "gs1/TextPieces.h"

namespace tagwright::gs1 {
namespace {

constexpr std::size_t kShortestAi = 2;
constexpr std::size_t kLongestAi = 4;
constexpr char kAnyDigit = 'n';

bool LengthOfAi(std::string_view s) { return s.size() >= kShortestAi && s.size() <= kLongestAi; }

}  // namespace

bool IsAiShape(std::string_view ai) { return LengthOfAi(ai) && std::all_of(ai.begin(), ai.end(), IsDigit); }

bool IsAiPattern(std::string_view pattern) {
  return LengthOfAi(pattern) &&
         std::all_of(pattern.begin(), pattern.end(), [](char c) { return IsDigit(c) || c == kAnyDigit; });
}

bool Matches(std::string_view pattern, std::string_view ai) {
  if (pattern.size() != ai.size()) return false;
  for (std::size_t i = 0; i < ai.size(); ++i) {
    if (pattern[i] == kAnyDigit ? !IsDigit(ai[i]) : pattern[i] != ai[i]) return false;
  }
  return true;
}

bool IsWildcard(std::string_view pattern) { return pattern.find(kAnyDigit) != std::string_view::npos; }

}  // namespace tagwright::gs1
