// The price rules at the sizes a shop meets: every price of an item list read as an import reads
// it (a till's 100,000 lines hold 400,000 price fields), and the prior price and the change days
// of items whose history holds a change a week for ten years (520 normal and 520 special
// changes: linear growth in the history's length is the aim, not quadratic).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "money/MoneyReading.h"
#include "pricing/PriorPrice.h"
#include "pricing/TicketChanges.h"
#include "pricing/UnitPrice.h"

namespace tagwright {
namespace {

void BM_ReadPrice(benchmark::State& state) {
  const std::vector<std::string> texts = {
      "1,99", "1.234,56", "\xE2\x82\xAC 2,49", "2,49 \xE2\x82\xAC", "$3.29", "3,29 EUR", "99p", "abc", "", "1,2,3"};
  std::size_t read = 0;
  for (auto _ : state) {
    for (const std::string& text : texts) {
      std::optional<WrittenAmount> price;
      benchmark::DoNotOptimize(ReadPrice(text, price));
      read += price.has_value();
    }
  }
  benchmark::DoNotOptimize(read);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * texts.size()));
}
BENCHMARK(BM_ReadPrice);

// A normal price that changes every week, and a special price for the first three days of each.
PriceHistory WeeklyHistory(int weeks) {
  PriceHistory history;
  const Day first = std::chrono::sys_days{std::chrono::year{2015} / 1 / 1};
  for (int w = 0; w < weeks; ++w) {
    const Day monday = first + std::chrono::days{7 * w};
    (void)history.ChangeNormal({299 + w % 7 * 10, 2}, monday);
    (void)history.ChangeSpecial(Decimal{199 + w % 5 * 10, 2}, monday + std::chrono::days{1});
    (void)history.ChangeSpecial(std::nullopt, monday + std::chrono::days{4});
  }
  return history;
}

void BM_PriorPrice(benchmark::State& state) {
  const PriceHistory history = WeeklyHistory(static_cast<int>(state.range(0)));
  const Day day = history.NormalChanges().back().from + std::chrono::days{2};
  for (auto _ : state) {
    std::optional<PriorPrice> prior;
    benchmark::DoNotOptimize(PriorPriceOn(history, day, PriorPriceRuleOf("DE"), {}, prior));
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PriorPrice)->RangeMultiplier(4)->Range(8, 512)->Complexity();

void BM_TicketChangeDays(benchmark::State& state) {
  const PriceHistory history = WeeklyHistory(static_cast<int>(state.range(0)));
  const Day from = history.NormalChanges().front().from, through = history.NormalChanges().back().from;
  std::size_t days = 0;
  for (auto _ : state) days += TicketChangeDays(history, from, through, PriorPriceRuleOf("DE")).size();
  benchmark::DoNotOptimize(days);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_TicketChangeDays)->RangeMultiplier(4)->Range(8, 512)->Complexity();

void BM_UnitPrice(benchmark::State& state) {
  const UnitPriceProfile& germany = *UnitPriceProfileOf("DE");
  NetQuantity pack;
  (void)ReadNetQuantity("350 g", pack);
  for (auto _ : state) {
    std::optional<UnitPriceLine> line;
    benchmark::DoNotOptimize(UnitPriceOf(germany, pack, {249, 2}, {',', "", 2}, {}, line));
  }
}
BENCHMARK(BM_UnitPrice);

}  // namespace
}  // namespace tagwright

BENCHMARK_MAIN();
