#include "print/SheetPaper.h"

namespace tagwright {

QMarginsF SheetMargins(const PrinterPage& page, QPageLayout::Orientation orientation) {
  const QMarginsF& m = page.marginsMillimetres;
  if (orientation == QPageLayout::Landscape) return {m.bottom(), m.left(), m.top(), m.right()};
  return m;
}

QSizeF SheetPaperSize(const PrinterPage& page, QPageLayout::Orientation orientation) {
  return orientation == QPageLayout::Landscape ? page.paperMillimetres.transposed() : page.paperMillimetres;
}

SheetPaper PaperOfSheet(const PrinterPage& page, QPageLayout::Orientation orientation) {
  constexpr double kTwipsPerMillimetre = 1440 / 25.4;
  const QMarginsF m = SheetMargins(page, orientation) * kTwipsPerMillimetre;
  const QSizeF size = SheetPaperSize(page, orientation) * kTwipsPerMillimetre;
  SheetPaper sheet;
  sheet.paper = QRectF(QPointF(-m.left(), -m.top()), size);
  sheet.printable = sheet.paper.marginsRemoved(m);
  return sheet;
}

}  // namespace tagwright
