#include "tickets/PainterSurface.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <string>

#include "barcodeqt/BarDrawing.h"
#include "barcodeqt/MatrixDrawing.h"
#include "common/Cp1252.h"
#include "tickets/TicketSheet.h"

namespace tagwright {
namespace {

constexpr double kTwipsPerInch = 1440;

QString ToQString(std::string_view text) { return QString::fromUtf8(Cp1252ToUtf8(text)); }
QString FromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

QColor ToQColor(Rgb c) { return QColor(c.red, c.green, c.blue); }

// A position in twips as the painter's device dots.
QPointF DotsAt(QPointF origin, float x, float y, double dotsPerInch) {
  return {origin.x() + x * dotsPerInch / kTwipsPerInch, origin.y() + y * dotsPerInch / kTwipsPerInch};
}

// Qt scales a point size by the device's logical resolution; sizes are set through this
// ratio so that the em is `points` tall in the device's real dots, whatever it claims.
double LogicalPerDot(const QPainter& painter, double dotsPerInch) {
  const QPaintDevice* device = painter.device();
  const double logicalDpi = device != nullptr && device->logicalDpiY() > 0 ? device->logicalDpiY() : 96.0;
  return dotsPerInch / logicalDpi;
}

// The text in the painter's font and colour with its cell's top-left at `at`, in device dots;
// gives the cell it took, its advance by the font's height, in dots.
QSizeF DrawCell(QPainter& painter, const QFont& font, Rgb color, QPointF at, const QString& shown) {
  if (shown.isEmpty()) return {0, 0};
  const QFontMetricsF metrics(font, painter.device());
  painter.save();
  painter.setFont(font);
  painter.setPen(ToQColor(color));
  painter.setBackgroundMode(Qt::TransparentMode);
  painter.drawText(QPointF(at.x(), at.y() + metrics.ascent()), shown);
  painter.restore();
  return {metrics.horizontalAdvance(shown), metrics.height()};
}

// The ink of a text beyond its cell, in dots: glyphs such as a bold W reach past the advance,
// an italic f before the start.
QMarginsF Overhang(const QFont& font, const QPainter& painter, const QString& shown) {
  if (shown.isEmpty()) return {};
  const QFontMetricsF metrics(font, painter.device());
  return {std::max(0.0, -metrics.leftBearing(shown.front())), 0, std::max(0.0, -metrics.rightBearing(shown.back())), 0};
}

}  // namespace

PainterSurface::PainterSurface(QPainter& painter, double dotsPerInch, QPointF origin)
    : painter_(painter), dotsPerInch_(dotsPerInch), origin_(origin) {
  // Until the layout sets a size, text is 8 points, the old default of a printer's font.
  font_.setPointSizeF(8 * LogicalPerDot(painter_, dotsPerInch_));
}

float PainterSurface::CurrentX() const { return x_; }
float PainterSurface::CurrentY() const { return y_; }
void PainterSurface::SetCurrentX(float x) { x_ = x; }
void PainterSurface::SetCurrentY(float y) { y_ = y; }

void PainterSurface::SetFontName(std::string_view name) { font_.setFamily(ToQString(name)); }

void PainterSurface::SetFontSize(double points) {
  CheckFontSize(points);
  font_.setPointSizeF(points * LogicalPerDot(painter_, dotsPerInch_));
}

void PainterSurface::SetFontBold(bool on) { font_.setBold(on); }
void PainterSurface::SetFontItalic(bool on) { font_.setItalic(on); }
void PainterSurface::SetFontStrikethrough(bool on) { font_.setStrikeOut(on); }
void PainterSurface::SetForeColor(Rgb color) { color_ = color; }

float PainterSurface::TextHeight() const {
  const double dots = QFontMetricsF(font_, painter_.device()).lineSpacing();
  return static_cast<float>(dots * kTwipsPerInch / dotsPerInch_);
}

void PainterSurface::Took(QSizeF dots, QMarginsF overhang) {
  if (dots.isEmpty()) return;
  const double twipsPerDot = kTwipsPerInch / dotsPerInch_;
  drawn_ |= QRectF(QPointF(x_, y_), dots * twipsPerDot).marginsAdded(overhang * twipsPerDot);
}

void PainterSurface::TookLine(QSizeF dots) {
  Took(dots);
  x_ = 0;
  y_ = static_cast<float>(y_ + dots.height() * kTwipsPerInch / dotsPerInch_);
}

void PainterSurface::Line(const QString& text) {
  Took(DrawCell(painter_, font_, color_, DotsAt(origin_, x_, y_, dotsPerInch_), text), Overhang(font_, painter_, text));
  x_ = 0;
  y_ += TextHeight();
}

void PainterSurface::PrintLine(std::string_view text) { Line(FromUtf8(text)); }

void PainterSurface::PrintOnLine(std::string_view text) {
  const QString shown = FromUtf8(text);
  const QSizeF cell = DrawCell(painter_, font_, color_, DotsAt(origin_, x_, y_, dotsPerInch_), shown);
  Took(cell, Overhang(font_, painter_, shown));
  x_ = static_cast<float>(x_ + cell.width() * kTwipsPerInch / dotsPerInch_);
}

void PainterSurface::PrintBarcodeLine(std::string_view symbology, std::string_view fontText) {
  if (IsFontInstalled(font_.family())) {
    Line(ToQString(fontText));
    return;
  }
  BarLineStyle style;
  style.pointSize = font_.pointSizeF() / LogicalPerDot(painter_, dotsPerInch_);
  style.color = ToQColor(color_);
  style.unitsPerInch = dotsPerInch_;
  style.deviceDotsPerInch = dotsPerInch_;
  style.withQuietZones = true;
  TookLine(DrawBarcodeLine(painter_, DotsAt(origin_, x_, y_, dotsPerInch_), symbology, fontText, style));
}

void PainterSurface::PrintMatrix(const ModuleMatrix& matrix, double moduleMm) {
  // The painter's units are the device's dots, to which every module is fitted.
  MatrixStyle style;
  style.module = ModuleSize::Millimetres(moduleMm);
  style.unitsPerInch = style.deviceDotsPerInch = dotsPerInch_;
  TookLine(DrawMatrix(painter_, DotsAt(origin_, x_, y_, dotsPerInch_), matrix, style));
}

}  // namespace tagwright
