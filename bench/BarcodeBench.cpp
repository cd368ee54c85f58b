// Nanoseconds per RefreshBarcode for each symbology on a typical text, in a pipeline that has
// already run once, as the window's does when the operator types.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include <sstream>

#include "BenchTexts.h"
#include "barcode/BarcodePipeline.h"
#include "cli/Cli.h"

// Counts heap allocations, so that each benchmark reports how many a run makes once warm.
namespace {
std::atomic<long> allocationCount{0};
}  // namespace

void* operator new(std::size_t size) {
  allocationCount.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace tagwright {
namespace {

void BM_RefreshBarcode(benchmark::State& state) {
  const Symbology& s = Symbologies()[static_cast<std::size_t>(state.range(0))];
  state.SetLabel(std::string(s.name));
  BarcodePipeline p;
  p.SetSymbology(s.name);
  p.SetCheckDigit(1);
  p.SetBarcodeText(TypicalText(s.name));
  p.RefreshBarcode();
  const long before = allocationCount.load();
  for (auto _ : state) {
    p.RefreshBarcode();
    benchmark::DoNotOptimize(p.ModifiedText().data());
  }
  state.counters["allocs"] =
      benchmark::Counter(static_cast<double>(allocationCount.load() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RefreshBarcode)->DenseRange(0, 27);

// tagwright-cli encode --batch over 100,000 requests, one for each symbology in turn, every
// other one continuing from the state before.
void BM_EncodeBatch(benchmark::State& state) {
  std::string input;
  for (int i = 0; i < 100000; ++i) {
    const Symbology& s = Symbologies()[static_cast<std::size_t>(i) % Symbologies().size()];
    std::string hex;
    for (char c : TypicalText(s.name)) {
      constexpr char kDigits[] = "0123456789abcdef";
      hex += kDigits[Code(c) >> 4];
      hex += kDigits[Code(c) & 15];
    }
    input += "{\"type\":\"" + std::string(s.name) + "\",\"check\":1,\"text_hex\":\"" + hex + "\"" +
             (i % 2 ? ",\"keep\":true}\n" : "}\n");
  }
  const std::vector<std::string> args = {"encode", "--batch"};
  for (auto _ : state) {
    std::istringstream in(input);
    std::ostringstream out;
    std::ostringstream err;
    benchmark::DoNotOptimize(RunCli(args, in, out, err));
  }
  state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_EncodeBatch)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tagwright

BENCHMARK_MAIN();
