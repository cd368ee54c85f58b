#include "EncoderTestSupport.h"

namespace tagwright::testing {
namespace {

INSTANTIATE_TEST_SUITE_P(
    Code11, EncoderCases,
    ::testing::Values(EncoderCase{"Code 11", 1, "123-45", "5", "(123-455)"},
                      EncoderCase{"Code 11", 1, "1234567890", "1", "(12345678901)"},  // ten characters: no K
                      EncoderCase{"Code 11", 1, "12345678901", "4-", "(123456789014-)"},
                      EncoderCase{"Code 11", 1, "", "0", "(0)"}, EncoderCase{"Code 11", 0, "", "", "()"},
                      EncoderCase{"Code 11", 0, "ABC", "", "(ABC)"},  // with the option off nothing is examined
                      EncoderCase{"Code 11", 1, "ABC", "", "Error in code"},
                      EncoderCase{"Code 11", 2, "12" + C(200), "", "Error in code"}));

}  // namespace
}  // namespace tagwright::testing
