// An item list of 100,000 lines imported into a new SQLite file: planned against the empty
// list, then applied in one transaction. Aim: under 2 s in a Release build.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>

#include "items/ItemImport.h"
#include "items/ItemStore.h"
#include "ShopList.h"

namespace tagwright {
namespace {

void BM_Import(benchmark::State& state) {
  const std::string file = testing::ShopListFile(static_cast<int>(state.range(0)));
  std::string folder = (std::filesystem::temp_directory_path() / "tagwright-items-bench-XXXXXX").string();
  if (!::mkdtemp(folder.data())) {
    state.SkipWithError("no temporary folder");
    return;
  }
  int run = 0;
  for (auto _ : state) {
    ItemStore store;
    const std::string path = folder + "/items" + std::to_string(run++) + ".sqlite";
    if (store.Open(path)) return state.SkipWithError("cannot open");
    ImportPlan plan;
    if (PlanImport(file, "bench.csv", {}, {}, plan)) return state.SkipWithError("cannot plan");
    if (store.Apply(plan)) return state.SkipWithError("cannot apply");
  }
  std::filesystem::remove_all(folder);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Import)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tagwright

BENCHMARK_MAIN();
