// The painter surface on a white 300 dpi image: where text lands, how the position moves and
// which sizes are refused.
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <cmath>

#include "barcode/BarcodePipeline.h"
#include "matrix/MatrixEncoder.h"
#include "tickets/PainterSurface.h"
#include "tickets/TicketSheet.h"

namespace tagwright {
namespace {

constexpr double kDpi = 300;

QImage Page(QSize size = {1200, 1200}) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::white);
  const int dotsPerMeter = static_cast<int>(std::lround(kDpi / 0.0254));
  image.setDotsPerMeterX(dotsPerMeter);
  image.setDotsPerMeterY(dotsPerMeter);
  return image;
}

int Dots(double twips) { return static_cast<int>(std::lround(twips * kDpi / 1440)); }

// The bounding box of the non-white pixels in a rectangle; empty when there are none.
QRect InkIn(const QImage& image, QRect area = {}) {
  if (area.isNull()) area = image.rect();
  int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      if (image.pixel(x, y) == qRgb(255, 255, 255)) continue;
      left = std::min(left, x);
      top = std::min(top, y);
      right = std::max(right, x);
      bottom = std::max(bottom, y);
    }
  }
  return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

TEST(PainterSurface, PrintLineMovesDownOneLineSpacing) {
  QImage image = Page();
  QPainter painter(&image);
  PainterSurface surface(painter, kDpi);
  surface.SetFontName("DejaVu Sans");
  surface.SetFontSize(12);
  surface.SetCurrentX(700);
  surface.SetCurrentY(500);
  const float height = surface.TextHeight();
  surface.PrintLine("HH");
  EXPECT_EQ(surface.CurrentX(), 0);
  EXPECT_FLOAT_EQ(surface.CurrentY(), 500 + height);
  // 12 points of DejaVu Sans: a line spacing a little above the em of 240 twips.
  EXPECT_GT(height, 240);
  EXPECT_LT(height, 320);
}

TEST(PainterSurface, TextCellStartsAtThePosition) {
  QImage image = Page();
  {
    QPainter painter(&image);
    PainterSurface surface(painter, kDpi);
    surface.SetFontName("DejaVu Sans");
    surface.SetFontSize(20);
    surface.SetCurrentX(1000);
    surface.SetCurrentY(800);
    surface.PrintLine("H");
  }
  const QRect ink = InkIn(image);
  ASSERT_FALSE(ink.isNull());
  // An H's stem stands a little right of the cell's edge and its top a little below the cell's
  // top (the ascent holds room above the capitals), never before either.
  EXPECT_GE(ink.left(), Dots(1000));
  EXPECT_LE(ink.left(), Dots(1000) + 8);
  EXPECT_GE(ink.top(), Dots(800));
  EXPECT_LE(ink.top(), Dots(800) + 25);
  // A capital of 20 points is about 0.73 em tall: 61 dots at 300 dpi.
  EXPECT_NEAR(ink.height(), 20.0 / 72 * kDpi * 0.73, 6);
}

TEST(PainterSurface, OriginShiftsEverything) {
  QImage image = Page();
  {
    QPainter painter(&image);
    PainterSurface surface(painter, kDpi, QPointF(100, 50));
    surface.SetFontName("DejaVu Sans");
    surface.SetFontSize(20);
    surface.PrintLine("H");
  }
  const QRect ink = InkIn(image);
  ASSERT_FALSE(ink.isNull());
  EXPECT_GE(ink.left(), 100);
  EXPECT_LE(ink.left(), 108);
  EXPECT_GE(ink.top(), 50);
}

TEST(PainterSurface, PrintOnLineStaysOnTheLineBehindTheText) {
  QImage image = Page();
  QPainter painter(&image);
  PainterSurface surface(painter, kDpi);
  surface.SetFontName("DejaVu Sans");
  surface.SetFontSize(10);
  surface.SetCurrentX(300);
  surface.SetCurrentY(400);
  surface.PrintOnLine("Price ");
  const float afterFirst = surface.CurrentX();
  EXPECT_GT(afterFirst, 300 + 200);
  EXPECT_FLOAT_EQ(surface.CurrentY(), 400);
  surface.PrintOnLine("");
  EXPECT_FLOAT_EQ(surface.CurrentX(), afterFirst);
}

