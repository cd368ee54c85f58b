#include "print/CalibrationPage.h"

#include <QFont>
#include <QPainter>
#include <QPen>
#include <cmath>
#include <optional>
#include <string>

#include "common/NumberReading.h"
#include "print/SheetPaper.h"
#include "tickets/TicketSheet.h"

namespace tagwright {
namespace {

// A grid length: a strict number that is finite.
double Strict(const TicketSettings& settings, TextField field) {
  const double value = StrictField(settings, field);
  if (!std::isfinite(value)) throw NotANumberError(field, settings.Text(field));
  return value;
}

}  // namespace

CalibrationGrid ReadCalibrationGrid(const TicketSettings& settings) {
  CalibrationGrid grid;
  grid.leftMargin = Strict(settings, fields::LSM);
  grid.topMargin = Strict(settings, fields::TSM);
  grid.columnPitch = Strict(settings, fields::GBC);
  grid.rowPitch = Strict(settings, fields::GBR);
  const double across = std::floor(AcrossReading(settings));
  const double down = std::floor(Strict(settings, fields::Down));
  if (across >= 1 && down >= 1 && across * down > static_cast<double>(kMostTicketsPerSheet))
    throw TooManyTicketsError();
  grid.across = across >= 1 ? static_cast<std::int64_t>(across) : 0;
  grid.down = down >= 1 ? static_cast<std::int64_t>(down) : 0;
  return grid;
}

void DrawLabelOutlines(QPainter& painter, const std::vector<LabelOutline>& labels, double perTwip,
                       const std::function<QRectF(const QRectF&)>& onPainter) {
  for (const LabelOutline& label : labels) {
    const QRectF shown = onPainter(QRectF(label.left, label.top, label.width, label.height));
    if (label.shape == LabelShape::Rectangle) {
      painter.drawRoundedRect(shown, label.radius * perTwip, label.radius * perTwip);
    } else {
      painter.drawEllipse(shown);
    }
  }
}

void DrawCalibrationPage(QPainter& painter, const PrinterPage& page, QPageLayout::Orientation orientation,
                         const CalibrationGrid& grid, const std::vector<LabelOutline>& labels) {
  const double dot = page.dotsPerInch / 25.4;  // dots per millimetre
  const double perTwip = page.dotsPerInch / 1440.0;
  const QMarginsF m = SheetMargins(page, orientation);
  const QSizeF paper = SheetPaperSize(page, orientation);
  const double width = paper.width() - m.left() - m.right();  // millimetres
  const double height = paper.height() - m.top() - m.bottom();

  painter.save();
  painter.setBrush(Qt::NoBrush);
  // Lines of 0.2 mm, at least a dot.
  QPen pen(Qt::black, std::max(1.0, std::round(0.2 * dot)));
  pen.setCapStyle(Qt::FlatCap);
  painter.setPen(pen);
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(std::max(6, static_cast<int>(std::lround(2.5 * dot))));
  painter.setFont(font);

  // The rulers: a tick every millimetre, longer every 5, numbered every 10.
  const auto tick = [](int mm) { return mm % 10 == 0 ? 5.0 : mm % 5 == 0 ? 3.5 : 2.0; };
  painter.drawLine(QPointF(0, 0), QPointF(width * dot, 0));
  for (int mm = 0; mm <= static_cast<int>(width); ++mm) {
    painter.drawLine(QPointF(mm * dot, 0), QPointF(mm * dot, tick(mm) * dot));
    if (mm % 10 == 0 && mm > 0) painter.drawText(QPointF(mm * dot + 0.5 * dot, 8 * dot), QString::number(mm));
  }
  painter.drawLine(QPointF(0, 0), QPointF(0, height * dot));
  for (int mm = 0; mm <= static_cast<int>(height); ++mm) {
    painter.drawLine(QPointF(0, mm * dot), QPointF(tick(mm) * dot, mm * dot));
    if (mm % 10 == 0 && mm > 0) painter.drawText(QPointF(6 * dot, mm * dot - 0.5 * dot), QString::number(mm));
  }

  // The crosses, 10 mm each way, with their place written beside them, towards the page's
  // middle so that it stays on the paper.
  const auto cross = [&](double x, double y, bool textLeft) {
    painter.drawLine(QPointF((x - 5) * dot, y * dot), QPointF((x + 5) * dot, y * dot));
    painter.drawLine(QPointF(x * dot, (y - 5) * dot), QPointF(x * dot, (y + 5) * dot));
    const QString place = QStringLiteral("%1 mm / %2 mm").arg(x, 0, 'f', 1).arg(y, 0, 'f', 1);
    const QRectF box(textLeft ? (x - 61) * dot : (x + 1) * dot, (y - 6) * dot, 60 * dot, 5 * dot);
    painter.drawText(box, (textLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignBottom, place);
  };
  cross(kCalibrationCrossMillimetres, kCalibrationCrossMillimetres, false);
  cross(width - kCalibrationCrossMillimetres, height - kCalibrationCrossMillimetres, true);

  // The labels of the stock chosen; else the cells of the grid, as the sheet places its tickets.
  if (!labels.empty()) {
    DrawLabelOutlines(painter, labels, perTwip, [perTwip](const QRectF& twips) {
      return QRectF(twips.topLeft() * perTwip, twips.size() * perTwip);
    });
    painter.restore();
    return;
  }
  for (std::int64_t row = 0; row < grid.down; ++row) {
    for (std::int64_t col = 0; col < grid.across; ++col) {
      const double x = grid.leftMargin + static_cast<double>(col) * grid.columnPitch;
      const double y = grid.topMargin + static_cast<double>(row) * grid.rowPitch;
      painter.drawRect(QRectF(x * perTwip, y * perTwip, grid.columnPitch * perTwip, grid.rowPitch * perTwip));
    }
  }
  painter.restore();
}

}  // namespace tagwright
