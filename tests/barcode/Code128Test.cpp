#include "EncoderTestSupport.h"

namespace tagwright::testing {
namespace {

const std::string kStop = C(172);

INSTANTIATE_TEST_SUITE_P(
    Code128, EncoderCases,
    ::testing::Values(
        EncoderCase{"Code 128 - type A", 1, "ABC", " ", C(168) + "ABC " + kStop},
        EncoderCase{"Code 128 - type B", 1, "Abc", "Z", C(169) + "AbcZ" + kStop},
        // The check option is not read.
        EncoderCase{"Code 128 - type B", 0, "Abc", "Z", C(169) + "AbcZ" + kStop},
        EncoderCase{"Code 128 - type C", 1, "123456", "L", C(170) + ",BXL" + kStop},
        EncoderCase{"Code 128 - type C", 1, "12345", "V", C(170) + ",B" + C(132) + "5V" + kStop},
        EncoderCase{"EAN 128 - type C", 1, "0112345678901231", "j", C(170) + C(167) + "!,BXnz,?j" + kStop},
        EncoderCase{"Code 128 - type A", 1, "", " ", C(168) + " " + kStop},
        EncoderCase{"Code 128 - type B", 1, "", "!", C(169) + "!" + kStop},
        EncoderCase{"Code 128 - type C", 1, "", "\"", C(170) + "\"" + kStop},
        // Values 95 to 97 are built as 127 to 129 and reach the font as 223, 161 and 162;
        // the check character itself keeps the built form.
        EncoderCase{"Code 128 - type C", 1, "959697", "a", C(170) + C(223) + C(161) + C(162) + "a" + kStop},
        EncoderCase{"Code 128 - type B", 1, "~", C(127), C(169) + "~" + C(223) + kStop},
        // Pairs are read as numbers, not tested for digits: "-5" is value -5 + 32 = 27,
        // a control character counted as 91.
        EncoderCase{"Code 128 - type C", 1, "-5", "}", C(170) + C(27) + "}" + kStop},
        // Characters 161 to 170 stand for values 96 to 105.
        EncoderCase{"Code 128 - type A", 1, "A" + C(161), "3", C(168) + "A" + C(161) + "3" + kStop},
        EncoderCase{"Code 128 - type B", 1, "A" + C(150), "", "Error in code"},
        EncoderCase{"EAN 128 - type A", 1, C(171), "", "Error in code"}));

TEST(Code128, EanVariantsPutFnc1BehindTheStart) {
  for (const auto& [name, start] :
       {std::pair{"EAN 128 - type A", 168}, {"EAN 128 - type B", 169}, {"EAN 128 - type C", 170}}) {
    const Encoded e = EncodeAs(name, "", 1);
    EXPECT_EQ(Codes(e.result.StartChar), (std::vector<int>{start, 167})) << name;
    // The start value, then FNC1 (102) at position 1.
    EXPECT_EQ(Codes(e.result.CheckDigits), (std::vector<int>{(start - 65 + 102) % 103 + 32})) << name;
  }
}

}  // namespace
}  // namespace tagwright::testing
