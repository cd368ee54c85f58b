// The dictionary built into the program: every line read, and what the program makes of it.
#include <gtest/gtest.h>

#include "gs1/EmbeddedData.h"
#include "gs1/SyntaxDictionary.h"

namespace tagwright::gs1 {
namespace {

// A newer dictionary cannot pass unread: any line the program cannot read, a check it lacks
// among them, fails here.
TEST(Gs1Dictionary, ReadsEveryLineOfTheDictionaryBuiltIn) {
  std::vector<DictionaryFault> faults;
  const SyntaxDictionary dictionary = SyntaxDictionary::Read(DictionaryText(), faults);
  for (const DictionaryFault& fault : faults) ADD_FAILURE() << "line " << fault.line << ": " << fault.why;
  EXPECT_FALSE(dictionary.Rules().empty());
  EXPECT_EQ(dictionary.Ais().size(), Dictionary().Ais().size());
}

TEST(Gs1Dictionary, SaysWhichLinesItCannotRead) {
  struct Case {
    std::string_view line;
    std::string_view why;
  };
  const Case cases[] = {
      {"01 *? N14,csum,gcppos3 ex=255 # GTIN", "the check \"gcppos3\" is one the program does not know"},
      {"01 *$ N14,csum # GTIN", "the flag \"$\" is one the program does not know"},
      {"01 * N14 dlattr=1 # GTIN", "the attribute \"dlattr=1\" is one the program does not know"},
      {"01 * N14 req # GTIN", "the attribute \"req\" is one the program does not know"},
      {"0A N14", "\"0A\" is no AI and no range of AIs"},
      {"3105-3100 N6", "\"3105-3100\" is no AI and no range of AIs"},
      {"01 *? ex=255 # GTIN", "the entry has no format"},
      {"99 X..20 N2", "\"N2\" follows a part of variable length"},
      {"99 [N2] N3", "\"N3\" is needed after an optional part"},
      {"99 Q5", "the entry has no format"},
      {"99 N..", "\"N..\" has no length"},
      {"99 N2 req=01+2x", "\"2x\" is no AI and no pattern of AIs"},
      {"99 N2 ex=2 req=01", "\"2\" is no AI and no pattern of AIs"},
  };
  for (const Case& c : cases) {
    std::vector<DictionaryFault> faults;
    const std::string text = "# a comment\n\n" + std::string(c.line) + "\n10 ? X..20 # BATCH/LOT\n";
    const SyntaxDictionary dictionary = SyntaxDictionary::Read(text, faults);
    ASSERT_EQ(faults.size(), 1u) << c.line;
    EXPECT_EQ(faults[0].line, 3) << c.line;
    EXPECT_EQ(faults[0].why, c.why) << c.line;
    // The lines around it are read.
    EXPECT_NE(dictionary.Find("10"), nullptr);
  }
}

TEST(Gs1Dictionary, ReadsAnEntryWithItsFlagsPartsAttributesAndTitle) {
  const AiRule* gtin = Dictionary().Find("01");
  ASSERT_NE(gtin, nullptr);
  EXPECT_TRUE(gtin->predefinedLength);
  EXPECT_TRUE(gtin->linkAttribute);
  ASSERT_EQ(gtin->components.size(), 1u);
  EXPECT_EQ(gtin->components[0].set, CharacterSet::Numeric);
  EXPECT_EQ(gtin->components[0].minLength, 14);
  EXPECT_EQ(gtin->components[0].maxLength, 14);
  ASSERT_EQ(gtin->components[0].linters.size(), 2u);
  EXPECT_EQ(gtin->components[0].linters[0]->name, "csum");
  EXPECT_EQ(gtin->components[0].linters[1]->name, "gcppos2");
  EXPECT_EQ(gtin->exclusions, (std::vector<std::string>{"255", "37"}));
  EXPECT_TRUE(gtin->linkKey);
  EXPECT_EQ(gtin->linkQualifiers, (std::vector<std::vector<std::string>>{{"22", "10", "21"}, {"235"}}));
  EXPECT_EQ(gtin->title, "GTIN");

  const AiRule* price = Dictionary().Find("3922");
  ASSERT_NE(price, nullptr);
  EXPECT_FALSE(price->predefinedLength);
  ASSERT_EQ(price->requisites.size(), 1u);
  EXPECT_EQ(price->requisites[0].front(), (AiGroup{"01", "30"}));
  EXPECT_EQ(price->requisites[0].back(), (AiGroup{"01", "36nn"}));
  EXPECT_EQ(price->exclusions, (std::vector<std::string>{"392n", "393n"}));

  // An optional part, with its check after the bracket.
  const AiRule* countries = Dictionary().Find("423");
  ASSERT_NE(countries, nullptr);
  ASSERT_EQ(countries->components.size(), 5u);
  EXPECT_FALSE(countries->components[0].optional);
  EXPECT_TRUE(countries->components[4].optional);
  EXPECT_EQ(countries->components[4].linters.at(0)->name, "iso3166");
}

TEST(Gs1Dictionary, FindsEachAiOfARangeAndNoneBeyondIt) {
  struct Case {
    std::string_view ai;
    std::string_view first;  // of the entry found, empty for none
  };
  const Case cases[] = {
      {"3100", "3100"}, {"3103", "3100"}, {"3105", "3100"}, {"3106", ""}, {"91", "91"},
      {"99", "91"},     {"9", ""},        {"010", ""},      {"7777", ""}, {"", ""},
  };
  for (const Case& c : cases) {
    const AiRule* rule = Dictionary().Find(c.ai);
    EXPECT_EQ(rule ? std::string_view(rule->first) : std::string_view(), c.first) << c.ai;
  }
}

}  // namespace
}  // namespace tagwright::gs1
