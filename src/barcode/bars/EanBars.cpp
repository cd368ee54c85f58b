// EAN-13, EAN-8, UPC-A and UPC-E, with their 2- and 5-digit add-ons, as the barcode font draws
// the encoders' texts: guards, digits of 7 modules in number sets A, B and C, the add-on
// behind its gap, and the human-readable digits that the font's characters carry.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#include "barcode/bars/BarBuilders.h"
#include "barcode/bars/ElementRuns.h"
#include "common/Bytes.h"

namespace tagwright {
namespace {

// Element widths of the digits 0 to 9 in number set A, space first. Set C draws the same
// widths bar first, and set B is set C mirrored.
constexpr std::array<std::string_view, 10> kDigitWidths = {
    "3211", "2221", "2122", "1411", "1132", "1231", "1114", "1312", "1213", "3112",
};

enum class Set : std::uint8_t { A, B, C };

struct Digit {
  int value = -1;  // -1: the character is no digit of the kind asked for
  Set set = Set::A;
};

// Left halves and UPC-E: "A".."J" in set A, "a".."j" in set B.
constexpr Digit LeftDigit(int c) noexcept {
  if (c >= 'A' && c <= 'J') return {c - 'A', Set::A};
  if (c >= 'a' && c <= 'j') return {c - 'a', Set::B};
  return {};
}

// Right halves: the digit itself, in set C.
constexpr Digit RightDigit(int c) noexcept {
  if (c >= '0' && c <= '9') return {c - '0', Set::C};
  return {};
}

// Add-on digits: "M".."V" in set A, "m".."v" in set B.
constexpr Digit AddOnDigit(int c) noexcept {
  if (c >= 'M' && c <= 'V') return {c - 'M', Set::A};
  if (c >= 'm' && c <= 'v') return {c - 'm', Set::B};
  return {};
}

using bars::From;
constexpr bool kGuard = true;  // bars that reach below the others

constexpr auto kEdgeGuard = bars::RunOf<3>("111", From::Bar, kGuard);          // 101
constexpr auto kCentreGuard = bars::RunOf<5>("11111", From::Space, kGuard);    // 01010
constexpr auto kUpcEEndGuard = bars::RunOf<6>("111111", From::Space, kGuard);  // 010101
constexpr auto kAddOnStart = bars::RunOf<3>("112");                            // 1011
constexpr auto kAddOnSeparator = bars::RunOf<2>("11", From::Space);            // 01

// The digits' elements by number set, with ordinary and with long bars.
constexpr auto kDigitRuns = [] {
  std::array<std::array<std::array<bars::Run<4>, 10>, 2>, 3> runs{};
  for (std::size_t d = 0; d < 10; ++d) {
    const std::string_view w = kDigitWidths[d];
    const std::array<char, 4> mirrored = {w[3], w[2], w[1], w[0]};
    for (std::size_t longBars = 0; longBars < 2; ++longBars) {
      runs[0][longBars][d] = bars::RunOf<4>(w, From::Space, longBars == 1);
      runs[1][longBars][d] = bars::RunOf<4>({mirrored.data(), mirrored.size()}, From::Space, longBars == 1);
      runs[2][longBars][d] = bars::RunOf<4>(w, From::Bar, longBars == 1);
    }
  }
  return runs;
}();

constexpr const bars::Run<4>& DigitRun(Digit d, bool longBars) noexcept {
  return kDigitRuns[static_cast<std::size_t>(d.set)][longBars ? 1 : 0][static_cast<std::size_t>(d.value)];
}

constexpr int kBlank = 159;
constexpr int kRaised = 128;        // UPC-A's first and last digit: long bars, digit outside
constexpr int kOutsideDigit = 161;  // UPC lead and trailing characters: 161 + the digit written
constexpr int kDigitModules = 7;
constexpr std::uint16_t kAddOnQuietZone = 5;

static_assert(bars::EachRunIs(kDigitRuns[0][0], kDigitModules), "every EAN/UPC digit is 7 modules");

// How a family's text is laid out: one character of the layout for each character of the text.
//   [ ] /   start, end and centre guard            { }  UPC-E's start and end guard
//   L       a left-half (and UPC-E) digit, set A or B
//   R       a right-half digit, set C
//   F Z     UPC-A's first and last digit raised by 128: bars as long as the guards, the digit
//           outside them (the last one's written by the trailing character)
//   !       EAN-13's lead "!".."*": the first digit, written left of the start guard
//   <       EAN-8's lead, written as the left quiet-zone mark
//   ^       UPC-A's lead, character 161, which writes nothing of its own
//   N       UPC-E's lead, character 161: the number system 0, written left of the start guard
//   #       UPC's trailing character, 161 + the check digit, written right of the end guard
//   _       a blank: EAN's end characters and its gap before an add-on
//   >       EAN's end without add-on, written as the right quiet-zone mark
//   .       EAN's end behind an add-on
//   + -     the add-on's start, behind the gap, and the separator between its digits
//   D       an add-on digit, set A ("M".."V") or B ("m".."v"), written above its bars
// A text whose add-on is missing or of another length is not drawn: the symbol without its
// add-on would be read as a different article.
//
// Bars are built every time a barcode is drawn, so each layout is worked out at compile time
// into a plan: where each character's elements, human-readable character and modules start.
// Drawing from the plan takes half the time or less of reading the layout character by
// character while drawing (tagwright_zint_bench, EAN and UPC rows).
struct Plan {
  static constexpr std::size_t kLongest = 32;
  std::array<char, kLongest> ops{};
  std::size_t length = 0;
  std::size_t elements = 0;
  std::size_t readable = 0;
  std::array<std::uint8_t, kLongest> element{};  // elements before the character's own
  std::array<std::uint8_t, kLongest> readableAt{};
  std::array<std::int16_t, kLongest> module{};  // modules before the character's bars
  std::uint16_t quietLeft = 0;
  std::uint16_t quietRight = 0;
  std::uint16_t gap = 0;  // before an add-on: the main symbol's right quiet zone
};

constexpr Plan MakePlan(std::string_view layout, std::uint16_t quietLeft, std::uint16_t quietRight) {
  Plan p;
  p.length = layout.size();
  p.quietLeft = quietLeft;
  p.quietRight = layout.find('+') == std::string_view::npos ? quietRight : kAddOnQuietZone;
  p.gap = quietRight;
  int modules = 0;
  auto count = [&](const auto& run) {
    p.elements += run.size;
    modules += run.Modules();
  };
  for (std::size_t i = 0; i < layout.size(); ++i) {
    const char op = layout[i];
    p.ops[i] = op;
    p.element[i] = static_cast<std::uint8_t>(p.elements);
    p.readableAt[i] = static_cast<std::uint8_t>(p.readable);
    p.module[i] = static_cast<std::int16_t>(modules);
    switch (op) {
      case 'L':
      case 'R':
      case 'F':
      case 'Z':
      case 'D': count(DigitRun({0, Set::A}, false)); break;
      case '[':
      case ']':
      case '{': count(kEdgeGuard); break;
      case '/': count(kCentreGuard); break;
      case '}': count(kUpcEEndGuard); break;
      case '+':
        p.elements += 1;
        modules += quietRight;
        count(kAddOnStart);
        break;  // the gap, then the start
      case '-': count(kAddOnSeparator); break;
      default: break;
    }
    switch (op) {
      case 'L':
      case 'R':
      case 'F':
      case 'D':
      case '!':
      case '<':
      case 'N':
      case '#':
      case '>': ++p.readable; break;
      default: break;
    }
  }
  return p;
}

constexpr Plan kEan13 = MakePlan("![LLLLLL/RRRRRR]_>", 11, 7);
constexpr Plan kEan13Add2 = MakePlan("![LLLLLL/RRRRRR]___+D-D_.", 11, 7);
constexpr Plan kEan13Add5 = MakePlan("![LLLLLL/RRRRRR]___+D-D-D-D-D_.", 11, 7);
constexpr Plan kEan8 = MakePlan("<[LLLL/RRRR]_>", 7, 7);
constexpr Plan kEan8Add2 = MakePlan("<[LLLL/RRRR]___+D-D_.", 7, 7);
constexpr Plan kEan8Add5 = MakePlan("<[LLLL/RRRR]___+D-D-D-D-D_.", 7, 7);
constexpr Plan kUpcA = MakePlan("^[FLLLLL/RRRRRZ]#", 9, 9);
constexpr Plan kUpcAAdd2 = MakePlan("^[FLLLLL/RRRRRZ]#+D-D", 9, 9);
constexpr Plan kUpcAAdd5 = MakePlan("^[FLLLLL/RRRRRZ]#+D-D-D-D-D", 9, 9);
constexpr Plan kUpcE = MakePlan("N{LLLLLL}#", 9, 7);
constexpr Plan kUpcEAdd2 = MakePlan("N{LLLLLL}#+D-D", 9, 7);
constexpr Plan kUpcEAdd5 = MakePlan("N{LLLLLL}#+D-D-D-D-D", 9, 7);

// Room for the longest symbol and its characters, made by copying (cheaper than constructing
// elements one by one).
constexpr std::array<BarElement, std::max(kEan13Add5.elements, kUpcAAdd5.elements)> kRoom{};
constexpr std::array<ReadableChar, std::max(kEan13Add5.readable, kUpcAAdd5.readable)> kReadableRoom{};

constexpr char DigitChar(int value) noexcept { return static_cast<char>('0' + value); }

template <std::size_t N>
void Put(BarElement* at, const bars::Run<N>& run) noexcept {
  std::memcpy(at, run.at.data(), sizeof run.at);  // a few bytes, copied inline
}

// The character at position I of a text laid out by plan P: false when the font has nothing
// there for it.
template <const Plan& P, std::size_t I>
bool Step(int c, BarElement* elements, ReadableChar* readable, BarSymbol& out) noexcept {
  constexpr char kOp = P.ops[I];
  constexpr int kAt = P.module[I];
  BarElement* const e = elements + P.element[I];
  ReadableChar* const r = readable + P.readableAt[I];
  if constexpr (kOp == 'L' || kOp == 'R' || kOp == 'D') {
    const Digit d = kOp == 'L' ? LeftDigit(c) : kOp == 'R' ? RightDigit(c) : AddOnDigit(c);
    if (d.value < 0) return false;
    *r = {kAt, kDigitModules, DigitChar(d.value), kOp == 'D'};
    Put(e, DigitRun(d, false));
  } else if constexpr (kOp == 'F' || kOp == 'Z') {
    const Digit d = kOp == 'F' ? LeftDigit(c - kRaised) : RightDigit(c - kRaised);
    if (d.value < 0) return false;
    if constexpr (kOp == 'F') *r = {-kDigitModules, kDigitModules, DigitChar(d.value), false, true};
    Put(e, DigitRun(d, true));
  } else if constexpr (kOp == '!') {
    if (c < '!' || c > '!' + 9) return false;
    *r = {-kDigitModules, kDigitModules, DigitChar(c - '!'), false};
  } else if constexpr (kOp == '<') {
    if (c != '<') return false;
    *r = {-kDigitModules, kDigitModules, '<', false};
  } else if constexpr (kOp == '^' || kOp == 'N') {
    if (c != kOutsideDigit) return false;
    if constexpr (kOp == 'N') *r = {-kDigitModules, kDigitModules, '0', false, true};
  } else if constexpr (kOp == '#') {
    if (c < kOutsideDigit || c > kOutsideDigit + 9) return false;
    *r = {kAt, kDigitModules, DigitChar(c - kOutsideDigit), false, true};
  } else if constexpr (kOp == '_') {  // the pipeline has made blanks character 159; a plain one reads the same
    if (c != kBlank && c != ' ') return false;
  } else if constexpr (kOp == '>') {
    if (c != '>') return false;
    *r = {kAt, kDigitModules, '>', false};
  } else if constexpr (kOp == '[' || kOp == ']' || kOp == '{') {
    if (c != kOp) return false;
    Put(e, kEdgeGuard);
  } else if constexpr (kOp == '/') {
    if (c != kOp) return false;
    Put(e, kCentreGuard);
  } else if constexpr (kOp == '}') {
    if (c != kOp) return false;
    Put(e, kUpcEEndGuard);
  } else if constexpr (kOp == '+') {
    if (c != kOp) return false;
    *e = {P.gap, false, BarHeight::Full, false};
    Put(e + 1, kAddOnStart);
    out.addOnModule = kAt + P.gap;
  } else if constexpr (kOp == '-') {
    if (c != kOp) return false;
    Put(e, kAddOnSeparator);
  } else {
    static_assert(kOp == '.', "a layout character without a meaning");
    if (c != kOp) return false;
  }
  return true;
}

template <const Plan& P>
bool Draw(std::string_view text, BarSymbol& out) {
  if (text.size() != P.length) return false;
  out.elements.assign(kRoom.begin(), kRoom.begin() + static_cast<std::ptrdiff_t>(P.elements));
  out.readable.assign(kReadableRoom.begin(), kReadableRoom.begin() + static_cast<std::ptrdiff_t>(P.readable));
  BarElement* const elements = out.elements.data();
  ReadableChar* const readable = out.readable.data();
  // Step<P, 0>(...) && Step<P, 1>(...) && ...: every character in turn, up to the first that fails.
  const bool drawn = [&]<std::size_t... I>(std::index_sequence<I...>) {
    return (Step<P, I>(Code(text[I]), elements, readable, out) && ...);
  }
  (std::make_index_sequence<P.length>{});
  out.quietLeft = P.quietLeft;
  out.quietRight = P.quietRight;
  return drawn;
}

template <const Plan& Plain, const Plan& Add2, const Plan& Add5>
bool DrawFamily(std::string_view text, int addOnLength, BarSymbol& out) {
  switch (addOnLength) {
    case 0: return Draw<Plain>(text, out);
    case 2: return Draw<Add2>(text, out);
    case 5: return Draw<Add5>(text, out);
    default: return false;
  }
}

}  // namespace

bool Ean13Bars(std::string_view text, int addOnLength, BarSymbol& out) {
  return DrawFamily<kEan13, kEan13Add2, kEan13Add5>(text, addOnLength, out);
}

bool Ean8Bars(std::string_view text, int addOnLength, BarSymbol& out) {
  return DrawFamily<kEan8, kEan8Add2, kEan8Add5>(text, addOnLength, out);
}

bool UpcABars(std::string_view text, int addOnLength, BarSymbol& out) {
  return DrawFamily<kUpcA, kUpcAAdd2, kUpcAAdd5>(text, addOnLength, out);
}

bool UpcEBars(std::string_view text, int addOnLength, BarSymbol& out) {
  return DrawFamily<kUpcE, kUpcEAdd2, kUpcEAdd5>(text, addOnLength, out);
}

}  // namespace tagwright
