#pragma once
// Draws a barcode line with a painter: the bars of the symbology's barcode-font text as filled
// rectangles, sized from a font size as a barcode font would be, or the text itself in a
// readable font where it has no bars (a refusal text, say).
#include <QColor>
#include <QFont>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <string_view>

class QPainter;

namespace tagwright {

struct BarLineStyle {
  double pointSize = 24;  // the barcode line's font size
  QColor color = Qt::black;
  // The painter's logical units per inch (1440 for twips, the resolution for plain pixels),
  // and the device's dots per inch, to which module widths are rounded so that printed bars
  // keep their ratios.
  double unitsPerInch = 1440;
  double deviceDotsPerInch = 600;
  bool withQuietZones = false;                         // leave the quiet zones inside the returned width
  QString textFamily = QStringLiteral("DejaVu Sans");  // for digits and plain text
};

// Module width, bar height and digit size in painter units for a style.
struct BarMetrics {
  double module = 0;     // one module, a whole number of device dots
  double barHeight = 0;  // one em of the font size
  double digitSize = 0;  // human-readable digits, in points
};
BarMetrics MetricsFor(const BarLineStyle& style);

// True when a font of that family is installed, so that a barcode line named for it can be
// written in it; otherwise the program draws its own bars.
bool IsFontInstalled(const QString& family);

// Draws at topLeft and gives the width and line height taken, in painter units.
QSizeF DrawBarcodeLine(QPainter& painter, QPointF topLeft, std::string_view symbology, std::string_view fontText,
                       const BarLineStyle& style);

// A font of the given size in points for a painter whose logical units are style.unitsPerInch,
// whatever the resolution of its device.
QFont FontForUnits(const QString& family, double points, const QPainter& painter, const BarLineStyle& style);

}  // namespace tagwright
