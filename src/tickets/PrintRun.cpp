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

// One sheet as a one-page PDF at the printer's resolution, with positions measured from the
// paper's corner. A4: the queue's own media is left to CUPS, which fits the page to it.
QByteArray BuildPage(SettingsControls& controls, PrinterState& printer, InventoryBrowser* host) {
  QByteArray pdf;
  QBuffer buffer(&pdf);
  buffer.open(QIODevice::WriteOnly);
  QPdfWriter writer(&buffer);
  writer.setResolution(static_cast<int>(kPrintDotsPerInch));
  writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), printer.orientation, QMarginsF()));
  writer.setCreator(QStringLiteral("Tagwright"));
  QPainter painter;
  if (!painter.begin(&writer)) {
    throw TicketSheetError(TicketSheetError::Reason::Surface, "", "the page could not be started");
  }
  PainterSurface surface(painter, kPrintDotsPerInch);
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

}  // namespace

std::string SubmitToDefaultPrinter(const QByteArray& pdf, const std::string& title) {
  http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, 0 /* any address family */, cupsEncryption(), 1,
                              kConnectTimeoutMs, nullptr);
  if (http == nullptr) return std::string("the print server ") + cupsServer() + " does not answer";
  std::string problem;
  cups_dest_t* dests = nullptr;
  const int count = cupsGetDests2(http, &dests);
  cups_dest_t* dest = cupsGetDest(nullptr, nullptr, count, dests);
  if (dest == nullptr) {
    problem = "there is no default printer";
  } else {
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
  }
  cupsFreeDests(count, dests);
  httpClose(http);
  return problem;
}

PrintRunResult RunPrint(SettingsControls& controls, PrinterState& printer, const PrintRunHooks& hooks,
                        InventoryBrowser* host, const PageSubmitter& submit) {
  Call(hooks.busy);
  // The host's printer choice would be read here; no host is attached, so the read fails,
  // that failure is ignored, and the default printer stays.
  PrintRunResult result;
  try {
    const std::optional<double> pages = StrictNumber(controls.GetText("Combo6"), UserNumberFormat());
    if (!pages) throw TicketSheetError(TicketSheetError::Reason::NotANumber, "Combo6", "NoOfPages is not a number");
    for (double page = 1; page <= *pages; ++page) {
      const std::string orientation = controls.GetText("List1");
      if (orientation == "Portrait") printer.orientation = QPageLayout::Portrait;
      if (orientation == "Landscape") printer.orientation = QPageLayout::Landscape;
      const QByteArray pdf = BuildPage(controls, printer, host);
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
