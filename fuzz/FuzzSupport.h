#pragma once
// What the fuzz targets share: reading the fuzzer's bytes from the front, the pick of a
// symbology and the bars of a barcode line.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>

#include "barcode/BarSymbol.h"
#include "barcode/Symbologies.h"
#include "settings/SettingsFields.h"

namespace tagwright::fuzz {

// A property that must hold: when it does not, the input is a finding like a crash.
inline void Require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "property broken: %s\n", what);
  std::abort();
}

// The input, consumed from the front. Running out is no failure: every read then gives its
// fallback or an empty text, so short inputs still reach the code under test.
class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : rest_(reinterpret_cast<const char*>(data), size) {}

  bool Empty() const noexcept { return rest_.empty(); }
  bool ConsumeByte(std::uint8_t& out) noexcept {
    if (rest_.empty()) return false;
    out = static_cast<std::uint8_t>(rest_.front());
    rest_.remove_prefix(1);
    return true;
  }
  std::uint8_t Byte(std::uint8_t fallback = 0) noexcept {
    std::uint8_t b = fallback;
    ConsumeByte(b);
    return b;
  }
  // Up to the next separator, which is consumed but not returned; the rest when there is none.
  std::string_view Piece(char separator = '\n') noexcept {
    const std::size_t end = rest_.find(separator);
    const std::string_view piece = rest_.substr(0, end);
    rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end + 1);
    return piece;
  }
  std::string_view Rest() noexcept { return std::exchange(rest_, std::string_view()); }

 private:
  std::string_view rest_;
};

// A symbology row for a byte, every row reachable; one more value than there are rows gives
// nothing, so that callers can also try a name that is no row.
inline const Symbology* PickSymbology(std::uint8_t b) noexcept {
  const auto table = Symbologies();
  const std::size_t at = b % (table.size() + 1);
  return at < table.size() ? &table[at] : nullptr;
}

// The name for a byte: a row's, or one close to a row's that is none.
inline std::string_view PickSymbologyName(std::uint8_t b) noexcept {
  const Symbology* s = PickSymbology(b);
  return s ? s->name : std::string_view("Code 3");
}

// The bars of a barcode line as a surface draws them, with what a caller relies on: a refused
// text leaves the symbol cleared, so it is drawn as plain text.
inline void DrawBars(std::string_view symbology, std::string_view fontText) {
  BarSymbol symbol;
  if (MakeBarSymbol(symbology, fontText, symbol)) {
    Require(ModuleString(symbol).size() == static_cast<std::size_t>(symbol.Modules()),
            "the module string has one character per module");
  } else {
    Require(symbol.elements.empty() && symbol.readable.empty() && symbol.addOnModule == -1,
            "a refused symbol is left cleared");
  }
}

}  // namespace tagwright::fuzz
