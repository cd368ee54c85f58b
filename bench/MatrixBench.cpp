// 2D symbols: libzint's encoding taken out as a module matrix (GS1 data with its checks), a
// ticket's code made from its item's data, and the matrix drawn at a printer's resolution, for
// the data a price ticket carries and for the largest symbols.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <string>

#include "barcodeqt/MatrixDrawing.h"
#include "gs1/ElementString.h"
#include "matrix/MatrixEncoder.h"
#include "tickets/TicketCode.h"

namespace tagwright {
namespace {

struct BenchSymbol {
  const char* label;
  const char* kind;
  std::string data;  // a GS1 kind's as an element string
};

// The symbol's data encoded: a GS1 kind's element string checked first, as every caller checks it.
MaybeProblem Encode(const BenchSymbol& s, ModuleMatrix& matrix) {
  const MatrixKindInfo& kind = *FindMatrixKind(s.kind);
  if (!kind.gs1) return EncodeMatrix(kind, s.data, matrix);
  gs1::Gs1Data data;
  if (MaybeProblem problem = gs1::ReadElementString(s.data, data)) return problem;
  return EncodeMatrix(kind, data, matrix);
}

const BenchSymbol kSymbols[] = {
    {"GS1 DataMatrix, GTIN and weight", "GS1 DataMatrix", "(01)09520123456788(3103)000350"},
    {"QR, Digital Link URI", "QR", "https://id.gs1.org/01/09520123456788/10/AB1?17=271231"},
    {"DataMatrix, 144 x 144", "DataMatrix", std::string(3116, '7')},
    {"QR, version 40", "QR", std::string(5596, '3')},
};

void BM_EncodeMatrix(benchmark::State& state) {
  const BenchSymbol& s = kSymbols[state.range(0)];
  state.SetLabel(s.label);
  ModuleMatrix matrix;
  for (auto _ : state) {
    if (Encode(s, matrix)) state.SkipWithError("refused");
    benchmark::DoNotOptimize(matrix.dark);
  }
}
BENCHMARK(BM_EncodeMatrix)->DenseRange(0, 3);

// Drawn at 600 dpi on an image, as a sheet of tickets is drawn for a PDF or a printer.
void BM_DrawMatrix(benchmark::State& state) {
  const BenchSymbol& s = kSymbols[state.range(0)];
  state.SetLabel(s.label);
  ModuleMatrix matrix;
  if (Encode(s, matrix)) state.SkipWithError("refused");
  MatrixStyle style;
  style.unitsPerInch = style.deviceDotsPerInch = 600;
  const QSizeF size = MatrixSize(matrix, style);
  QImage image(size.toSize(), QImage::Format_RGB32);
  for (auto _ : state) {
    image.fill(Qt::white);
    QPainter painter(&image);
    DrawMatrix(painter, {0, 0}, matrix, style);
  }
}
BENCHMARK(BM_DrawMatrix)->DenseRange(0, 3);

// A ticket's 2D code from its item's element string, as a sheet makes it for each new item: the
// GS1 checks, then the GS1 DataMatrix, or the Digital Link and its QR code.
void BM_MakeTicketCode(benchmark::State& state) {
  const TicketCodeKind kind = state.range(0) == 0 ? TicketCodeKind::Gs1DataMatrix : TicketCodeKind::DigitalLinkQr;
  state.SetLabel(state.range(0) == 0 ? "GS1 DataMatrix" : "QR with GS1 Digital Link");
  const std::string data = "(01)09520123456788(3103)000350(3922)249(17)270131(10)LOT42";
  for (auto _ : state) {
    const TicketCode code = MakeTicketCode(kind, data, "https://id.gs1.org");
    if (!code.Drawn()) state.SkipWithError("refused");
    benchmark::DoNotOptimize(code.matrix.dark);
  }
}
BENCHMARK(BM_MakeTicketCode)->DenseRange(0, 1);

}  // namespace
}  // namespace tagwright

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
