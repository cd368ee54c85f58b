// Label stock: reading the whole catalogue at start-up (aim: under 20 ms) and searching all of
// its products as the operator types (aim: under 2 ms a search); the user's template files read
// as every `stock search`, `render --stock` and the stock window read them: a file of 60,000 and
// one of 120,000 clones (equiv) of one template (linear: the time doubles, it does not
// quadruple), and a file whose one `part` attribute is 20 MB (refused after its first 64 KB)
// or 200 MB (refused unread, the file being over 32 MB), with the peak resident growth as
// peak_growth_MiB (the kernel's peak is reset before each reading and read after it); and a
// search of 16 words of 120,000 characters each (only the first 400 characters are searched).
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "PeakMemory.h"
#include "stock/StockCatalogue.h"
#include "stock/StockSearch.h"
#include "stock/Templates.h"

namespace tagwright {
namespace {

using bench::ResetPeak;
using bench::StatusKiB;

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

// 16 words of 120,000 characters: of x's only ("xxx…", once each x a size's separator), of
// sizes run together ("1x1x1…") and of letters ("abcd…").
std::string LongWords(const std::string& unit) {
  std::string word;
  while (word.size() < 120000) word += unit;
  word.resize(120000);
  std::string text;
  for (int i = 0; i < 16; ++i) text += (i == 0 ? "" : " ") + word;
  return text;
}
void BM_SearchLongWords(benchmark::State& state, const char* unit) {
  StockCatalogue catalogue;
  if (const MaybeProblem problem = LoadCatalogue(kCatalogue, catalogue)) {
    state.SkipWithError(problem->text.c_str());
    return;
  }
  const std::string text = LongWords(unit);
  for (auto _ : state) benchmark::DoNotOptimize(SearchStock(catalogue, text, 20));
  state.counters["text_MB"] = static_cast<double>(text.size()) / 1e6;
}
BENCHMARK_CAPTURE(BM_SearchLongWords, x, "x")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchLongWords, sizes, "1x")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchLongWords, letters, "abcdefghijklmnopqrstuvwxyz")->Unit(benchmark::kMillisecond);

// A folder of the user's templates holding one file, removed afterwards.
class TemplateFolder {
 public:
  explicit TemplateFolder(const std::string& text) {
    std::string folder = (std::filesystem::temp_directory_path() / "tagwright-stock-bench-XXXXXX").string();
    if (::mkdtemp(folder.data()) == nullptr) return;
    folder_ = folder;
    std::ofstream(folder_ + "/bench.template", std::ios::binary) << text;
  }
  ~TemplateFolder() {
    if (!folder_.empty()) std::filesystem::remove_all(folder_);
  }
  TemplateFolder(const TemplateFolder&) = delete;
  TemplateFolder& operator=(const TemplateFolder&) = delete;

  const std::string& Path() const { return folder_; }
  double Megabytes() const {
    return static_cast<double>(std::filesystem::file_size(folder_ + "/bench.template")) / 1e6;
  }

 private:
  std::string folder_;
};

constexpr const char* kLabel =
    R"(<Label-rectangle id="0" width="70mm" height="40mm"><Layout nx="3" ny="7" x0="0" y0="8.5mm" dx="70mm" dy="40mm"/></Label-rectangle>)";
const std::string kShelf =
    std::string(R"(<Template brand="Shop" part="Shelf" size="A4" description="Shelf edge strips">)") + kLabel +
    "</Template>\n";

// The catalogue and the user's templates in the folder, as `stock search` reads them; the
// products read and the peak resident growth of the last reading.
struct Reading {
  std::size_t products = 0;
  std::size_t messageBytes = 0;
  long growthKiB = 0;
};
void ReadTemplates(benchmark::State& state, const StockCatalogue& base, const std::string& folder, Reading& reading) {
  for (auto _ : state) {
    state.PauseTiming();
    StockCatalogue catalogue = base;
    ::malloc_trim(0);
    const long before = StatusKiB("VmRSS");
    if (!ResetPeak() || before < 0) {
      state.SkipWithError("the peak resident size cannot be reset");
      break;
    }
    state.ResumeTiming();
    const std::vector<std::string> messages = LoadUserTemplates(catalogue, {folder});
    state.PauseTiming();
    reading.growthKiB = std::max(reading.growthKiB, StatusKiB("VmHWM") - before);
    reading.products = catalogue.Products().size() - base.Products().size();
    reading.messageBytes = 0;
    for (const std::string& m : messages) reading.messageBytes += m.size();
    state.ResumeTiming();
  }
}

// One template and state.range(0) clones of it.
void BM_ReadClones(benchmark::State& state) {
  StockCatalogue base;
  if (const MaybeProblem problem = LoadCatalogue(kCatalogue, base)) return state.SkipWithError(problem->text.c_str());
  std::string text = "<Glabels-templates>\n";
  text += kShelf;
  for (long i = 1; i <= state.range(0); ++i)
    text += R"(<Template brand="Shop" part="Shelf-)" + std::to_string(i) + R"(" equiv="Shelf"/>)" + "\n";
  text += "</Glabels-templates>\n";
  const TemplateFolder folder(text);
  if (folder.Path().empty()) return state.SkipWithError("no temporary folder");
  Reading reading;
  ReadTemplates(state, base, folder.Path(), reading);
  if (reading.products != static_cast<std::size_t>(state.range(0)) + 1) state.SkipWithError("clones were not read");
  state.counters["file_MB"] = folder.Megabytes();
  state.counters["products"] = static_cast<double>(reading.products);
  state.counters["peak_growth_MiB"] = static_cast<double>(reading.growthKiB) / 1024.0;
}
BENCHMARK(BM_ReadClones)->Arg(60000)->Arg(120000)->Unit(benchmark::kMillisecond)->Iterations(3);

// A template whose part is state.range(0) MB long: refused, and what it costs.
void BM_ReadHugeAttribute(benchmark::State& state) {
  StockCatalogue base;
  if (const MaybeProblem problem = LoadCatalogue(kCatalogue, base)) return state.SkipWithError(problem->text.c_str());
  std::string text = R"(<Glabels-templates><Template brand="Shop" part=")";
  text.append(static_cast<std::size_t>(state.range(0)) * 1000000, 'x');
  text += std::string(R"(" size="A4">)") + kLabel + "</Template></Glabels-templates>\n";
  const TemplateFolder folder(text);
  text = std::string();
  if (folder.Path().empty()) return state.SkipWithError("no temporary folder");
  Reading reading;
  ReadTemplates(state, base, folder.Path(), reading);
  state.counters["file_MB"] = folder.Megabytes();
  state.counters["products"] = static_cast<double>(reading.products);
  state.counters["message_bytes"] = static_cast<double>(reading.messageBytes);
  state.counters["peak_growth_MiB"] = static_cast<double>(reading.growthKiB) / 1024.0;
}
BENCHMARK(BM_ReadHugeAttribute)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace tagwright

BENCHMARK_MAIN();
