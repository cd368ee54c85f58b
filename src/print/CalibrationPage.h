#pragma once
// The page by which the operator calibrates a printer: laid over a sheet of labels, it shows
// how far and in which direction the printer places a page off, and where the window's grid
// puts every ticket.
#include <QPageLayout>
#include <QRectF>
#include <cstdint>
#include <functional>
#include <vector>

#include "print/CupsPrinter.h"
#include "settings/TicketSettings.h"
#include "stock/Grid.h"

class QPainter;

namespace tagwright {

// The ticket cells of the settings' grid, in twips from the printable area's top-left corner.
struct CalibrationGrid {
  double leftMargin = 0, topMargin = 0;  // LSM, TSM
  double columnPitch = 0, rowPitch = 0;  // GBC, GBR
  std::int64_t across = 0, down = 0;
};

// Reads the grid as a sheet reads it; a value that is not a number, or more cells than a sheet
// holds, fails as the sheet would (TicketSheetError).
CalibrationGrid ReadCalibrationGrid(const TicketSettings& settings);

// Where the marks stand, in millimetres from the printable area's top-left corner.
inline constexpr double kCalibrationCrossMillimetres = 20;  // the first cross, and the far one's
                                                            // distance from the far corner

// Draws the page on a painter whose units are the printer's dots with the origin at the
// printable area's top-left corner of the sheet as it is laid out (turned for landscape):
// millimetre rulers along the top and left edges, crosses at 20 mm/20 mm and 20 mm in from the
// far corner, and every cell of the grid outlined; where a label stock is chosen, its labels'
// outlines instead of the cells, the ones to lay the page over.
void DrawCalibrationPage(QPainter& painter, const PrinterPage& page, QPageLayout::Orientation orientation,
                         const CalibrationGrid& grid, const std::vector<LabelOutline>& labels = {});

// The outlines of a stock's labels, in their shapes (rounded corners, round labels), with the
// painter's pen; positions in twips, `perTwip` the painter's units of a twip, `onPainter` where
// a rectangle in twips stands in the painter's units.
void DrawLabelOutlines(QPainter& painter, const std::vector<LabelOutline>& labels, double perTwip,
                       const std::function<QRectF(const QRectF&)>& onPainter);

}  // namespace tagwright
