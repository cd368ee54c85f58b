// PostNet and Royal Mail as the barcode font draws them: bars of one module at a pitch of two,
// told apart by their height.
#include <array>

#include "barcode/bars/BarBuilders.h"
#include "barcode/bars/ElementRuns.h"
#include "common/Bytes.h"

namespace tagwright {
namespace {

// A bar, with the one-module space that parts it from the bar before.
template <std::size_t N>
constexpr void AddBar(bars::Run<N>& run, BarHeight height) {
  run.Add(1, false);
  run.Add(1, true, height);
}

// PostNet digits, five bars weighted 7, 4, 2, 1, 0; two of them kTall.
constexpr auto kPostNet = [] {
  constexpr std::array<std::string_view, 10> kTall = {"11000", "00011", "00101", "00110", "01001",
                                                      "01010", "01100", "10001", "10010", "10100"};
  std::array<bars::Run<10>, 10> runs{};
  for (std::size_t d = 0; d < runs.size(); ++d)
    for (char t : kTall[d]) AddBar(runs[d], t == '1' ? BarHeight::Full : BarHeight::Short);
  return runs;
}();

// Royal Mail characters by value, four bars each: the row of the six-by-six table gives their
// ascenders, the column their descenders, two of four in one of six ways.
constexpr auto kRoyalMail = [] {
  constexpr std::array<std::string_view, 6> kHalves = {"0011", "0101", "0110", "1001", "1010", "1100"};
  std::array<bars::Run<8>, 36> runs{};
  for (std::size_t v = 0; v < runs.size(); ++v) {
    for (std::size_t i = 0; i < 4; ++i) {
      const bool up = kHalves[v / 6][i] == '1';
      const bool down = kHalves[v % 6][i] == '1';
      AddBar(runs[v], up && down ? BarHeight::Full
                      : up       ? BarHeight::Ascender
                      : down     ? BarHeight::Descender
                                 : BarHeight::Tracker);
    }
  }
  return runs;
}();

// A symbol's first bar, and a closing full bar after its space.
constexpr BarElement FirstBar(BarHeight height) { return BarElement{1, true, height, false}; }
constexpr auto kFullStop = bars::RunOf<2>("11", bars::From::Space);

}  // namespace

// Quiet zones: 1/8 inch each side; three bar pitches are that much at the densest pitch
// allowed (24 bars an inch).
bool PostNetBars(std::string_view text, int, BarSymbol& out) {
  std::string_view data;
  if (!bars::Unframe(text, '(', ')', data)) return false;
  out.elements.reserve(data.size() * 10 + 3);
  out.quietLeft = out.quietRight = 6;
  out.heightModulated = true;
  out.elements.push_back(FirstBar(BarHeight::Full));
  for (char c : data) {
    if (c < '0' || c > '9') return false;
    bars::Append(out, kPostNet[static_cast<std::size_t>(c - '0')]);
  }
  bars::Append(out, kFullStop);
  return true;
}

// Quiet zones: 2 mm each side; two bar pitches are that much at the densest pitch allowed
// (25 bars in 25.4 mm).
bool RoyalMailBars(std::string_view text, int, BarSymbol& out) {
  std::string_view data;
  if (!bars::Unframe(text, '(', ')', data)) return false;
  out.elements.reserve(data.size() * 8 + 3);
  out.quietLeft = out.quietRight = 4;
  out.heightModulated = true;
  out.elements.push_back(FirstBar(BarHeight::Ascender));
  for (char c : data) {
    if (Code(c) == 159) continue;  // a blank the encoder kept: the font draws nothing for it
    const int v = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'Z' ? c - 'A' + 10 : -1;
    if (v < 0) return false;
    bars::Append(out, kRoyalMail[static_cast<std::size_t>(v)]);
  }
  bars::Append(out, kFullStop);
  return true;
}

}  // namespace tagwright
