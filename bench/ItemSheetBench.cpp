// The tickets of N different items rendered into a PDF, one ticket an item, as
//   tagwright-cli render --settings bench/ItemSheetSettings.txt --items DB --selection all --auto-count 1
// does, run in this process: 24 tickets a page on A4 (Avery L7159: 3 across, 8 down, 63.5 x
// 33.9 mm), each with the item's name, both its prices and its own EAN-13, until the selection
// ends. The item that ends a page opens the next one again (the auto-count restarts with every
// sheet), so N items take 1 + (N - 24) / 23 pages, rounded up. The item list is an SQLite file
// made here beforehand, of the same rows as bench/items-vs-glabels.sh imports; BM_ItemSheetsOnServer
// reads the same list from a database on a PostgreSQL server (BenchServer.h).
//
// Memory: the kernel's peak resident size is reset before each run and read after it, so each
// size reports what its own run needed above the resident size it started from; the run's
// whole peak is reported beside it. BM_ItemSheetsFirstPage reads the same selection and
// renders its first page only: the difference of the two growths is what the pages need, the
// growth of the first page alone what holding the selection needs.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <stdlib.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "BenchServer.h"
#include "PeakMemory.h"
#include "cli/RenderCommand.h"
#include "items/ItemImport.h"
#include "items/ItemStore.h"
#include "print/PageBound.h"

namespace tagwright {
namespace {

using bench::ResetPeak;
using bench::StatusKiB;

constexpr long long kTicketsPerPage = 24;

// Item i (from 1), as the script's awk writes it.
Item ShopItem(int i) {
  static constexpr std::array<const char*, 8> kKinds = {"rolled oats 500 g", "green tea 20 bags", "olive oil 1 l",
                                                        "rye bread",         "goat cheese 200 g", "apple juice 1 l",
                                                        "dark chocolate",    "basmati rice 1 kg"};
  const int excl = 100 + (i * 37) % 9900;  // cents
  const int incl = (excl * 6 + 2) / 5;     // with 20 % tax, rounded half up
  char text[32];
  Item item;
  std::snprintf(text, sizeof text, "2%011d", i);  // the check digit comes from the barcode line
  item.barcode = text;
  item.name = "Item " + std::to_string(i) + " " + kKinds[static_cast<std::size_t>(i % 8)];
  item.stockNo = "S" + std::to_string(i);
  std::snprintf(text, sizeof text, "%d.%02d", excl / 100, excl % 100);
  item.normalPriceExcl = text;
  std::snprintf(text, sizeof text, "%d.%02d", incl / 100, incl % 100);
  item.normalPriceIncl = text;
  return item;
}

// A new item list of `count` items, imported as `items import` imports a file.
MaybeProblem MakeItemList(const std::string& path, int count) {
  std::vector<Item> items;
  items.reserve(static_cast<std::size_t>(count));
  for (int i = 1; i <= count; ++i) items.push_back(ShopItem(i));
  ItemStore store;
  if (MaybeProblem problem = store.Open(path)) return problem;
  ImportPlan plan;
  if (MaybeProblem problem = PlanImport(ItemsToCsv(items), "items.csv", {}, {}, plan)) return problem;
  return store.Apply(plan);
}

// A temporary folder with an item list of `count` items, and the render of its tickets:
// `pages` pages at most.
class ItemListRender {
 public:
  ItemListRender(int count, long long pages, bool onServer = false) {
    std::string folder = (std::filesystem::temp_directory_path() / "tagwright-item-sheet-bench-XXXXXX").string();
    if (!::mkdtemp(folder.data())) {
      problem_ = Problem{Problem::Reason::Output, "no temporary folder"};
      return;
    }
    folder_ = folder;
    std::string db = folder + "/items.sqlite";
    if (onServer) {
      const std::optional<std::string> server = bench::BenchServer();
      db = server ? bench::NewServerDatabase(*server, "bench_sheet_" + std::to_string(count)) : "";
      if (db.empty()) {
        problem_ = Problem{Problem::Reason::Database, "no server: set TAGWRIGHT_BENCH_SERVER"};
        return;
      }
    }
    pdf_ = folder + "/tickets.pdf";
    problem_ = MakeItemList(db, count);
    args_ = {"--settings",   TAGWRIGHT_ITEM_SHEET_SETTINGS,
             "--pages",      std::to_string(pages),
             "--out",        pdf_,
             "--items",      db,
             "--selection",  "all",
             "--auto-count", "1"};
  }
  ~ItemListRender() {
    if (!folder_.empty()) std::filesystem::remove_all(folder_);
  }
  ItemListRender(const ItemListRender&) = delete;
  ItemListRender& operator=(const ItemListRender&) = delete;

