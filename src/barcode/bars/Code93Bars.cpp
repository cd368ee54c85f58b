// Code 93 and its full-ASCII variant as the barcode font draws them: nine modules a
// character in three bars and three spaces of one to four modules, no gaps between characters.
#include <array>

#include "barcode/Code93Check.h"
#include "barcode/FullAscii.h"
#include "barcode/bars/BarBuilders.h"
#include "barcode/bars/ElementRuns.h"
#include "common/Bytes.h"

namespace tagwright {
namespace {

// By symbol value: "0"-"9", "A"-"Z", "-", ".", blank, "$", "/", "+", "%", then the shifts
// ($), (%), (/), (+); the widths of the three bars and three spaces in modules.
constexpr std::array<std::string_view, 47> kWidths = {
    "131112", "111213", "111312", "111411", "121113", "121212", "121311", "111114", "131211",
    "141111", "211113", "211212", "211311", "221112", "221211", "231111", "112113", "112212",
    "112311", "122112", "132111", "111123", "111222", "111321", "121122", "131121", "212112",
    "212211", "211122", "211221", "221121", "222111", "112122", "112221", "122121", "123111",  // Z
    "121131", "311112", "311211", "321111", "112131", "113121", "211131",                      // - . blank $ / + %
    "121221", "312111", "311121", "122211",                                                    // shifts
};

constexpr auto kRuns = [] {
  std::array<bars::Run<6>, kWidths.size()> runs{};
  for (std::size_t v = 0; v < runs.size(); ++v) runs[v] = bars::RunOf<6>(kWidths[v]);
  return runs;
}();
static_assert(bars::EachRunIs(kRuns, 9), "every Code 93 character is 9 modules");

constexpr auto kStart = bars::RunOf<6>("111141");
// The stop, and the termination bar that closes its last space.
constexpr auto kStop = bars::RunOf<7>("1111411");
static_assert(kStart.Modules() == 9 && kStop.Modules() == 9 + 1,
              "the Code 93 start and stop are 9 modules, the termination bar 1");

constexpr int kBlank = 38;

void AddCharacter(BarSymbol& out, int value) { bars::Append(out, kRuns[static_cast<std::size_t>(value)]); }

// The value of a character as a check character: the 43 data characters, the blank as 159,
// and the shifts as 168 to 171; -1 for any other.
constexpr int CheckValue(int code) noexcept {
  if (code == 159) return kBlank;
  if (code >= 168 && code <= 171) return code - 168 + 43;
  if (code == ' ' || code == '*') return -1;  // the pipeline leaves no plain blank
  return Code39CharValue(code);
}

// The value of a character of the plain font's data: the check characters, and the shifts
// also as "*", "[", "\" and "]".
constexpr int DataValue(int code) noexcept {
  if (code == ' ') return -1;
  if (code == 159 || (code >= 168 && code <= 171)) return CheckValue(code);
  return Code93Value(code);
}

// What the full-ASCII font draws for each typed character.
const bars::PairTable& TypedPairs() {
  static const bars::PairTable table = bars::MakePairTable(&Code93FullAsciiPair, &Code93Value);
  return table;
}

bool PlainBars(std::string_view data, BarSymbol& out) {
  for (char c : data) {
    const int v = DataValue(Code(c));
    if (v < 0) return false;
    AddCharacter(out, v);
  }
  return true;
}

// Whether the last two characters are the C and K check characters of the pairs of the
// characters before them; if so they are drawn as themselves, not as pairs.
bool EndsWithChecks(std::string_view data, const bars::PairTable& pairs) noexcept {
  if (data.size() < 2) return false;
  // Weights count from the right, starting with the rightmost pair character.
  Code93Checks checks;
  const std::string_view typed = data.substr(0, data.size() - 2);
  for (auto it = typed.rbegin(); it != typed.rend(); ++it) {
    const bars::PairValues& pair = pairs[static_cast<std::size_t>(Code(*it))];
    for (std::size_t i = pair.count; i-- > 0;) checks.Add(pair.value[i]);
  }
  return CheckValue(Code(data[data.size() - 2])) == checks.C() && CheckValue(Code(data.back())) == checks.K();
}

bool ExtendedBars(std::string_view data, BarSymbol& out) {
  for (char c : data)
    if (Code(c) == 167 || Code(c) == 172) return false;  // a start or stop inside the symbol
  const bars::PairTable& pairs = TypedPairs();
  const bool checks = EndsWithChecks(data, pairs);
  for (char c : data.substr(0, data.size() - (checks ? 2 : 0))) {
    const bars::PairValues& p = pairs[static_cast<std::size_t>(Code(c))];
    for (std::size_t i = 0; i < p.count; ++i) AddCharacter(out, p.value[i]);
  }
  if (checks)
    for (char c : data.substr(data.size() - 2)) AddCharacter(out, CheckValue(Code(c)));
  return true;
}

}  // namespace

bool Code93Bars(std::string_view text, int extended, BarSymbol& out) {
  const bool full = extended == 1;
  std::string_view data;
  if (!bars::Unframe(text, Byte(167), Byte(172), data)) return false;
  // Six elements a character, a full-ASCII character at most two; the termination bar.
  out.elements.reserve((data.size() * (full ? 2 : 1) + 2) * 6 + 1);
  out.quietLeft = out.quietRight = 10;
  bars::Append(out, kStart);
  if (!(full ? ExtendedBars(data, out) : PlainBars(data, out))) return false;
  bars::Append(out, kStop);
  return true;
}

}  // namespace tagwright
