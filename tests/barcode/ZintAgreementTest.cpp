// Our check characters compared with those of zint, an independent encoder, on the symbologies
// where our program follows the published standards. zint runs as a child process and prints its
// symbol as module rows (--dump). Where zint takes a check from its input (Code 11, MSI, ITF, the
// EAN/UPC family), the symbol it makes from our data and check must equal the one it makes with
// its own; elsewhere its check characters are read back from the modules, by patterns harvested
// from zint itself. Left out, because our program knowingly differs there: "*" as Code 39/93
// data, code 0 in the extended variants, Code 128 set switching, and typed check digits that
// nobody verifies.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ZintRunner.h"
#include "barcode/BarcodePipeline.h"
#include "common/Bytes.h"

extern char** environ;

namespace {

using tagwright::Byte;
using tagwright::Code;
using namespace tagwright::testing::zint;

// Our result for a text, with the check option on; blanks are given back for character 159.
tagwright::BarcodeResult Ours(std::string_view ctype, std::string_view text) {
  tagwright::BarcodePipeline p;
  p.SetSymbology(ctype);
  p.SetCheckDigit(1);
  p.SetBarcodeText(text);
  p.RefreshBarcode();
  tagwright::BarcodeResult r = p.Result();
  for (std::string* field : {&r.CheckDigits, &r.BarcodeOut})
    for (char& c : *field)
      if (Code(c) == 159) c = ' ';
  return r;
}

// Pattern of each symbol value, as zint draws a symbol whose character at [from, to) is known.
struct Harvest {
  int value;
  std::vector<std::string> args;
  std::size_t from, to;
};
using Patterns = std::map<std::string, int>;

Patterns HarvestPatterns(const std::vector<Harvest>& list) {
  Patterns table;
  for (const Harvest& h : list) {
    const std::string pattern = Draw(h.args).Columns(h.from, h.to);
    if (!table.emplace(pattern, h.value).second)
      throw std::logic_error("two values harvested with one pattern: " + pattern);
  }
  return table;
}

// The value whose pattern this is, or -1 for a pattern not harvested.
int ValueOf(const Patterns& table, const std::string& pattern) {
  const auto it = table.find(pattern);
  return it == table.end() ? -1 : it->second;
}

// Our value of a character: its place in the symbology's set, or -2 (never a harvested value).
int IndexIn(std::string_view set, char c) {
  const std::size_t i = set.find(c);
  return i == std::string_view::npos ? -2 : static_cast<int>(i);
}

// Single characters, each drawn alone right behind a start of `start` modules.
std::vector<Harvest> Singles(std::string_view barcode, std::string_view chars, std::size_t start, std::size_t width) {
  std::vector<Harvest> list;
  for (std::size_t v = 0; v < chars.size(); ++v)
    list.push_back(
        {static_cast<int>(v), {"-b", std::string(barcode), "-d", std::string(1, chars[v])}, start, start + width});
  return list;
}

// Symbol values 0 to 42 of Code 39 and Code 93; Code 93 adds its four shifts, which we write as
// characters 168 to 171 in check characters.
constexpr std::string_view kCode39Set = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";
const std::string kCode93Set = std::string(kCode39Set) + "\xA8\xA9\xAA\xAB";

// Code 39 characters are 13 modules with their gap; the stop is 12.
const Patterns& Code39Patterns() {
  static const Patterns table = HarvestPatterns(Singles("8", kCode39Set, 13, 13));
  return table;
}

TEST(ZintAgreement, Code39CheckCharacter) {
  const std::vector<std::pair<std::string_view, std::string>> cases = {
      {"Code 39", "CODE39"},
      {"Code 39", "SA"},  // check value 38, a blank
      {"Code 39", "A B"},
      {"Code 39", "X"},
      {"Code 39", "0123456789"},
      {"Code 39", "ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
      {"Code 39", "PRICE $4.99 -10%"},
      {"Code 39", "A/B+C"},
      {"Code 39", "ZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZ"},
      {"Extended Code 39", "ab"},
      {"Extended Code 39", "A/B"},
      {"Extended Code 39", "a!b"},
      {"Extended Code 39", "x?"},
      {"Extended Code 39", "Tagwright 2.0"},
      {"Extended Code 39", "price: $4.99 (net)"},
      {"Extended Code 39", "{|}~`@[\\]^_"},
      {"Extended Code 39", "*"},  // full ASCII writes it as a pair, so it is ordinary data here
      {"Extended Code 39", "\x01\x1f\x7f\t"},
  };
  for (const auto& [ctype, text] : cases) {
    SCOPED_TRACE(std::string(ctype) + " \"" + Shown(text) + "\"");
    const std::string ours = Ours(ctype, text).CheckDigits;
    ASSERT_EQ(ours.size(), 1u);
    const bool extended = ctype == "Extended Code 39";
    const Symbol zint = Draw({"-b", extended ? "9" : "8", "--vers=1", "-d", text});
    const std::size_t w = zint.Width();
    EXPECT_EQ(ValueOf(Code39Patterns(), zint.Columns(w - 25, w - 12)), IndexIn(kCode39Set, ours[0]));
  }
}

// Code 93 characters are 9 modules; the stop and its termination bar 10. The shifts come from
// characters that full ASCII writes as a shift and a letter.
const Patterns& Code93Patterns() {
  static const Patterns table = [] {
    std::vector<Harvest> list = Singles("25", kCode39Set, 9, 9);
    const char* shifted[] = {"\x01", ";", "!", "a"};  // shifts ($), (%), (/), (+)
    for (int i = 0; i < 4; ++i) list.push_back({43 + i, {"-b", "25", "-d", shifted[i]}, 9, 18});
    return HarvestPatterns(list);
  }();
  return table;
}

TEST(ZintAgreement, Code93CheckCharacters) {
  const std::vector<std::pair<std::string_view, std::string>> cases = {
      {"Code 93", "TEST93"},
      {"Code 93", "F"},
      {"Code 93", "CA"},
      {"Code 93", "CODE 93"},
      {"Code 93", "12345678901234567890X"},  // C weights wrap after 20, K after 15
      {"Code 93", "THE QUICK BROWN FOX JUMPS OVER 13 LAZY DOGS"},
      {"Code 93", "$/+%-."},
      {"Code 93", "0"},
      {"Extended Code 93", "abc"},
      {"Extended Code 93", "Hello!"},
      {"Extended Code 93", "Tagwright: price $4.99 (incl. 20% VAT)"},
      {"Extended Code 93", "{|}~`@[\\]^_;<=>?"},
      {"Extended Code 93", "*"},
      {"Extended Code 93", "\x01\x1a\x1b\x1f\x7f\t"},
  };
  for (const auto& [ctype, text] : cases) {
    SCOPED_TRACE(std::string(ctype) + " \"" + Shown(text) + "\"");
    const std::string ours = Ours(ctype, text).CheckDigits;
    ASSERT_EQ(ours.size(), 2u);
    const Symbol zint = Draw({"-b", "25", "-d", text});
    const std::size_t w = zint.Width();
    const std::vector<int> zintValues = {ValueOf(Code93Patterns(), zint.Columns(w - 28, w - 19)),
                                         ValueOf(Code93Patterns(), zint.Columns(w - 19, w - 10))};
    const std::vector<int> ourValues = {IndexIn(kCode93Set, ours[0]), IndexIn(kCode93Set, ours[1])};
    EXPECT_EQ(zintValues, ourValues);
  }
}

// Code 11: zint writes both checks by default, only C with --vers=1 and none with --vers=2.
// Ours writes K only for texts longer than 10 characters, as the standard recommends.
TEST(ZintAgreement, Code11CheckCharacters) {
  const std::vector<std::string> cases = {"123-45",
                                          "1234567890",
                                          "12345678901",
                                          "0",
                                          "-",
                                          "----------",
                                          "9876543210-",
                                          "12-34-56-78-90-12-34",
                                          "5555555555555555555555555",
                                          "1"};
  for (const std::string& text : cases) {
    SCOPED_TRACE("\"" + text + "\"");
    const std::string ours = Ours("Code 11", text).CheckDigits;
    const bool withK = text.size() > 10;
    ASSERT_EQ(ours.size(), withK ? 2u : 1u);
    std::vector<std::string> zintChecks = {"-b", "1", "-d", text};
    if (!withK) zintChecks.insert(zintChecks.begin() + 2, "--vers=1");
    EXPECT_EQ(Draw(zintChecks), Draw({"-b", "1", "--vers=2", "-d", text + ours}));
  }
}

TEST(ZintAgreement, MsiPlesseyCheckDigit) {
  const std::vector<std::string> cases = {
      "1234567", "80523", "1234567890", "9", "0", "00000", "99999999", "12345678901234567890123456789", "5", "13579"};
  for (const std::string& text : cases) {
    SCOPED_TRACE("\"" + text + "\"");
    const std::string ours = Ours("MSI/Plessey", text).CheckDigits;
    ASSERT_EQ(ours.size(), 1u);
    EXPECT_EQ(Draw({"-b", "47", "--vers=1", "-d", text}), Draw({"-b", "47", "-d", text + ours}));
  }
}

// Interleaved 2 of 5: our text carries one character per digit pair; read back, those digits
// must make zint's symbol for the data with its own check (and its own leading zero).
TEST(ZintAgreement, Interleaved2of5CheckDigit) {
  const std::vector<std::string> cases = {"1234567",     "12",       "99",   "0", "123456",
                                          "98765432109", "00000000", "3232", "5", "1234567890123"};
  for (const std::string& text : cases) {
    SCOPED_TRACE("\"" + text + "\"");
    const tagwright::BarcodeResult ours = Ours("Interleaved 2 of 5", text);
    ASSERT_EQ(ours.CheckDigits.size(), 1u);
    ASSERT_GE(ours.BarcodeOut.size(), 2u);
    std::string digits;
    for (char c : std::string_view(ours.BarcodeOut).substr(1, ours.BarcodeOut.size() - 2)) {
      const int pair = Code(c) >= 192 ? Code(c) - 192 : Code(c);
      ASSERT_LE(pair, 99) << "pair character " << Code(c);
      digits += Byte('0' + pair / 10);
      digits += Byte('0' + pair % 10);
    }
    EXPECT_EQ(digits.back(), ours.CheckDigits[0]);
    EXPECT_EQ(Draw({"-b", "3", "--vers=1", "-d", text}), Draw({"-b", "3", "-d", digits}));
  }
}

// The EAN/UPC family. zint computes the check digit from the data alone and verifies one that
// comes with them, so both must give the same symbol. Number sets: an A character has an odd
// number of dark modules, a B character an even one; ours writes them "A".."J" / "a".."j" in the
// main symbol and "M".."V" / "m".."v" in the add-on.
struct EanKind {
  std::string_view ctype;
  std::size_t digits;  // data digits before the check digit (UPC-E: without the number system)
  std::size_t addOn;
  const char* zintComputes;  // zint barcode numbers
  const char* zintVerifies;
  const char* numberSystem;  // what zint needs in front of data and check digit
  char setsFrom, setsTo;     // our characters between these two carry the main symbol's sets
  std::vector<std::string> texts;
};

std::string ZintSets(const Symbol& s, std::size_t from, std::size_t count, std::size_t stride) {
  std::string sets;
  for (std::size_t i = 0; i < count; ++i) {
    const std::string pattern = s.Columns(from + i * stride, from + i * stride + 7);
    sets += std::count(pattern.begin(), pattern.end(), '1') % 2 ? 'A' : 'B';
  }
  return sets;
}

std::string OurSets(std::string_view text, char a0, char b0) {
  std::string sets;
  for (char c : text) {
    if (Code(c) >= Code(a0) && Code(c) <= Code(a0) + 9) sets += 'A';
    if (Code(c) >= Code(b0) && Code(c) <= Code(b0) + 9) sets += 'B';
  }
  return sets;
}

TEST(ZintAgreement, EanUpcCheckDigitAndNumberSets) {
  const std::vector<EanKind> kinds = {
      // Every first digit, so every left-half set pattern.
      {"EAN-13",
       12,
       0,
       "13",
       "14",
       "",
       '[',
       '/',
       {"590123412345", "001234567890", "978014300723", "012345678901", "112345678901", "212345678901", "312345678901",
        "412345678901", "512345678901", "612345678901", "712345678901", "812345678901", "912345678901", "000000000000",
        "999999999999"}},
      // Every add-on value modulo 4.
      {"EAN+2",
       12,
       2,
       "13",
       "14",
       "",
       '[',
       '/',
       {"59012341234512", "59012341234513", "59012341234514", "59012341234515", "40063813339300", "40063813339399"}},
      // "0000d" gives every add-on check value, 3d modulo 10.
      {"EAN+5",
       12,
       5,
       "13",
       "14",
       "",
       '[',
       '/',
       {"59012341234552495", "97801430072300000", "97801430072300001", "97801430072300002", "97801430072300003",
        "97801430072300004", "97801430072300005", "97801430072300006", "97801430072300007", "97801430072300008",
        "97801430072300009"}},
      {"EAN-8", 7, 0, "13", "14", "", '[', '/', {"9638507", "5512345", "0000000", "9999999"}},
      {"EAN8+2", 7, 2, "13", "14", "", '[', '/', {"963850705", "551234547"}},
      {"EAN8+5", 7, 5, "13", "14", "", '[', '/', {"963850790000", "551234552495"}},
      {"UPC-A",
       11,
       0,
       "34",
       "35",
       "",
       0,
       0,
       {"03600029145", "12345678901", "00000000000", "99999999999", "04210000526"}},
      {"UPCA+2", 11, 2, "34", "35", "", 0, 0, {"0360002914502", "1234567890199"}},
      {"UPCA+5", 11, 5, "34", "35", "", 0, 0, {"0360002914552495", "1234567890100003"}},
      // One per zero-expansion row (x6 = 4 with x5 other than 0 and 5, where its place
      // matters), then every check digit, so every set pattern.
      {"UPC-E",
       6,
       0,
       "37",
       "38",
       "0",
       '{',
       '}',
       {"425261", "123450", "123453", "123454", "123414", "123457", "654321", "000000", "015838", "071271", "039595",
        "023757", "102947", "126704", "031676", "007919", "109896"}},
      {"UPCE+2", 6, 2, "37", "38", "0", '{', '}', {"42526112", "12345703"}},
      {"UPCE+5", 6, 5, "37", "38", "0", '{', '}', {"42526152495", "65432100007"}},
  };
  for (const EanKind& kind : kinds) {
    for (const std::string& text : kind.texts) {
      const std::string_view ctype = kind.ctype;
      SCOPED_TRACE(std::string(ctype) + " \"" + text + "\"");
      ASSERT_EQ(text.size(), kind.digits + kind.addOn);
      const tagwright::BarcodeResult ours = Ours(ctype, text);
      ASSERT_EQ(ours.CheckDigits.size(), 1u);
      const std::string data = text.substr(0, kind.digits);
      const std::string addOn = kind.addOn ? "+" + text.substr(kind.digits) : "";
      const Symbol zint = Draw({"-b", kind.zintComputes, "-d", data + addOn});
      EXPECT_EQ(Draw({"-b", kind.zintVerifies, "-d", kind.numberSystem + data + ours.CheckDigits + addOn}), zint);

      // Behind the 3-module start guard, 7 modules a digit: EAN-13's left half, EAN-8's, UPC-E.
      if (kind.setsFrom) {
        const std::size_t open = ours.BarcodeOut.find(kind.setsFrom);
        const std::size_t close = ours.BarcodeOut.find(kind.setsTo, open + 1);
        ASSERT_NE(close, std::string::npos) << Shown(ours.BarcodeOut);
        const std::string sets = OurSets(ours.BarcodeOut.substr(open + 1, close - open - 1), 'A', 'a');
        ASSERT_EQ(sets.size(), kind.digits == 7 ? 4u : 6u) << Shown(ours.BarcodeOut);
        EXPECT_EQ(ZintSets(zint, 3, sets.size(), 7), sets);
      }
      // The add-on ends the symbol: a 4-module start, then a digit every 9 modules.
      if (kind.addOn) {
        const std::string ourSets = OurSets(ours.BarcodeOut.substr(ours.BarcodeOut.rfind('+')), 'M', 'm');
        ASSERT_EQ(ourSets.size(), kind.addOn) << Shown(ours.BarcodeOut);
        const std::size_t from = zint.Width() - (kind.addOn == 2 ? 20 : 47) + 4;
        EXPECT_EQ(ZintSets(zint, from, kind.addOn, 9), ourSets);
      }
    }
  }
}

// Code 128 characters are 11 modules, the stop 13. Values 0 to 95 are single characters in set
// B; the rest come from symbols that make zint use them. FNC2 (97) never appears in zint's
// output, so the data below avoid that check value.
const Patterns& Code128Patterns() {
  static const Patterns table = [] {
    std::string setB;
    for (int c = 32; c < 128; ++c) setB += Byte(c);
    std::vector<Harvest> list = Singles("20", setB, 11, 11);
    list.push_back({96, {"-b", "20", "--init", "-d", "A"}, 11, 22});  // FNC3
    list.push_back({98,
                    {"-b", "20", "-d",
                     "a\x01"
                     "a"},
                    22,
                    33});                                                     // SHIFT
    list.push_back({99, {"-b", "20", "-d", "A1234"}, 22, 33});                // CODE C
    list.push_back({100, {"-b", "20", "-d", "1234a"}, 33, 44});               // CODE B
    list.push_back({101, {"-b", "20", "-d", "a\x01\x02"}, 22, 33});           // CODE A
    list.push_back({102, {"-b", "16", "-d", "[01]12345678901231"}, 11, 22});  // FNC1
    list.push_back({104, {"-b", "20", "-d", "A"}, 0, 11});                    // START B
    return HarvestPatterns(list);
  }();
  return table;
}

TEST(ZintAgreement, Code128SetBCheckCharacter) {
  const std::vector<std::string> cases = {
      "Abc", "Tagwright", "Hello, World!", "price: $4.99", "{|}~", "a1b2c3", "Zz", " ",
      "The quick brown fox jumps over the lazy dog",
      // Check values 0 (a blank), 95 and 96 to 102 (characters 127 to 134 in our text).
      "Tagbj", "TagcS", "TagbT", "Tagbi", "Tagaj", "TagaA", "TagbU", "TagaV"};
  for (const std::string& text : cases) {
    SCOPED_TRACE("\"" + text + "\"");
    const std::string ours = Ours("Code 128 - type B", text).CheckDigits;
    ASSERT_EQ(ours.size(), 1u);
    const Symbol zint = Draw({"-b", "20", "-d", text});
    const std::size_t w = zint.Width();
    // zint must have written the text in set B throughout, as ours does.
    ASSERT_EQ(w, 11 * (text.size() + 3) + 2);
    ASSERT_EQ(ValueOf(Code128Patterns(), zint.Columns(0, 11)), 104);
    const int c = Code(ours[0]);
    EXPECT_EQ(ValueOf(Code128Patterns(), zint.Columns(w - 24, w - 13)), c >= 32 && c <= 134 ? c - 32 : -2);
  }
}

// PostNet: a frame bar, then 5 bars a digit, a bar every 2 modules, two rows (tall part, body).
TEST(ZintAgreement, PostNetCheckDigit) {
  static const Patterns digits = HarvestPatterns(Singles("40", "0123456789", 2, 10));
  const std::vector<std::string> cases = {"12345",     "00000",       "99999", "55555", "123456789",
                                          "987654321", "12345678901", "20500", "90210", "10001000100"};
  for (const std::string& text : cases) {
    SCOPED_TRACE("\"" + text + "\"");
    const std::string ours = Ours("PostNet", text).CheckDigits;
    ASSERT_EQ(ours.size(), 1u);
    const Symbol zint = Draw({"-b", "40", "-d", text});
    const std::size_t w = zint.Width();
    EXPECT_EQ(ValueOf(digits, zint.Columns(w - 11, w - 1)), IndexIn("0123456789", ours[0]));
  }
}

// Royal Mail: a start bar, then 4 bars a character, a bar every 2 modules, three rows
// (ascender, tracker, descender). zint takes no blanks; ours passes over them.
TEST(ZintAgreement, RoyalMailCheckCharacter) {
  constexpr std::string_view kSet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  static const Patterns characters = HarvestPatterns(Singles("70", kSet, 2, 8));
  const std::vector<std::string> cases = {"SN34RD1A", "SN34 RD1A", "LU17 8XE", "BX11LT1A", "0",      "Z",
                                          "5",        "ZZZZZZ",    "000000",   "EC1A1BB",  "W1A0AX", "PL11AA1B2"};
  for (const std::string& text : cases) {
    SCOPED_TRACE("\"" + text + "\"");
    const std::string ours = Ours("Royal Mail", text).CheckDigits;
    ASSERT_EQ(ours.size(), 1u);
    std::string unblanked;
    for (char c : text)
      if (c != ' ') unblanked += c;
    const Symbol zint = Draw({"-b", "70", "-d", unblanked});
    const std::size_t w = zint.Width();
    EXPECT_EQ(ValueOf(characters, zint.Columns(w - 9, w - 1)), IndexIn(kSet, ours[0]));
  }
}

// Telepen: 16 modules a character, the start first, one character per ASCII datum; the check
// follows the data. We write check values below 32 as characters 192 to 223.
TEST(ZintAgreement, TelepenCheckCharacter) {
  static const Patterns characters = [] {
    std::string ascii;
    for (int c = 1; c < 128; ++c) ascii += Byte(c);
    std::vector<Harvest> list = Singles("32", ascii, 16, 16);
    for (Harvest& h : list) ++h.value;
    list.push_back({0, {"-b", "32", "--esc", "-d", "\\0"}, 16, 32});
    return HarvestPatterns(list);
  }();
  const std::vector<std::string> cases = {"ABC", "Telepen", "Tagwright 2.0", "price: $4.99", "0123456789", "{|}~`",
                                          "\x01\x1f\x7f", "a", "ZZZZZZZZZZZZ",
                                          // Check values 1, 0, 31 and 32 (a blank): the low ones, which we write as 192
                                          // to 223, and their neighbours.
                                          "~", "?@", "`", "_"};
  for (const std::string& text : cases) {
    SCOPED_TRACE("\"" + Shown(text) + "\"");
    const std::string ours = Ours("Telepen ASCII", text).CheckDigits;
    ASSERT_EQ(ours.size(), 1u);
    const Symbol zint = Draw({"-b", "32", "-d", text});
    const std::size_t check = 16 * (text.size() + 1);
    const int c = Code(ours[0]);
    const int ourValue = c >= 192 && c <= 223 ? c - 192 : c >= 32 && c <= 126 ? c : -2;
    EXPECT_EQ(ValueOf(characters, zint.Columns(check, check + 16)), ourValue);
  }
}

}  // namespace
