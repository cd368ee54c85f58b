#include "barcodeqt/BarDrawing.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "barcode/BarSymbol.h"
#include "common/Cp1252.h"

namespace tagwright {
namespace {

// A barcode font at 24 points draws a module of 0.33 mm, the nominal size of EAN/UPC.
constexpr double kPointsPerModule = 1.0 / 26.0;  // a module is the font size / 26
constexpr double kDigitScale = 0.375;            // digits under EAN/UPC bars: 9 points at 24
constexpr double kSmallDigitScale = 0.75;        // UPC's digits outside the guards

// The vertical extent of a postal bar, as parts of the bar height: top and bottom.
std::pair<double, double> PostalExtent(BarHeight h) {
  switch (h) {
    case BarHeight::Full: return {0.0, 1.0};
    case BarHeight::Short: return {0.6, 1.0};  // PostNet: short bars stand on the baseline
    case BarHeight::Ascender: return {0.0, 0.625};
    case BarHeight::Descender: return {0.375, 1.0};
    case BarHeight::Tracker: return {0.375, 0.625};
  }
  return {0.0, 1.0};
}

QSizeF DrawPlainText(QPainter& painter, QPointF topLeft, std::string_view text, const BarLineStyle& style) {
  const QFont font = FontForUnits(style.textFamily, style.pointSize, painter, style);
  const QFontMetricsF metrics(font, painter.device());
  // Character 159 stands for the blank only for barcode fonts; a readable font shows a blank.
  QString shown = QString::fromUtf8(Cp1252ToUtf8(text));
  shown.replace(QChar(0x0178), QChar(' '));
  painter.save();
  painter.setFont(font);
  painter.setPen(style.color);
  painter.drawText(QPointF(topLeft.x(), topLeft.y() + metrics.ascent()), shown);
  painter.restore();
  return {metrics.horizontalAdvance(shown), metrics.lineSpacing()};
}

// The stretch of x, in painter units, that can show on the device: a barcode of a million
// characters has most of its bars beyond the page, and drawing those would only cost time
// and fill the printer's file. The whole line where the painter cannot tell.
std::pair<double, double> VisibleColumns(const QPainter& painter) {
  constexpr double kAll = std::numeric_limits<double>::infinity();
  const QPaintDevice* device = painter.device();
  bool invertible = false;
  const QTransform toUnits = painter.combinedTransform().inverted(&invertible);
  if (device == nullptr || !invertible || device->width() <= 0) return {-kAll, kAll};
  QRectF visible = toUnits.mapRect(QRectF(0, 0, device->width(), device->height()));
  if (painter.hasClipping()) visible = visible.intersected(painter.clipBoundingRect());
  return {visible.left(), visible.right()};
}

// The bars of the barcode-font texts drawn last. A sheet draws the same barcode line on every
// ticket, and making the bars of a million characters takes a good part of a second, so a
// text's bars are made once and drawn from here as long as it is among the last few (an item list
// stepping through items changes it). The module is no part of the key: it only scales the
// bars as they are drawn.
class RecentSymbols {
 public:
  struct Entry {
    std::string symbology;
    std::string fontText;
    bool hasBars = false;  // false: a text the font cannot draw as bars, shown as plain text
    BarSymbol symbol;
    int modules = 0;  // symbol.Modules(), counted once
  };

  const Entry& For(std::string_view symbology, std::string_view fontText) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if (it->fontText == fontText && it->symbology == symbology) {
        std::rotate(entries_.begin(), it, it + 1);  // the most recent first
        return entries_.front();
      }
    }
    Entry made;
    made.symbology.assign(symbology);
    made.fontText.assign(fontText);
    made.hasBars = MakeBarSymbol(symbology, fontText, made.symbol);
    made.modules = made.symbol.Modules();
    entries_.insert(entries_.begin(), std::move(made));
    // A few entries, and together no more elements than a few long barcodes hold; the newest
    // stays whatever its size.
    std::size_t elements = 0;
    for (const Entry& e : entries_) elements += e.symbol.elements.size();
    while (entries_.size() > 1 && (entries_.size() > kMostEntries || elements > kMostElements)) {
      elements -= entries_.back().symbol.elements.size();
      entries_.pop_back();
    }
    return entries_.front();
  }

 private:
  static constexpr std::size_t kMostEntries = 4;
  static constexpr std::size_t kMostElements = std::size_t{8} << 20;  // 48 MB of elements
  std::vector<Entry> entries_;
};

}  // namespace

bool IsFontInstalled(const QString& family) {
  // fontconfig offers a substitute for any name; only a family of that very name counts.
  return !family.isEmpty() && QFontDatabase::hasFamily(family);
}

