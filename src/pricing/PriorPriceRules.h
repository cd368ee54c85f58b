#pragma once
// What each country's law asks of the prior price a reduction shows, as a table: the EU rule by
// default, and a row of its own for each country whose law words or chooses it otherwise.
#include <span>
#include <string_view>

namespace tagwright {

struct PriorPriceRule {
  std::string_view country;      // "EU", or the ISO 3166 code of a country with a row of its own
  std::string_view law;          // where the rule stands, for the operator
  int lookBackDays;              // the prior price is the lowest of so many days before the reduction
  bool perishableExempt;         // goods reduced because they spoil soon show no prior price
  bool stepwiseKeepsFirst;       // a reduction that deepens without a break keeps its first prior price
  std::string_view percentSign;  // after the number of a reduction in percent ("-20 %")
};

std::span<const PriorPriceRule> PriorPriceRules();
// The rule of a country; the EU rule for a country without a row of its own.
const PriorPriceRule& PriorPriceRuleOf(std::string_view country);

}  // namespace tagwright
