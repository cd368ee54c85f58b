#pragma once
// Barcodes as bars: what a barcode font would draw for a barcode-font text. The window, the
// tickets and the command-line tool draw these elements themselves, so every barcode scans
// whether or not a barcode font is installed.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tagwright {

// How far a bar reaches. One-dimensional symbologies use Full throughout; PostNet uses Full
// (tall) and Short; Royal Mail uses Full, Ascender, Descender and Tracker.
enum class BarHeight : std::uint8_t { Full, Short, Ascender, Descender, Tracker };

struct BarElement {
  std::uint16_t modules = 1;  // width in modules (narrow elements are one module)
  bool dark = true;           // a bar, or a space
  BarHeight height = BarHeight::Full;
  bool guard = false;  // an EAN/UPC guard bar, which reaches below the others
};

// A human-readable character under (or beside) the bars of an EAN/UPC symbol.
struct ReadableChar {
  std::int32_t module = 0;  // left edge, in modules from the symbol's first element (negative: in the left quiet zone)
  std::uint16_t width = 7;  // the room it is centred in, in modules
  char c = '0';
  bool above = false;  // add-on digits stand above their bars
  bool small = false;  // UPC's digits outside the guards are printed smaller
};

struct BarSymbol {
  std::vector<BarElement> elements;  // left to right, from the first bar to the last
  std::uint16_t quietLeft = 0;       // quiet zones in modules
  std::uint16_t quietRight = 0;
  bool heightModulated = false;  // PostNet and Royal Mail: bars differ by height, not width
  std::vector<ReadableChar> readable;
  // EAN/UPC add-on: the module where its first bar starts (its bars stand below its digits),
  // or -1 without add-on.
  std::int32_t addOnModule = -1;

  // Width of the elements, without the quiet zones.
  int Modules() const noexcept;
  void Clear();
};

// Builds the symbol for a barcode-font text as the pipeline leaves it (blanks already
// character 159), reading each character as the symbology's font defines it. Gives false,
// with the symbol cleared, for a text that the font cannot draw as bars (a refusal text, or
// a character with no bars in that font): such a text is shown as plain text instead.
bool MakeBarSymbol(std::string_view symbology, std::string_view fontText, BarSymbol& out);

// The dark modules of a one-row symbol as "1" and "0", without quiet zones, for tests and
// comparisons with other encoders.
std::string ModuleString(const BarSymbol& symbol);

}  // namespace tagwright
