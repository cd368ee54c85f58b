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

// The window's settings with a grid of one cell, read only: the measurement changes nothing.
class OneTicket : public SettingsControls {
 public:
  explicit OneTicket(SettingsControls& window) : window_(window) {}
  std::string GetText(std::string_view control) override {
    if (control == ControlOf("Across") || control == ControlOf("Down")) return "1";
    return window_.GetText(control);
  }
  std::string GetShownText(std::string_view control) override { return window_.GetShownText(control); }
  int GetCheck(std::string_view control) override { return window_.GetCheck(control); }
  void SetText(std::string_view, std::string_view) override {}
  void SetCheck(std::string_view, int) override {}

 private:
  SettingsControls& window_;
};

double Number(SettingsControls& controls, std::string_view field) {
  const std::optional<double> value = StrictNumber(controls.Text(field), UserNumberFormat());
  return value && std::isfinite(*value) ? *value : 0;
}

// A count of the grid as the sheet reads it: whole tickets, at least none.
double Count(SettingsControls& controls, std::string_view field) {
  return std::max(0.0, std::floor(LeadingNumber(controls.Text(field))));
}

std::string Twips(double twips) { return std::to_string(std::lround(twips)); }

}  // namespace

QRectF FirstTicketBounds(SettingsControls& controls, double dotsPerInch) {
  QImage nothing(1, 1, QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&nothing);
  PainterSurface surface(painter, dotsPerInch);
  OneTicket one(controls);
  DrawTicketSheet(surface, one, nullptr);
  return surface.DrawnBounds().translated(-Number(controls, "LSM"), -Number(controls, "TSM"));
}

QRectF SheetBounds(SettingsControls& controls, const QRectF& firstTicket) {
  const double across = Count(controls, "Across"), down = Count(controls, "Down");
  if (across < 1 || down < 1 || firstTicket.isEmpty()) return {};
  const QRectF first = firstTicket.translated(Number(controls, "LSM"), Number(controls, "TSM"));
  return first | first.translated((across - 1) * Number(controls, "GBC"), (down - 1) * Number(controls, "GBR"));
}

std::string SheetFitWarning(SettingsControls& controls, const QRectF& firstTicket, const QRectF& drawn,
                            const std::optional<QRectF>& paper, const std::string& paperName) {
  std::vector<std::string> said;
  const double columnPitch = Number(controls, "GBC"), rowPitch = Number(controls, "GBR");
  if (Count(controls, "Across") > 1 && firstTicket.width() > std::abs(columnPitch) + 0.5)
    said.push_back("Tickets overlap their neighbours: each is drawn " + Twips(firstTicket.width()) +
                   " twips wide, and the columns are " + Twips(columnPitch) + " twips apart.");
  if (Count(controls, "Down") > 1 && firstTicket.height() > std::abs(rowPitch) + 0.5)
    said.push_back("Tickets overlap the row below: each is drawn " + Twips(firstTicket.height()) +
                   " twips tall, and the rows are " + Twips(rowPitch) + " twips apart.");
  if (paper && !drawn.isEmpty() && !paper->contains(drawn))
    said.push_back("Tickets run off the paper" + (paperName.empty() ? std::string() : " (" + paperName + ")") + ".");
  std::string line;
  for (const std::string& s : said) line += (line.empty() ? "" : " ") + s;
  return line;
}

}  // namespace tagwright
