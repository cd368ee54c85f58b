#include "cli/BarcodeFile.h"

#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <cmath>

#include "barcodeqt/BarDrawing.h"
#include "cli/FileNames.h"
#include "cli/GuiApplication.h"
#include "cli/PictureFile.h"
#include "cli/SvgDevice.h"

namespace tagwright {
namespace {

enum class Kind { Svg, Png, Pdf, None };

Kind KindOf(std::string_view path) {
  if (EndsWithNoCase(path, ".svg")) return Kind::Svg;
  if (EndsWithNoCase(path, ".png")) return Kind::Png;
  if (EndsWithNoCase(path, ".pdf")) return Kind::Pdf;
  return Kind::None;
}

constexpr double kMarginPoints = 4;  // white border around the quiet zones

}  // namespace

bool IsBarcodeFileName(std::string_view path) { return KindOf(path) != Kind::None; }

MaybeProblem WritePictureFile(const std::string& path, const PictureDrawer& drawer) {
  const Kind kind = KindOf(path);
  if (kind == Kind::None) return Problem{Problem::Reason::Output, "the file name must end in .svg, .png or .pdf"};
  EnsureGuiApplication();

  // Every kind is drawn in its own dots: PNG at 300 dpi, SVG and PDF at 1200 for fine bars.
  const double dotsPerInch = kind == Kind::Png ? 300 : 1200;
  // Whole dots, as the module is, so that every edge of a bar falls on a dot.
  const double margin = std::round(kMarginPoints / 72.0 * dotsPerInch);

  // Measure on a scratch image of the same resolution, then draw on the real device.
  QImage scratch(1, 1, QImage::Format_RGB32);
  const int dotsPerMeter = static_cast<int>(std::lround(dotsPerInch / 0.0254));
  scratch.setDotsPerMeterX(dotsPerMeter);
  scratch.setDotsPerMeterY(dotsPerMeter);
  QSizeF size;
  {
    QPainter measure(&scratch);
    size = drawer(measure, {0, 0}, dotsPerInch);
  }
  const QSize dots(static_cast<int>(std::ceil(size.width() + 2 * margin)),
                   static_cast<int>(std::ceil(size.height() + 2 * margin)));

  auto draw = [&](QPainter& painter) {
    painter.fillRect(QRectF(0, 0, dots.width(), dots.height()), Qt::white);
    drawer(painter, {margin, margin}, dotsPerInch);
  };

  switch (kind) {
    case Kind::Png: {
      // Refused before a picture too large for the encoder takes its memory.
      if (MaybeProblem tooLarge = PngSizeProblem(path, dots)) return tooLarge;
      QImage image(dots, QImage::Format_RGB32);
      if (image.isNull()) return CannotWrite(path, "there is no memory for a picture of that size");
      image.setDotsPerMeterX(dotsPerMeter);
      image.setDotsPerMeterY(dotsPerMeter);
      {
        QPainter painter(&image);
        draw(painter);
      }
      return WritePng(path, image);
    }
    case Kind::Svg:
      return WriteWholeFile(path, [&](FileSink& sink) {
        SvgDevice svg(sink, dots, static_cast<int>(dotsPerInch), "Barcode");
        QPainter painter;
        if (!painter.begin(&svg)) {
          sink.Fail("the SVG writer could not start");
          return;
        }
        draw(painter);
        painter.end();
      });
    case Kind::Pdf: {
      const QSizeF points(dots.width() * 72.0 / dotsPerInch, dots.height() * 72.0 / dotsPerInch);
      const QPageLayout page(QPageSize(points, QPageSize::Point), QPageLayout::Portrait, QMarginsF());
      return WritePdf(path, page, static_cast<int>(dotsPerInch),
                      [&draw](QPdfWriter&, QPainter& painter, const FileSink&) { draw(painter); });
    }
    case Kind::None: break;
  }
  return Problem{Problem::Reason::Output, "unknown file kind"};
}

MaybeProblem WriteBarcodeFile(const std::string& path, std::string_view symbology, std::string_view fontText,
                              double pointSize) {
  return WritePictureFile(path, [&](QPainter& painter, QPointF topLeft, double dotsPerInch) {
    BarLineStyle style;
    style.pointSize = pointSize;
    style.withQuietZones = true;
    style.unitsPerInch = style.deviceDotsPerInch = dotsPerInch;
    return DrawBarcodeLine(painter, topLeft, symbology, fontText, style);
  });
}

}  // namespace tagwright
