// Whether a sheet's tickets fit: the room the first ticket takes, measured without drawing
// anything, against the ink it leaves on a page; and the line that the preview shows.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <climits>
#include <cmath>

#include "settings/TicketSettings.h"
#include "tickets/PainterSurface.h"
#include "tickets/TicketFit.h"
#include "tickets/TicketSheet.h"

namespace tagwright {
namespace {

constexpr double kDpi = 300;

double Twips(int dots) { return dots * 1440.0 / kDpi; }

// The box of the ink that a one-ticket sheet leaves on a white 300 dpi page, in twips.
QRectF InkOfOneTicket(TicketSettings settings) {
  QImage page(2400, 3000, QImage::Format_RGB32);
  page.fill(Qt::white);
  const int dotsPerMeter = static_cast<int>(std::lround(kDpi / 0.0254));
  page.setDotsPerMeterX(dotsPerMeter);
  page.setDotsPerMeterY(dotsPerMeter);
  settings.Set(fields::Across, "1");
  settings.Set(fields::Down, "1");
  {
    QPainter painter(&page);
    PainterSurface surface(painter, kDpi);
    SheetRun run(std::move(settings));
    DrawTicketSheet(surface, run);
  }
  int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x)
      if (page.pixel(x, y) != qRgb(255, 255, 255))
        left = std::min(left, x), top = std::min(top, y), right = std::max(right, x), bottom = std::max(bottom, y);
  if (right < 0) return {};
  return QRectF(QPointF(Twips(left), Twips(top)), QPointF(Twips(right + 1), Twips(bottom + 1)));
}

// The room measured holds every dot of ink, and not much more: the text cells' leading and
// side bearings, and the barcode's quiet zones.
TEST(TicketFit, TheFirstTicketsRoomHoldsItsInk) {
  TicketSettings settings = TicketSettings::Loaded();
  settings.Set(fields::Text2, "Wide item name WWWWWW");
  settings.Set(fields::Text1, "CODE39");
  const QRectF room = FirstTicketBounds(settings, kDpi);
  const double left = std::stod(settings.Text(fields::LSM)), top = std::stod(settings.Text(fields::TSM));
  const QRectF ink = InkOfOneTicket(settings).translated(-left, -top);
  ASSERT_FALSE(ink.isEmpty());
  constexpr double kDot = 1440 / kDpi;
  EXPECT_TRUE(room.adjusted(-kDot, -kDot, kDot, kDot).contains(ink))
      << "ink " << ink.x() << ", " << ink.y() << " " << ink.width() << " x " << ink.height() << "; room " << room.x()
      << ", " << room.y() << " " << room.width() << " x " << room.height();
  EXPECT_LT(room.width(), ink.width() * 1.3 + 300);
  EXPECT_LT(room.height(), ink.height() * 1.3 + 300);
}

TEST(TicketFit, TheLineSaysWhatDoesNotFit) {
  const struct {
    const char* what;
    std::vector<std::pair<TextField, std::string>> values;
    std::optional<QRectF> paper;
    std::vector<std::string> said;  // parts of the line; none: the line is empty
  } cases[] = {
      {"the new window's sheet", {}, std::nullopt, {}},
      {"columns closer than a ticket is wide",
       {{fields::GBC, "300"}},
       std::nullopt,
       {"Tickets overlap their neighbours: each is drawn ", " twips wide, and the columns are 300 twips apart."}},
      {"rows closer than a ticket is tall",
       {{fields::GBR, "200"}},
       std::nullopt,
       {"Tickets overlap the row below: each is drawn ", "the rows are 200 twips apart."}},
      {"one column has no neighbours", {{fields::GBC, "300"}, {fields::Across, "1"}}, std::nullopt, {}},
      {"a paper smaller than the sheet",
       {},
       QRectF(-100, -100, 3000, 3000),
       {"Tickets run off the paper (A4 on TicketPDF)."}},
      {"a paper that holds it", {}, QRectF(-100, -100, 30000, 30000), {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TicketSettings settings = TicketSettings::Loaded();
    for (const auto& [field, value] : c.values) settings.Set(field, value);
    const QRectF first = FirstTicketBounds(settings, 96);
    const std::string line = SheetFitWarning(settings, first, SheetBounds(settings, first), c.paper, "A4 on TicketPDF");
    if (c.said.empty()) {
      EXPECT_EQ(line, "");
    }
    for (const std::string& part : c.said) EXPECT_NE(line.find(part), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace tagwright