BarMetrics MetricsFor(const BarLineStyle& style) {
  BarMetrics m;
  const double moduleInches = style.pointSize * kPointsPerModule / 72.0;
  const double dots = std::max(1.0, std::round(moduleInches * style.deviceDotsPerInch));
  m.module = dots * style.unitsPerInch / style.deviceDotsPerInch;
  m.barHeight = style.pointSize / 72.0 * style.unitsPerInch;
  m.digitSize = style.pointSize * kDigitScale;
  return m;
}

QFont FontForUnits(const QString& family, double points, const QPainter& painter, const BarLineStyle& style) {
  // Qt sizes a font from the device's logical resolution, in the painter's logical units,
  // before the painter's scale applies to text and bars alike; so this size makes the em
  // `points` / 72 inch in units of style.unitsPerInch.
  QFont font(family);
  const QPaintDevice* device = painter.device();
  const double logicalDpi = device != nullptr && device->logicalDpiY() > 0 ? device->logicalDpiY() : 96.0;
  font.setPointSizeF(std::max(0.1, points * style.unitsPerInch / logicalDpi));
  return font;
}

QSizeF DrawBarcodeLine(QPainter& painter, QPointF topLeft, std::string_view symbology, std::string_view fontText,
                       const BarLineStyle& style) {
  thread_local RecentSymbols recent;
  const RecentSymbols::Entry& made = recent.For(symbology, fontText);
  if (!made.hasBars) return DrawPlainText(painter, topLeft, fontText, style);
  const BarSymbol& symbol = made.symbol;

  const BarMetrics m = MetricsFor(style);
  // The first bar's edge on a whole dot, so that with whole-dot modules every edge falls on
  // one: a thermal printer's bars otherwise gain or lose a dot where an edge splits one.
  const double dot = style.unitsPerInch / style.deviceDotsPerInch;
  const double left =
      std::round((topLeft.x() + (style.withQuietZones ? symbol.quietLeft * m.module : 0.0)) / dot) * dot;
  const double top = topLeft.y();
  const bool hasDigits = !symbol.readable.empty();
  QFont digitFont;
  double band = 0;  // the row of human-readable digits
  if (hasDigits) {
    digitFont = FontForUnits(style.textFamily, m.digitSize, painter, style);
    band = QFontMetricsF(digitFont, painter.device()).height();
  }

  painter.save();
  painter.setPen(Qt::NoPen);
  painter.setBrush(style.color);
  // Plain names, not a structured binding: a lambda may not capture those before C++20, and
  // clang 14 refuses it still.
  const std::pair<double, double> visible = VisibleColumns(painter);
  const double visibleLeft = visible.first, visibleRight = visible.second;
  const auto shows = [&](double x0, double x1) { return x1 >= visibleLeft && x0 <= visibleRight; };
  int x = 0;
  for (const BarElement& e : symbol.elements) {
    const double x0 = left + x * m.module;
    const double width = e.modules * m.module;
    // Elements run left to right: past the right edge nothing more can show.
    if (x0 > visibleRight) break;
    if (e.dark && shows(x0, x0 + width)) {
      double y0 = top;
      double y1 = top + m.barHeight;
      if (symbol.heightModulated) {
        const auto [a, b] = PostalExtent(e.height);
        y0 = top + a * m.barHeight;
        y1 = top + b * m.barHeight;
      } else if (symbol.addOnModule >= 0 && x >= symbol.addOnModule) {
        y0 = top + band;  // the add-on's digits stand above its bars
      } else if (e.guard) {
        y1 += band / 2;
      }
      painter.drawRect(QRectF(x0, y0, width, y1 - y0));
    }
    x += e.modules;
  }
  if (hasDigits) {
    const QFont smallFont = FontForUnits(style.textFamily, m.digitSize * kSmallDigitScale, painter, style);
    painter.setPen(style.color);
    for (const ReadableChar& r : symbol.readable) {
      if (!shows(left + r.module * m.module, left + (r.module + r.width) * m.module)) continue;
      painter.setFont(r.small ? smallFont : digitFont);
      const double y = r.above ? top : top + m.barHeight + (r.small ? band * (1 - kSmallDigitScale) : 0.0);
      const QRectF box(left + r.module * m.module, y, r.width * m.module, band);
      painter.drawText(box, Qt::AlignHCenter | Qt::AlignTop,
                       QString(QChar(Cp1252ToUnicode(static_cast<unsigned char>(r.c)))));
    }
  }
  painter.restore();

  const int quiet = style.withQuietZones ? symbol.quietLeft + symbol.quietRight : 0;
  return {(made.modules + quiet) * m.module, m.barHeight + band};
}

}  // namespace tagwright
