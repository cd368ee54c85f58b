#include "tickets/PrintRun.h"

#include <cups/cups.h>

#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <chrono>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string_view>

#include "common/NumberReading.h"
#include "tickets/PainterSurface.h"
#include "tickets/TicketSheet.h"

namespace tagwright {
namespace {

using Clock = std::chrono::steady_clock;

// How long libcups waits for the server before asking KeepWaiting whether to go on.
constexpr double kWaitSeconds = 0.25;

struct Deadline {
  Clock::time_point end;
  bool passed = false;
};

// libcups asks this each time a wait for the server ends without an answer.
int KeepWaiting(http_t*, void* data) {
  auto* deadline = static_cast<Deadline*>(data);
  if (Clock::now() < deadline->end) return 1;
  deadline->passed = true;
  return 0;
}

std::string NoAnswer() { return std::string("the print server ") + cupsServer() + " does not answer"; }

// A stopped queue would hold the page until someone starts it again, so it counts as not
// printing, as a queue that refuses jobs does.
std::string NotReady(const cups_dest_t& dest) {
  const char* state = cupsGetOption("printer-state", dest.num_options, dest.options);
  if (state != nullptr && std::atoi(state) == IPP_PSTATE_STOPPED)
    return std::string("the printer ") + dest.name + " is stopped";
  const char* accepting = cupsGetOption("printer-is-accepting-jobs", dest.num_options, dest.options);
  if (accepting != nullptr && std::string_view(accepting) == "false")
    return std::string("the printer ") + dest.name + " is not accepting jobs";
  return {};
}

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

// Runs `use` on the default queue of the print server when that queue is ready, with every
// exchange bounded by kPrintServerSeconds; gives the problem, or what `use` gives.
std::string WithDefaultPrinter(const std::function<std::string(http_t*, cups_dest_t*)>& use) {
  Deadline deadline{Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                       std::chrono::duration<double>(kPrintServerSeconds))};
  http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, 0 /* any address family */, cupsEncryption(), 1,
                              static_cast<int>(kPrintServerSeconds * 1000), nullptr);
  if (http == nullptr) return NoAnswer();
  httpSetTimeout(http, kWaitSeconds, KeepWaiting, &deadline);
  cups_dest_t* dests = nullptr;
  const int count = cupsGetDests2(http, &dests);
  std::string problem;
  if (!deadline.passed) {
    if (cups_dest_t* dest = cupsGetDest(nullptr, nullptr, count, dests); dest == nullptr) {
      problem = "there is no default printer";
    } else if (problem = NotReady(*dest); problem.empty()) {
      problem = use(http, dest);
    }
  }
  // Whatever the calls made of a silent server, the operator hears that it does not answer.
  if (deadline.passed) problem = NoAnswer();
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
      throw TicketSheetError(TicketSheetError::Reason::Surface, "", problem, "Nothing was printed: " + problem + ".");
    const std::optional<double> pages = StrictNumber(controls.GetText("Combo6"), UserNumberFormat());
    if (!pages) throw TicketSheetError(TicketSheetError::Reason::NotANumber, "Combo6", "NoOfPages is not a number");
    for (double page = 1; page <= *pages; ++page) {
      const std::string orientation = controls.GetText("List1");
      if (orientation == "Portrait") printer.orientation = QPageLayout::Portrait;
      if (orientation == "Landscape") printer.orientation = QPageLayout::Landscape;
      const QByteArray pdf = BuildPage(controls, printer, host, paper);
      if (hooks.pageBuilt) hooks.pageBuilt(pdf);
      const std::string problem = submit(pdf, "Tagwright tickets");
      if (!problem.empty()) {
        const std::string page = std::to_string(result.pagesSent + 1);
        throw TicketSheetError(TicketSheetError::Reason::Surface, "", problem,
                               "Page " + page + " did not print: " + problem + "." +
                                   (result.pagesSent > 0 ? " The pages before it were printed." : ""));
      }
      ++result.pagesSent;
    }
  } catch (const TicketSheetError& e) {
    result.failed = true;
    result.problem = e.what();
    result.detail = e.detail();
  } catch (const std::exception& e) {
    result.failed = true;
    result.problem = e.what();
  }
  if (result.failed) {
    if (hooks.settingsError) hooks.settingsError(result.detail);
  } else {
    Call(hooks.beep);
  }
  Call(hooks.normal);
  return result;
}

}  // namespace tagwright
