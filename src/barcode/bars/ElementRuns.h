#pragma once
// Runs of elements, the bar builders' building blocks: every character, start and stop that a
// font draws as a fixed run of bars and spaces is worked out at compile time, so drawing a
// text is copying runs of elements into the symbol.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "barcode/BarSymbol.h"

namespace tagwright::bars {

// Wide elements are three narrow ones: readers take anything from 2:1 to 3:1, and 3:1 leaves
// the most room for ink spread and for printers that round a module to whole dots.
inline constexpr int kNarrow = 1;
inline constexpr int kWide = 3;

// The elements of one character (or start or stop pattern), left to right.
template <std::size_t N>
struct Run {
  std::array<BarElement, N> at{};
  std::size_t size = 0;

  constexpr void Add(int modules, bool dark, BarHeight height = BarHeight::Full, bool guard = false) {
    at[size++] = BarElement{static_cast<std::uint16_t>(modules), dark, height, guard};
  }
  constexpr int Modules() const {
    int total = 0;
    for (std::size_t i = 0; i < size; ++i) total += at[i].modules;
    return total;
  }
};

// The colour of a run's first element.
enum class From : bool { Bar, Space };

// Elements from widths written as digits, each a width in modules, alternating from a bar or
// from a space: "3113" from a bar is a three-module bar, a narrow space, a narrow bar and a
// three-module space. Guard bars reach below the others (EAN/UPC).
template <std::size_t N>
constexpr Run<N> RunOf(std::string_view widths, From from = From::Bar, bool guard = false) {
  Run<N> run;
  for (std::size_t i = 0; i < widths.size(); ++i) {
    const bool dark = (i % 2 == 0) == (from == From::Bar);
    run.Add(widths[i] - '0', dark, BarHeight::Full, guard && dark);
  }
  return run;
}

// Whether a character's run starts with a narrow space, the gap that parts characters.
enum class Gap : bool { None, Before };

// Elements from a pattern of narrow ("0") and wide ("1") elements, alternating from a bar.
template <std::size_t N>
constexpr Run<N> NarrowWideRun(std::string_view pattern, Gap gap = Gap::None) {
  constexpr char kNarrowWidth = '0' + kNarrow;
  constexpr char kWideWidth = '0' + kWide;
  std::array<char, N> widths{};
  std::size_t size = 0;
  if (gap == Gap::Before) widths[size++] = kNarrowWidth;
  for (char element : pattern) widths[size++] = element == '1' ? kWideWidth : kNarrowWidth;
  return RunOf<N>({widths.data(), size}, gap == Gap::Before ? From::Space : From::Bar);
}

// Checks of the tables as they are compiled: every run `modules` wide; every narrow-wide
// pattern `elements` long, `wide` of them wide.
template <class Runs>
constexpr bool EachRunIs(const Runs& runs, int modules) {
  for (const auto& run : runs)
    if (run.Modules() != modules) return false;
  return true;
}
template <class Patterns>
constexpr bool EachNarrowWideIs(const Patterns& patterns, std::size_t elements, std::size_t wide) {
  for (std::string_view pattern : patterns)
    if (pattern.size() != elements || static_cast<std::size_t>(std::ranges::count(pattern, '1')) != wide) return false;
  return true;
}

// Elements [from, size) of a run onto the end of the symbol.
template <std::size_t N>
inline void Append(BarSymbol& out, const Run<N>& run, std::size_t from = 0) {
  out.elements.insert(out.elements.end(), run.at.begin() + static_cast<std::ptrdiff_t>(from),
                      run.at.begin() + static_cast<std::ptrdiff_t>(run.size));
}

// Full-ASCII Code 39 and Code 93: a typed character as the values of the one or two symbol
// characters of its pair; none for code 0 and codes 128 and above, but for 159, the blank the
// pipeline leaves in place of a typed blank.
struct PairValues {
  std::uint8_t count = 0;
  std::array<std::uint8_t, 2> value{};
};
using PairTable = std::array<PairValues, 256>;

inline PairTable MakePairTable(std::string_view (*pair)(int) noexcept, int (*valueOf)(int) noexcept) {
  PairTable table{};
  for (int code = 0; code < 256; ++code) {
    PairValues& p = table[static_cast<std::size_t>(code)];
    for (char c : code == 159 ? std::string_view(" ") : pair(code))
      p.value[p.count++] = static_cast<std::uint8_t>(valueOf(static_cast<unsigned char>(c)));
  }
  return table;
}

// A text framed by one start and one stop character: what lies between them, or false when
// either frame is missing.
inline bool Unframe(std::string_view text, char start, char stop, std::string_view& inner) {
  if (text.size() < 2 || text.front() != start || text.back() != stop) return false;
  inner = text.substr(1, text.size() - 2);
  return true;
}

}  // namespace tagwright::bars
