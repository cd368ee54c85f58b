// MSI/Plessey as the barcode font draws it: every bit a cell of three modules, a 1 as a
// two-module bar and a one-module space, a 0 the other way round; four bits a digit, most
// significant first.
#include <array>

#include "barcode/bars/BarBuilders.h"
#include "barcode/bars/ElementRuns.h"

namespace tagwright {
namespace {

constexpr void AddBit(bars::Run<8>& run, bool one) {
  run.Add(one ? 2 : 1, true);
  run.Add(one ? 1 : 2, false);
}

constexpr auto kDigits = [] {
  std::array<bars::Run<8>, 10> runs{};
  for (int d = 0; d < 10; ++d)
    for (int bit = 3; bit >= 0; --bit) AddBit(runs[static_cast<std::size_t>(d)], (d >> bit & 1) != 0);
  return runs;
}();

// The start is a lone 1 bit; the stop a 0 bit and a closing narrow bar.
constexpr auto kStart = [] {
  bars::Run<8> r;
  AddBit(r, true);
  return r;
}();
constexpr auto kStop = [] {
  bars::Run<8> r;
  AddBit(r, false);
  r.Add(1, true);
  return r;
}();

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
