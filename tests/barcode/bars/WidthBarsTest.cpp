// Bars of the width-coded symbologies (Code 39, Code 93, Code 11, MSI/Plessey, Interleaved
// 2 of 5, Telepen) and of the postal codes, from the pipeline's font text, compared element for
// element with the symbols of zint, an independent encoder.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ZintRunner.h"
#include "barcode/BarSymbol.h"
#include "barcode/BarcodePipeline.h"
#include "common/Bytes.h"

namespace {

using tagwright::BarHeight;
using tagwright::BarSymbol;
using tagwright::Byte;
using tagwright::Bytes;
using tagwright::Code;
using namespace tagwright::testing::zint;

std::string FontText(std::string_view ctype, int check, std::string_view text) {
  tagwright::BarcodePipeline p;
  p.SetSymbology(ctype);
  p.SetCheckDigit(check);
  p.SetBarcodeText(text);
  p.RefreshBarcode();
  return p.ModifiedText();
}

// How our elements are held against zint's modules.
enum class Match {
  Modules,     // module for module: our widths are zint's
  NarrowWide,  // element for element, narrow or wide: zint draws wide as 2 modules, we as 3
  Heights,     // row for row: zint draws the bar kinds as rows of a height-modulated symbol
};

// Elements as "b"/"s" for a narrow bar/space and "B"/"S" for a wide one; "?" for any other
// width, so that only 1 and 3 pass as ours.
std::string Classes(const BarSymbol& s) {
  std::string out;
  for (const auto& e : s.elements)
    out += e.modules == 1 ? (e.dark ? 'b' : 's') : e.modules == 3 ? (e.dark ? 'B' : 'S') : '?';
  return out;
}

std::string Classes(const std::string& modules) {
  std::string out;
  for (std::size_t i = 0; i < modules.size();) {
    const std::size_t end = modules.find_first_not_of(modules[i], i);
    const std::size_t run = (end == std::string::npos ? modules.size() : end) - i;
    const bool dark = modules[i] == '1';
    out += run == 1 ? (dark ? 'b' : 's') : (dark ? 'B' : 'S');
    i += run;
  }
  return out;
}

// zint's rows for our elements: PostNet as the tall parts over all bars, Royal Mail as the
// ascenders, the trackers and the descenders.
std::vector<std::string> HeightRows(const BarSymbol& s, bool royalMail) {
  std::vector<std::string> rows(royalMail ? 3 : 2);
  for (const auto& e : s.elements) {
    const bool up = e.height == BarHeight::Full || e.height == BarHeight::Ascender;
    const bool down = e.height == BarHeight::Full || e.height == BarHeight::Descender;
    const std::vector<bool> marks =
        royalMail ? std::vector<bool>{up, true, down} : std::vector<bool>{e.height == BarHeight::Full, true};
    for (std::size_t r = 0; r < rows.size(); ++r) rows[r].append(e.modules, e.dark && marks[r] ? '1' : '0');
  }
  return rows;
}

struct Family {
  std::string_view ctype;
  Match match;
  // zint's symbology and check options for a check option of ours and a typed text.
  std::vector<std::string> (*zintOptions)(int check, std::string_view text);
  // Where zint always adds the check characters: with our option off they are cut out of its
  // symbol, `checkModules` wide, ending `stopModules` before its right end.
  std::size_t stopModules = 0, checkModules = 0;
};

struct Row {
  int check;
  std::string text;
  std::optional<std::string> zintData = std::nullopt;  // when zint is to get other data
};

// zint's data as escapes, so that any byte, code 0 too, reaches it.
std::vector<std::string> ZintData(std::string_view data) {
  std::string escaped;
  for (char c : data) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "\\x%02X", Code(c));
    escaped += buf;
  }
  return {"--esc", "-d", escaped};
}

void ExpectAsZint(const Family& f, const std::vector<Row>& rows) {
  for (const Row& row : rows) {
    const std::string font = FontText(f.ctype, row.check, row.text);
    SCOPED_TRACE(std::string(f.ctype) + (row.check ? " with check \"" : " \"") + Shown(row.text) + "\" as \"" +
                 Shown(font) + "\"");
    BarSymbol ours;
    ASSERT_TRUE(tagwright::MakeBarSymbol(f.ctype, font, ours));
    ASSERT_FALSE(ours.elements.empty());
    EXPECT_TRUE(ours.elements.front().dark);
    EXPECT_TRUE(ours.elements.back().dark);

    std::vector<std::string> args = f.zintOptions(row.check, row.text);
    for (std::string& a : ZintData(row.zintData.value_or(row.text))) args.push_back(a);
    Symbol zint = Draw(args);
    if (row.check == 0 && f.checkModules != 0) {
      const std::size_t to = zint.Width() - f.stopModules;
      for (std::string& r : zint.rows) r.erase(to - f.checkModules, f.checkModules);
    }

    switch (f.match) {
      case Match::Modules: EXPECT_EQ(tagwright::ModuleString(ours), zint.rows.at(0)); break;
      case Match::NarrowWide: EXPECT_EQ(Classes(ours), Classes(zint.rows.at(0))); break;
      case Match::Heights:
        EXPECT_TRUE(ours.heightModulated);
        EXPECT_EQ(HeightRows(ours, f.ctype == "Royal Mail"), zint.rows);
        break;
    }
  }
}