  // What went wrong making the list, or nothing.
  const MaybeProblem& Failure() const { return problem_; }
  // tagwright-cli render's exit status; its messages go to err.
  int Run(std::ostream& err) const {
    std::ostringstream out;
    return RunRenderCommand(args_, out, err);
  }
  const std::string& Pdf() const { return pdf_; }

 private:
  std::string folder_;
  std::string pdf_;
  std::vector<std::string> args_;
  MaybeProblem problem_;
};

// Renders the item list of state.range(0) items, `pages` pages at most.
void RenderItems(benchmark::State& state, long long pages, bool onServer = false) {
  const int count = static_cast<int>(state.range(0));
  const ItemListRender render(count, pages, onServer);
  if (render.Failure()) return state.SkipWithError(render.Failure()->text.c_str());
  long growthKiB = 0;
  long peakKiB = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ::malloc_trim(0);  // what the list's making freed must not serve the run unseen
    const long before = StatusKiB("VmRSS");
    if (!ResetPeak() || before < 0) {
      state.SkipWithError("the peak resident size cannot be reset");
      break;
    }
    state.ResumeTiming();
    std::ostringstream err;
    const int status = render.Run(err);
    state.PauseTiming();
    const long peak = StatusKiB("VmHWM");
    growthKiB = std::max(growthKiB, peak - before);
    peakKiB = std::max(peakKiB, peak);
    state.ResumeTiming();
    if (status != 0) {
      state.SkipWithError(err.str().c_str());
      break;
    }
  }
  state.counters["pdf_MiB"] = static_cast<double>(std::filesystem::file_size(render.Pdf())) / (1024.0 * 1024.0);
  state.counters["peak_growth_MiB"] = static_cast<double>(growthKiB) / 1024.0;
  state.counters["peak_rss_MiB"] = static_cast<double>(peakKiB) / 1024.0;
}

// Every item's ticket: as many pages as the run takes, the end of the selection ends it.
void BM_ItemSheets(benchmark::State& state) {
  RenderItems(state, kMostPagesPerRun);
  state.counters["tickets_per_s"] =
      benchmark::Counter(static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ItemSheets)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same, the list on the server.
void BM_ItemSheetsOnServer(benchmark::State& state) {
  RenderItems(state, kMostPagesPerRun, true);
  state.counters["tickets_per_s"] =
      benchmark::Counter(static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ItemSheetsOnServer)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The first page only: what reading the selection costs, apart from the pages.
void BM_ItemSheetsFirstPage(benchmark::State& state) { RenderItems(state, 1); }
BENCHMARK(BM_ItemSheetsFirstPage)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace tagwright

// One page rendered before the benchmarks, so that what every run loads once (Qt, its fonts,
// the SQLite driver) counts in none of them.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  {
    const tagwright::ItemListRender warmUp(static_cast<int>(tagwright::kTicketsPerPage), 1);
    std::ostringstream err;
    if (warmUp.Failure() || warmUp.Run(err) != 0) {
      std::fprintf(stderr, "the warm-up render failed: %s\n", err.str().c_str());
      return 1;
    }
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
