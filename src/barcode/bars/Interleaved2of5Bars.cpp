// Interleaved 2 of 5 as the barcode font draws it: one character a pair of digits, the first
// digit in the five bars, the second in the five spaces between them.
#include <array>

#include "barcode/bars/BarBuilders.h"
#include "barcode/bars/ElementRuns.h"
#include "common/Bytes.h"

namespace tagwright {
namespace {

// Five elements a digit, "1" for the two wide ones.
constexpr std::array<std::string_view, 10> kDigits = {"00110", "10001", "01001", "11000", "00101",
                                                      "10100", "01100", "00011", "10010", "01010"};
static_assert(bars::EachNarrowWideIs(kDigits, 5, 2), "every Interleaved 2 of 5 digit is 5 elements, 2 wide");

// Every pair 00 to 99 as its ten elements: the first digit's in the bars, the second's in the spaces.
constexpr auto kPairs = [] {
  std::array<bars::Run<10>, 100> runs{};
  for (std::size_t p = 0; p < runs.size(); ++p) {
    std::array<char, 10> pattern{};
    for (std::size_t i = 0; i < 5; ++i) {
      pattern[2 * i] = kDigits[p / 10][i];
      pattern[2 * i + 1] = kDigits[p % 10][i];
    }
    runs[p] = bars::NarrowWideRun<10>({pattern.data(), pattern.size()});
  }
  return runs;
}();

constexpr auto kStart = bars::NarrowWideRun<4>("0000");
constexpr auto kStop = bars::NarrowWideRun<3>("100");

// The pair of digits 00 to 99 a font character stands for, or -1.
constexpr int PairValue(int code) noexcept {
  if (code >= 192 && code <= 223) return code - 192;
  if (code == 159) return 32;  // the pair 32 is the blank, which the pipeline made 159
  if (code >= 33 && code <= 99) return code;
  return -1;
}

}  // namespace

bool Interleaved2of5Bars(std::string_view text, int, BarSymbol& out) {
  std::string_view data;
  if (!bars::Unframe(text, Byte(167), Byte(172), data)) return false;
  out.elements.reserve(data.size() * 10 + 7);
  out.quietLeft = out.quietRight = 10;
  bars::Append(out, kStart);
  for (char c : data) {
    const int pair = PairValue(Code(c));
    if (pair < 0) return false;
    bars::Append(out, kPairs[static_cast<std::size_t>(pair)]);
  }
  bars::Append(out, kStop);
  return true;
}

}  // namespace tagwright
