// Telepen as the barcode font draws it: every ASCII character in 16 modules of narrow and
// wide bars and spaces, its start and stop the patterns of "_" and "z".
#include <array>
#include <bit>

#include "barcode/bars/BarBuilders.h"
#include "barcode/bars/ElementRuns.h"
#include "common/Bytes.h"

namespace tagwright {
namespace {

// An ASCII character gets even parity in bit 7; its eight bits, least significant first, are
// read as: a 1 is a narrow bar and a narrow space; zeros go in pairs, and "00" is a wide bar
// and a narrow space, "010" a wide bar and a wide space, and "0110", "01110" ... a narrow bar
// and a wide space at either end with narrow bars and spaces for the inner ones.
constexpr bars::Run<16> Pattern(unsigned ascii) {
  const unsigned bits = ascii | static_cast<unsigned>(std::popcount(ascii) & 1) << 7;
  std::array<char, 16> pattern{};  // "0" a narrow element, "1" a wide one
  std::size_t size = 0;
  // One bar and the space after it.
  auto add = [&](bool wideBar, bool wideSpace) {
    pattern[size++] = wideBar ? '1' : '0';
    pattern[size++] = wideSpace ? '1' : '0';
  };
  for (unsigned i = 0; i < 8;) {
    if (bits >> i & 1) {
      add(false, false);
      ++i;
      continue;
    }
    unsigned j = i + 1;  // the zero that pairs with this one; even parity makes one exist
    while (bits >> j & 1) ++j;
    const unsigned ones = j - i - 1;
    if (ones == 0) {
      add(true, false);
    } else if (ones == 1) {
      add(true, true);
    } else {
      add(false, true);
      for (unsigned k = 2; k < ones; ++k) add(false, false);
      add(false, true);
    }
    i = j + 1;
  }
  return bars::NarrowWideRun<16>({pattern.data(), size});
}

constexpr std::array<bars::Run<16>, 128> kPatterns = [] {
  std::array<bars::Run<16>, 128> t{};
  for (unsigned a = 0; a < 128; ++a) t[a] = Pattern(a);
  return t;
}();
static_assert(bars::EachRunIs(kPatterns, 16), "every Telepen character is 16 modules");

// The ASCII character a font character draws, or -1: control characters come as 192 to 223,
// the blank as 159.
constexpr int AsciiOf(int code) noexcept {
  if (code >= 32 && code <= 127) return code;
  if (code >= 192 && code <= 223) return code - 192;
  if (code == 159) return ' ';
  return -1;
}

}  // namespace

bool TelepenBars(std::string_view text, int, BarSymbol& out) {
  std::string_view data;
  if (!bars::Unframe(text, Byte(167), Byte(172), data)) return false;
  out.elements.reserve((data.size() + 2) * 16);
  out.quietLeft = out.quietRight = 10;
  bars::Append(out, kPatterns['_']);
  for (char c : data) {
    const int ascii = AsciiOf(Code(c));
    if (ascii < 0) return false;
    bars::Append(out, kPatterns[static_cast<std::size_t>(ascii)]);
  }
  bars::Append(out, kPatterns['z']);
  out.elements.pop_back();  // the stop's closing space belongs to the quiet zone
  return true;
}

}  // namespace tagwright
