// Work that grows with what the operator or a damaged file gives: a barcode text of up to a
// million characters (encode and bars), a settings file of up to 50 MB on one line, and the
// largest sheet the program draws (10,000 tickets), with a million-character barcode too. Each reports its complexity,
// which should come out as N, not N squared.
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <QImage>
#include <QPainter>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "RecordingSurface.h"
#include "barcode/BarSymbol.h"
#include "barcode/BarcodePipeline.h"
#include "cli/GuiApplication.h"
#include "settings/SettingsFile.h"
#include "settings/TicketSettings.h"
#include "tickets/PainterSurface.h"
#include "tickets/SheetRun.h"
#include "tickets/TicketSheet.h"

namespace tagwright {
namespace {

void BM_LongBarcodeText(benchmark::State& state, const char* symbology) {
  const std::string text(static_cast<std::size_t>(state.range(0)), '7');
  BarcodePipeline pipeline;
  pipeline.SetSymbology(symbology);
  pipeline.SetBarcodeText(text);
  BarSymbol symbol;
  for (auto _ : state) {
    pipeline.RefreshBarcode();
    benchmark::DoNotOptimize(MakeBarSymbol(symbology, pipeline.ModifiedText(), symbol));
  }
  state.SetComplexityN(state.range(0));
}
// Fitted to N: the RMS column says how well a straight line fits (caches make the largest
// texts somewhat dearer per character).
BENCHMARK_CAPTURE(BM_LongBarcodeText, Code128B, "Code 128 - type B")
    ->RangeMultiplier(8)
    ->Range(1 << 10, 1 << 20)
    ->Complexity(benchmark::oN);
BENCHMARK_CAPTURE(BM_LongBarcodeText, ExtendedCode39, "Extended Code 39")
    ->RangeMultiplier(8)
    ->Range(1 << 10, 1 << 20)
    ->Complexity(benchmark::oN);
BENCHMARK_CAPTURE(BM_LongBarcodeText, Interleaved2of5, "Interleaved 2 of 5")
    ->RangeMultiplier(8)
    ->Range(1 << 10, 1 << 20)
    ->Complexity(benchmark::oN);

// One line of N bytes whose last value is an unclosed quoted text running to the end. From
// 1 MiB on that value is too long to keep and is passed over, so the larger lines cost only
// their reading, and the fit to N says little.
void BM_RestoreLongLine(benchmark::State& state) {
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("tagwright-bounds-" + std::to_string(getpid()) + ".txt");
  {
    std::string bytes = "\"500\",\"500\",\"";
    bytes.resize(static_cast<std::size_t>(state.range(0)), 'y');
    std::ofstream(path, std::ios::binary) << bytes;
  }
  for (auto _ : state) {
    TicketSettings settings = TicketSettings::Loaded();
    benchmark::DoNotOptimize(RestoreSettings(settings, path.string()));
  }
  std::filesystem::remove(path);
  state.SetComplexityN(state.range(0));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_RestoreLongLine)
    ->RangeMultiplier(4)
    ->Range(1 << 20, 50 << 20)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// A run of the most tickets a sheet holds (100 by 100), with this barcode, its bars encoded
// once before the sheets.
SheetRun MostTickets(const char* symbology, const std::string& barcode, const char* company = "") {
  TicketSettings settings = TicketSettings::Loaded();
  settings.Set(fields::Across, "100");
  settings.Set(fields::Down, "100");
  settings.Set(fields::Company, company);
  settings.Set(fields::T1, symbology);
  settings.Set(fields::Text1, barcode);
  SheetRun run(std::move(settings));
  run.Barcode();
  return run;
}

// The most tickets a sheet holds, on a surface that only records.
void BM_SheetOfTheMostTickets(benchmark::State& state) {
  SheetRun run = MostTickets("EAN-13", "590123412345", "Corner Grocer");
  for (auto _ : state) {
    RecordingSurface surface;
    DrawTicketSheet(surface, run);
    benchmark::DoNotOptimize(surface.calls.size());
  }
}
BENCHMARK(BM_SheetOfTheMostTickets)->Unit(benchmark::kMillisecond);

// The most tickets a sheet holds, each with the same barcode of a million characters (Code
// 128), drawn through the painter surface on a page image at 300 dpi, where the barcode font
// is not installed and every ticket's bars are drawn. The bars of a text are made once, not
// once a ticket.
void BM_SheetOfTheMostTicketsWithALongBarcode(benchmark::State& state) {
  EnsureGuiApplication();
  SheetRun run = MostTickets("Code 128 - type B", std::string(1000000, '7'));
  QImage page(2480, 3508, QImage::Format_RGB32);  // A4 at 300 dpi
  for (auto _ : state) {
    page.fill(Qt::white);
    QPainter painter(&page);
    PainterSurface surface(painter, 300);
    DrawTicketSheet(surface, run);
  }
}
BENCHMARK(BM_SheetOfTheMostTicketsWithALongBarcode)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace tagwright

BENCHMARK_MAIN();
