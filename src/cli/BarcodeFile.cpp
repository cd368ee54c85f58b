#include "cli/BarcodeFile.h"

#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <cmath>
#include <memory>

#include "barcodeqt/BarDrawing.h"
#include "cli/FileNames.h"
#include "cli/GuiApplication.h"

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

MaybeProblem WriteBarcodeFile(const std::string& path, std::string_view symbology, std::string_view fontText,
                              double pointSize) {
  const Kind kind = KindOf(path);
  if (kind == Kind::None) return Problem{Problem::Reason::Output, "the file name must end in .svg, .png or .pdf"};
  const auto cannotWrite = [&path] { return Problem{Problem::Reason::Output, "cannot write " + path}; };
  EnsureGuiApplication();

  // Every kind is drawn in its own dots: PNG at 300 dpi, SVG and PDF at 1200 for fine bars.
  BarLineStyle style;
  style.pointSize = pointSize;
  style.withQuietZones = true;
  style.unitsPerInch = style.deviceDotsPerInch = kind == Kind::Png ? 300 : 1200;
  const double margin = kMarginPoints / 72.0 * style.unitsPerInch;

  // Measure on a scratch image of the same resolution, then draw on the real device.
  QImage scratch(1, 1, QImage::Format_RGB32);
  const int dotsPerMeter = static_cast<int>(std::lround(style.deviceDotsPerInch / 0.0254));
  scratch.setDotsPerMeterX(dotsPerMeter);
  scratch.setDotsPerMeterY(dotsPerMeter);
  QSizeF size;
  {
    QPainter measure(&scratch);
    size = DrawBarcodeLine(measure, {0, 0}, symbology, fontText, style);
  }
  const QSize dots(static_cast<int>(std::ceil(size.width() + 2 * margin)),
                   static_cast<int>(std::ceil(size.height() + 2 * margin)));
  const QString file = QString::fromStdString(path);

  auto draw = [&](QPainter& painter) {
    painter.fillRect(QRectF(0, 0, dots.width(), dots.height()), Qt::white);
    DrawBarcodeLine(painter, {margin, margin}, symbology, fontText, style);
  };
  // SVG and PDF devices write their file as the painting on them ends.
  const auto paint = [&](QPaintDevice& device) -> MaybeProblem {
    QPainter painter;
    if (!painter.begin(&device)) return cannotWrite();
    draw(painter);
    if (!painter.end()) return cannotWrite();
    return std::nullopt;
  };

  switch (kind) {
    case Kind::Png: {
      QImage image(dots, QImage::Format_RGB32);
      image.setDotsPerMeterX(dotsPerMeter);
      image.setDotsPerMeterY(dotsPerMeter);
      {
        QPainter painter(&image);
        draw(painter);
      }
      if (!image.save(file, "PNG")) return cannotWrite();
      return std::nullopt;
    }
    case Kind::Svg: {
      QSvgGenerator svg;
      svg.setFileName(file);
      svg.setResolution(static_cast<int>(style.deviceDotsPerInch));
      svg.setSize(dots);
      svg.setViewBox(QRect(QPoint(0, 0), dots));
      svg.setTitle(QStringLiteral("Barcode"));
      return paint(svg);
    }
    case Kind::Pdf: {
      QPdfWriter pdf(file);
      pdf.setResolution(static_cast<int>(style.deviceDotsPerInch));
      const QSizeF points(dots.width() * 72.0 / style.deviceDotsPerInch, dots.height() * 72.0 / style.deviceDotsPerInch);
      pdf.setPageSize(QPageSize(points, QPageSize::Point));
      pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
      return paint(pdf);
    }
    case Kind::None: break;
  }
  return Problem{Problem::Reason::Output, "unknown file kind"};
}

}  // namespace tagwright