TEST(PainterSurface, EmptyLineDrawsNothingButMoves) {
  QImage image = Page();
  {
    QPainter painter(&image);
    PainterSurface surface(painter, kDpi);
    surface.SetFontSize(10);
    surface.PrintLine("");
    EXPECT_FLOAT_EQ(surface.CurrentY(), surface.TextHeight());
  }
  EXPECT_TRUE(InkIn(image).isNull());
}

TEST(PainterSurface, ForeColorPaintsTheText) {
  QImage image = Page();
  {
    QPainter painter(&image);
    PainterSurface surface(painter, kDpi);
    surface.SetFontName("DejaVu Sans");
    surface.SetFontSize(40);
    surface.SetForeColor(Rgb{255, 0, 0});
    surface.PrintLine("l");
  }
  // The stroke's inside is the colour itself; only its edges are blended with white.
  int red = 0, other = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = image.pixel(x, y);
      if (p == qRgb(255, 0, 0))
        ++red;
      else if (qRed(p) != 255)
        ++other;
    }
  }
  EXPECT_GT(red, 100);
  EXPECT_EQ(other, 0);
}

TEST(PainterSurface, RefusesSizesNoFontTakes) {
  QImage image = Page({10, 10});
  QPainter painter(&image);
  PainterSurface surface(painter, kDpi);
  for (double points : {0.0, -1.0, 4096.0, std::nan("")}) {
    try {
      surface.SetFontSize(points);
      ADD_FAILURE() << points << " was taken";
    } catch (const TicketSheetError& e) {
      EXPECT_EQ(e.reason(), TicketSheetError::Reason::Surface) << points;
    }
  }
  EXPECT_NO_THROW(surface.SetFontSize(0.5));
  EXPECT_NO_THROW(surface.SetFontSize(400));
}

TEST(PainterSurface, BarcodeLineDrawsBarsWhenTheFontIsMissing) {
  BarcodePipeline pipeline;
  pipeline.SetSymbology("EAN-13");
  pipeline.SetBarcodeText("590123412345");
  pipeline.RefreshBarcode();
  QImage image = Page({1500, 600});
  float height = 0;
  {
    QPainter painter(&image);
    PainterSurface surface(painter, kDpi);
    surface.SetFontName("No Such Barcode Font");
    surface.SetFontSize(24);
    surface.SetCurrentX(500);
    surface.SetCurrentY(500);
    surface.PrintBarcodeLine("EAN-13", pipeline.ModifiedText());
    EXPECT_EQ(surface.CurrentX(), 0);
    height = surface.CurrentY() - 500;
  }
  // Bars one em (24 points, 480 twips) tall, with the digits below them.
  EXPECT_GT(height, 480);
  EXPECT_LT(height, 800);
  const QRect ink = InkIn(image);
  ASSERT_FALSE(ink.isNull());
  EXPECT_GT(ink.left(), Dots(500));  // the quiet zone stays blank
  EXPECT_NEAR(ink.top(), Dots(500), 2);
  EXPECT_GT(ink.width(), 200);
}

// A 2D symbol in whole dots from the position, its quiet zone left white and counted in the room
// it takes: 0.495 mm is 6 dots at 300 dpi.
TEST(PainterSurface, AMatrixTakesWholeDotsAndEndsTheLineBelowItsQuietZone) {
  ModuleMatrix matrix;
  ASSERT_EQ(EncodeMatrix(InfoOf(MatrixKind::Qr), "https://id.gs1.org/01/09520123456788", matrix), std::nullopt);
  QImage image = Page({600, 600});
  QRectF drawn;
  {
    QPainter painter(&image);
    PainterSurface surface(painter, kDpi, {0.4, 0.3});
    surface.SetCurrentX(240);  // 50 dots
    surface.SetCurrentY(480);  // 100 dots
    surface.PrintMatrix(matrix, 0.495);
    EXPECT_EQ(surface.CurrentX(), 0);
    EXPECT_FLOAT_EQ(surface.CurrentY(), 480 + matrix.HeightWithQuietZone() * 6 * 1440 / kDpi);
    drawn = surface.DrawnBounds();
  }
  const int quiet = matrix.quietModules * 6;
  EXPECT_EQ(InkIn(image), QRect(50 + quiet, 100 + quiet, matrix.columns * 6, matrix.rows * 6));
  EXPECT_EQ(drawn, QRectF(240, 480, matrix.WidthWithQuietZone() * 28.8, matrix.HeightWithQuietZone() * 28.8));
}

}  // namespace
}  // namespace tagwright
