// Label stock: reading the whole catalogue at start-up (aim: under 20 ms) and searching all of
// its products as the operator types (aim: under 2 ms a search).
#include <benchmark/benchmark.h>

#include "stock/StockCatalogue.h"
#include "stock/StockSearch.h"

namespace tagwright {
namespace {

const std::string kCatalogue = TAGWRIGHT_STOCK_CATALOGUE;

void BM_LoadCatalogue(benchmark::State& state) {
  std::size_t products = 0;
  for (auto _ : state) {
    StockCatalogue catalogue;
    if (const MaybeProblem problem = LoadCatalogue(kCatalogue, catalogue)) {
      state.SkipWithError(problem->text.c_str());
      return;
    }
    products = catalogue.Products().size();
    benchmark::DoNotOptimize(catalogue);
  }
  state.counters["products"] = static_cast<double>(products);
}
BENCHMARK(BM_LoadCatalogue)->Unit(benchmark::kMillisecond);

void BM_Search(benchmark::State& state, const char* text) {
  StockCatalogue catalogue;
  if (const MaybeProblem problem = LoadCatalogue(kCatalogue, catalogue)) {
    state.SkipWithError(problem->text.c_str());
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(SearchStock(catalogue, text, 20));
}
BENCHMARK_CAPTURE(BM_Search, part, "7160")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Search, part_typed, "L71")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Search, size, "63.5 x 38.1")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Search, per_sheet, "21")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Search, brand_and_words, "avery mailing labels")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Search, nothing_found, "no such stock anywhere")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tagwright

BENCHMARK_MAIN();
