#include "cli/ElementStringInput.h"

#include <string>

#include "gs1/ElementString.h"

namespace tagwright {
namespace {

// The square form written as the round one: "[01]…[10]AB(C)" as "(01)…(10)AB\(C)".
std::string RoundBracketed(std::string_view typed) {
  std::string round;
  bool inAi = false;
  for (const char c : typed) {
    if (c == '[' && !inAi) {
      round += '(';
      inAi = true;
    } else if (c == ']' && inAi) {
      round += ')';
      inAi = false;
    } else {
      if (c == '(' && !inAi) round += '\\';
      round += c;
    }
  }
  return round;
}

}  // namespace

MaybeProblem CheckedElementString(std::string_view typed, gs1::Gs1Data& data) {
  if (!typed.empty() && typed.front() == '[') return gs1::ReadElementString(RoundBracketed(typed), data);
  return gs1::ReadElementString(typed, data);
}

}  // namespace tagwright
