#pragma once
// Draws a 2D symbol with a painter: every module a whole number of the device's dots, each
// edge on a dot, dark modules as filled rectangles and the quiet zone left clear, so that a
// printer prints every module alike and no seam shows between modules.
#include <QColor>
#include <QPointF>
#include <QSizeF>

#include "matrix/ModuleMatrix.h"

class QPainter;

namespace tagwright {

// The module size asked for, in either of the units a ticket is laid out in.
struct ModuleSize {
  double inches = 0;
  static constexpr ModuleSize Millimetres(double mm) { return {mm / 25.4}; }
  static constexpr ModuleSize Points(double points) { return {points / 72.0}; }
};

// The least module of a 2D symbol that a till at a retail point of sale is asked to read:
// GS1's symbol table for trade items scanned there asks GS1 DataMatrix and QR codes for 1.5
// times the least EAN/UPC module (0.264 mm), 0.396 mm; 0.495 mm is its target. On a 203-dpi
// thermal printer that is 4 dots (3 dots are 0.375 mm).
inline constexpr double kRetailLeastModuleMm = 0.396;
inline constexpr double kRetailTargetModuleMm = 0.495;

struct MatrixStyle {
  ModuleSize module = ModuleSize::Millimetres(kRetailTargetModuleMm);
  // The module is never drawn smaller than this, rounded up to whole dots (and never below a dot).
  double leastModuleMm = kRetailLeastModuleMm;
  QColor color = Qt::black;
  // The painter's logical units per inch (1440 for twips, the resolution for plain pixels) and
  // the device's dots per inch, to whose dots every module is fitted.
  double unitsPerInch = 1440;
  double deviceDotsPerInch = 600;
};

// The module in whole dots: the asked size rounded to the nearest dot, but not below the least
// module rounded up.
int ModuleDots(const MatrixStyle& style);
// The least module in whole dots, rounded up: 4 at 203 dpi for the retail least module.
int LeastModuleDots(const MatrixStyle& style);

// The size a symbol takes, its quiet zone included, in painter units.
QSizeF MatrixSize(const ModuleMatrix& matrix, const MatrixStyle& style);

// Draws the symbol with the top left corner of its quiet zone at topLeft, moved to the nearest
// dot, and gives the size taken (MatrixSize), so that a ticket can place its next line below.
QSizeF DrawMatrix(QPainter& painter, QPointF topLeft, const ModuleMatrix& matrix, const MatrixStyle& style);

}  // namespace tagwright
