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
PrinterQueue::State StateOf(const cups_dest_t& dest) {
  const char* state = cupsGetOption("printer-state", dest.num_options, dest.options);
  if (state != nullptr && std::atoi(state) == IPP_PSTATE_STOPPED) return PrinterQueue::State::Stopped;
  const char* accepting = cupsGetOption("printer-is-accepting-jobs", dest.num_options, dest.options);
  if (accepting != nullptr && std::string_view(accepting) == "false") return PrinterQueue::State::NotAccepting;
  return PrinterQueue::State::Ready;
}

MaybeProblem NotReady(const cups_dest_t& dest) {
  switch (StateOf(dest)) {
    case PrinterQueue::State::Stopped:
      return PrinterProblem(std::string("the printer ") + dest.name + " is stopped");
    case PrinterQueue::State::NotAccepting:
      return PrinterProblem(std::string("the printer ") + dest.name + " is not accepting jobs");
    case PrinterQueue::State::Ready:
      break;
  }
  return std::nullopt;
}

// Runs `use` with the server's queues on one connection that ends within kPrintServerSeconds
// from connecting on, however the server behaves; gives the problem, or what `use` gives.
MaybeProblem WithQueues(const std::function<MaybeProblem(http_t*, int count, cups_dest_t* dests)>& use) {
  BoundedConnection connection;
  if (connection.http() == nullptr) return NoAnswer();
  cups_dest_t* dests = nullptr;
  // A connection cut here gives no printers.
  const int count = cupsGetDests2(connection.http(), &dests);
  MaybeProblem problem = use(connection.http(), count, dests);
  // Whatever the calls made of a cut connection, the operator hears that the server does not
  // answer.
  if (connection.Release()) problem = NoAnswer();
  cupsFreeDests(count, dests);
  return problem;
}

// Runs `use` on a queue of the server (queue "": the default one) when that queue is ready.
MaybeProblem WithPrinter(const std::string& queue, const std::function<MaybeProblem(http_t*, cups_dest_t*)>& use) {
  return WithQueues([&](http_t* http, int count, cups_dest_t* dests) -> MaybeProblem {
    cups_dest_t* dest = cupsGetDest(queue.empty() ? nullptr : queue.c_str(), nullptr, count, dests);
    if (dest == nullptr)
      return PrinterProblem(queue.empty() ? std::string("there is no default printer")
                                          : "there is no printer " + queue);
    if (MaybeProblem problem = NotReady(*dest)) return problem;
    return use(http, dest);
  });
}

// The paper the queue's driver prints on unless told otherwise: its "media-default", or where
// that names none (a PPD's size without a standard name), the size of its "media-col-default".
// libcups's own default-media call answers the locale's paper where the queue's options name
// none, which is not what the driver prints on. The margins are those the driver keeps for that
// paper, as the job asks for it by name.
MaybeProblem DefaultMedia(http_t* http, cups_dest_t* dest, cups_dinfo_t* info, PrinterPage& page) {
  cups_size_t media{};
  bool known = false;
  ipp_attribute_t* named = cupsFindDestDefault(http, dest, info, "media");
  const char* name = named != nullptr ? ippGetString(named, 0, nullptr) : nullptr;
  if (name != nullptr && *name != '\0')
    known = cupsGetDestMediaByName(http, dest, info, name, CUPS_MEDIA_FLAGS_DEFAULT, &media) != 0;
  if (!known) {
    if (ipp_attribute_t* col = cupsFindDestDefault(http, dest, info, "media-col")) {
      ipp_t* size = ippGetCollection(ippFindAttribute(ippGetCollection(col, 0), "media-size", IPP_TAG_BEGIN_COLLECTION), 0);
      const int width = ippGetInteger(ippFindAttribute(size, "x-dimension", IPP_TAG_INTEGER), 0);
      const int length = ippGetInteger(ippFindAttribute(size, "y-dimension", IPP_TAG_INTEGER), 0);
      known = width > 0 && length > 0 &&
              cupsGetDestMediaBySize(http, dest, info, width, length, CUPS_MEDIA_FLAGS_DEFAULT, &media) != 0;
    }
  }
  if (!known || media.width <= 0 || media.length <= 0)
    return PrinterProblem(std::string("the printer ") + dest->name + " does not make its paper known");
  // CUPS gives sizes in hundredths of a millimetre.
  page.media = media.media;
  page.paperMillimetres = QSizeF(media.width / 100.0, media.length / 100.0);
  page.marginsMillimetres = QMarginsF(media.left / 100.0, media.top / 100.0, media.right / 100.0, media.bottom / 100.0);
  return std::nullopt;
}

}  // namespace

MaybeProblem ListPrinters(std::vector<PrinterQueue>& queues) {
  queues.clear();
  return WithQueues([&queues](http_t*, int count, cups_dest_t* dests) -> MaybeProblem {
    for (int i = 0; i < count; ++i) {
      // An instance ("Zebra/wide") is a set of options of a queue, not a printer of its own.
      if (dests[i].instance != nullptr) continue;
      const char* info = cupsGetOption("printer-info", dests[i].num_options, dests[i].options);
      queues.push_back({dests[i].name, info != nullptr ? info : "", dests[i].is_default != 0, StateOf(dests[i])});
    }
    return std::nullopt;
  });
}

MaybeProblem QueryPrinterPage(const std::string& queue, PrinterPage& page) {
  return WithPrinter(queue, [&page](http_t* http, cups_dest_t* dest) -> MaybeProblem {
    cups_dinfo_t* info = cupsCopyDestInfo(http, dest);
    if (info == nullptr) return PrinterProblem(std::string("the printer ") + dest->name + " does not answer");
    page.queue = dest->name;
    MaybeProblem problem = DefaultMedia(http, dest, info, page);
    if (ipp_attribute_t* resolution = cupsFindDestDefault(http, dest, info, "printer-resolution")) {
      int yres = 0;
      ipp_res_t units = IPP_RES_PER_INCH;
      const int xres = ippGetResolution(resolution, 0, &yres, &units);
      const double dpi = units == IPP_RES_PER_CM ? xres * 2.54 : xres;
      if (dpi >= 72 && dpi <= 4800) page.dotsPerInch = dpi;
    }
    cupsFreeDestInfo(info);
    return problem;
  });
}

MaybeProblem SubmitPage(const PrinterPage& page, const QByteArray& pdf, const std::string& title) {
  std::string queue;
  int job = 0;
  const MaybeProblem problem = WithPrinter(page.queue, [&](http_t* http, cups_dest_t* dest) -> MaybeProblem {
    queue = dest->name;
    // The page is laid out on exactly this paper, turned already where the sheet is landscape:
    // the job names the paper, so the driver does not pick its own, and asks for no scaling,
    // fitting or turning, which would move every ticket off its label.
    int count = 0;
    cups_option_t* options = nullptr;
    for (int i = 0; i < dest->num_options; ++i)
      count = cupsAddOption(dest->options[i].name, dest->options[i].value, count, &options);
    if (!page.media.empty()) count = cupsAddOption("media", page.media.c_str(), count, &options);
    count = cupsAddOption("print-scaling", "none", count, &options);
    count = cupsAddOption("fit-to-page", "false", count, &options);
    count = cupsAddOption("orientation-requested", "3", count, &options);  // portrait: as laid out
    job = cupsCreateJob(http, queue.c_str(), title.c_str(), count, options);
    cupsFreeOptions(count, options);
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
