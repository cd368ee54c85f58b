#include "print/PrintRun.h"

#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <exception>
#include <optional>
#include <string_view>

#include "common/NumberReading.h"
#include "tickets/PainterSurface.h"
#include "tickets/TicketSheet.h"

namespace tagwright {
namespace {

void Call(const std::function<void()>& f) {
  if (f) f();
}

// One sheet as a one-page PDF on the printer's paper at its resolution, with positions
// measured from its printable area.
QByteArray BuildPage(SettingsControls& controls, PrinterState& printer, InventoryBrowser* host,
                     const PrinterPage& page) {
  QByteArray pdf;
  QBuffer buffer(&pdf);
  buffer.open(QIODevice::WriteOnly);
  QPdfWriter writer(&buffer);
  writer.setResolution(static_cast<int>(page.dotsPerInch));
  writer.setPageLayout(QPageLayout(QPageSize(page.paperMillimetres, QPageSize::Millimeter), printer.orientation,
                                   QMarginsF()));
  writer.setCreator(QStringLiteral("Tagwright"));
  QPainter painter;
  if (!painter.begin(&writer)) {
    throw TicketSheetError(TicketSheetError::Reason::Surface, "", "the page could not be started");
  }
  // Turned to landscape, the paper's left edge is its former bottom, and its top the left.
  const QMarginsF& m = page.marginsMillimetres;
  const bool landscape = printer.orientation == QPageLayout::Landscape;
  const double dotsPerMm = page.dotsPerInch / 25.4;
  const QPointF origin(dotsPerMm * (landscape ? m.bottom() : m.left()), dotsPerMm * (landscape ? m.left() : m.top()));
  PainterSurface surface(painter, page.dotsPerInch, origin);
  if (printer.pen) surface.ResumePen(*printer.pen);
  try {
    DrawTicketSheet(surface, controls, host);
  } catch (...) {
    // The printer keeps the font and colour of the moment, also when the page fails.
    printer.pen = surface.CurrentPen();
    painter.end();
    throw;
  }
  printer.pen = surface.CurrentPen();
  if (!painter.end()) throw TicketSheetError(TicketSheetError::Reason::Surface, "", "the page could not be finished");
  return pdf;
}

// Refused before the first page, as a sheet refuses too many tickets before the first ticket,
// and for the same reason: a count larger than one run may make.
[[noreturn]] void TooManyPages() {
  const std::string most = std::to_string(kMostPagesPerRun);
  throw TicketSheetError(TicketSheetError::Reason::TooManyPages, std::string(ControlOf("NoOfPages")),
                         "NoOfPages asks for more than " + most + " pages",
                         "A print run holds at most " + most + " pages: make Number of pages smaller.");
}

}  // namespace

PrintRunResult RunPrint(SettingsControls& controls, PrinterState& printer, const PrintRunHooks& hooks,
                        InventoryBrowser* host, const PageSubmitter& submit, const PageQuery& query) {
  Call(hooks.busy);
  // No host printer choice is attached, so every page goes to the default printer.
  PrintRunResult result;
  try {
    // The printer first: without one, nothing is laid out and the run ends at once.
    PrinterPage paper;
    if (MaybeProblem problem = query(paper)) {
      problem->detail = "Nothing was printed: " + problem->text + ".";
      throw TicketSheetError(std::move(*problem));
    }
    const std::optional<double> pages = StrictNumber(controls.Text("NoOfPages"), UserNumberFormat());
    if (!pages)
      throw TicketSheetError(TicketSheetError::Reason::NotANumber, std::string(ControlOf("NoOfPages")),
                             "NoOfPages is not a number");
    if (*pages >= static_cast<double>(kMostPagesPerRun + 1)) TooManyPages();
    // The whole pages: "2.5" prints two.
    const int count = *pages < 1 ? 0 : static_cast<int>(*pages);
    for (int page = 1; page <= count; ++page) {
      if (hooks.progress && !hooks.progress(page, count)) {
        result.cancelled = true;
        break;
      }
      const std::string orientation = controls.Text("LorP");
      if (orientation == "Portrait") printer.orientation = QPageLayout::Portrait;
      if (orientation == "Landscape") printer.orientation = QPageLayout::Landscape;
      const QByteArray pdf = BuildPage(controls, printer, host, paper);
      if (hooks.pageBuilt) hooks.pageBuilt(pdf);
      if (MaybeProblem problem = submit(pdf, "Tagwright tickets")) {
        problem->detail = "Page " + std::to_string(result.pagesSent + 1) + " did not print: " + problem->text + "." +
                          (result.pagesSent > 0 ? " The pages before it were printed." : "");
        throw TicketSheetError(std::move(*problem));
      }
      ++result.pagesSent;
    }
  } catch (const TicketSheetError& e) {
    result.problem = e.problem();
  } catch (const std::exception& e) {
    result.problem = Problem{Problem::Reason::Surface, e.what()};
  }
  if (result.problem) {
    if (hooks.settingsError) hooks.settingsError(result.problem->detail);
  } else {
    Call(hooks.beep);
  }
  Call(hooks.normal);
  return result;
}

}  // namespace tagwright
