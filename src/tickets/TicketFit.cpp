#include "tickets/TicketFit.h"

#include <QImage>
#include <QPainter>
#include <cmath>
#include <vector>

#include "common/NumberReading.h"
#include "tickets/PainterSurface.h"
#include "tickets/TicketSheet.h"

namespace tagwright {
namespace {

double Number(const TicketSettings& settings, TextField field) {
  const std::optional<double> value = StrictNumber(settings.Text(field), UserNumberFormat());
  return value && std::isfinite(*value) ? *value : 0;
}

// A count of the grid as the sheet reads it: whole tickets, at least none.
double Across(const TicketSettings& settings) { return std::max(0.0, std::floor(AcrossReading(settings))); }
double Down(const TicketSettings& settings) {
  return std::max(0.0, std::floor(LeadingNumber(settings.Text(fields::Down))));
}

std::string Twips(double twips) { return std::to_string(std::lround(twips)); }

}  // namespace

QRectF FirstTicketBounds(const TicketSettings& settings, double dotsPerInch) {
  QImage nothing(1, 1, QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&nothing);
  PainterSurface surface(painter, dotsPerInch);
  // A grid of one cell, on a copy: the measurement changes nothing.
  TicketSettings one = settings;
  one.Set(fields::Across, "1");
  one.Set(fields::Down, "1");
  SheetRun run(std::move(one));
  DrawTicketSheet(surface, run);
  return surface.DrawnBounds().translated(-Number(settings, fields::LSM), -Number(settings, fields::TSM));
}

QRectF SheetBounds(const TicketSettings& settings, const QRectF& firstTicket) {
  const double across = Across(settings), down = Down(settings);
  if (across < 1 || down < 1 || firstTicket.isEmpty()) return {};
  const QRectF first = firstTicket.translated(Number(settings, fields::LSM), Number(settings, fields::TSM));
  return first |
         first.translated((across - 1) * Number(settings, fields::GBC), (down - 1) * Number(settings, fields::GBR));
}

std::string SheetFitWarning(const TicketSettings& settings, const QRectF& firstTicket, const QRectF& drawn,
                            const std::optional<QRectF>& paper, const std::string& paperName) {
  std::vector<std::string> said;
  const double columnPitch = Number(settings, fields::GBC), rowPitch = Number(settings, fields::GBR);
  if (Across(settings) > 1 && firstTicket.width() > std::abs(columnPitch) + 0.5)
    said.push_back("Tickets overlap their neighbours: each is drawn " + Twips(firstTicket.width()) +
                   " twips wide, and the columns are " + Twips(columnPitch) + " twips apart.");
  if (Down(settings) > 1 && firstTicket.height() > std::abs(rowPitch) + 0.5)
    said.push_back("Tickets overlap the row below: each is drawn " + Twips(firstTicket.height()) +
                   " twips tall, and the rows are " + Twips(rowPitch) + " twips apart.");
  if (paper && !drawn.isEmpty() && !paper->contains(drawn))
    said.push_back("Tickets run off the paper" + (paperName.empty() ? std::string() : " (" + paperName + ")") + ".");
  std::string line;
  for (const std::string& s : said) line += (line.empty() ? "" : " ") + s;
  return line;
}

}  // namespace tagwright
