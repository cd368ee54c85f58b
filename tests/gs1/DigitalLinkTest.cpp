// GS1 Digital Link URIs made of checked data and read back.
#include <gtest/gtest.h>

#include <algorithm>

#include "Gs1Cases.h"
#include "gs1/DigitalLink.h"
#include "gs1/ElementString.h"

namespace tagwright::gs1 {
namespace {

Gs1Data Read(std::string_view text) {
  Gs1Data data;
  const MaybeProblem problem = ReadElementString(text, data);
  EXPECT_EQ(problem, std::nullopt) << text << ": " << (problem ? problem->text : "");
  return data;
}

std::string Link(std::string_view text, std::string_view domain = kDefaultLinkDomain) {
  std::string uri;
  const MaybeProblem problem = MakeDigitalLink(Read(text), uri, domain);
  EXPECT_EQ(problem, std::nullopt) << text << ": " << (problem ? problem->text : "");
  return uri;
}

std::vector<Element> Sorted(std::vector<Element> elements) {
  std::sort(elements.begin(), elements.end(), [](const Element& a, const Element& b) { return a.ai < b.ai; });
  return elements;
}

TEST(Gs1DigitalLink, PutsTheKeyAndItsQualifiersInThePathAndTheRestInTheQuery) {
  struct Case {
    std::string_view text;
    std::string_view link;
  };
  const Case cases[] = {
      {"(01)09520123456788(3103)000350(3922)249(17)270131(10)LOT42",
       "https://id.gs1.org/01/09520123456788/10/LOT42?3103=000350&3922=249&17=270131"},
      // Qualifiers in the dictionary's order, whatever the data's.
      {"(01)09520123456788(21)S1(10)L1(22)V1", "https://id.gs1.org/01/09520123456788/22/V1/10/L1/21/S1"},
      // (235) is the key's other order; (10) then goes into the query.
      {"(01)09520123456788(10)LOT42(235)TPX1", "https://id.gs1.org/01/09520123456788/235/TPX1?10=LOT42"},
      {"(01)09520123456788(21)A/B+C%25", "https://id.gs1.org/01/09520123456788/21/A%2FB%2BC%2525"},
      {"(414)9520123456788(254)A1", "https://id.gs1.org/414/9520123456788/254/A1"},
      {"(00)106141412345678908", "https://id.gs1.org/00/106141412345678908"},
  };
  for (const Case& c : cases) EXPECT_EQ(Link(c.text), c.link) << c.text;
}

TEST(Gs1DigitalLink, GoesOnTheShopsOwnDomainAndPath) {
  const std::string uri = Link("(01)09520123456788(10)LOT42", "https://shop.example/p/");
  EXPECT_EQ(uri, "https://shop.example/p/01/09520123456788/10/LOT42");
  Gs1Data data;
  ASSERT_EQ(ReadDigitalLink(uri, data), std::nullopt);
  EXPECT_EQ(data.Hri(), "(01)09520123456788(10)LOT42");
}

TEST(Gs1DigitalLink, ReadsEveryCaseBackToTheSameAis) {
  for (std::string_view text : testing::gs1::kAccepted) {
    const std::string uri = Link(text);
    Gs1Data back;
    const MaybeProblem problem = ReadDigitalLink(uri, back);
    ASSERT_EQ(problem, std::nullopt) << uri << ": " << (problem ? problem->text : "");
    EXPECT_EQ(Sorted(back.elements), Sorted(Read(text).elements)) << uri;
  }
}

TEST(Gs1DigitalLink, ReadsAShortGtinAndLeavesOtherQueryParametersAlone) {
  Gs1Data data;
  ASSERT_EQ(ReadDigitalLink("https://id.gs1.org/01/9520123456788?linkType=gs1:pip&17=270131#top", data), std::nullopt);
  EXPECT_EQ(data.Hri(), "(01)09520123456788(17)270131");
}

TEST(Gs1DigitalLink, RefusesDataThatNoLinkCanCarry) {
  struct Case {
    std::string_view text;
    std::string_view why;
  };
  const Case cases[] = {
      {"(90)ABC",
       ("a GS1 Digital Link needs one of the keys (00) SSCC, (01) GTIN, (253) GDTI, (255) GCN, (401) GINC, "
        "(402) GSIN, (414) LOC No., (415) PAY TO, (417) PARTY, (8003) GRAI, (8004) GIAI, (8006) ITIP, (8010) CPID, "
        "(8013) GMN, (8017) GSRN - PROVIDER or (8018) GSRN - RECIPIENT")},
      // Each order of qualifiers leaves the other AI, which cannot be a query attribute.
      {"(01)09520123456788(235)X(22)Y", "(235) TPX cannot go into a GS1 Digital Link with these AIs"},
  };
  for (const Case& c : cases) {
    std::string uri = "untouched";
    const MaybeProblem problem = MakeDigitalLink(Read(c.text), uri);
    ASSERT_NE(problem, std::nullopt) << c.text;
    EXPECT_EQ(problem->text, c.why);
    EXPECT_EQ(uri, "untouched");
  }
}

TEST(Gs1DigitalLink, RefusesLinksThatBreakItsRules) {
  struct Case {
    std::string_view uri;
    std::string_view why;
  };
  const Case cases[] = {
      {"id.gs1.org/01/09520123456788",
       "\"id.gs1.org/01/09520123456788\" is no web address starting with http:// or https://"},
      {"https://id.gs1.org/products/42",
       "\"https://id.gs1.org/products/42\" has no GS1 key in its path, such as /01/ and a GTIN"},
      {"https://id.gs1.org/01/09520123456788/21/S1/10/L1",
       "(10) cannot follow (21) in the path, whose order is (22), (10) and (21)"},
      {"https://id.gs1.org/01/09520123456788/10/L1/235/T1",
       "(235) cannot follow (10) in the path, whose order is (22), (10) and (21)"},
      {"https://id.gs1.org/01/09520123456788/17/270131",
       "the path holds \"17\" after the key (01), which is none of its qualifiers"},
      {"https://id.gs1.org/01/09520123456788/10", "the path ends with (10) and no value"},
      {"https://id.gs1.org/01/09520123456788?21=S1", "(21) SERIAL cannot be a query attribute of a GS1 Digital Link"},
      {"https://id.gs1.org/01/09520123456788?9999=1", "(9999) is no GS1 application identifier"},
      {"https://id.gs1.org/01/09520123456788/10/A%2",
       "in \"A%2\" of the link, each % should be followed by two hexadecimal digits"},
      // The same checks as an element string's.
      {"https://id.gs1.org/01/09520123456789", "(01) 09520123456789: the check digit should be 8"},
      {"https://id.gs1.org/01/09520123456788?3922=249",
       "(3922) PRICE needs (30) VAR. COUNT, (31nn), (32nn), (35nn) or (36nn) beside it, such as (3100) NET WEIGHT "
       "(kg)"},
      {"https://id.gs1.org/01/09520123456788?17=271301", "(17) 271301: there is no month 13"},
  };
  for (const Case& c : cases) {
    Gs1Data data;
    const MaybeProblem problem = ReadDigitalLink(c.uri, data);
    ASSERT_NE(problem, std::nullopt) << c.uri;
    EXPECT_EQ(problem->reason, Problem::Reason::Gs1Data);
    EXPECT_EQ(problem->text, c.why) << c.uri;
  }
}

}  // namespace
}  // namespace tagwright::gs1
