// Element strings as a shop types them: what the symbol carries, the text under it, and the
// refusals, each naming the AI and the rule.
#include <gtest/gtest.h>

#include "Gs1Cases.h"
#include "gs1/ElementString.h"

namespace tagwright::gs1 {
namespace {

using testing::gs1::kAccepted;
using testing::gs1::kRefused;

TEST(Gs1ElementString, CarriesTheExampleWithOneSeparatorAfterTheVariableLengthPrice) {
  Gs1Data data;
  ASSERT_EQ(ReadElementString("(01)09520123456788(3103)000350(3922)249(17)270131(10)LOT42", data), std::nullopt);
  const std::vector<Element> expected = {
      {"01", "09520123456788"}, {"3103", "000350"}, {"3922", "249"}, {"17", "270131"}, {"10", "LOT42"}};
  EXPECT_EQ(data.elements, expected);
  // (01), (3103) and (17) have predefined lengths; (3922) does not and another AI follows;
  // (10) ends the data.
  EXPECT_EQ(data.Carried(),
            "0109520123456788"
            "3103000350"
            "3922249\x1D"
            "17270131"
            "10LOT42");
  EXPECT_EQ(data.Hri(), "(01)09520123456788(3103)000350(3922)249(17)270131(10)LOT42");
}

TEST(Gs1ElementString, SeparatesVariableLengthValuesButNotAtTheEnd) {
  struct Case {
    std::string_view text;
    std::string_view carried;
  };
  const Case cases[] = {
      {"(01)09520123456788(10)ABC(21)12345",
       "010952012345678810ABC\x1D"
       "2112345"},
      {"(01)09520123456788(21)12345(10)ABC",
       "01095201234567882112345\x1D"
       "10ABC"},
      {"(10)ABC(01)09520123456788",
       "10ABC\x1D"
       "0109520123456788"},
      {"(01)09520123456788(17)270100",
       "0109520123456788"
       "17270100"},
  };
  for (const Case& c : cases) {
    Gs1Data data;
    ASSERT_EQ(ReadElementString(c.text, data), std::nullopt) << c.text;
    EXPECT_EQ(data.Carried(), c.carried) << c.text;
  }
}

TEST(Gs1ElementString, AcceptsEveryRightCaseAndShowsItAsTyped) {
  for (std::string_view text : kAccepted) {
    Gs1Data data;
    const MaybeProblem problem = ReadElementString(text, data);
    EXPECT_EQ(problem, std::nullopt) << text << ": " << (problem ? problem->text : "");
    EXPECT_EQ(data.Hri(), text);
  }
}

TEST(Gs1ElementString, RefusesNamingTheAiAndTheRule) {
  for (const auto& c : kRefused) {
    Gs1Data data;
    data.elements = {{"90", "KEPT"}};
    const MaybeProblem problem = ReadElementString(c.text, data);
    ASSERT_NE(problem, std::nullopt) << c.text;
    EXPECT_EQ(problem->reason, Problem::Reason::Gs1Data);
    EXPECT_EQ(problem->text, c.why) << c.text;
    // A refusal leaves the data it was to fill as it was.
    EXPECT_EQ(data.elements, (std::vector<Element>{{"90", "KEPT"}}));
  }
}

TEST(Gs1ElementString, KeepsAnAiGivenTwiceWithOneValueOnce) {
  Gs1Data data;
  ASSERT_EQ(ReadElementString("(01)09520123456788(10)LOT42(10)LOT42", data), std::nullopt);
  EXPECT_EQ(data.Hri(), "(01)09520123456788(10)LOT42");
}

TEST(Gs1ElementString, ReadsABracketInAValueTypedWithABackslash) {
  Gs1Data data;
  ASSERT_EQ(ReadElementString("(01)09520123456788(10)A\\(B)", data), std::nullopt);
  EXPECT_EQ(data.elements.back(), (Element{"10", "A(B)"}));
}

}  // namespace
}  // namespace tagwright::gs1
