#include "EncoderTestSupport.h"
#include "barcode/Encoders.h"

namespace tagwright::testing {
namespace {

const std::string kStart = C(167);
const std::string kStop = C(172);

INSTANTIATE_TEST_SUITE_P(
    Code93, EncoderCases,
    ::testing::Values(EncoderCase{"Code 93", 1, "", "00", kStart + "00" + kStop},
                      EncoderCase{"Code 93", 0, "", "", kStart + kStop},
                      EncoderCase{"Code 93", 1, "TEST93", "+6", kStart + "TEST93+6" + kStop},
                      EncoderCase{"Code 93", 1, "F", "F" + C(170), kStart + "FF" + C(170) + kStop},
                      EncoderCase{"Code 93", 1, "CA", "Y" + C(168), kStart + "CAY" + C(168) + kStop},
                      EncoderCase{"Code 93", 1, "CODE 93", "E0", kStart + "CODE 93E0" + kStop},
                      // The C weights start again after 20 places and the K weights after 15.
                      EncoderCase{"Code 93", 1, "12345678901234567890X", "XO",
                                  kStart + "12345678901234567890XXO" + kStop},
                      EncoderCase{"Code 93", 1, "A*B", "X-", kStart + "A*BX-" + kStop},  // "*" is shift ($)
                      EncoderCase{"Code 93", 1, "abc", "", "Error in code"},
                      EncoderCase{"Code 93", 0, "AB" + C(130), "", "Error in code"},
                      EncoderCase{"Extended Code 93", 1, "abc", "-8", kStart + "abc-8" + kStop},
                      EncoderCase{"Extended Code 93", 1, "Hello!", "4F", kStart + "Hello!4F" + kStop},
                      EncoderCase{"Extended Code 93", 0, "abc", "", kStart + "abc" + kStop},
                      // Code 0 and high characters stand for nothing in the check but stay in the text.
                      EncoderCase{"Extended Code 93", 1, "abc" + C(0) + C(255), "-8",
                                  kStart + "abc" + C(0) + C(255) + "-8" + kStop}));

TEST(Code93, FullAsciiPairs) {
  EXPECT_EQ(ExpandCode93FullAscii("abc"), "]A]B]C");
  EXPECT_EQ(ExpandCode93FullAscii("Hello!"), "H]E]L]L]O\\A");
  EXPECT_EQ(ExpandCode93FullAscii(";@`:" + C(127) + C(1) + C(26) + C(27)), "[F[V[W\\Z[T*A*Z[A");
  EXPECT_EQ(ExpandCode93FullAscii("$%+/-. "), "$%+/-. ");
  EXPECT_EQ(ExpandCode93FullAscii(C(0) + C(128) + C(255)), "");
}

}  // namespace
}  // namespace tagwright::testing
