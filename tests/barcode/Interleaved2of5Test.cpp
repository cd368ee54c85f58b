#include "EncoderTestSupport.h"

namespace tagwright::testing {
namespace {

const std::string kStart = C(167);
const std::string kStop = C(172);

INSTANTIATE_TEST_SUITE_P(
    Interleaved2of5, EncoderCases,
    ::testing::Values(EncoderCase{"Interleaved 2 of 5", 1, "1234567", "0",
                                  kStart + C(204) + C(34) + C(56) + C(70) + kStop},
                      EncoderCase{"Interleaved 2 of 5", 1, "12", "3", kStart + C(193) + C(215) + kStop},
                      EncoderCase{"Interleaved 2 of 5", 0, "123", "", kStart + C(193) + C(215) + kStop},
                      EncoderCase{"Interleaved 2 of 5", 1, "99", "4", kStart + C(201) + "^" + kStop},
                      EncoderCase{"Interleaved 2 of 5", 1, "", "0", kStart + C(192) + kStop},
                      EncoderCase{"Interleaved 2 of 5", 0, "", "", kStart + kStop},
                      EncoderCase{"Interleaved 2 of 5", 0, "3232", "", kStart + "  " + kStop},  // pair 32 is the blank
                      EncoderCase{"Interleaved 2 of 5", 0, "0031", "", kStart + C(192) + C(223) + kStop},
                      EncoderCase{"Interleaved 2 of 5", 1, "12A", "", "Error in code"},
                      EncoderCase{"Interleaved 2 of 5", 0, "12A", "", "Error in code"},
                      EncoderCase{"Interleaved 2 of 5", 0, "1" + C(176), "", "Error in code"}));

}  // namespace
}  // namespace tagwright::testing
