// Code 128 and EAN 128 as the barcode font draws them: one symbol character of 11 modules
// (three bars, three spaces) per character of the text, the 13-module stop at the end.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "barcode/bars/BarBuilders.h"
#include "common/Bytes.h"

namespace tagwright {
namespace {

// Element widths of the symbol values 0 to 105, bar first; 103 to 105 are START A, B and C.
constexpr std::array<std::array<std::uint8_t, 6>, 106> kPatterns = {{
    {2, 1, 2, 2, 2, 2}, {2, 2, 2, 1, 2, 2}, {2, 2, 2, 2, 2, 1}, {1, 2, 1, 2, 2, 3},  //   0
    {1, 2, 1, 3, 2, 2}, {1, 3, 1, 2, 2, 2}, {1, 2, 2, 2, 1, 3}, {1, 2, 2, 3, 1, 2},  //   4
    {1, 3, 2, 2, 1, 2}, {2, 2, 1, 2, 1, 3}, {2, 2, 1, 3, 1, 2}, {2, 3, 1, 2, 1, 2},  //   8
    {1, 1, 2, 2, 3, 2}, {1, 2, 2, 1, 3, 2}, {1, 2, 2, 2, 3, 1}, {1, 1, 3, 2, 2, 2},  //  12
    {1, 2, 3, 1, 2, 2}, {1, 2, 3, 2, 2, 1}, {2, 2, 3, 2, 1, 1}, {2, 2, 1, 1, 3, 2},  //  16
    {2, 2, 1, 2, 3, 1}, {2, 1, 3, 2, 1, 2}, {2, 2, 3, 1, 1, 2}, {3, 1, 2, 1, 3, 1},  //  20
    {3, 1, 1, 2, 2, 2}, {3, 2, 1, 1, 2, 2}, {3, 2, 1, 2, 2, 1}, {3, 1, 2, 2, 1, 2},  //  24
    {3, 2, 2, 1, 1, 2}, {3, 2, 2, 2, 1, 1}, {2, 1, 2, 1, 2, 3}, {2, 1, 2, 3, 2, 1},  //  28
    {2, 3, 2, 1, 2, 1}, {1, 1, 1, 3, 2, 3}, {1, 3, 1, 1, 2, 3}, {1, 3, 1, 3, 2, 1},  //  32
    {1, 1, 2, 3, 1, 3}, {1, 3, 2, 1, 1, 3}, {1, 3, 2, 3, 1, 1}, {2, 1, 1, 3, 1, 3},  //  36
    {2, 3, 1, 1, 1, 3}, {2, 3, 1, 3, 1, 1}, {1, 1, 2, 1, 3, 3}, {1, 1, 2, 3, 3, 1},  //  40
    {1, 3, 2, 1, 3, 1}, {1, 1, 3, 1, 2, 3}, {1, 1, 3, 3, 2, 1}, {1, 3, 3, 1, 2, 1},  //  44
    {3, 1, 3, 1, 2, 1}, {2, 1, 1, 3, 3, 1}, {2, 3, 1, 1, 3, 1}, {2, 1, 3, 1, 1, 3},  //  48
    {2, 1, 3, 3, 1, 1}, {2, 1, 3, 1, 3, 1}, {3, 1, 1, 1, 2, 3}, {3, 1, 1, 3, 2, 1},  //  52
    {3, 3, 1, 1, 2, 1}, {3, 1, 2, 1, 1, 3}, {3, 1, 2, 3, 1, 1}, {3, 3, 2, 1, 1, 1},  //  56
    {3, 1, 4, 1, 1, 1}, {2, 2, 1, 4, 1, 1}, {4, 3, 1, 1, 1, 1}, {1, 1, 1, 2, 2, 4},  //  60
    {1, 1, 1, 4, 2, 2}, {1, 2, 1, 1, 2, 4}, {1, 2, 1, 4, 2, 1}, {1, 4, 1, 1, 2, 2},  //  64
    {1, 4, 1, 2, 2, 1}, {1, 1, 2, 2, 1, 4}, {1, 1, 2, 4, 1, 2}, {1, 2, 2, 1, 1, 4},  //  68
    {1, 2, 2, 4, 1, 1}, {1, 4, 2, 1, 1, 2}, {1, 4, 2, 2, 1, 1}, {2, 4, 1, 2, 1, 1},  //  72
    {2, 2, 1, 1, 1, 4}, {4, 1, 3, 1, 1, 1}, {2, 4, 1, 1, 1, 2}, {1, 3, 4, 1, 1, 1},  //  76
    {1, 1, 1, 2, 4, 2}, {1, 2, 1, 1, 4, 2}, {1, 2, 1, 2, 4, 1}, {1, 1, 4, 2, 1, 2},  //  80
    {1, 2, 4, 1, 1, 2}, {1, 2, 4, 2, 1, 1}, {4, 1, 1, 2, 1, 2}, {4, 2, 1, 1, 1, 2},  //  84
    {4, 2, 1, 2, 1, 1}, {2, 1, 2, 1, 4, 1}, {2, 1, 4, 1, 2, 1}, {4, 1, 2, 1, 2, 1},  //  88
    {1, 1, 1, 1, 4, 3}, {1, 1, 1, 3, 4, 1}, {1, 3, 1, 1, 4, 1}, {1, 1, 4, 1, 1, 3},  //  92
    {1, 1, 4, 3, 1, 1}, {4, 1, 1, 1, 1, 3}, {4, 1, 1, 3, 1, 1}, {1, 1, 3, 1, 4, 1},  //  96
    {1, 1, 4, 1, 3, 1}, {3, 1, 1, 1, 4, 1}, {4, 1, 1, 1, 3, 1}, {2, 1, 1, 4, 1, 2},  // 100
    {2, 1, 1, 2, 1, 4}, {2, 1, 1, 2, 3, 2},                                          // 104
}};

// The stop: value 106's six elements and the closing bar.
constexpr std::array<std::uint8_t, 7> kStop = {2, 3, 3, 1, 1, 1, 2};

constexpr int kStartA = 168;
constexpr int kFnc1 = 167;
constexpr int kStopChar = 172;
constexpr int kQuietZone = 10;
constexpr int kNone = -1;

// The symbol value that the font draws for each character, or kNone. It follows the
// encoder's reading of its own text, plus the characters that the finished text uses in
// place of 32 and 127 to 129. Character 138 reads as 106, the stop, which has no
// 11-module character to draw.
constexpr std::array<std::int8_t, 256> kValues = [] {
  std::array<std::int8_t, 256> v{};
  v.fill(kNone);
  for (int c = 0; c <= 31; ++c) v[c] = static_cast<std::int8_t>(c + 64);
  for (int c = 32; c <= 137; ++c) v[c] = static_cast<std::int8_t>(c - 32);
  v[159] = 0;  // the blank
  for (int c = 161; c <= 170; ++c) v[c] = static_cast<std::int8_t>(c - 65);
  v[223] = 95;
  return v;
}();

// The patterns as ready elements, copied whole (bars are built every time a barcode is drawn).
template <std::size_t N>
constexpr std::array<BarElement, N> Elements(const std::array<std::uint8_t, N>& widths) {
  std::array<BarElement, N> e{};
  for (std::size_t i = 0; i < N; ++i) e[i] = {widths[i], i % 2 == 0, BarHeight::Full, false};
  return e;
}

constexpr auto kElements = [] {
  std::array<std::array<BarElement, 6>, kPatterns.size()> e{};
  for (std::size_t v = 0; v < kPatterns.size(); ++v) e[v] = Elements(kPatterns[v]);
  return e;
}();

constexpr auto kStopElements = Elements(kStop);

// Room for the elements of a symbol of up to 80 characters, made by copying (cheaper than
// constructing them one by one); longer symbols are rare and are made room for as they come.
constexpr std::array<BarElement, 80 * 6 + kStop.size()> kRoom{};

}  // namespace

bool Code128Bars(std::string_view text, int variant, BarSymbol& out) {
  if (variant < 0 || variant > 5) return false;
  // The start of the chosen set, FNC1 behind it for EAN 128, at least the check character,
  // and the stop as the last character and nowhere else.
  const std::size_t lead = variant >= 3 ? 2 : 1;
  if (text.size() < lead + 2) return false;
  if (Code(text[0]) != kStartA + variant % 3) return false;
  if (lead == 2 && Code(text[1]) != kFnc1) return false;
  if (Code(text.back()) != kStopChar) return false;

  const std::string_view symbol = text.substr(0, text.size() - 1);
  const std::size_t count = symbol.size() * 6 + kStop.size();
  if (count <= kRoom.size()) {
    out.elements.assign(kRoom.begin(), kRoom.begin() + static_cast<std::ptrdiff_t>(count));
  } else {
    out.elements.resize(count);
  }
  BarElement* next = out.elements.data();
  for (char c : symbol) {
    const int value = kValues[static_cast<std::size_t>(Code(c))];
    if (value == kNone) return false;
    std::memcpy(next, kElements[static_cast<std::size_t>(value)].data(), sizeof kElements[0]);  // inline
    next += 6;
  }
  std::memcpy(next, kStopElements.data(), sizeof kStopElements);
  out.quietLeft = out.quietRight = kQuietZone;
  return true;
}

}  // namespace tagwright
