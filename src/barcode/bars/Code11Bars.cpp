// Code 11 as the barcode font draws it: five elements a character, with a narrow space
// between characters.
#include <array>

#include "barcode/bars/BarBuilders.h"
#include "barcode/bars/ElementRuns.h"

namespace tagwright {
namespace {

// "0" to "9", "-", then the start and stop pattern; each with the gap before it.
constexpr auto kRuns = [] {
  constexpr std::array<std::string_view, 12> kPatterns = {"00001", "10001", "01001", "11000", "00101", "10100",
                                                          "01100", "00011", "10010", "10000", "00100", "00110"};
  std::array<bars::Run<6>, 12> runs{};
  for (std::size_t i = 0; i < runs.size(); ++i) runs[i] = bars::NarrowWideRun<6>(kPatterns[i], bars::Gap::Before);
  return runs;
}();
constexpr std::size_t kStartStop = 11;

}  // namespace

bool Code11Bars(std::string_view text, int, BarSymbol& out) {
  std::string_view data;
  if (!bars::Unframe(text, '(', ')', data)) return false;
  out.elements.reserve((data.size() + 2) * 6);
  out.quietLeft = out.quietRight = 10;
  bars::Append(out, kRuns[kStartStop], 1);  // the start has no gap before it
  for (char c : data) {
    const int v = c >= '0' && c <= '9' ? c - '0' : c == '-' ? 10 : -1;
    if (v < 0) return false;
    bars::Append(out, kRuns[static_cast<std::size_t>(v)]);
  }
  bars::Append(out, kRuns[kStartStop]);
  return true;
}

}  // namespace tagwright