std::vector<std::string> WithCheckVersion(const char* barcode, int check) {
  if (check) return {"-b", barcode, "--vers=1"};
  return {"-b", barcode};
}

// Every ASCII character from `from` to `to`, typed as the program takes it: control
// characters as 192 to 223 for Telepen, as themselves elsewhere.
std::string AsciiRun(int from, int to, bool controlsHigh = false) {
  std::string s;
  for (int c = from; c <= to; ++c) s += Byte(controlsHigh && c < 32 ? c + 192 : c);
  return s;
}

const std::string kCode39Set = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";

TEST(WidthBarsZint, Code39) {
  ExpectAsZint({"Code 39", Match::NarrowWide, [](int check, std::string_view) { return WithCheckVersion("8", check); }},
               {{1, "CODE39"},
                {0, "CODE39"},
                {1, kCode39Set},
                {0, kCode39Set},
                {1, "SA"},  // the check character is the blank
                {1, "PRICE $4.99 -10%"},
                {1, "A/B+C"}});
}

TEST(WidthBarsZint, ExtendedCode39) {
  ExpectAsZint(
      {"Extended Code 39", Match::NarrowWide, [](int check, std::string_view) { return WithCheckVersion("9", check); }},
      {{1, "ab"},
       {1, "A/B"},   // check "%", drawn as itself, not as its pair "%E"
       {1, "tagz"},  // check "$"
       {1, "Tagy"},  // check "/"
       {1, "Tagz"},  // check "+"
       {1, "SA"},    // check blank
       {0, "A%"},    // a typed "%" at the end is a pair when it is not the check
       {1, "Tagwright 2.0"},
       {1, AsciiRun(1, 31)},
       {1, AsciiRun(32, 79)},
       {0, AsciiRun(80, 127)},
       {1, AsciiRun(80, 127)},
       {1, Bytes({'a', 0xE9, 'b'}), "ab"},  // a character above 127 draws nothing
       {1, "*"}});
}

// zint always adds Code 93's two check characters (18 modules before the stop and its
// termination bar, 10 modules).
std::vector<std::string> Code93Options(int, std::string_view) { return {"-b", "25"}; }

TEST(WidthBarsZint, Code93) {
  ExpectAsZint({"Code 93", Match::Modules, &Code93Options, 10, 18},
               {{1, "TEST93"},
                {0, "TEST93"},
                {1, "CODE 93"},
                {1, kCode39Set},
                {1, "12345678901234567890X"},
                // Check characters "$", "/", "+", "%" and the four shifts (168 to 171), as C ...
                {1, "TAG2"},
                {1, "TAG3"},
                {1, "TAG4"},
                {1, "TAG5"},
                {1, "TAG6"},
                {1, "TAG7"},
                {1, "TAG8"},
                {1, "TAG9"},
                // ... and as K.
                {1, "TAGH"},
                {1, "TAGX"},
                {1, "TAGI"},
                {1, "TAGY"},
                {1, "TAGJ"},
                {1, "TAGZ"},
                // The shifts as "*", "[", "\" and "]" in the data.
                {1, "*A[F\\A]A", "\x01;!a"},
                {0, "*A[F\\A]A", "\x01;!a"}});
}

TEST(WidthBarsZint, ExtendedCode93) {
  ExpectAsZint({"Extended Code 93", Match::Modules, &Code93Options, 10, 18},
               {{1, "abc"},
                {1, "Hello!"},
                {0, "Hello!"},
                {1, "Tagwright: price $4.99 (incl. 20% VAT)"},
                {1, AsciiRun(1, 31)},
                {1, AsciiRun(32, 79)},
                {1, AsciiRun(80, 127)},
                {0, AsciiRun(80, 127)},
                {0, "a%"},  // with the option off, "%" ends the data as typed
                // Check characters that differ from their pairs, as C ...
                {1, "Tagw"},
                {1, "Tagx"},
                {1, "Tagy"},
                {1, "Tagz"},
                {1, "tag0"},
                {1, "tag1"},
                {1, "tag2"},
                {1, "tag3"},
                // ... and as K.
                {1, "tags"},
                {1, "tagU"},
                {1, "tagd"},
                {1, "tagt"},
                {1, "tagV"},
                {1, "tage"},
                {1, "tagu"},
                {1, "tagW"},
                {1, Bytes({'x', 0xFC, 'y'}), "xy"}});  // a character above 127 draws nothing
}

