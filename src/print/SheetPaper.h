#pragma once
// The printer's paper as the sheet laid out on it sees it. A landscape sheet lies across
// portrait paper as a printer turns it: the sheet's top along the paper's left edge, so its left
// edge is the paper's bottom.
#include <QMarginsF>
#include <QPageLayout>
#include <QRectF>
#include <QSizeF>

#include "print/CupsPrinter.h"

namespace tagwright {

// The paper's unprintable edges as the sheet's left, top, right and bottom, in millimetres.
QMarginsF SheetMargins(const PrinterPage& page, QPageLayout::Orientation orientation);
// The paper's width and height along the sheet, in millimetres.
QSizeF SheetPaperSize(const PrinterPage& page, QPageLayout::Orientation orientation);

// The paper and its printable area in twips from the printable area's top-left corner, where a
// sheet's positions count from.
struct SheetPaper {
  QRectF paper;
  QRectF printable;
};
SheetPaper PaperOfSheet(const PrinterPage& page, QPageLayout::Orientation orientation);

}  // namespace tagwright
