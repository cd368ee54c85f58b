#include "gs1/ElementString.h"

#include <string>

#include "gs1/Gs1Checks.h"

namespace tagwright::gs1 {
namespace {

constexpr char kOpen = '(';
constexpr char kClose = ')';
constexpr char kEscape = '\\';
// How much of an AI whose bracket is not closed is said back.
constexpr std::size_t kShownOfUnclosed = 4;

}  // namespace

MaybeProblem ReadElementString(std::string_view text, Gs1Data& data) {
  Gs1Data read;
  if (text.empty() || text[0] != kOpen) return Refusal(text::NotBracketed(text));
  std::size_t at = 0;
  while (at < text.size()) {
    // text[at] opens an AI.
    const std::size_t close = text.find(kClose, at + 1);
    if (close == std::string_view::npos) return Refusal(text::Unclosed(text.substr(at + 1, kShownOfUnclosed)));
    Element element{std::string(text.substr(at + 1, close - at - 1)), {}};
    at = close + 1;
    while (at < text.size() && text[at] != kOpen) {
      if (text[at] == kEscape && at + 1 < text.size() && text[at + 1] == kOpen) ++at;
      element.value += text[at++];
    }
    read.elements.push_back(std::move(element));
  }
  if (MaybeProblem problem = CheckData(read)) return problem;
  data = std::move(read);
  return std::nullopt;
}

}  // namespace tagwright::gs1