// zint writes both checks by default, C alone with --vers=1, none with --vers=2; ours writes K
// for texts longer than 10 characters.
TEST(WidthBarsZint, Code11) {
  ExpectAsZint(
      {"Code 11", Match::NarrowWide,
       [](int check, std::string_view text) -> std::vector<std::string> {
         if (!check) return {"-b", "1", "--vers=2"};
         if (text.size() <= 10) return {"-b", "1", "--vers=1"};
         return {"-b", "1"};
       }},
      {{1, "123-45"}, {1, "1234567890"}, {1, "12345678901"}, {1, "0123456789-"}, {0, "0123456789-"}, {1, "-"}});
}

TEST(WidthBarsZint, MsiPlessey) {
  ExpectAsZint(
      {"MSI/Plessey", Match::Modules, [](int check, std::string_view) { return WithCheckVersion("47", check); }},
      {{1, "1234567"}, {1, "80523"}, {1, "9"}, {1, "0123456789"}, {0, "0123456789"}});
}

// The digit pairs from `from` to `to`, in the bars and in the spaces.
std::string Pairs(int from, int to) {
  std::string s;
  for (int p = from; p <= to; ++p) s += {Byte('0' + p / 10), Byte('0' + p % 10)};
  return s;
}

TEST(WidthBarsZint, Interleaved2of5) {
  ExpectAsZint(
      {"Interleaved 2 of 5", Match::Modules, [](int check, std::string_view) { return WithCheckVersion("3", check); }},
      {{1, "1234567"},
       {1, "12"},
       {1, "99"},
       {0, "123"},
       {0, "3232"},  // the pair 32 reaches the font as character 159
       // Every pair, zint taking at most 90 digits.
       {0, Pairs(0, 39)},
       {1, Pairs(40, 79)},
       {0, Pairs(80, 99)}});
}

// zint always adds the check character, 16 modules before the stop, whose closing narrow
// space its dump leaves out.
TEST(WidthBarsZint, Telepen) {
  ExpectAsZint({"Telepen ASCII", Match::Modules,
                [](int, std::string_view) -> std::vector<std::string> {
                  return {"-b", "32"};
                },
                15, 16},
               {{1, "ABC"},
                {0, "ABC"},
                {1, "Telepen"},
                {1, "~"},
                // All 128 characters, zint taking at most 30; the control characters
                // typed as 192 to 223.
                {1, AsciiRun(0, 15, true), AsciiRun(0, 15)},
                {1, AsciiRun(16, 31, true), AsciiRun(16, 31)},
                {1, AsciiRun(32, 55)},
                {1, AsciiRun(56, 79)},
                {1, AsciiRun(80, 103)},
                {0, AsciiRun(104, 127)}});
}

TEST(WidthBarsZint, PostNet) {
  ExpectAsZint({"PostNet", Match::Heights,
                [](int, std::string_view) -> std::vector<std::string> {
                  return {"-b", "40"};
                }},
               {{1, "12345"},
                {0, "123456789"},  // the check digit does not depend on the option
                {1, "01234567890"}});
}

// zint always adds the check character: four bars, ending before the stop bar.
TEST(WidthBarsZint, RoyalMail) {
  ExpectAsZint({"Royal Mail", Match::Heights,
                [](int, std::string_view) -> std::vector<std::string> {
                  return {"-b", "70"};
                },
                1, 8},
               {{1, "SN34RD1A"},
                {0, "SN34RD1A"},
                {1, "SN34 RD1A", "SN34RD1A"},  // a kept blank draws nothing
                {1, "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"}});
}

