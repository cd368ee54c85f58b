#include "tickets/PrintRun.h"

#include <cups/cups.h>

#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <exception>
#include <optional>

#include "common/NumberReading.h"
#include "tickets/PainterSurface.h"
#include "tickets/TicketSheet.h"

namespace tagwright {
namespace {

// Long enough for a busy local server, short enough that a dead one does not hang the window.
constexpr int kConnectTimeoutMs = 5000;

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

// Runs `use` on the default queue of the local print server, with the connection bounded by
// a timeout; gives the problem, or what `use` gives.
std::string WithDefaultPrinter(const std::function<std::string(http_t*, cups_dest_t*)>& use) {
  http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, 0 /* any address family */, cupsEncryption(), 1,
                              kConnectTimeoutMs, nullptr);
  if (http == nullptr) return std::string("the print server ") + cupsServer() + " does not answer";
  cups_dest_t* dests = nullptr;
  const int count = cupsGetDests2(http, &dests);
  cups_dest_t* dest = cupsGetDest(nullptr, nullptr, count, dests);
  const std::string problem = dest == nullptr ? std::string("there is no default printer") : use(http, dest);
  cupsFreeDests(count, dests);
  httpClose(http);
  return problem;
}

}  // namespace

std::string QueryDefaultPrinterPage(PrinterPage& page) {
  return WithDefaultPrinter([&page](http_t* http, cups_dest_t* dest) {
    cups_dinfo_t* info = cupsCopyDestInfo(http, dest);
    if (info == nullptr) return std::string("the printer ") + dest->name + " does not answer";
    // CUPS gives sizes in hundredths of a millimetre.
    cups_size_t media;
    if (cupsGetDestMediaDefault(http, dest, info, 0, &media) && media.width > 0 && media.length > 0) {
      page.paperMillimetres = QSizeF(media.width / 100.0, media.length / 100.0);
      page.marginsMillimetres = QMarginsF(media.left / 100.0, media.top / 100.0, media.right / 100.0, media.bottom / 100.0);
    }
    if (ipp_attribute_t* resolution = cupsFindDestDefault(http, dest, info, "printer-resolution")) {
      int yres = 0;
      ipp_res_t units = IPP_RES_PER_INCH;
      const int xres = ippGetResolution(resolution, 0, &yres, &units);
      const double dpi = units == IPP_RES_PER_CM ? xres * 2.54 : xres;
      if (dpi >= 72 && dpi <= 4800) page.dotsPerInch = dpi;
    }
    cupsFreeDestInfo(info);
    return std::string();
  });
}

std::string SubmitToDefaultPrinter(const QByteArray& pdf, const std::string& title) {
  return WithDefaultPrinter([&](http_t* http, cups_dest_t* dest) {
    std::string problem;
    const std::string queue = dest->name;
    int job = cupsCreateJob(http, queue.c_str(), title.c_str(), dest->num_options, dest->options);
    if (job == 0) {
      problem = "the printer " + queue + " refused the job: " + cupsLastErrorString();
    } else if (cupsStartDocument(http, queue.c_str(), job, title.c_str(), CUPS_FORMAT_PDF, 1) != HTTP_STATUS_CONTINUE) {
      problem = "the printer " + queue + " refused the page: " + cupsLastErrorString();
    } else if (cupsWriteRequestData(http, pdf.constData(), static_cast<size_t>(pdf.size())) != HTTP_STATUS_CONTINUE) {
      cupsFinishDocument(http, queue.c_str());
      problem = "the page could not be sent to " + queue + ": " + cupsLastErrorString();
    } else if (cupsFinishDocument(http, queue.c_str()) > IPP_STATUS_OK_EVENTS_COMPLETE) {
      problem = "the printer " + queue + " did not take the page: " + cupsLastErrorString();
    }
    // A job that was created but not completed is withdrawn, so that no part of it prints.
    if (!problem.empty() && job != 0) cupsCancelJob2(http, queue.c_str(), job, 0);
    return problem;
  });
}

PrintRunResult RunPrint(SettingsControls& controls, PrinterState& printer, const PrintRunHooks& hooks,
                        InventoryBrowser* host, const PageSubmitter& submit, const PageQuery& query) {
  Call(hooks.busy);
  // The host's printer choice would be read here; no host is attached, so the read fails,
  // that failure is ignored, and the default printer stays.
  PrintRunResult result;
  try {
    // The printer first: without one, nothing is laid out and the run ends at once.
    PrinterPage paper;
    if (const std::string problem = query(paper); !problem.empty())
      throw TicketSheetError(TicketSheetError::Reason::Surface, "", problem);
    const std::optional<double> pages = StrictNumber(controls.GetText("Combo6"), UserNumberFormat());
    if (!pages) throw TicketSheetError(TicketSheetError::Reason::NotANumber, "Combo6", "NoOfPages is not a number");
    for (double page = 1; page <= *pages; ++page) {
      const std::string orientation = controls.GetText("List1");
      if (orientation == "Portrait") printer.orientation = QPageLayout::Portrait;
      if (orientation == "Landscape") printer.orientation = QPageLayout::Landscape;
      const QByteArray pdf = BuildPage(controls, printer, host, paper);
      if (hooks.pageBuilt) hooks.pageBuilt(pdf);
      const std::string problem = submit(pdf, "Tagwright tickets");
      if (!problem.empty()) throw TicketSheetError(TicketSheetError::Reason::Surface, "", problem);
      ++result.pagesSent;
    }
  } catch (const std::exception& e) {
    result.failed = true;
    result.problem = e.what();
  }
  if (result.failed) {
    Call(hooks.settingsError);
  } else {
    Call(hooks.beep);
  }
  Call(hooks.normal);
  return result;
}

}  // namespace tagwright
