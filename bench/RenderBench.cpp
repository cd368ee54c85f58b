// Rendering N pages of a full sheet into a PDF in /tmp, as tagwright-cli render does: 24
// tickets a page (3 across, 8 down) with company, item, inventory number, both prices and an
// EAN-13. Reports the process's peak resident memory, which only grows, so the smaller run
// comes first.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "cli/RenderCommand.h"
#include "cli/SheetSettings.h"

namespace tagwright {
namespace {

HeldControls FullSheet() {
  HeldControls c;
  c.SetText("Combo2", "3");     // Across
  c.SetText("Combo4", "8");     // Down
  c.SetText("Text6", "300");    // left margin
  c.SetText("Text8", "300");    // top margin
  c.SetText("Text3", "3800");   // column pitch
  c.SetText("Text7", "2000");   // row pitch
  c.SetText("Text16", "Corner Grocer");
  c.SetText("Text2", "Rolled oats 500 g");
  c.SetText("Text4", "A-10442");
  c.SetText("Text9", "2.49");
  c.SetText("Text10", "2.79");
  c.SetText("Text11", "1.99");
  c.SetText("Text12", "2.23");
  c.SetText("Combo5", "18");    // barcode size
  for (const char* box : {"Check25", "Check3", "Check4", "Check6", "Check7", "Check8", "Check9", "Check5"})
    c.SetCheck(box, 1);
  c.SetCheck("Check11", 0);     // no script line
  c.SetText("ctype", "EAN-13");
  c.SetText("Text1", "590123412345");
  FillBarcodeLine(c);
  return c;
}

void BM_RenderPdf(benchmark::State& state) {
  const long long pages = state.range(0);
  HeldControls controls = FullSheet();
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("tagwright-render-bench-" + std::to_string(getpid()) + ".pdf"))
                               .string();
  for (auto _ : state) {
    if (const MaybeProblem problem = RenderSheets(controls, path, pages)) {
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
