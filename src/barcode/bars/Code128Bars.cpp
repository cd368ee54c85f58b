// Code 128 and EAN 128 as the barcode font draws them: one symbol character of 11 modules
// (three bars, three spaces) per character of the text, the 13-module stop at the end.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "barcode/bars/BarBuilders.h"
#include "barcode/bars/ElementRuns.h"
#include "common/Bytes.h"

namespace tagwright {
namespace {

// Element widths of the symbol values 0 to 105 in modules, bar first; 103 to 105 are START A,
// B and C.
constexpr std::array<std::string_view, 106> kPatterns = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312",  //   0
    "132212", "221213", "221312", "231212", "112232", "122132", "122231", "113222",  //   8
    "123122", "123221", "223211", "221132", "221231", "213212", "223112", "312131",  //  16
    "311222", "321122", "321221", "312212", "322112", "322211", "212123", "212321",  //  24
    "232121", "111323", "131123", "131321", "112313", "132113", "132311", "211313",  //  32
    "231113", "231311", "112133", "112331", "132131", "113123", "113321", "133121",  //  40
    "313121", "211331", "231131", "213113", "213311", "213131", "311123", "311321",  //  48
    "331121", "312113", "312311", "332111", "314111", "221411", "431111", "111224",  //  56
    "111422", "121124", "121421", "141122", "141221", "112214", "112412", "122114",  //  64
    "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111",  //  72
    "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112",  //  80
    "421211", "212141", "214121", "412121", "111143", "111341", "131141", "114113",  //  88
    "114311", "411113", "411311", "113141", "114131", "311141", "411131", "211412",  //  96
    "211214", "211232",                                                              // 104
};

// The patterns as ready elements, copied whole (bars are built every time a barcode is drawn).
constexpr auto kRuns = [] {
  std::array<bars::Run<6>, kPatterns.size()> runs{};
  for (std::size_t v = 0; v < kPatterns.size(); ++v) runs[v] = bars::RunOf<6>(kPatterns[v]);
  return runs;
}();
static_assert(bars::EachRunIs(kRuns, 11), "every Code 128 character is 11 modules");

// The stop: value 106's six elements and the closing bar.
constexpr auto kStop = bars::RunOf<7>("2331112");
static_assert(kStop.Modules() == 13, "the Code 128 stop is 13 modules");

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

// Room for the elements of a symbol of up to 80 characters, made by copying (cheaper than
// constructing them one by one); longer symbols are rare and are made room for as they come.
constexpr std::array<BarElement, 80 * 6 + kStop.at.size()> kRoom{};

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
  const std::size_t count = symbol.size() * 6 + kStop.at.size();
  if (count <= kRoom.size()) {
    out.elements.assign(kRoom.begin(), kRoom.begin() + static_cast<std::ptrdiff_t>(count));
  } else {
    out.elements.resize(count);
  }
  BarElement* next = out.elements.data();
  for (char c : symbol) {
    const int value = kValues[static_cast<std::size_t>(Code(c))];
    if (value == kNone) return false;
    std::memcpy(next, kRuns[static_cast<std::size_t>(value)].at.data(), sizeof kRuns[0].at);  // inline
    next += 6;
  }
  std::memcpy(next, kStop.at.data(), sizeof kStop.at);
  out.quietLeft = out.quietRight = kQuietZone;
  return true;
}

}  // namespace tagwright
