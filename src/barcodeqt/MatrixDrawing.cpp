#include "barcodeqt/MatrixDrawing.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace tagwright {
namespace {

constexpr double kMillimetresPerInch = 25.4;
// A least module that is a whole number of dots, as far as a double can tell, stays that number.
constexpr double kDotTolerance = 1e-6;

double Dot(const MatrixStyle& style) { return style.unitsPerInch / style.deviceDotsPerInch; }

double Module(const MatrixStyle& style) { return ModuleDots(style) * Dot(style); }

}  // namespace

int LeastModuleDots(const MatrixStyle& style) {
  const double dots = style.leastModuleMm / kMillimetresPerInch * style.deviceDotsPerInch;
  return std::max(1, static_cast<int>(std::ceil(dots - kDotTolerance)));
}

int ModuleDots(const MatrixStyle& style) {
  const int asked = static_cast<int>(std::lround(style.module.inches * style.deviceDotsPerInch));
  return std::max(asked, LeastModuleDots(style));
}

QSizeF MatrixSize(const ModuleMatrix& matrix, const MatrixStyle& style) {
  const double module = Module(style);
  return {matrix.WidthWithQuietZone() * module, matrix.HeightWithQuietZone() * module};
}

QSizeF DrawMatrix(QPainter& painter, QPointF topLeft, const ModuleMatrix& matrix, const MatrixStyle& style) {
  const double dot = Dot(style);
  const double module = Module(style);
  const double left = std::round(topLeft.x() / dot) * dot + matrix.quietModules * module;
  const double top = std::round(topLeft.y() / dot) * dot + matrix.quietModules * module;

  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(Qt::NoPen);
  painter.setBrush(style.color);
  // Each run of dark modules in a row as one rectangle: fewer shapes for the printer, and no
  // edge inside a run.
  for (int row = 0; row < matrix.rows; ++row) {
    for (int column = 0; column < matrix.columns;) {
      if (!matrix.Dark(row, column)) {
        ++column;
        continue;
      }
      const int start = column;
      while (column < matrix.columns && matrix.Dark(row, column)) ++column;
      painter.drawRect(QRectF(left + start * module, top + row * module, (column - start) * module, module));
    }
  }
  painter.restore();
  return MatrixSize(matrix, style);
}

}  // namespace tagwright
