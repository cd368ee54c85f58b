// Rendering N pages of a full sheet into a PDF in /tmp, as tagwright-cli render does: 24
// tickets a page (3 across, 8 down) with company, item, inventory number, both prices and an
// EAN-13. Reports the process's peak resident memory, which only grows, so the smaller run
// comes first.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>

#include "cli/RenderCommand.h"
#include "settings/TicketSettings.h"
#include "tickets/SheetRun.h"

namespace tagwright {
namespace {

TicketSettings FullSheet() {
  TicketSettings s = TicketSettings::Loaded();
  const std::pair<TextField, const char*> texts[] = {
      {fields::Across, "3"},
      {fields::Down, "8"},
      {fields::LSM, "300"},
      {fields::TSM, "300"},
      {fields::GBC, "3800"},
      {fields::GBR, "2000"},
      {fields::Company, "Corner Grocer"},
      {fields::Text2, "Rolled oats 500 g"},
      {fields::Text4, "A-10442"},
      {fields::Text9, "2.49"},
      {fields::Text10, "2.79"},
      {fields::Text11, "1.99"},
      {fields::Text12, "2.23"},
      {fields::FS5, "18"},  // barcode size
      {fields::T1, "EAN-13"},
      {fields::Text1, "590123412345"},
  };
  for (const auto& [field, text] : texts) s.Set(field, text);
  for (const CheckField line : {fields::Coy, fields::ItemName, fields::StockNo, fields::NPET, fields::NPIT,
                                fields::SPET, fields::SPIT, fields::BC})
    s.Set(line, 1);
  s.Set(fields::ScriptOn, 0);  // no script line
  return s;
}

void BM_RenderPdf(benchmark::State& state) {
  const long long pages = state.range(0);
  const TicketSettings settings = FullSheet();
  const std::string path =
      (std::filesystem::temp_directory_path() / ("tagwright-render-bench-" + std::to_string(getpid()) + ".pdf"))
          .string();
  for (auto _ : state) {
    SheetRun run(settings);
    if (const MaybeProblem problem = RenderSheets(run, path, pages).problem) {
      state.SkipWithError(problem->text.c_str());
      break;
    }
  }
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
  std::filesystem::remove(path);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is KiB
  state.counters["pages_per_s"] =
      benchmark::Counter(static_cast<double>(pages), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_RenderPdf)->Arg(24)->Arg(208)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
}  // namespace tagwright

BENCHMARK_MAIN();
