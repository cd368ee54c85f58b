// MSI/Plessey as the barcode font draws it: every bit a cell of three modules, a 1 as a
// two-module bar and a one-module space, a 0 the other way round; four bits a digit, most
// significant first.
#include <array>

#include "barcode/bars/BarBuilders.h"
#include "barcode/bars/ElementRuns.h"

namespace tagwright {
namespace {

constexpr auto kDigits = [] {
  std::array<bars::Run<8>, 10> runs{};
  for (std::size_t d = 0; d < runs.size(); ++d) {
    std::array<char, 8> widths{};
    for (std::size_t i = 0; i < 4; ++i) {
      const bool one = (d >> (3 - i) & 1) != 0;
      widths[2 * i] = one ? '2' : '1';
      widths[2 * i + 1] = one ? '1' : '2';
    }
    runs[d] = bars::RunOf<8>({widths.data(), widths.size()});
  }
  return runs;
}();
static_assert(bars::EachRunIs(kDigits, 4 * 3), "every MSI/Plessey digit is four cells of three modules");

// The start is a lone 1 bit; the stop a 0 bit and a closing narrow bar.
constexpr auto kStart = bars::RunOf<2>("21");
constexpr auto kStop = bars::RunOf<3>("121");

}  // namespace

bool MsiPlesseyBars(std::string_view text, int, BarSymbol& out) {
  std::string_view data;
  if (!bars::Unframe(text, '(', ')', data)) return false;
  out.elements.reserve(data.size() * 8 + 5);
  out.quietLeft = out.quietRight = 12;
  bars::Append(out, kStart);
  for (char c : data) {
    if (c < '0' || c > '9') return false;
    bars::Append(out, kDigits[static_cast<std::size_t>(c - '0')]);
  }
  bars::Append(out, kStop);
  return true;
}

}  // namespace tagwright