// Texts that the fonts cannot draw are shown as plain text: refusal texts, frames missing or
// inside the symbol, characters without bars.
TEST(WidthBarsRefusal, TextsWithoutBars) {
  const std::string refusal =
      "Error\x9Fin\x9F"
      "code";
  const std::vector<std::pair<std::string_view, std::string>> cases = {
      {"Code 39", refusal},
      {"Code 39", "(A"},
      {"Code 39", "A)"},
      {"Code 39", "("},
      {"Code 39", "(A)B)"},
      {"Code 39", "(a)"},
      {"Code 39", "(A B)"},  // a plain blank: the pipeline leaves none
      {"Extended Code 39", refusal},
      {"Extended Code 39", "(ab)"},
      {"Extended Code 39", Bytes({167, 'a', 167, 'b', 172})},
      {"Code 93", refusal},
      {"Code 93", Bytes({167, 'a', 172})},
      {"Code 93", Bytes({167, 'A', 172, 'B', 172})},
      {"Code 93", Bytes({167, 'A', 175, 172})},
      {"Extended Code 93", refusal},
      {"Extended Code 93", Bytes({167, 'a', 172, 'b', 172})},
      {"Code 11", refusal},
      {"Code 11", "(A)"},
      {"Code 11",
       "(1\x9F"
       "2)"},
      {"MSI/Plessey", refusal},
      {"MSI/Plessey", "(1-2)"},
      {"Interleaved 2 of 5", refusal},
      {"Interleaved 2 of 5", Bytes({167, 100, 172})},
      {"Interleaved 2 of 5", Bytes({167, 32, 172})},
      {"Interleaved 2 of 5", Bytes({167, 191, 172})},
      {"Telepen ASCII", refusal},
      {"Telepen ASCII", Bytes({167, 5, 172})},  // control characters come as 192 to 223
      {"Telepen ASCII", Bytes({167, 128, 172})},
      {"Telepen ASCII", Bytes({167, 'A', 167, 172})},
      {"PostNet", refusal},
      {"PostNet", "(12A)"},
      {"PostNet", "123"},
      {"Royal Mail", refusal},
      {"Royal Mail", "(ab)"},
      {"Royal Mail", "(A-B)"},
  };
  for (const auto& [ctype, font] : cases) {
    SCOPED_TRACE(std::string(ctype) + " \"" + Shown(font) + "\"");
    BarSymbol s;
    EXPECT_FALSE(tagwright::MakeBarSymbol(ctype, font, s));
    EXPECT_TRUE(s.elements.empty());
  }
  // The encoders' own refusals reach the bar builders as the refusal text.
  for (const auto& [ctype, text] : std::vector<std::pair<std::string_view, std::string>>{{"Code 39", "Hello"},
                                                                                         {"Code 93", "abc"},
                                                                                         {"Code 11", "ABC"},
                                                                                         {"MSI/Plessey", "12-3"},
                                                                                         {"Interleaved 2 of 5", "12A"},
                                                                                         {"PostNet", "1234-"},
                                                                                         {"Royal Mail", "sn34"}}) {
    SCOPED_TRACE(std::string(ctype) + " \"" + text + "\"");
    BarSymbol s;
    EXPECT_FALSE(tagwright::MakeBarSymbol(ctype, FontText(ctype, 1, text), s));
  }
}

// "*" is data the program accepts in Code 39 (zint does not): the font draws it as the start
// and stop pattern.
TEST(WidthBarsEdges, Code39StarIsTheStartPattern) {
  BarSymbol s;
  ASSERT_TRUE(tagwright::MakeBarSymbol("Code 39", FontText("Code 39", 0, "*"), s));
  ASSERT_EQ(s.elements.size(), 29u);  // start, gap, "*", gap, stop
  EXPECT_EQ(Classes(s), "bSbsBsBsbsbSbsBsBsbsbSbsBsBsb");
}

// Empty texts still draw their frames; quiet zones in modules, and the postal codes as
// heights.
TEST(WidthBarsEdges, FramesAndQuietZones) {
  struct Case {
    std::string_view ctype;
    int check;
    std::size_t elements;
    int quiet;
    bool heightModulated;
  };
  const std::vector<Case> cases = {
      {"Code 39", 0, 19, 10, false},  // start, gap, stop
      {"Extended Code 39", 0, 19, 10, false},
      {"Code 93", 0, 13, 10, false},           // start, stop, termination bar
      {"Extended Code 93", 1, 25, 10, false},  // with the checks "00"
      {"Code 11", 0, 11, 10, false},
      {"MSI/Plessey", 0, 5, 12, false},  // start bit, stop bit, closing bar
      {"Interleaved 2 of 5", 0, 7, 10, false},
      {"Telepen ASCII", 1, 31, 10, false},  // "_", check NUL, "z" without its last space
      {"PostNet", 0, 13, 6, true},          // frame, check digit 0, frame
      {"Royal Mail", 0, 3, 4, true},        // start and stop bars
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.ctype));
    BarSymbol s;
    ASSERT_TRUE(tagwright::MakeBarSymbol(c.ctype, FontText(c.ctype, c.check, ""), s));
    EXPECT_EQ(s.elements.size(), c.elements);
    EXPECT_EQ(s.quietLeft, c.quiet);
    EXPECT_EQ(s.quietRight, c.quiet);
    EXPECT_EQ(s.heightModulated, c.heightModulated);
  }
}

}  // namespace
