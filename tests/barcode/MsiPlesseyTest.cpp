#include "EncoderTestSupport.h"
#include "barcode/Encoders.h"

namespace tagwright::testing {
namespace {

INSTANTIATE_TEST_SUITE_P(MsiPlessey, EncoderCases,
                         ::testing::Values(EncoderCase{"MSI/Plessey", 1, "1234567", "4", "(12345674)"},
                                           EncoderCase{"MSI/Plessey", 1, "80523", "4", "(805234)"},
                                           EncoderCase{"MSI/Plessey", 1, "1234567890", "3", "(12345678903)"},
                                           EncoderCase{"MSI/Plessey", 1, "9", "1", "(91)"},
                                           EncoderCase{"MSI/Plessey", 1, "", "0", "(0)"},
                                           EncoderCase{"MSI/Plessey", 0, "", "", "()"},
                                           EncoderCase{"MSI/Plessey", 1, "12-3", "", "Error in code"},
                                           EncoderCase{"MSI/Plessey", 0, "12-3", "", "Error in code"},
                                           EncoderCase{"MSI/Plessey", 0, "1" + C(185), "", "Error in code"}));

// The digit-sum form stays exact past the length where the doubled number would overflow.
TEST(MsiPlessey, CheckDigitOfLongTexts) {
  EXPECT_EQ(MsiMod10CheckDigit(std::string(40, '9')), "0");  // 20 * 9 + 20 * 9 = 360
  EXPECT_EQ(MsiMod10CheckDigit(std::string(41, '9')), "1");  // 21 * 9 + 20 * 9 = 369
}

TEST(MsiPlessey, OtherCheckSchemesAddNoCheckDigit) {
  std::string scratch;
  BarcodeResult r;
  int errors = 0;
  EncodeContext ctx{"123", 1, r, errors, scratch};
  EncodeMsiPlessey(ctx, 1);
  EXPECT_EQ(r.BarcodeOut, "(123)");
  EXPECT_EQ(r.CheckDigits, "");
}

}  // namespace
}  // namespace tagwright::testing
