#include "pricing/PriorPriceRules.h"

namespace tagwright {
namespace {

constexpr PriorPriceRule kRules[] = {
    // Directive 98/6/EC Art. 6a as amended by Directive (EU) 2019/2161: the lowest price of at
    // least 30 days before the reduction (6a(2)); the states may exempt perishable goods
    // (6a(3)); a progressive reduction keeps the price before its first step (6a(5)). The
    // Commission's guidance 2021/C 526/02 counts earlier reduced prices among the 30 days'.
    {"EU", "Directive 98/6/EC Art. 6a", 30, true, true, " %"},
    // Germany, PAngV § 11: 30 days; stepwise reductions keep their first prior price; goods that
    // spoil soon, reduced for that, are exempt.
    {"DE", "PAngV \xC2\xA7 11", 30, true, true, " %"},
};

}  // namespace

std::span<const PriorPriceRule> PriorPriceRules() { return kRules; }

const PriorPriceRule& PriorPriceRuleOf(std::string_view country) {
  for (const PriorPriceRule& rule : kRules)
    if (rule.country == country) return rule;
  return kRules[0];
}

}  // namespace tagwright
