// The prior price of a reduction, table by table: the lowest price of the 30 days before it
// began, a stepwise reduction keeping its first, a reduction that is none refused, a short
// history said, perishable goods without one; and the reduction in percent, rounded down.
#include "Histories.h"

#include "money/MoneyWriting.h"
#include "pricing/PriorPrice.h"

namespace tagwright {
namespace {

using testing::Change;
using testing::D;
using testing::HistoryCase;

constexpr PriorPriceRule kNoSteps = {"XX", "a rule without stepwise reductions", 30, true, false, " %"};

struct PriorCase {
  const char* what;
  HistoryCase history;
  Day day;
  const char* prior = nullptr;    // none: no prior price
  const char* percent = nullptr;  // as the ticket shows it
  std::optional<int> historyDays = {};
  const char* refused = nullptr;  // the problem's text
  const PriorPriceRule* rule = nullptr;
};

const std::vector<Change> kDipInFebruary = {{"2,99", D(1, 1)}, {"2,49", D(2, 11)}, {"2,99", D(2, 18)}};

const PriorCase kCases[] = {
    {"a dip within the 30 days", {kDipInFebruary, {{"1,99", D(3, 1)}}}, D(3, 1), "2,49", "-20 %"},
    {"the dip past the 30 days", {kDipInFebruary, {{"1,99", D(3, 20)}}}, D(3, 20), "2,99", "-33 %"},
    {"asked later in the reduction", {kDipInFebruary, {{"1,99", D(3, 1)}}}, D(3, 25), "2,49", "-20 %"},
    {"a special price above the lowest of the 30 days",
     {{{"0,80", D(1, 1)}, {"1,00", D(3, 1)}}, {{"0,90", D(3, 15)}}},
     D(3, 15),
     nullptr,
     nullptr,
     {},
     "the special price 0,90 is not below the prior price 0,80"},
    {"a history of fewer days", {{{"2,99", D(3, 1)}}, {{"1,99", D(3, 10)}}}, D(3, 10), "2,99", "-33 %", 9},
    {"no earlier price",
     {{{"2,99", D(3, 1)}}, {{"1,99", D(3, 1)}}},
     D(3, 1),
     nullptr,
     nullptr,
     {},
     "the special price 1,99 from 2025-03-01 has no earlier price to be reduced from"},
    {"a reduction that deepens without a break",
     {{{"2,99", D(1, 1)}}, {{"2,49", D(3, 1)}, {"1,99", D(3, 8)}}},
     D(3, 9),
     "2,99",
     "-33 %"},
    {"its first step", {{{"2,99", D(1, 1)}}, {{"2,49", D(3, 1)}, {"1,99", D(3, 8)}}}, D(3, 7), "2,99", "-16 %"},
    {"without the stepwise rule the first step counts",
     {{{"2,99", D(1, 1)}}, {{"2,49", D(3, 1)}, {"1,99", D(3, 8)}}},
     D(3, 9),
     "2,49",
     "-20 %",
     {},
     nullptr,
     &kNoSteps},
    {"a break between the steps: the earlier reduced price counts",
     {{{"2,99", D(1, 1)}}, {{"2,49", D(3, 1)}, {nullptr, D(3, 5)}, {"1,99", D(3, 8)}}},
     D(3, 9),
     "2,49",
     "-20 %"},
    {"a reduction made shallower is no new reduction",
     {{{"2,99", D(1, 1)}}, {{"1,99", D(3, 1)}, {"2,49", D(3, 8)}}},
     D(3, 9),
     nullptr,
     nullptr,
     {},
     "the special price 2,49 is not below the prior price 1,99"},
    {"perishable goods", {.normal = {{"2,99", D(1, 1)}}, .special = {{"1,49", D(3, 1)}}, .perishable = true}, D(3, 1)},
    {"no special price in force", {{{"2,99", D(1, 1)}}, {{"1,99", D(3, 1)}}, D(3, 1), D(3, 7)}, D(3, 10)},
    {"the special price's first day begins the reduction",
     {{{"2,99", D(1, 1)}, {"2,49", D(1, 20)}}, {{"1,99", D(1, 1)}}, D(3, 1)},
     D(3, 2),
     "2,49",
     "-20 %"},
    // Thirty days before 1 March 2025 is 30 January.
    {"a low price on the 31st day before counts no more",
     {{{"2,99", D(1, 1)}, {"1,99", D(1, 29)}, {"2,99", D(1, 30)}}, {{"2,49", D(3, 1)}}},
     D(3, 1),
     "2,99",
     "-16 %"},
    {"a low price on the 30th day before counts",
     {{{"2,99", D(1, 1)}, {"1,99", D(1, 30)}, {"2,99", D(1, 31)}}, {{"2,49", D(3, 1)}}},
     D(3, 1),
     nullptr,
     nullptr,
     {},
     "the special price 2,49 is not below the prior price 1,99"},
    {"a low price on the day before counts",
     {{{"2,99", D(1, 1)}, {"2,29", D(2, 28)}}, {{"2,49", D(3, 1)}}},
     D(3, 1),
     nullptr,
     nullptr,
     {},
     "the special price 2,49 is not below the prior price 2,29"},
    {"a percent is rounded down, never claimed larger",
     {{{"1,49", D(1, 1)}}, {{"0,99", D(3, 1)}}},
     D(3, 1),
     "1,49",
     "-33 %"},
    {"amounts said with the decimals the shop writes",
     {{{"0,8", D(1, 1)}}, {{"0,9", D(3, 1)}}},
     D(3, 1),
     nullptr,
     nullptr,
     {},
     "the special price 0,90 is not below the prior price 0,80"},
};

void PrintTo(const PriorCase& c, std::ostream* out) { *out << c.what; }

class PriorPriceTable : public ::testing::TestWithParam<PriorCase> {};

TEST_P(PriorPriceTable, AsTheRuleSays) {
  const PriorCase& c = GetParam();
  const PriorPriceRule& rule = c.rule ? *c.rule : PriorPriceRuleOf("DE");
  std::optional<WrittenAmount> shop;
  ASSERT_EQ(ReadPrice("2,49", shop), std::nullopt);
  std::optional<PriorPrice> prior;
  const MaybeProblem problem = PriorPriceOn(testing::HistoryOf(c.history), c.day, rule, shop->form.number, prior);
  if (c.refused) {
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->reason, Problem::Reason::Price);
    EXPECT_EQ(problem->text, c.refused);
    EXPECT_FALSE(prior);
    return;
  }
  ASSERT_EQ(problem, std::nullopt);
  ASSERT_EQ(prior.has_value(), c.prior != nullptr);
  if (!prior) return;
  EXPECT_EQ(WriteNumber(*Rescaled(prior->amount, 2, Rounding::HalfUp), shop->form.number), c.prior);
  EXPECT_EQ(ReductionText(prior->percent, rule), c.percent);
  EXPECT_EQ(prior->historyDays, c.historyDays);
}

INSTANTIATE_TEST_SUITE_P(Reductions, PriorPriceTable, ::testing::ValuesIn(kCases), [](const auto& testInfo) {
  std::string name;
  for (const char* w = testInfo.param.what; *w; ++w)
    if (std::isalnum(static_cast<unsigned char>(*w))) name += *w;
  return name;
});

TEST(PriorPrice, TheRuleOfACountryWithoutARowIsTheEUs) {
  EXPECT_EQ(PriorPriceRuleOf("FR").country, "EU");
  EXPECT_EQ(PriorPriceRuleOf("DE").country, "DE");
  EXPECT_EQ(ShortHistoryNote(9, PriorPriceRuleOf("DE")),
            "the price history covers 9 days before a reduction, fewer than the 30 its prior price is the lowest of: "
            "the lowest price of those days is shown");
}

}  // namespace
}  // namespace tagwright
