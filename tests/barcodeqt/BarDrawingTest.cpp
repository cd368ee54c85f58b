#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "PageImage.h"
#include "barcode/BarSymbol.h"
#include "barcode/BarcodePipeline.h"
#include "barcodeqt/BarDrawing.h"

namespace tagwright {
namespace {

std::string FontText(std::string_view type, std::string_view text) {
  BarcodePipeline p;
  p.SetSymbology(type);
  p.SetBarcodeText(text);
  p.RefreshBarcode();
  return p.ModifiedText();
}

QImage Page(int dpi, QSize size) { return testing::PageImage(dpi, size); }

// A barcode font at 24 points draws a 0.33 mm module; on a device the module is a whole number
// of dots, so that every narrow bar prints alike.
TEST(BarDrawing, ModuleIsAWholeNumberOfDeviceDots) {
  const struct {
    double points, dpi, dots;
  } cases[] = {{24, 600, 8}, {24, 300, 4}, {24, 96, 1}, {12, 300, 2}, {2, 96, 1}, {48, 1200, 31}};
  for (const auto& c : cases) {
    BarLineStyle style;
    style.pointSize = c.points;
    style.unitsPerInch = 1440;
    style.deviceDotsPerInch = c.dpi;
    const BarMetrics m = MetricsFor(style);
    EXPECT_DOUBLE_EQ(m.module, c.dots * 1440 / c.dpi) << c.points << " pt at " << c.dpi;
    EXPECT_DOUBLE_EQ(m.barHeight, c.points * 20) << c.points;  // one em, in twips
  }
}

// Drawn at 300 dpi in device pixels: each module is 4 dots wide, so the dark runs of the
// image's middle row are the symbol's bars times 4, and the size taken is the whole symbol.
TEST(BarDrawing, BarsLandOnTheDeviceAsTheirModules) {
  const std::string text = FontText("Code 128 - type B", "Abc");
  BarSymbol symbol;
  ASSERT_TRUE(MakeBarSymbol("Code 128 - type B", text, symbol));

  QImage image = Page(300, {800, 200});
  BarLineStyle style;
  style.unitsPerInch = style.deviceDotsPerInch = 300;
  QSizeF taken;
  {
    QPainter painter(&image);
    taken = DrawBarcodeLine(painter, {10, 10}, "Code 128 - type B", text, style);
  }
  EXPECT_DOUBLE_EQ(taken.width(), symbol.Modules() * 4.0);
  EXPECT_DOUBLE_EQ(taken.height(), 100.0);  // 24 points at 300 dpi
  std::string row;
  for (int x = 10; x < 10 + symbol.Modules() * 4; x += 4) row += qGray(image.pixel(x + 2, 50)) < 128 ? '1' : '0';
  EXPECT_EQ(row, ModuleString(symbol));
}

TEST(BarDrawing, EanLineTakesRoomForItsDigitsAndQuietZones) {
  const std::string text = FontText("EAN-13", "590123412345");
  BarSymbol symbol;
  ASSERT_TRUE(MakeBarSymbol("EAN-13", text, symbol));
  QImage image = Page(300, {800, 300});
  BarLineStyle style;
  style.unitsPerInch = style.deviceDotsPerInch = 300;
  style.withQuietZones = true;
  QPainter painter(&image);
  const QSizeF taken = DrawBarcodeLine(painter, {0, 0}, "EAN-13", text, style);
  EXPECT_DOUBLE_EQ(taken.width(), (symbol.Modules() + symbol.quietLeft + symbol.quietRight) * 4.0);
  EXPECT_GT(taken.height(), 100.0);
}

// A refusal has no bars: it is written in a readable font, the blanks as blanks.
// A barcode of a million characters reaches far beyond any page: what shows is exactly what a
// short barcode with the same beginning shows, the size taken is the whole symbol's, and a
// PDF page holds only the bars that can show (drawing them all would make a file of hundreds
// of megabytes).
TEST(BarDrawing, AMillionCharacterBarcodeDrawsOnlyWhatShows) {
  const std::string longText = FontText("Code 128 - type B", std::string(1000000, 'A'));
  const std::string shortText = FontText("Code 128 - type B", std::string(100, 'A'));
  BarSymbol longSymbol;
  ASSERT_TRUE(MakeBarSymbol("Code 128 - type B", longText, longSymbol));

  BarLineStyle style;
  style.unitsPerInch = style.deviceDotsPerInch = 300;
  const auto draw = [&style](QPaintDevice& device, const std::string& text) {
    QPainter painter(&device);
    return DrawBarcodeLine(painter, QPointF(20, 20), "Code 128 - type B", text, style);
  };
  QImage longImage = Page(300, {1000, 200});
  QImage shortImage = longImage;
  const QSizeF taken = draw(longImage, longText);
  draw(shortImage, shortText);
  EXPECT_EQ(longImage, shortImage);
  EXPECT_DOUBLE_EQ(taken.width(), longSymbol.Modules() * MetricsFor(style).module);

  QByteArray pdf;
  QBuffer buffer(&pdf);
  buffer.open(QIODevice::WriteOnly);
  QPdfWriter writer(&buffer);
  writer.setResolution(300);
  draw(writer, longText);
  buffer.close();
  EXPECT_LT(pdf.size(), 200 * 1024);
}

// The bars of the last few texts are kept and drawn again: whatever the order, each text and
// symbology draws its own bars, as it did the first time (more texts than are kept, the same
// font text under another symbology, which cannot draw it, and a refusal among them).
TEST(BarDrawing, TextsDrawnInAnyOrderEachDrawTheirOwnBars) {
  std::vector<std::pair<std::string, std::string>> lines;
  for (int item = 1; item <= 6; ++item)
    lines.emplace_back("Code 128 - type B", FontText("Code 128 - type B", "Item " + std::to_string(item)));
  lines.emplace_back("EAN-13", FontText("EAN-13", "590123412345"));
  lines.emplace_back("Code 39", lines.back().second);
  lines.emplace_back("Code 39", FontText("Code 39", "lower case"));
  BarLineStyle style;
  style.unitsPerInch = style.deviceDotsPerInch = 300;
  const auto draw = [&style](const std::pair<std::string, std::string>& line) {
    QImage image = Page(300, {1000, 200});
    QPainter painter(&image);
    const QSizeF taken = DrawBarcodeLine(painter, QPointF(20, 20), line.first, line.second, style);
    painter.end();
    return std::make_pair(image, taken);
  };
  std::vector<std::pair<QImage, QSizeF>> first;
  for (const auto& line : lines) first.push_back(draw(line));
  EXPECT_NE(first[0].first, first[1].first);
  EXPECT_NE(first[6].first, first[7].first);
  for (const std::size_t at : {8u, 0u, 0u, 7u, 6u, 1u, 5u, 2u, 4u, 3u, 0u, 6u}) {
    SCOPED_TRACE(lines[at].first + " " + std::to_string(at));
    const auto again = draw(lines[at]);
    EXPECT_EQ(again.first, first[at].first);
    EXPECT_EQ(again.second, first[at].second);
  }
}

TEST(BarDrawing, TextWithoutBarsIsWrittenPlainly) {
  const std::string text = FontText("Code 39", "lower case");
  QImage image = Page(300, {1200, 200});
  BarLineStyle style;
  style.unitsPerInch = style.deviceDotsPerInch = 300;
  QPainter painter(&image);
  const QSizeF taken = DrawBarcodeLine(painter, {0, 0}, "Code 39", text, style);
  QFont font = FontForUnits(style.textFamily, style.pointSize, painter, style);
  const QFontMetricsF metrics(font, &image);
  EXPECT_DOUBLE_EQ(taken.width(), metrics.horizontalAdvance(QStringLiteral("Error in code")));
  EXPECT_DOUBLE_EQ(taken.height(), metrics.lineSpacing());
}

// The default barcode font, "b28n", is not installed here, so the program draws its own bars.
TEST(BarDrawing, OnlyAnInstalledFamilyCountsAsInstalled) {
  EXPECT_FALSE(IsFontInstalled(QStringLiteral("b28n")));
  EXPECT_FALSE(IsFontInstalled(QString()));
  EXPECT_TRUE(IsFontInstalled(QStringLiteral("DejaVu Sans")));
}

}  // namespace
}  // namespace tagwright
