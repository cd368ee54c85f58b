#pragma once
// Helpers shared by the bar builders whose fonts draw each character as a fixed run of bars
// and spaces: Code 39, Code 93, Code 11, MSI/Plessey, Interleaved 2 of 5, Telepen and the
// postal codes. Every character's elements are worked out at compile time, so drawing a
// text is copying runs of elements into the symbol.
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

  constexpr void Add(int modules, bool dark, BarHeight height = BarHeight::Full) {
    at[size++] = BarElement{static_cast<std::uint16_t>(modules), dark, height, false};
  }
  // Elements from digits of their widths in modules, alternating from a bar ("3113").
  constexpr void AddWidths(std::string_view widths) {
    for (std::size_t i = 0; i < widths.size(); ++i) Add(widths[i] - '0', i % 2 == 0);
  }
  // Elements as "0" (narrow) and "1" (wide), alternating from a bar.
  constexpr void AddNarrowWide(std::string_view pattern) {
    for (std::size_t i = 0; i < pattern.size(); ++i) Add(pattern[i] == '1' ? kWide : kNarrow, i % 2 == 0);
  }
};

// A character's run with a narrow space before it: the gap that parts characters.
template <std::size_t N>
constexpr Run<N + 1> GapAndNarrowWide(std::string_view pattern) {
  Run<N + 1> r;
  r.Add(kNarrow, false);
  r.AddNarrowWide(pattern);
  return r;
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
