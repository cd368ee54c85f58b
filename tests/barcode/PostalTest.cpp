#include "EncoderTestSupport.h"

namespace tagwright::testing {
namespace {

INSTANTIATE_TEST_SUITE_P(
    Postal, EncoderCases,
    ::testing::Values(EncoderCase{"PostNet", 1, "12345", "5", "(123455)"},
                      EncoderCase{"PostNet", 0, "12345", "5", "(123455)"},  // always carries its check digit
                      EncoderCase{"PostNet", 1, "", "0", "(0)"},
                      EncoderCase{"PostNet", 1, "123", "4", "(1234)"},  // any length
                      EncoderCase{"PostNet", 1, "1234-", "", "Error in code"},
                      EncoderCase{"PostNet", 1, "12" + C(178), "", "Error in code"},
                      EncoderCase{"Royal Mail", 1, "SN34RD1A", "K", "(SN34RD1AK)"},
                      EncoderCase{"Royal Mail", 1, "SN34 RD1A", "K", "(SN34 RD1AK)"},
                      EncoderCase{"Royal Mail", 0, "SN34RD1A", "", "(SN34RD1A)"},
                      EncoderCase{"Royal Mail", 1, "", "Z", "(Z)"},
                      EncoderCase{"Royal Mail", 1, "ZZZZZ", "Z", "(ZZZZZZ)"},  // row 5 and column 5 count 0
                      EncoderCase{"Royal Mail", 1, "sn34", "", "Error in code"},
                      EncoderCase{"Royal Mail", 1, "AB" + C(193), "", "Error in code"}));

}  // namespace
}  // namespace tagwright::testing
