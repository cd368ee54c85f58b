#include <vector>

#include "EncoderTestSupport.h"
#include "barcode/Encoders.h"

namespace tagwright::testing {
namespace {

// One row of the EAN/UPC table. The family also writes AltText, and with the option off
// leaves CheckDigits as it was (the record starts with "?" there to show it).
struct EanCase {
  std::string symbology;
  int check;
  std::string text;
  std::string checkDigits;
  std::string barcodeOut;
  std::vector<int> altText;  // empty: not checked
};

std::ostream& operator<<(std::ostream& os, const EanCase& c) {
  return os << '"' << c.symbology << "\" check " << c.check << " text \"" << c.text << '"';
}

std::vector<int> Raised(std::string_view s) {
  std::vector<int> v;
  for (char c : s) v.push_back(Code(c) + 128);
  return v;
}

class EanCases : public ::testing::TestWithParam<EanCase> {};

TEST_P(EanCases, Encodes) {
  const EanCase& c = GetParam();
  BarcodeResult start;
  start.CheckDigits = "?";
  const Encoded e = EncodeAs(c.symbology, c.text, c.check, start);
  EXPECT_EQ(Codes(e.result.CheckDigits), Codes(c.checkDigits)) << c;
  EXPECT_EQ(Codes(e.result.BarcodeOut), Codes(c.barcodeOut)) << c;
  if (!c.altText.empty()) {
    EXPECT_EQ(Codes(e.result.AltText), c.altText) << c;
  }
  EXPECT_EQ(e.result.StartChar + e.result.StopChar,
            c.symbology.rfind("UPCE", 0) == 0 || c.symbology == "UPC-E" ? "{}" : "[]");
  EXPECT_EQ(e.errors, 0) << c;
}

const std::vector<int> kEan13Alt = {219, 202, 225, 226, 195, 196, 229, 175, 177, 178, 179, 180, 181, 183, 221};
const std::vector<int> kEan8Alt = {219, 202, 199, 196, 201, 175, 181, 176, 183, 180, 221};
const std::vector<int> kUpcAAlt = {219, 193, 196, 199, 193, 193, 193, 175, 178, 185, 177, 180, 181, 178, 221};
const std::string kUpcAOut = C(161) + "[" + C(193) + "DGAAA/29145" + C(178) + "]" + C(163);
const std::string kUpcEOut = C(161) + "{eCfcGB}" + C(165);

std::vector<int> Concat(std::vector<int> a, const std::vector<int>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

INSTANTIATE_TEST_SUITE_P(
    Ean13, EanCases,
    ::testing::Values(
        EanCase{"EAN-13", 1, "590123412345", "7", "&[JabCDe/123457] >", kEan13Alt},
        EanCase{"EAN-13", 0, "5901234123457", "?", "&[JabCDe/123457] >", kEan13Alt},
        EanCase{"EAN-13", 0, "5901234123450", "?", "&[JabCDe/123450] >", {}},  // a wrong check digit goes as typed
        EanCase{"EAN+2", 1, "59012341234512", "7", "&[JabCDe/123457]   +N-O .", Concat(kEan13Alt, Raised("   +N-O"))},
        EanCase{"EAN+5", 1, "59012341234552495", "7", "&[JabCDe/123457]   +r-O-q-V-R .", {}},
        EanCase{"EAN-13", 1, "001234567890", "5", "![ABCDEF/678905] >", {}},
        EanCase{"EAN-13", 1, "ABCDEFGHIJKL", "0", "![STUVWX/HIJKL0] >", {}},
        EanCase{"EAN-13", 0, "590123412345", "?", "Incorrect number of digits", {}},
        EanCase{"EAN-13", 1, "5901234123457", "7", "Incorrect number of digits", {}},
        EanCase{"EAN+2", 1, "590123412345", "7", "Incorrect number of digits", {}}));

INSTANTIATE_TEST_SUITE_P(
    Ean8UpcA, EanCases,
    ::testing::Values(
        EanCase{"EAN-8", 1, "9638507", "4", "<[JGDI/5074] >", kEan8Alt},
        EanCase{"EAN-8", 0, "96385074", "?", "<[JGDI/5074] >", kEan8Alt},
        EanCase{"EAN8+2", 1, "963850705", "4", "<[JGDI/5074]   +M-r .", {}},
        EanCase{"EAN8+5", 0, "9638507452495", "?", "<[JGDI/5074]   +r-O-q-V-R .", {}},
        EanCase{"EAN-8", 1, "96385074", "4", "Incorrect number of digits", {}},
        EanCase{"UPC-A", 1, "03600029145", "2", kUpcAOut, kUpcAAlt},
        EanCase{"UPC-A", 0, "036000291452", "?", kUpcAOut, kUpcAAlt},
        EanCase{"UPCA+5", 1, "0360002914552495", "2", kUpcAOut + "+r-O-q-V-R",
                Concat(kUpcAAlt, {160, 160, 160, 171, 242, 173, 207, 173, 241, 173, 214, 173, 210})},
        EanCase{"UPCA+2", 1, "0360002914512", "2", kUpcAOut + "+N-O", {}},
        // Character 161 leads whatever the first digit is.
        EanCase{"UPC-A", 1, "12345678901", "2", C(161) + "[" + C(194) + "CDEFG/78901" + C(178) + "]" + C(163), {}},
        EanCase{"UPC-A", 0, "03600029145", "?", "Incorrect number of digits", {}},
        EanCase{"UPC-A", 1, "036000291452", "2", "Incorrect number of digits", {}}));

INSTANTIATE_TEST_SUITE_P(
    UpcE, EanCases,
    ::testing::Values(EanCase{"UPC-E", 1, "425261", "4", kUpcEOut, {251, 229, 195, 230, 227, 199, 194, 253}},
                      EanCase{"UPC-E", 0, "4252614", "4", kUpcEOut, {251, 229, 195, 230, 227, 199, 194, 253}},
                      EanCase{"UPCE+2", 0, "425261412", "4", kUpcEOut + "+N-O", {}},
                      EanCase{"UPCE+5", 1, "42526152495", "4", kUpcEOut + "+r-O-q-V-R", {}},
                      // One case for each row of the zero-expansion.
                      EanCase{"UPC-E", 1, "123450", "5", C(161) + "{bCDefA}" + C(166), {}},
                      EanCase{"UPC-E", 1, "123453", "1", C(161) + "{bcDeFD}" + C(162), {}},
                      EanCase{"UPC-E", 1, "123454", "3", C(161) + "{bcDEFe}" + C(164), {}},
                      EanCase{"UPC-E", 1, "123457", "2", C(161) + "{bcDEfH}" + C(163), {}},
                      EanCase{"UPC-E", 1, "654321", "7", C(161) + "{gFeDcB}" + C(168), {}},
                      EanCase{"UPC-E", 1, "12345X", "5", C(161) + "{bCDef" + C(105) + "}" + C(166), {}},
                      EanCase{"UPC-E", 1, "4252614", "4", "Incorrect number of digits", {}},
                      EanCase{"UPC-E", 0, "425261", "", "Incorrect number of digits", {}}));

// The two-digit add-on reads its characters as a number: blanks lead, halves round to even,
// and a negative value has no parity row, so both characters take set B.
TEST(EanAddOn, TwoDigitValueIsReadAsANumber) {
  const struct {
    std::string addOn;
    std::string text;
  } cases[] = {
      {"12", "+N-O"},               // 12 mod 4 = 0: AA
      {"05", "+M-r"},               // 5 mod 4 = 1: AB
      {" 6", "+]-S"},               // blank skipped, 6 mod 4 = 2: BA
      {".5", "+K-R"},               // 0.5 rounds to 0: AA ("." + 29 and "5" + 29)
      {"-3", "+" + C(106) + "-p"},  // negative: both in set B
      {"7x", "+t-" + C(181)},       // 7 mod 4 = 3: BB
  };
  for (const auto& c : cases) {
    BarcodeResult r;
    std::string scratch;
    int errors = 0;
    EncodeContext ctx{"", 1, r, errors, scratch};
    EncodeEanAddOn(ctx, c.addOn, 2);
    EXPECT_EQ(Codes(r.BarcodeOut), Codes(c.text)) << c.addOn;
    EXPECT_EQ(r.AltText, r.BarcodeOut);
    EXPECT_EQ(errors, 0);
  }
}

TEST(EanAddOn, OtherLengthsAppendNothing) {
  BarcodeResult r;
  std::string scratch;
  int errors = 0;
  EncodeContext ctx{"", 1, r, errors, scratch};
  EncodeEanAddOn(ctx, "123", 3);
  EXPECT_EQ(r.BarcodeOut, "");
  EXPECT_EQ(r.AltText, "");
}

// A right-half character of code 128 or above: the barcode text is written, then raising the
// alternative text fails, which shows the box and leaves that text unraised.
TEST(EanFailures, HighRightHalfCharacterFailsAfterTheBarcodeText) {
  const Encoded e = EncodeAs("EAN-13", "59012341234" + C(200), 1);
  EXPECT_EQ(e.errors, 1);
  EXPECT_EQ(Codes(e.result.BarcodeOut), Codes("&[JabCDe/1234" + C(200) + "2] >"));
  EXPECT_EQ(Codes(e.result.AltText), Codes("[JabCDe/1234" + C(200) + "2]"));
}

// A high left-half character fails before anything but the framing and check are written.
TEST(EanFailures, HighLeftHalfCharacterKeepsTheOldBarcodeText) {
  BarcodeResult before;
  before.BarcodeOut = "old";
  const Encoded e = EncodeAs("EAN-13", "5" + C(240) + "0123412345", 1, before);
  EXPECT_EQ(e.errors, 1);
  EXPECT_EQ(e.result.BarcodeOut, "old");
  EXPECT_EQ(e.result.AltText, "");
  EXPECT_EQ(e.result.CheckDigits, "4");  // the high character counts 0
  EXPECT_EQ(e.result.StartChar, "[");
}

// A failing add-on shows the box and appends nothing; the main symbol carries on, and a
// second failure in the same run shows the box again.
TEST(EanFailures, FailingAddOnIsReportedAndTheSymbolCarriesOn) {
  const Encoded once = EncodeAs("EAN+2", "590123412345" + C(250) + "1", 1);
  EXPECT_EQ(once.errors, 1);
  EXPECT_EQ(once.result.BarcodeOut, "&[JabCDe/123457]    .");
  EXPECT_EQ(Codes(once.result.AltText), Concat(kEan13Alt, {160, 160, 160}));

  const Encoded twice = EncodeAs("EAN+2", "59012341234" + C(200) + "7" + C(250) + "1", 0);
  EXPECT_EQ(twice.errors, 2);
  EXPECT_EQ(Codes(twice.result.BarcodeOut), Codes("&[JabCDe/1234" + C(200) + "7]    ."));

  const Encoded upce = EncodeAs("UPCE+2", "425261" + C(250) + "1", 1);
  EXPECT_EQ(upce.errors, 1);
  EXPECT_EQ(Codes(upce.result.BarcodeOut), Codes(kUpcEOut));
}

TEST(EanFailures, UpcAFailsWhenARaisedCharacterPassesCharacter255) {
  BarcodeResult before;
  before.BarcodeOut = "old";
  const Encoded e = EncodeAs("UPC-A", "03600029145" + C(130), 0, before);
  EXPECT_EQ(e.errors, 1);
  EXPECT_EQ(e.result.BarcodeOut, "old");
  // AltText was written just before, unraised.
  EXPECT_EQ(Codes(e.result.AltText), Codes("[ADGAAA/29145" + C(130) + "]"));
}

}  // namespace
}  // namespace tagwright::testing
