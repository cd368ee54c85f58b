#include "cli/ElementStringInput.h"

namespace tagwright {
namespace {

// GS1's application identifiers are two to four digits.
constexpr std::size_t kLeastAiDigits = 2;
constexpr std::size_t kMostAiDigits = 4;

// The length of the "(NN)" at `at`, or 0 where none stands there.
std::size_t RoundBracketedAi(std::string_view text, std::size_t at) {
  if (text[at] != '(') return 0;
  std::size_t digits = 0;
  while (at + 1 + digits < text.size() && text[at + 1 + digits] >= '0' && text[at + 1 + digits] <= '9') ++digits;
  const std::size_t close = at + 1 + digits;
  if (digits < kLeastAiDigits || digits > kMostAiDigits || close >= text.size() || text[close] != ')') return 0;
  return digits + 2;
}

}  // namespace

MaybeProblem CheckedElementString(std::string_view typed, std::string& bracketed) {
  if (!typed.empty() && typed.front() == '[') {
    bracketed.assign(typed);
    return std::nullopt;
  }
  if (typed.empty() || RoundBracketedAi(typed, 0) == 0) {
    return Problem{Problem::Reason::Barcode,
                   "a GS1 element string starts with its first application identifier in brackets, as "
                   "(01)09520123456788 does"};
  }
  bracketed.clear();
  for (std::size_t at = 0; at < typed.size();) {
    if (const std::size_t length = RoundBracketedAi(typed, at)) {
      bracketed.append("[").append(typed.substr(at + 1, length - 2)).append("]");
      at += length;
    } else {
      bracketed += typed[at++];
    }
  }
  return std::nullopt;
}

}  // namespace tagwright
