#include "print/CupsPrinter.h"

#include <cups/cups.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string_view>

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

Problem PrinterProblem(std::string text) { return {Problem::Reason::Printer, std::move(text)}; }

Problem NoAnswer() { return PrinterProblem(std::string("the print server ") + cupsServer() + " does not answer"); }

// A stopped queue would hold the page until someone starts it again, so it counts as not
// printing, as a queue that refuses jobs does.
MaybeProblem NotReady(const cups_dest_t& dest) {
  const char* state = cupsGetOption("printer-state", dest.num_options, dest.options);
  if (state != nullptr && std::atoi(state) == IPP_PSTATE_STOPPED)
    return PrinterProblem(std::string("the printer ") + dest.name + " is stopped");
  const char* accepting = cupsGetOption("printer-is-accepting-jobs", dest.num_options, dest.options);
  if (accepting != nullptr && std::string_view(accepting) == "false")
    return PrinterProblem(std::string("the printer ") + dest.name + " is not accepting jobs");
  return std::nullopt;
}

// Runs `use` on the default queue of the print server when that queue is ready, with every
// exchange bounded by kPrintServerSeconds; gives the problem, or what `use` gives.
MaybeProblem WithDefaultPrinter(const std::function<MaybeProblem(http_t*, cups_dest_t*)>& use) {
  Deadline deadline{Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                       std::chrono::duration<double>(kPrintServerSeconds))};
  http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, 0 /* any address family */, cupsEncryption(), 1,
                              static_cast<int>(kPrintServerSeconds * 1000), nullptr);
  if (http == nullptr) return NoAnswer();
  httpSetTimeout(http, kWaitSeconds, KeepWaiting, &deadline);
  cups_dest_t* dests = nullptr;
  const int count = cupsGetDests2(http, &dests);
  MaybeProblem problem;
  if (!deadline.passed) {
    if (cups_dest_t* dest = cupsGetDest(nullptr, nullptr, count, dests); dest == nullptr) {
      problem = PrinterProblem("there is no default printer");
    } else if (problem = NotReady(*dest); !problem) {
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

MaybeProblem QueryDefaultPrinterPage(PrinterPage& page) {
  return WithDefaultPrinter([&page](http_t* http, cups_dest_t* dest) -> MaybeProblem {
    cups_dinfo_t* info = cupsCopyDestInfo(http, dest);
    if (info == nullptr) return PrinterProblem(std::string("the printer ") + dest->name + " does not answer");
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
    return std::nullopt;
  });
}

MaybeProblem SubmitToDefaultPrinter(const QByteArray& pdf, const std::string& title) {
  return WithDefaultPrinter([&](http_t* http, cups_dest_t* dest) -> MaybeProblem {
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
    if (problem.empty()) return std::nullopt;
    if (job != 0) cupsCancelJob2(http, queue.c_str(), job, 0);
    return PrinterProblem(problem);
  });
}

}  // namespace tagwright
