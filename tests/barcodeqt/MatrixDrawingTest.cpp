// 2D symbols drawn at a printer's resolution: every module a whole number of dots on the dot
// grid, nothing painted but the dark modules, and what is drawn read back by independent
// decoders as exactly the data.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "PageImage.h"
#include "SymbolReaders.h"
#include "TestFolder.h"
#include "barcodeqt/MatrixDrawing.h"
#include "common/Bytes.h"
#include "gs1/ElementString.h"
#include "matrix/CarriedData.h"
#include "matrix/MatrixEncoder.h"

namespace tagwright {
namespace {

// A page that shows whatever is painted on it, white among it.
const QRgb kPage = qRgb(0xE0, 0xE0, 0xE0);
const QRgb kInk = qRgb(0, 0, 0);

QImage Page(double dpi, QSize size) { return testing::PageImage(dpi, size, kPage); }

TEST(MatrixDrawing, ModuleIsWholeDotsAndNeverBelowTheLeast) {
  const struct {
    double dpi;
    ModuleSize module;
    double leastMm;
    int dots;
  } cases[] = {
      {203, ModuleSize::Millimetres(kRetailTargetModuleMm), kRetailLeastModuleMm, 4},
      {300, ModuleSize::Millimetres(kRetailTargetModuleMm), kRetailLeastModuleMm, 6},
      {600, ModuleSize::Millimetres(kRetailTargetModuleMm), kRetailLeastModuleMm, 12},
      // Below the retail least: 3 dots at 203 dpi are 0.375 mm, under 0.396, so 4.
      {203, ModuleSize::Millimetres(0.25), kRetailLeastModuleMm, 4},
      {300, ModuleSize::Millimetres(0.25), kRetailLeastModuleMm, 5},
      {600, ModuleSize::Millimetres(0.25), kRetailLeastModuleMm, 10},
      {203, ModuleSize::Millimetres(1.0), kRetailLeastModuleMm, 8},
      {600, ModuleSize::Points(1.44), kRetailLeastModuleMm, 12},
      // A least module of whole dots stays that many; without a least, never below one dot.
      {254, ModuleSize::Millimetres(0.1), 0.4, 4},
      {96, ModuleSize::Millimetres(0.1), 0, 1},
  };
  for (const auto& c : cases) {
    MatrixStyle style;
    style.module = c.module;
    style.leastModuleMm = c.leastMm;
    style.deviceDotsPerInch = c.dpi;
    EXPECT_EQ(ModuleDots(style), c.dots) << c.module.inches * 25.4 << " mm at " << c.dpi;
  }
  MatrixStyle style;
  style.deviceDotsPerInch = 203;
  EXPECT_EQ(LeastModuleDots(style), 4);
}

struct Symbol {
  std::string_view kind;
  std::string data;
};

// GS1 data as an element string, checked before it is encoded.
const Symbol kSymbols[] = {
    {"GS1 DataMatrix", "(01)09520123456788(3103)000350"},
    {"GS1 DataMatrix", "(01)09520123456788(10)AB\\(C)-12(17)271231(21)X/7"},
    // A (235) before another element: carried last, so that a separator ends the value before it.
    {"GS1 DataMatrix", "(01)09520123456788(235)TPX1(10)LOT42"},
    // Windows-1252 bytes above 127 ("Käse 2,49 €") and a NUL, carried as bytes.
    {"DataMatrix", Bytes({'K', 0xE4, 's', 'e', ' ', '2', ',', '4', '9', ' ', 0x80, 0, '!'})},
    {"QR", "https://id.gs1.org/01/09520123456788/10/AB1?17=271231"},
    {"QR", Bytes({'K', 0xE4, 's', 'e', 0x80})},
};

// GS1 data read from its element string, plain data as its bytes.
gs1::Gs1Data Gs1(const std::string& text) {
  gs1::Gs1Data data;
  EXPECT_EQ(gs1::ReadElementString(text, data), std::nullopt) << text;
  return data;
}
MaybeProblem Encode(const MatrixKindInfo& kind, const std::string& data, ModuleMatrix& matrix) {
  return kind.gs1 ? EncodeMatrix(kind, Gs1(data), matrix) : EncodeMatrix(kind, data, matrix);
}
std::string Carried(const MatrixKindInfo& kind, const std::string& data) {
  return kind.gs1 ? TextsOf(Gs1(data)).carried : TextsOf(data).carried;
}

// Every pixel of the page: inside the symbol that of its module, elsewhere the page untouched,
// the quiet zone among it. `origin` is the quiet zone's top left corner in dots.
void ExpectModulesOnTheDotGrid(const QImage& image, QPoint origin, const ModuleMatrix& matrix, int dots,
                               QRgb page = kPage) {
  const int left = origin.x() + matrix.quietModules * dots, top = origin.y() + matrix.quietModules * dots;
  int wrong = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const bool inside = x >= left && y >= top && x < left + matrix.columns * dots && y < top + matrix.rows * dots;
      const bool dark = inside && matrix.Dark((y - top) / dots, (x - left) / dots);
      if (image.pixel(x, y) != (dark ? kInk : page) && ++wrong <= 5)
        ADD_FAILURE() << "dot " << x << "," << y << " is " << std::hex << image.pixel(x, y);
    }
  }
  EXPECT_EQ(wrong, 0);
}

