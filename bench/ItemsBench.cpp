// An item list of 100,000 lines imported into a new SQLite file: planned against the empty
// list, then applied in one transaction. Aim: under 2 s in a Release build. With a server named
// (BenchServer.h), the same into a new database on it. Aim: under 5 s on the local server.
//
// The memory of tagwright-cli's item commands on a list of 1,000,000 lines, each run a process
// of its own whose peak resident memory is read from the kernel: the import into a new file and
// into the list it came from, the list as JSON and as CSV, and /dev/zero given as the file.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "BenchServer.h"
#include "ShopList.h"
#include "items/ItemImport.h"
#include "items/ItemStore.h"

namespace tagwright {
namespace {

// Runs tagwright-cli with the words, its output thrown away; its peak resident memory in MiB,
// or a negative number where it could not be run.
double PeakMebibytes(const std::vector<std::string>& words) {
  std::vector<char*> argv{const_cast<char*>(TAGWRIGHT_CLI)};
  for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, TAGWRIGHT_CLI, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  rusage usage{};
  if (::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status)) return -1;
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // the kernel counts KiB
}

void BM_CommandMemory(benchmark::State& state) {
  constexpr int kLines = 1'000'000;
  std::string folder = (std::filesystem::temp_directory_path() / "tagwright-items-memory-XXXXXX").string();
  if (!::mkdtemp(folder.data())) return state.SkipWithError("no temporary folder");
  ::setenv("XDG_CONFIG_HOME", (folder + "/config").c_str(), 1);
  const std::string file = folder + "/shop.csv", list = folder + "/items.sqlite";
  {
    // Written a part at a time: the benchmark's own memory stays small, as a child counts it.
    std::ofstream out(file, std::ios::binary);
    for (int from = 0; from < kLines; from += 10'000) {
      std::string part;
      testing::AppendShopList(part, from, from + 10'000);
      out << part;
    }
  }
  const std::pair<const char*, std::vector<std::string>> runs[] = {
      {"import_MiB", {"items", "import", "--items", list, file}},
      {"import_again_MiB", {"items", "import", "--items", list, file}},
      {"list_json_MiB", {"items", "list", "--json", "--items", list}},
      {"export_MiB", {"items", "export", "--items", list, "--out", folder + "/out.csv"}},
      {"dev_zero_MiB", {"items", "import", "--items", folder + "/empty.sqlite", "/dev/zero"}},
  };
  for (auto _ : state)
    for (const auto& [name, words] : runs) state.counters[name] = PeakMebibytes(words);
  std::filesystem::remove_all(folder);
}
// First, while this process is still small: a new process counts the most memory of the one
// that started it until it runs the tool.
BENCHMARK(BM_CommandMemory)->Iterations(1)->Unit(benchmark::kSecond);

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
    const std::string path =
        onServer ? bench::NewServerDatabase(*server, "bench_" + name) : folder + "/" + name + ".sqlite";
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
