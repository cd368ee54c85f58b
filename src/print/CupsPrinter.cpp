#include "print/CupsPrinter.h"

#include <cups/cups.h>
#include <sys/socket.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string_view>
#include <thread>

namespace tagwright {
namespace {

using Clock = std::chrono::steady_clock;

// One connection to the print server, cut once its deadline passes. libcups waits in a read
// or a write for as long as the server sends or takes a byte now and then, and asks no one
// while it does, so the deadline is kept from outside: a watchdog thread shuts the socket,
// which ends whatever libcups is waiting for as a failure.
class BoundedConnection {
 public:
  BoundedConnection()
      : deadline_(Clock::now() +
                  std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kPrintServerSeconds))),
        http_(httpConnect2(cupsServer(), ippPort(), nullptr, 0 /* any address family */, cupsEncryption(), 1,
                           static_cast<int>(kPrintServerSeconds * 1000), nullptr)) {
    if (http_ != nullptr) watchdog_ = std::thread([this] { Watch(); });
  }
  ~BoundedConnection() {
    Release();
    httpClose(http_);
  }
  BoundedConnection(const BoundedConnection&) = delete;
  BoundedConnection& operator=(const BoundedConnection&) = delete;

  http_t* http() const noexcept { return http_; }  // null when nothing took the connection

  // Ends the watch once the connection is no longer used; true when the deadline cut it first.
  bool Release() {
    {
      const std::lock_guard lock(mutex_);
      released_ = true;
    }
    wake_.notify_one();
    if (watchdog_.joinable()) watchdog_.join();
    return cut_;
  }

 private:
  void Watch() {
    std::unique_lock lock(mutex_);
    if (wake_.wait_until(lock, deadline_, [this] { return released_; })) return;
    cut_ = true;
    // The socket libcups uses now: it opens a new one only when it connects again.
    ::shutdown(httpGetFd(http_), SHUT_RDWR);
  }

  const Clock::time_point deadline_;
  http_t* const http_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool released_ = false;  // guarded by mutex_
  bool cut_ = false;       // guarded by mutex_; read by the owner once the watchdog has ended
  std::thread watchdog_;
};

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

// Runs `use` on the default queue of the print server when that queue is ready, on one
// connection that ends within kPrintServerSeconds from connecting on, however the server
// behaves; gives the problem, or what `use` gives.
MaybeProblem WithDefaultPrinter(const std::function<MaybeProblem(http_t*, cups_dest_t*)>& use) {
  BoundedConnection connection;
  if (connection.http() == nullptr) return NoAnswer();
  cups_dest_t* dests = nullptr;
  // A connection cut here gives no printers, and so no default one.
  const int count = cupsGetDests2(connection.http(), &dests);
  MaybeProblem problem;
  if (cups_dest_t* dest = cupsGetDest(nullptr, nullptr, count, dests); dest == nullptr) {
    problem = PrinterProblem("there is no default printer");
  } else if (problem = NotReady(*dest); !problem) {
    problem = use(connection.http(), dest);
  }
  // Whatever the calls made of a cut connection, the operator hears that the server does not
  // answer.
  if (connection.Release()) problem = NoAnswer();
  cupsFreeDests(count, dests);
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
  std::string queue;
  int job = 0;
  const MaybeProblem problem = WithDefaultPrinter([&](http_t* http, cups_dest_t* dest) -> MaybeProblem {
    queue = dest->name;
    job = cupsCreateJob(http, queue.c_str(), title.c_str(), dest->num_options, dest->options);
    if (job == 0) return PrinterProblem("the printer " + queue + " refused the job: " + cupsLastErrorString());
    if (cupsStartDocument(http, queue.c_str(), job, title.c_str(), CUPS_FORMAT_PDF, 1) != HTTP_STATUS_CONTINUE)
      return PrinterProblem("the printer " + queue + " refused the page: " + cupsLastErrorString());
    if (cupsWriteRequestData(http, pdf.constData(), static_cast<size_t>(pdf.size())) != HTTP_STATUS_CONTINUE) {
      cupsFinishDocument(http, queue.c_str());
      return PrinterProblem("the page could not be sent to " + queue + ": " + cupsLastErrorString());
    }
    if (cupsFinishDocument(http, queue.c_str()) > IPP_STATUS_OK_EVENTS_COMPLETE)
      return PrinterProblem("the printer " + queue + " did not take the page: " + cupsLastErrorString());
    return std::nullopt;
  });
  // A job that was created but not completed is withdrawn, so that no part of it prints; on a
  // connection of its own, as the job's connection may have been cut.
  if (problem && job != 0) {
    BoundedConnection connection;
    if (connection.http() != nullptr) cupsCancelJob2(connection.http(), queue.c_str(), job, 0);
  }
  return problem;
}

}  // namespace tagwright
