// The EAN/UPC check digit as the window and the command line tell the operator of it: a typed
// check digit that will not scan, and a scanner's whole code typed while the check digit is
// added. The digit is the encoders' own.
#include <optional>
#include <string>

#include "EncoderTestSupport.h"
#include "barcode/EanCheck.h"
#include "barcode/Symbologies.h"

namespace tagwright::testing {
namespace {

struct TypedCase {
  const char* symbology;
  int check;
  const char* text;
  std::optional<char> right;  // the digit the line names; none: no line
  bool wholeCode;             // a scanner's whole code typed with the option on
};

TEST(EanCheck, TypedCheckDigitsAndWholeCodes) {
  const TypedCase cases[] = {
      // Option off, the full length, a wrong check digit: the line names the right one.
      {"EAN-13", 0, "5901234123450", '7', false},
      {"EAN+2", 0, "590123412345012", '7', false},
      {"EAN+5", 0, "590123412345652495", '7', false},
      {"EAN-8", 0, "96385070", '4', false},
      {"EAN8+5", 0, "9638507052495", '4', false},
      {"UPC-A", 0, "036000291453", '2', false},
      {"UPCA+2", 0, "03600029145312", '2', false},
      {"UPC-E", 0, "4252610", '4', false},
      {"UPCE+5", 0, "425261052495", '4', false},
      {"UPC-E", 0, "123450X", '5', false},  // a letter where the check digit stands
      // The right check digit: nothing to say.
      {"EAN-13", 0, "5901234123457", std::nullopt, false},
      {"EAN-8", 0, "96385074", std::nullopt, false},
      {"UPC-A", 0, "036000291452", std::nullopt, false},
      {"UPC-E", 0, "4252614", std::nullopt, false},
      {"UPCE+2", 0, "425261412", std::nullopt, false},
      // A length the encoder refuses, or the greyed option (which is on): no line.
      {"EAN-13", 0, "590123412345", std::nullopt, false},
      {"EAN-13", 0, "59012341234500", std::nullopt, false},
      {"EAN-13", 2, "5901234123450", std::nullopt, true},
      // Option on: a scanner's whole code, one digit more than the encoder takes.
      {"EAN-13", 1, "5901234123457", std::nullopt, true},
      {"EAN-13", 1, "5901234123450", std::nullopt, true},
      {"EAN+2", 1, "590123412345712", std::nullopt, true},
      {"EAN-8", 1, "96385074", std::nullopt, true},
      {"EAN8+2", 1, "9638507405", std::nullopt, true},
      {"UPC-A", 1, "036000291452", std::nullopt, true},
      {"UPCA+5", 1, "03600029145252495", std::nullopt, true},
      {"EAN-13", 1, "590123412345", std::nullopt, false},
      {"EAN-13", 1, "59012341234571", std::nullopt, false},
      // UPC-E is typed as its six digits, never as a scanner's eight.
      {"UPC-E", 1, "4252614", std::nullopt, false},
      // Outside the family, and no symbology at all.
      {"Code 39", 0, "5901234123450", std::nullopt, false},
      {"Interleaved 2 of 5", 1, "5901234123457", std::nullopt, false},
      {"EAN-14", 1, "5901234123457", std::nullopt, false},
  };
  for (const TypedCase& c : cases) {
    SCOPED_TRACE(std::string(c.symbology) + " check " + std::to_string(c.check) + " \"" + c.text + "\"");
    EXPECT_EQ(RightCheckDigit(c.symbology, c.text, c.check), c.right);
    EXPECT_EQ(TypedWithItsCheckDigit(c.symbology, c.text, c.check), c.wholeCode);
  }
}

// With the option on the encoder writes the check digit of the data; typed after the data with
// the option off, that digit is the right one and any other is named as wrong.
TEST(EanCheck, TheRightDigitIsTheEncodersOwn) {
  const struct {
    const char* symbology;
    const char* data;
  } cases[] = {{"EAN-13", "590123412345"}, {"EAN-13", "001234567890"}, {"EAN-13", "ABCDEFGHIJKL"}, {"EAN-8", "9638507"},
               {"EAN-8", "0000000"},       {"UPC-A", "03600029145"},   {"UPC-A", "12345678901"},   {"UPC-E", "425261"},
               {"UPC-E", "123450"},        {"UPC-E", "123453"},        {"UPC-E", "123454"},        {"UPC-E", "123457"},
               {"UPC-E", "654321"},        {"UPC-E", "12345X"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.symbology) + " \"" + c.data + "\"");
    const Encoded on = EncodeAs(c.symbology, c.data, 1);
    ASSERT_EQ(on.result.CheckDigits.size(), 1u);
    const char digit = on.result.CheckDigits[0];
    EXPECT_EQ(RightCheckDigit(c.symbology, std::string(c.data) + digit, 0), std::nullopt);
    const char other = digit == '9' ? '0' : static_cast<char>(digit + 1);
    EXPECT_EQ(RightCheckDigit(c.symbology, std::string(c.data) + other, 0), digit);
  }
}

TEST(EanCheck, Sentences) {
  EXPECT_EQ(CheckDigitWillNotScan('1'), "This barcode will not scan: its check digit should be 1.");
  const struct {
    const char* symbology;
    const char* sentence;
  } cases[] = {
      {"EAN-13",
       "With \"Include check-digits\" ticked, type the 12 digits without the check digit: the check "
       "digit is added to them."},
      {"EAN-8",
       "With \"Include check-digits\" ticked, type the 7 digits without the check digit: the check digit "
       "is added to them."},
      {"UPCA+5",
       "With \"Include check-digits\" ticked, type the 11 digits without the check digit, then the 5 "
       "add-on digits: the check digit is added to them."},
  };
  for (const auto& c : cases) EXPECT_EQ(TypeWithoutCheckDigit(c.symbology), c.sentence) << c.symbology;
}

}  // namespace
}  // namespace tagwright::testing
