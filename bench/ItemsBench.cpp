// An item list of 100,000 lines imported into a new SQLite file: planned against the empty
// list, then applied in one transaction. Aim: under 2 s in a Release build. With a server named
// (BenchServer.h), the same into a new database on it. Aim: under 5 s on the local server.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>

#include "items/ItemImport.h"
#include "BenchServer.h"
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
  const std::optional<std::string> server = bench::BenchServer();
  const bool onServer = state.range(1) != 0;
  if (onServer && !server) return state.SkipWithError("no server: set TAGWRIGHT_BENCH_SERVER");
  int run = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const std::string name = "items" + std::to_string(run++);
    const std::string path = onServer ? bench::NewServerDatabase(*server, "bench_" + name) : folder + "/" + name + ".sqlite";
    state.ResumeTiming();
    ItemStore store;
    if (path.empty() || store.Open(path)) return state.SkipWithError("cannot open");
    ImportPlan plan;
    if (PlanImport(file, "bench.csv", {}, {}, plan)) return state.SkipWithError("cannot plan");
    if (store.Apply(plan)) return state.SkipWithError("cannot apply");
  }
  std::filesystem::remove_all(folder);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
// Second argument: 0 into a file, 1 onto the server.
BENCHMARK(BM_Import)->Args({100000, 0})->Args({100000, 1})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tagwright

BENCHMARK_MAIN();
