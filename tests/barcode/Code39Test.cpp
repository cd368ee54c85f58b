#include <string>

#include "EncoderTestSupport.h"
#include "barcode/Encoders.h"

namespace tagwright::testing {
namespace {

INSTANTIATE_TEST_SUITE_P(
    Code39, EncoderCases,
    ::testing::Values(EncoderCase{"Code 39", 1, "", "0", "(0)"}, EncoderCase{"Code 39", 0, "", "", "()"},
                      EncoderCase{"Code 39", 1, "CODE39", "W", "(CODE39W)"},
                      EncoderCase{"Code 39", 0, "CODE39", "", "(CODE39)"},
                      EncoderCase{"Code 39", 1, "SA", " ", "(SA )"},    // value 38: a blank check character
                      EncoderCase{"Code 39", 1, "*", "0", "(*0)"},      // "*" is accepted and adds nothing
                      EncoderCase{"Code 39", 2, "A B", "G", "(A BG)"},  // greyed counts as on
                      EncoderCase{"Code 39", 1, "Code39", "", "Error in code"},
                      EncoderCase{"Code 39", 0, "Code39", "", "Error in code"},
                      EncoderCase{"Code 39", 1, "A" + C(200), "", "Error in code"},
                      EncoderCase{"Extended Code 39", 1, "ab", "H", C(167) + "abH" + C(172)},
                      EncoderCase{"Extended Code 39", 1, "A/B", "%", C(167) + "A/B%" + C(172)},
                      EncoderCase{"Extended Code 39", 1, "a!b", "O", C(167) + "a!bO" + C(172)},
                      EncoderCase{"Extended Code 39", 1, "x?", "6", C(167) + "x?6" + C(172)},
                      EncoderCase{"Extended Code 39", 0, "ab", "", C(167) + "ab" + C(172)},
                      // High characters and code 0 add nothing and stay in the text as typed.
                      EncoderCase{"Extended Code 39", 1, "ab" + C(233) + C(0), "H",
                                  C(167) + "ab" + C(233) + C(0) + "H" + C(172)}));

TEST(Code39, FullAsciiPairs) {
  EXPECT_EQ(ExpandCode39FullAscii("a!$*@"), "+A/A/D/J%V");
  EXPECT_EQ(ExpandCode39FullAscii(C(1) + C(31) + C(127) + "-. /:"), "$A%E%T-. /O/Z");
  EXPECT_EQ(ExpandCode39FullAscii(C(0) + C(128) + C(255)), "");
  EXPECT_EQ(ExpandCode39FullAscii("{|}~[\\]^_`"), "%P%Q%R%S%K%L%M%N%O%W");
}

// The check is worked out in 16-bit integers: from a sum of 32,809 on it overflows, the
// typing-error box is shown, and the barcode text of the run before stays.
TEST(Code39, CheckSumOverflowShowsTheBoxAndKeepsTheOldBarcodeText) {
  BarcodeResult before;
  before.BarcodeOut = "(OLD)";
  before.CheckDigits = "Q";
  // "%" is worth 42; 781 of them sum to 32,802 and one "7" more to 32,809.
  const std::string overflowing = std::string(781, '%') + "7";
  const Encoded failed = EncodeAs("Code 39", overflowing, 1, before);
  EXPECT_EQ(failed.errors, 1);
  EXPECT_EQ(failed.result.BarcodeOut, "(OLD)");
  EXPECT_EQ(failed.result.CheckDigits, "");
  EXPECT_EQ(failed.result.StartChar, "(");

  const Encoded justFits = EncodeAs("Code 39", std::string(781, '%') + "6", 1, before);
  EXPECT_EQ(justFits.errors, 0);
  EXPECT_EQ(justFits.result.CheckDigits, "%");  // 32,808 = 762 * 43 + 42

  const Encoded optionOff = EncodeAs("Code 39", overflowing, 0, before);
  EXPECT_EQ(optionOff.errors, 0);
  EXPECT_EQ(optionOff.result.BarcodeOut, "(" + overflowing + ")");
}

}  // namespace
}  // namespace tagwright::testing