// The dark dots' bounding box, measured.
QRect DarkBox(const QImage& image) {
  QRect box;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) == kInk) box |= QRect(x, y, 1, 1);
  return box;
}

void ExpectDecodedAsTheData(const QImage& image, const MatrixKindInfo& kind, const std::string& data,
                            const std::string& name) {
  const testing::TestFolder dir("matrix");
  const std::filesystem::path picture = dir / (name + ".png");
  ASSERT_TRUE(image.save(QString::fromStdString(picture.string()), "PNG"));
  const std::vector<testing::ZxingReading> read = testing::ReadWithZxing(ZXINGREADER_EXECUTABLE, picture);
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0].identifier, kind.identifier);
  EXPECT_EQ(read[0].bytes, Carried(kind, data));
  // zbar reads QR too (it gives text, so plain ASCII data only).
  if (kind.kind == MatrixKind::Qr && std::ranges::all_of(data, [](char c) { return Code(c) < 128; })) {
    EXPECT_EQ(testing::ReadWithZbar(picture), std::vector<std::string>{"QR-Code:" + data});
  }
}

// Drawn in the device's own dots at a thermal printer's and two office printers' resolutions,
// from a corner off the dot grid, which the drawing moves onto it.
TEST(MatrixDrawing, EveryModuleIsWholeDotsAndDecodesToTheData) {
  for (const double dpi : {203.0, 300.0, 600.0}) {
    for (const Symbol& s : kSymbols) {
      const MatrixKindInfo& kind = *FindMatrixKind(s.kind);
      SCOPED_TRACE(std::string(s.kind) + " at " + std::to_string(static_cast<int>(dpi)) + " dpi");
      ModuleMatrix matrix;
      ASSERT_EQ(Encode(kind, s.data, matrix), std::nullopt);
      MatrixStyle style;
      style.unitsPerInch = style.deviceDotsPerInch = dpi;
      const int dots = ModuleDots(style);

      const QSizeF size = MatrixSize(matrix, style);
      QImage image = Page(dpi, QSize(static_cast<int>(size.width()) + 40, static_cast<int>(size.height()) + 40));
      QSizeF taken;
      {
        QPainter painter(&image);
        taken = DrawMatrix(painter, {20.4, 19.6}, matrix, style);
      }
      EXPECT_EQ(taken, QSizeF(matrix.WidthWithQuietZone() * dots, matrix.HeightWithQuietZone() * dots));
      EXPECT_EQ(taken, size);
      // Measured: the symbol's dark extent is its modules times whole dots.
      const QRect box = DarkBox(image);
      EXPECT_EQ(box, QRect(20 + matrix.quietModules * dots, 20 + matrix.quietModules * dots, matrix.columns * dots,
                           matrix.rows * dots));
      EXPECT_EQ(box.width() % matrix.columns, 0);
      ExpectModulesOnTheDotGrid(image, {20, 20}, matrix, dots);
      ExpectDecodedAsTheData(image, kind, s.data, std::to_string(static_cast<int>(dpi)));
    }
  }
}

