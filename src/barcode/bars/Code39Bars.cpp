// Code 39 and its full-ASCII variant as the barcode font draws them: nine elements a
// character, three of them wide, with a narrow space between characters.
#include <array>

#include "barcode/FullAscii.h"
#include "barcode/bars/BarBuilders.h"
#include "barcode/bars/ElementRuns.h"
#include "common/Bytes.h"

namespace tagwright {
namespace {

// By Code 39 value: "0"-"9", "A"-"Z", "-", ".", blank, "$", "/", "+", "%", then "*", which is
// also the start and stop pattern. Nine elements, "1" for a wide one.
constexpr std::array<std::string_view, 44> kPatterns = {
    "000110100", "100100001", "001100001", "101100000", "000110001", "100110000",
    "001110000", "000100101", "100100100", "001100100",  // 9
    "100001001", "001001001", "101001000", "000011001", "100011000", "001011000",
    "000001101", "100001100", "001001100", "000011100",  // J
    "100000011", "001000011", "101000010", "000010011", "100010010", "001010010",
    "000000111", "100000110", "001000110", "000010110",                            // T
    "110000001", "011000001", "111000000", "010010001", "110010000", "011010000",  // U-Z
    "010000101", "110000100", "011000100",                                         // - . blank
    "010101000", "010100010", "010001010", "000101010",                            // $ / + %
    "010010100",                                                                   // *
};
static_assert(bars::EachNarrowWideIs(kPatterns, 9, 3), "every Code 39 character is 9 elements, 3 wide");

// Each character with the gap before it.
constexpr auto kRuns = [] {
  std::array<bars::Run<10>, kPatterns.size()> runs{};
  for (std::size_t v = 0; v < runs.size(); ++v) runs[v] = bars::NarrowWideRun<10>(kPatterns[v], bars::Gap::Before);
  return runs;
}();

constexpr int kStartStop = 43;
constexpr int kBlank = 38;

// The value of a character of the plain font's data, or -1 for one it has no bars for. The
// pipeline has made every blank character 159, so a code 32 cannot come from it.
constexpr int FontValue(int code) noexcept {
  if (code == 159) return kBlank;
  if (code == ' ') return -1;
  return Code39CharValue(code);
}

// What the full-ASCII font draws for each typed character.
const bars::PairTable& TypedPairs() {
  static const bars::PairTable table = bars::MakePairTable(&Code39FullAsciiPair, &Code39CharValue);
  return table;
}

void AddCharacter(BarSymbol& out, int value) { bars::Append(out, kRuns[static_cast<std::size_t>(value)]); }

bool PlainBars(std::string_view data, BarSymbol& out) {
  for (char c : data) {
    const int v = FontValue(Code(c));
    if (v < 0) return false;
    AddCharacter(out, v);
  }
  return true;
}

// The typed characters as their pairs. The font text does not say whether the last character
// is a check character, which must be drawn as itself ("$" and its pair "/D" differ): it is
// taken for one when it is the check character of the pairs before it.
bool ExtendedBars(std::string_view data, BarSymbol& out) {
  for (char c : data)
    if (Code(c) == 167 || Code(c) == 172) return false;  // a start or stop inside the symbol
  const bars::PairTable& pairs = TypedPairs();
  bool lastIsCheck = false;
  if (!data.empty()) {
    unsigned sum = 0;
    for (char c : data.substr(0, data.size() - 1)) {
      const bars::PairValues& p = pairs[static_cast<std::size_t>(Code(c))];
      sum = (sum + p.value[0] + p.value[1]) % 43;  // an unused value is 0
    }
    lastIsCheck = FontValue(Code(data.back())) == static_cast<int>(sum);
  }
  const std::size_t typed = data.size() - (lastIsCheck ? 1 : 0);
  for (char c : data.substr(0, typed)) {
    const bars::PairValues& p = pairs[static_cast<std::size_t>(Code(c))];
    for (std::size_t i = 0; i < p.count; ++i) AddCharacter(out, p.value[i]);
  }
  if (lastIsCheck) AddCharacter(out, FontValue(Code(data.back())));
  return true;
}

}  // namespace

bool Code39Bars(std::string_view text, int extended, BarSymbol& out) {
  const bool full = extended == 1;
  std::string_view data;
  if (!bars::Unframe(text, full ? Byte(167) : '(', full ? Byte(172) : ')', data)) return false;
  // Ten elements a character with its gap; a full-ASCII character is at most two.
  out.elements.reserve((data.size() * (full ? 2 : 1) + 2) * 10);
  out.quietLeft = out.quietRight = 10;
  bars::Append(out, kRuns[kStartStop], 1);  // the start has no gap before it
  if (!(full ? ExtendedBars(data, out) : PlainBars(data, out))) return false;
  AddCharacter(out, kStartStop);
  return true;
}

}  // namespace tagwright
