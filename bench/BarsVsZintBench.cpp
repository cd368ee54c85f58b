// Encode plus bars, ours against libzint's ZBarcode_Encode on the same data, per symbology.
// At the end a table gives how many times zint's rate ours reaches.
#include <benchmark/benchmark.h>
#include <zint.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "BenchTexts.h"
#include "barcode/BarSymbol.h"
#include "barcode/BarcodePipeline.h"

namespace tagwright {
namespace {

// zint's nearest symbology, its option, and the data it takes for our typical text.
struct ZintCounterpart {
  int symbology;
  int option2;
  std::string data;
};

ZintCounterpart CounterpartOf(std::string_view name, const std::string& text) {
  const auto addOn = [&](std::size_t mainLength) {
    return text.size() > mainLength ? text.substr(0, mainLength) + "+" + text.substr(mainLength) : text;
  };
  if (name == "Code 39") return {BARCODE_CODE39, 1, text};
  if (name == "Extended Code 39") return {BARCODE_EXCODE39, 1, text};
  if (name == "Code 93" || name == "Extended Code 93") return {BARCODE_CODE93, 0, text};
  if (name == "Royal Mail") return {BARCODE_RM4SCC, 0, text};
  if (name == "Code 11") return {BARCODE_CODE11, 0, text};
  if (name == "MSI/Plessey") return {BARCODE_MSI_PLESSEY, 1, text};
  if (name == "PostNet") return {BARCODE_POSTNET, 0, text};
  if (name.starts_with("Code 128")) return {BARCODE_CODE128, 0, text};
  if (name.starts_with("EAN 128")) return {BARCODE_GS1_128, 0, "[90]" + text};
  if (name == "Interleaved 2 of 5") return {BARCODE_C25INTER, 1, text};
  if (name == "Telepen ASCII") return {BARCODE_TELEPEN, 0, text};
  if (name.starts_with("EAN8") || name == "EAN-8") return {BARCODE_EANX, 0, addOn(7)};
  if (name.starts_with("EAN")) return {BARCODE_EANX, 0, addOn(12)};
  if (name.starts_with("UPCA") || name == "UPC-A") return {BARCODE_UPCA, 0, addOn(11)};
  return {BARCODE_UPCE, 0, addOn(6)};
}

// The encoder of the symbology and the bars of its font text, as zint encodes to modules: the
// window's readouts are left out.
void BM_OursEncodeAndBars(benchmark::State& state) {
  const Symbology& s = Symbologies()[static_cast<std::size_t>(state.range(0))];
  state.SetLabel(std::string(s.name));
  const std::string text = TypicalText(s.name);
  BarcodeResult result;
  std::string scratch;
  int typingErrors = 0;
  EncodeContext ctx{text, 1, result, typingErrors, scratch};
  BarSymbol symbol;
  for (auto _ : state) {
    result.AltText.clear();
    s.encode(ctx, s.argument);
    SubstituteBlanks(result.BarcodeOut);
    if (!MakeBarSymbol(s.name, result.BarcodeOut, symbol)) state.SkipWithError("no bars");
    benchmark::DoNotOptimize(symbol.elements.data());
  }
}

void BM_ZintEncode(benchmark::State& state) {
  const Symbology& s = Symbologies()[static_cast<std::size_t>(state.range(0))];
  state.SetLabel(std::string(s.name));
  const ZintCounterpart z = CounterpartOf(s.name, TypicalText(s.name));
  zint_symbol* symbol = ZBarcode_Create();
  for (auto _ : state) {
    ZBarcode_Clear(symbol);
    symbol->symbology = z.symbology;
    symbol->option_2 = z.option2;
    symbol->input_mode = z.symbology == BARCODE_GS1_128 ? GS1_MODE : DATA_MODE;
    const int rc =
        ZBarcode_Encode(symbol, reinterpret_cast<const unsigned char*>(z.data.data()), static_cast<int>(z.data.size()));
    if (rc >= ZINT_ERROR) state.SkipWithError(symbol->errtxt);
    benchmark::DoNotOptimize(symbol->encoded_data);
  }
  ZBarcode_Delete(symbol);
}

BENCHMARK(BM_OursEncodeAndBars)->DenseRange(0, 27);
BENCHMARK(BM_ZintEncode)->DenseRange(0, 27);

// Prints the usual table, then ours against zint per symbology.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred || run.iterations == 0) continue;
      const double ns = run.GetAdjustedCPUTime();
      const std::string name = run.benchmark_name();
      const std::string label = run.report_label;
      if (name.starts_with("BM_OursEncodeAndBars")) ours_[label] = ns;
      if (name.starts_with("BM_ZintEncode")) zint_[label] = ns;
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    if (ours_.empty() || zint_.empty()) return;
    std::printf("\n%-22s %12s %12s %10s\n", "symbology", "ours ns", "zint ns", "ours/zint rate");
    for (const Symbology& s : Symbologies()) {
      const std::string name(s.name);
      if (!ours_.count(name) || !zint_.count(name)) continue;
      std::printf("%-22s %12.0f %12.0f %9.1fx\n", name.c_str(), ours_[name], zint_[name], zint_[name] / ours_[name]);
    }
  }

 private:
  std::map<std::string, double> ours_, zint_;
};

}  // namespace
}  // namespace tagwright

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  tagwright::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