// A ticket is laid out in twips and printed at 203 dpi: its painter turns twips into the
// printer's dots, and each module is still 4 whole dots on the printer's grid.
TEST(MatrixDrawing, TwipsOnAThermalPrinterFallOnItsDots) {
  constexpr double kDpi = 203, kTwips = 1440;
  const MatrixKindInfo& kind = *FindMatrixKind("GS1 DataMatrix");
  const std::string data = "(01)09520123456788(3103)000350";
  ModuleMatrix matrix;
  ASSERT_EQ(Encode(kind, data, matrix), std::nullopt);
  MatrixStyle style;
  style.unitsPerInch = kTwips;
  style.deviceDotsPerInch = kDpi;
  ASSERT_EQ(ModuleDots(style), 4);

  QImage image = Page(kDpi, {200, 200});
  const QPointF topLeft(301.3, 277.7);  // twips: 42.48 and 39.15 dots
  QSizeF taken;
  {
    QPainter painter(&image);
    painter.scale(kDpi / kTwips, kDpi / kTwips);
    taken = DrawMatrix(painter, topLeft, matrix, style);
  }
  EXPECT_DOUBLE_EQ(taken.width(), matrix.WidthWithQuietZone() * 4 * kTwips / kDpi);
  ExpectModulesOnTheDotGrid(image, {42, 39}, matrix, 4);
  ExpectDecodedAsTheData(image, kind, data, "twips");
}

// In a PDF the rectangles keep the coordinates they are drawn at, and a reader that smooths
// edges greys every dot an edge cuts. Drawn from a corner off the grid at the PDF's resolution
// and rasterised by cairo at the same (poppler's own rasteriser moves rectangles onto the dots
// itself), every dot is ink or paper: each edge is on a dot and no seam shows between modules.
TEST(MatrixDrawing, APdfRasterisedAtItsResolutionHasNoGreyDots) {
  constexpr int kDpi = 600;
  const MatrixKindInfo& kind = *FindMatrixKind("QR");
  const std::string data = "https://id.gs1.org/01/09520123456788";
  ModuleMatrix matrix;
  ASSERT_EQ(Encode(kind, data, matrix), std::nullopt);
  MatrixStyle style;
  style.unitsPerInch = style.deviceDotsPerInch = kDpi;
  const int dots = ModuleDots(style);
  const int side = matrix.WidthWithQuietZone() * dots + 40;

  const testing::TestFolder dir("matrix");
  const std::filesystem::path stem = dir / "drawn";
  {
    QPdfWriter writer(QString::fromStdString(stem.string() + ".pdf"));
    writer.setResolution(kDpi);
    writer.setPageSize(QPageSize(QSizeF(side * 72.0 / kDpi, side * 72.0 / kDpi), QPageSize::Point));
    writer.setPageMargins(QMarginsF());
    QPainter painter(&writer);
    DrawMatrix(painter, {20.4, 19.6}, matrix, style);
  }
  testing::CommandOutput("pdftocairo -r " + std::to_string(kDpi) + " -singlefile -png " +
                         testing::ShellWord(stem.string() + ".pdf") + " " + testing::ShellWord(stem.string()));
  QImage image(QString::fromStdString(stem.string() + ".png"));
  ASSERT_EQ(image.size(), QSize(side, side));
  ExpectModulesOnTheDotGrid(image.convertToFormat(QImage::Format_RGB32), {20, 20}, matrix, dots, qRgb(255, 255, 255));
}

}  // namespace
}  // namespace tagwright
