// Bars of Code 128, EAN 128 and the EAN/UPC family, built from the texts that the pipeline
// really writes, compared module for module with zint wherever zint makes the same symbol.
// zint chooses Code 128 sets itself; the cases below are those where its choice is ours.
// Code 128 set A and C details it cannot reach are checked against the standard's patterns.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "ZintRunner.h"
#include "barcode/BarSymbol.h"
#include "barcode/BarcodePipeline.h"
#include "common/Bytes.h"

namespace tagwright {
namespace {

using testing::zint::Draw;
using testing::zint::Shown;

// The barcode line that the tickets receive for a typed text, check option on.
std::string FontText(std::string_view ctype, std::string_view text) {
  BarcodePipeline p;
  p.SetSymbology(ctype);
  p.SetCheckDigit(1);
  p.SetBarcodeText(text);
  p.RefreshBarcode();
  return p.ModifiedText();
}

struct ZintCase {
  std::string_view ctype;
  std::string text;      // typed into the main window
  std::string barcode;   // zint's symbology number
  std::string zintData;  // the same symbol's data for zint
};

void ExpectSameAsZint(const std::vector<ZintCase>& cases) {
  for (const ZintCase& c : cases) {
    const std::string font = FontText(c.ctype, c.text);
    SCOPED_TRACE(std::string(c.ctype) + " \"" + Shown(c.text) + "\" -> \"" + Shown(font) + "\"");
    BarSymbol ours;
    ASSERT_TRUE(MakeBarSymbol(c.ctype, font, ours));
    std::vector<std::string> args = {"-b", c.barcode, "-d", c.zintData};
    if (c.barcode == "16") args.push_back("--gs1nocheck");
    const testing::zint::Symbol zint = Draw(args);
    ASSERT_EQ(zint.rows.size(), 1u);
    EXPECT_EQ(ModuleString(ours), zint.rows[0]);
  }
}

TEST(Code128EanBars, Code128LikeZint) {
  // Every value of sets A and B as data (but NUL, which no command line carries); zint takes
  // at most 60 characters.
  std::string controls, printable;
  for (int c = 1; c < 32; ++c) controls += Byte(c);
  for (int c = 32; c < 128; ++c) printable += Byte(c);
  const std::string lower = printable.substr(0, 48), upper = printable.substr(48);
  ExpectSameAsZint({
      {"Code 128 - type A", controls + "09:@AZ[]^_", "20", controls + "09:@AZ[]^_"},
      {"Code 128 - type B", lower, "60", lower},
      {"Code 128 - type B", upper, "60", upper},
      // zint starts in set A for a control character ahead of any lower-case letter. Lower
      // case typed in set A carries the values of the control characters.
      {"Code 128 - type A",
       "\x01"
       "ABC",
       "20",
       "\x01"
       "ABC"},
      {"Code 128 - type A", "AB\x01", "20", "AB\x01"},
      {"Code 128 - type A", "\x1fZ_", "20", "\x1fZ_"},
      {"Code 128 - type A", "\tPRICE: $4.99", "20", "\tPRICE: $4.99"},
      {"Code 128 - type A", "ab", "20", "\x01\x02"},
      // Set B forced (zint's 60). The "Tag.." texts give the check values 0 and 95 to 102,
      // which the text carries as characters 159, 223, 161, 162 and 130 to 134.
      {"Code 128 - type B", "Abc", "60", "Abc"},
      {"Code 128 - type B", "Hello, World!", "60", "Hello, World!"},
      {"Code 128 - type B", "{|}~ `@[\\]^_", "60", "{|}~ `@[\\]^_"},
      {"Code 128 - type B", "a\x7f", "60", "a\x7f"},
      {"Code 128 - type B", " ", "60", " "},
      {"Code 128 - type B", "The quick brown fox jumps over the lazy dog 0123456789", "60",
       "The quick brown fox jumps over the lazy dog 0123456789"},
      {"Code 128 - type B", "Tagbj", "60", "Tagbj"},
      {"Code 128 - type B", "TagcS", "60", "TagcS"},
      {"Code 128 - type B", "TagbT", "60", "TagbT"},
      {"Code 128 - type B", "TagaU", "60", "TagaU"},
      {"Code 128 - type B", "Tagbi", "60", "Tagbi"},
      {"Code 128 - type B", "Tagaj", "60", "Tagaj"},
      {"Code 128 - type B", "TagaA", "60", "TagaA"},
      {"Code 128 - type B", "TagbU", "60", "TagbU"},
      {"Code 128 - type B", "TagaV", "60", "TagaV"},
      // zint writes digits in set C, an odd last digit behind CODE B as ours does.
      {"Code 128 - type C", "123456", "20", "123456"},
      {"Code 128 - type C", "12", "20", "12"},
      {"Code 128 - type C", "0000", "20", "0000"},      // pairs of the blank
      {"Code 128 - type C", "959697", "20", "959697"},  // characters 223, 161, 162
      {"Code 128 - type C", "12345", "20", "12345"},
      {"Code 128 - type C", "1234567", "20", "1234567"},
      {"Code 128 - type C", "99", "20", "99"},
  });
}

TEST(Code128EanBars, Ean128LikeZint) {
  ExpectSameAsZint({
      // GS1-128 starts in set B when the data begin with fewer than four digits.
      {"EAN 128 - type B", "10ABC", "16", "[10]ABC"},
      {"EAN 128 - type B", "240ABC", "16", "[240]ABC"},
      {"EAN 128 - type B", "101A", "16", "[10]1A"},
      {"EAN 128 - type B", "90Hello, World!", "16", "[90]Hello, World!"},
      {"EAN 128 - type B", "21a~{}", "16", "[21]a~{}"},
      {"EAN 128 - type C", "0112345678901231", "16", "[01]12345678901231"},
      {"EAN 128 - type C", "10123456", "16", "[10]123456"},
      {"EAN 128 - type C", "3012345678", "16", "[30]12345678"},
      {"EAN 128 - type C", "0112345678901231101234", "16", "[01]12345678901231[10]1234"},
      {"EAN 128 - type C", "1012345", "16", "[10]12345"},
  });
}

// Texts that zint cannot make: modules from the standard's patterns. START A 11010000100,
// START B 11010010000, START C 11010011100, FNC1 11110101110, stop 1100011101011.
TEST(Code128EanBars, Code128AgainstTheStandardPatterns) {
  struct Case {
    std::string_view ctype;
    std::string text;
    std::string modules;
  };
  const std::vector<Case> cases = {
      // Check values 0 (the blank), 1 and 2.
      {"Code 128 - type A", "",
       "11010000100"
       "11011001100"
       "1100011101011"},
      {"Code 128 - type B", "",
       "11010010000"
       "11001101100"
       "1100011101011"},
      {"Code 128 - type C", "",
       "11010011100"
       "11001100110"
       "1100011101011"},
      // FNC1 behind the start, and FNC1 (102) again as the check character, character 134.
      {"EAN 128 - type A", "",
       "11010000100"
       "11110101110"
       "11110101110"
       "1100011101011"},
      // SOH (65) in set A; check 335 % 103 = 26.
      {"EAN 128 - type A", "\x01",
       "11010000100"
       "11110101110"
       "10010110000"
       "11100100110"
       "1100011101011"},
      // Typed character 166 stands for value 101; the check is 102 again.
      {"Code 128 - type B", Bytes({166}),
       "11010010000"
       "11101011110"
       "11110101110"
       "1100011101011"},
  };
  for (const Case& c : cases) {
    const std::string font = FontText(c.ctype, c.text);
    SCOPED_TRACE(std::string(c.ctype) + " \"" + Shown(c.text) + "\" -> \"" + Shown(font) + "\"");
    BarSymbol s;
    ASSERT_TRUE(MakeBarSymbol(c.ctype, font, s));
    EXPECT_EQ(ModuleString(s), c.modules);
    EXPECT_EQ(s.quietLeft, 10);
    EXPECT_EQ(s.quietRight, 10);
  }
}

// Every first digit of EAN-13 (each left-half parity), every add-on parity, every UPC-E parity.
TEST(Code128EanBars, EanUpcLikeZint) {
  std::vector<ZintCase> cases = {
      {"EAN-13", "590123412345", "13", "590123412345"},
      {"EAN-13", "978014300723", "13", "978014300723"},
      {"EAN+2", "59012341234512", "13", "590123412345+12"},
      {"EAN+2", "59012341234513", "13", "590123412345+13"},
      {"EAN+2", "59012341234514", "13", "590123412345+14"},
      {"EAN+2", "59012341234515", "13", "590123412345+15"},
      {"EAN+2", "40063813339300", "13", "400638133393+00"},
      {"EAN+5", "59012341234552495", "13", "590123412345+52495"},
      {"EAN-8", "9638507", "13", "9638507"},
      {"EAN-8", "5512345", "13", "5512345"},
      {"EAN-8", "0000000", "13", "0000000"},
      {"EAN-8", "9999999", "13", "9999999"},
      {"EAN8+2", "963850705", "13", "9638507+05"},
      {"EAN8+2", "551234547", "13", "5512345+47"},
      {"EAN8+5", "963850790000", "13", "9638507+90000"},
      {"EAN8+5", "551234552495", "13", "5512345+52495"},
      {"UPC-A", "03600029145", "34", "03600029145"},
      {"UPC-A", "12345678901", "34", "12345678901"},
      {"UPC-A", "00000000000", "34", "00000000000"},
      {"UPC-A", "99999999999", "34", "99999999999"},
      {"UPCA+2", "0360002914502", "34", "03600029145+02"},
      {"UPCA+2", "1234567890199", "34", "12345678901+99"},
      {"UPCA+5", "0360002914552495", "34", "03600029145+52495"},
      {"UPCA+5", "1234567890100003", "34", "12345678901+00003"},
      {"UPCE+2", "42526112", "37", "425261+12"},
      {"UPCE+2", "12345703", "37", "123457+03"},
      {"UPCE+5", "42526152495", "37", "425261+52495"},
      {"UPCE+5", "65432100007", "37", "654321+00007"},
  };
  for (char first = '0'; first <= '9'; ++first)
    cases.push_back({"EAN-13", first + std::string("12345678901"), "13", first + std::string("12345678901")});
  // "0000d" has the add-on check value 3d modulo 10: every 5-digit parity.
  for (char d = '0'; d <= '9'; ++d)
    cases.push_back({"EAN+5", "9780143007230000" + std::string(1, d), "13", "978014300723+0000" + std::string(1, d)});
  // One per zero-expansion row, then every check digit.
  for (const char* upcE : {"425261", "123450", "123453", "123454", "123457", "654321", "000000", "015838", "071271",
                           "039595", "023757", "102947", "126704", "031676", "007919", "109896"})
    cases.push_back({"UPC-E", upcE, "37", upcE});
  ExpectSameAsZint(cases);
}

// What the bars cannot show: quiet zones, where the add-on starts, the long guard bars and the
// human-readable digits ("c@m": character c in the 7 modules from m; "^" before an add-on
// digit above its bars).
std::string Layout(const BarSymbol& s) {
  std::string text = "quiet " + std::to_string(s.quietLeft) + "/" + std::to_string(s.quietRight);
  if (s.addOnModule >= 0) text += "; add-on " + std::to_string(s.addOnModule);
  text += "; guards";
  int at = 0;
  for (const BarElement& e : s.elements) {
    if (e.guard) text += " " + std::to_string(at);
    at += e.modules;
  }
  text += ";";
  for (const ReadableChar& r : s.readable) {
    EXPECT_EQ(r.width, 7);
    text += std::string(" ") + (r.above ? "^" : "") + r.c + "@" + std::to_string(r.module);
  }
  return text;
}

TEST(Code128EanBars, EanUpcGuardsQuietZonesAndDigits) {
  struct Case {
    std::string_view ctype;
    std::string text;
    std::string layout;
  };
  const std::vector<Case> cases = {
      {"EAN-13", "590123412345",
       "quiet 11/7; guards 0 2 46 48 92 94; 5@-7 9@3 0@10 1@17 2@24 3@31 4@38 1@50 2@57 3@64 4@71 "
       "5@78 7@85 >@95"},
      // The add-on 7 modules behind the end guard: its start at 102, a digit every 9 modules.
      {"EAN+5", "59012341234552495",
       "quiet 11/5; add-on 102; guards 0 2 46 48 92 94; 5@-7 9@3 0@10 1@17 2@24 3@31 4@38 1@50 2@57 3@64 4@71 "
       "5@78 7@85 ^5@106 ^2@115 ^4@124 ^9@133 ^5@142"},
      {"EAN-8", "9638507", "quiet 7/7; guards 0 2 32 34 64 66; <@-7 9@3 6@10 3@17 8@24 5@36 0@43 7@50 4@57 >@67"},
      {"EAN8+2", "963850705",
       "quiet 7/5; add-on 74; guards 0 2 32 34 64 66; <@-7 9@3 6@10 3@17 8@24 5@36 0@43 7@50 4@57 ^0@78 ^5@87"},
      // The first and last digits' bars are as long as the guards; their digits stand outside.
      {"UPC-A", "03600029145",
       "quiet 9/9; guards 0 2 6 9 46 48 85 88 92 94; 0@-7 3@10 6@17 0@24 0@31 0@38 2@50 9@57 1@64 "
       "4@71 5@78 2@95"},
      {"UPCA+2", "0360002914512",
       "quiet 9/5; add-on 104; guards 0 2 6 9 46 48 85 88 92 94; 0@-7 3@10 6@17 0@24 0@31 0@38 2@50 9@57 1@64 "
       "4@71 5@78 2@95 ^1@108 ^2@117"},
      {"UPC-E", "425261", "quiet 9/7; guards 0 2 46 48 50; 0@-7 4@3 2@10 5@17 2@24 6@31 1@38 4@51"},
      {"UPCE+5", "42526152495",
       "quiet 9/5; add-on 58; guards 0 2 46 48 50; 0@-7 4@3 2@10 5@17 2@24 6@31 1@38 4@51 ^5@62 ^2@71 ^4@80 "
       "^9@89 ^5@98"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.ctype) + " \"" + c.text + "\"");
    BarSymbol s;
    ASSERT_TRUE(MakeBarSymbol(c.ctype, FontText(c.ctype, c.text), s));
    EXPECT_EQ(Layout(s), c.layout);
  }
}

// Texts the fonts cannot draw are shown as text: refusals, characters that the encoders shifted
// out of the digit characters, a missing add-on, and texts of another symbology.
TEST(Code128EanBars, TextsWithoutBars) {
  struct Case {
    std::string_view ctype;
    std::string text;
  };
  const std::vector<Case> typed = {
      {"Code 128 - type B", "a\x96"},  // refused by the encoder
      {"Code 128 - type A", "\x8A"},   // read as 106, the stop, in the check sum
      {"EAN-13", "12345"},             // "Incorrect number of digits"
      {"EAN+5", "590123412345"},
      {"EAN8+2", "9638507"},
      {"UPCA+5", "03600029145"},
      {"UPCE+2", "425261"},
      {"EAN-13", "ABCDEFGHIJKL"},     // left half "STUVWX"
      {"EAN-13", "59012341234\xD1"},  // a high character copied into the right half
      {"EAN-8",
       "9638\xD1"
       "07"},
      {"EAN+2", "5901234123451\xD1"},  // the add-on could not be shifted: none
      {"UPCA+2", "036000291451\xD1"},
      {"UPCE+5", "4252615249\xD1"},
  };
  for (const Case& c : typed) {
    const std::string font = FontText(c.ctype, c.text);
    SCOPED_TRACE(std::string(c.ctype) + " \"" + Shown(c.text) + "\" -> \"" + Shown(font) + "\"");
    BarSymbol s;
    EXPECT_FALSE(MakeBarSymbol(c.ctype, font, s));
    EXPECT_TRUE(s.elements.empty() && s.readable.empty());
  }

  const std::string code128A = FontText("Code 128 - type A", "ABC");
  const std::string ean13 = FontText("EAN-13", "590123412345");
  const std::string upcA = FontText("UPC-A", "03600029145");
  const std::vector<Case> made = {
      {"Code 128 - type B", code128A},                                    // another set's start
      {"EAN 128 - type A", code128A},                                     // no FNC1
      {"Code 128 - type A", code128A.substr(0, 5)},                       // no stop
      {"Code 128 - type A", code128A.substr(0, 1) + code128A.substr(5)},  // no check character
      {"Code 128 - type A", Bytes({168, 'A', 172, 'B', 172})},            // a stop inside
      {"Code 128 - type A", Bytes({168, 'A', 160, 172})},
      {"EAN+2", ean13},  // no add-on
      {"EAN-8", ean13},
      {"EAN-13", ean13 + "x"},                                           // more behind the end
      {"EAN-13", ean13.substr(0, ean13.size() - 1)},                     // no end mark
      {"EAN-13", std::string(ean13).replace(ean13.size() - 2, 1, "x")},  // no blank before it
      {"EAN-13", std::string(ean13).replace(0, 1, "+")},                 // a lead past "*", digit 9
      {"EAN-13", std::string(ean13).replace(ean13.find('/'), 1, "|")},
      {"UPC-E", upcA},
      {"UPC-A", std::string(upcA).replace(2, 1, "A")},  // first digit not raised
      {"UPC-A", upcA.substr(0, upcA.size() - 1)},       // no check digit outside
      {"UPC-A",
       "Error\x9Fin\x9F"
       "code"},
      {"EAN-13",
       "Incorrect\x9Fnumber\x9Fof\x9F"
       "digits"},
  };
  for (const Case& c : made) {
    SCOPED_TRACE(std::string(c.ctype) + " \"" + Shown(c.text) + "\"");
    BarSymbol s;
    EXPECT_FALSE(MakeBarSymbol(c.ctype, c.text, s));
  }
}

// A font draws a character the same wherever it stands, so a text that the encoders made from
// non-digits is still drawn as long as each character is one the font has at that place.
TEST(Code128EanBars, ShiftedNonDigitsDrawnAsTheirCharacters) {
  // UPC-E: "X" counts 0 but is written as "i", set B's 8, in the sixth place.
  BarSymbol upcE;
  ASSERT_TRUE(MakeBarSymbol("UPC-E", FontText("UPC-E", "12345X"), upcE));
  EXPECT_EQ(upcE.readable[6].c, '8');
  EXPECT_EQ(ModuleString(upcE).substr(38, 7), "0001001");
  // EAN-13: "P" in a set A place is written as "a", set B's 0.
  BarSymbol ean13;
  ASSERT_TRUE(MakeBarSymbol("EAN-13", FontText("EAN-13", "5P0123412345"), ean13));
  EXPECT_EQ(ean13.readable[1].c, '0');
  EXPECT_EQ(ModuleString(ean13).substr(3, 7), "0100111");
}

}  // namespace
}  // namespace tagwright
