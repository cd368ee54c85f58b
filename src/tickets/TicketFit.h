#pragma once
// Whether the tickets of a sheet fit: each ticket drawn within its column and row pitch, and the
// sheet on its paper. The layout draws whatever it is told; this says where that goes wrong, so
// that the preview can tell the operator before a sheet of labels is spoiled.
#include <QRectF>
#include <optional>
#include <string>

#include "settings/TicketSettings.h"

namespace tagwright {

// The first ticket of the window's settings drawn alone, on nothing, at dotsPerInch: the room it
// takes in twips from its own top-left corner. Fails as the sheet would (TicketSheetError).
QRectF FirstTicketBounds(const TicketSettings& settings, double dotsPerInch);

// Where the tickets of a sheet reach, in twips from the printable area's top-left corner, with
// every ticket taking the first one's room; empty where the grid is not readable.
QRectF SheetBounds(const TicketSettings& settings, const QRectF& firstTicket);

// One line for the operator, empty where everything fits: tickets that overlap their neighbours
// (a ticket drawn wider than the column pitch or taller than the row pitch), and a sheet drawn
// past the paper's edge (paper: in twips as SheetBounds counts, none where it is not known;
// paperName: as the operator knows it).
std::string SheetFitWarning(const TicketSettings& settings, const QRectF& firstTicket, const QRectF& drawn,
                            const std::optional<QRectF>& paper, const std::string& paperName);

}  // namespace tagwright
