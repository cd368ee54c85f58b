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

// One exchange with the print server (the list, a queue's paper, a page, a withdrawal), ended
// by its deadline however the server behaves and however often libcups connects again meanwhile.
// libcups waits in a read or a write for as long as the server sends or takes a byte now and
// then, and after a failed read it connects again on the same connection and waits anew
// (libcups 2.4 does so in cupsSendRequest and for each request after a failed one, such as the
// question for the default printer in cupsGetDests2). So the deadline is kept twice: libcups
// asks KeepWaiting whenever the server is quiet for a tick, which gives up once the deadline
// has passed; and from then on a watchdog thread shuts whatever socket the connection holds,
// tick after tick until the exchange is released, for a server that sends faster than the
// tick and so is never quiet.
class BoundedExchange {
 public:
  BoundedExchange()
      : deadline_(Clock::now() +
                  std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kPrintServerSeconds))),
        http_(httpConnect2(cupsServer(), ippPort(), nullptr, 0 /* any address family */, cupsEncryption(), 1,
                           static_cast<int>(kPrintServerSeconds * 1000), nullptr)) {
    if (http_ == nullptr) return;
    httpSetTimeout(http_, std::chrono::duration<double>(kTick).count(), &BoundedExchange::KeepWaiting, this);
    watchdog_ = std::thread([this] { Watch(); });
  }
  ~BoundedExchange() {
    Release();
    httpClose(http_);
  }
  BoundedExchange(const BoundedExchange&) = delete;
  BoundedExchange& operator=(const BoundedExchange&) = delete;

  http_t* http() const noexcept { return http_; }  // null when nothing took the connection

  // Ends the watch once the connection is no longer used; true when the deadline came first, so
  // that libcups gave up or its socket was cut, whatever it made of that.
  bool Release() {
    {
      const std::lock_guard lock(mutex_);
      released_ = true;
    }
    wake_.notify_one();
    if (watchdog_.joinable()) watchdog_.join();
    return cut_ || gaveUp_;
  }

 private:
  // How often a quiet server's deadline is looked at, and how often the watchdog cuts.
  static constexpr std::chrono::milliseconds kTick{100};

  // libcups's question when the server has been quiet for a tick: 1 waits on, 0 gives up.
  static int KeepWaiting(http_t*, void* data) {
    auto* exchange = static_cast<BoundedExchange*>(data);
    if (Clock::now() < exchange->deadline_) return 1;
    exchange->gaveUp_ = true;
    return 0;
  }

  void Watch() {
    std::unique_lock lock(mutex_);
    if (wake_.wait_until(lock, deadline_, [this] { return released_; })) return;
    cut_ = true;
    // The socket libcups uses now; after a cut it may connect again, so the new one is cut too.
    do ::shutdown(httpGetFd(http_), SHUT_RDWR);
    while (!wake_.wait_for(lock, kTick, [this] { return released_; }));
  }

  const Clock::time_point deadline_;
  http_t* const http_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool released_ = false;  // guarded by mutex_
  bool cut_ = false;       // guarded by mutex_; read by the owner once the watchdog has ended
  bool gaveUp_ = false;    // set and read on the thread that uses the connection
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

MaybeProblem NotReady(const std::string& queue, PrinterQueue::State state) {
  switch (state) {
    case PrinterQueue::State::Stopped: return PrinterProblem("the printer " + queue + " is stopped");
    case PrinterQueue::State::NotAccepting: return PrinterProblem("the printer " + queue + " is not accepting jobs");
    case PrinterQueue::State::Ready: break;
  }
  return std::nullopt;
}
MaybeProblem NotReady(const cups_dest_t& dest) { return NotReady(dest.name, StateOf(dest)); }

// Whether the queue takes a page now, asked of that queue alone on the exchange's connection: a
// run asks it for each page, for a queue may be stopped between two pages.
MaybeProblem QueueReady(http_t* http, const std::string& queue) {
  ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
  char uri[HTTP_MAX_URI];
  httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/printers/%s", queue.c_str());
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
  static const char* const kAsked[] = {"printer-state", "printer-is-accepting-jobs"};
  ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2, nullptr, kAsked);
  ipp_t* response = cupsDoRequest(http, request, "/");
  const ipp_status_t status = cupsLastError();
  MaybeProblem problem;
  if (status == IPP_STATUS_ERROR_NOT_FOUND) {
    problem = NoSuchPrinter(queue);
  } else if (response == nullptr || status > IPP_STATUS_OK_CONFLICTING) {
    problem = PrinterProblem("the printer " + queue + " does not answer: " + cupsLastErrorString());
  } else {
    ipp_attribute_t* state = ippFindAttribute(response, "printer-state", IPP_TAG_ENUM);
    ipp_attribute_t* accepting = ippFindAttribute(response, "printer-is-accepting-jobs", IPP_TAG_BOOLEAN);
    problem =
        NotReady(queue, state != nullptr && ippGetInteger(state, 0) == IPP_PSTATE_STOPPED ? PrinterQueue::State::Stopped
                        : accepting != nullptr && !ippGetBoolean(accepting, 0) ? PrinterQueue::State::NotAccepting
                                                                               : PrinterQueue::State::Ready);
  }
  ippDelete(response);
  return problem;
}

// Runs `use` with the server's queues in one exchange that ends within kPrintServerSeconds from
// connecting on, however the server behaves; gives the problem, or what `use` gives.
MaybeProblem WithQueues(const std::function<MaybeProblem(http_t*, int count, cups_dest_t* dests)>& use) {
  BoundedExchange exchange;
  if (exchange.http() == nullptr) return NoAnswer();
  cups_dest_t* dests = nullptr;
  // An exchange ended by its deadline here gives no printers.
  const int count = cupsGetDests2(exchange.http(), &dests);
  MaybeProblem problem = use(exchange.http(), count, dests);
  // Whatever the calls made of an exchange ended by its deadline, the operator hears that the
  // server does not answer.
  if (exchange.Release()) problem = NoAnswer();
  cupsFreeDests(count, dests);
  return problem;
}

// Runs `use` on a queue of the server (queue "": the default one) when that queue is ready. The
// queue is looked up in the server's list of one bounded exchange: libcups's look-up of one
// queue by name, where that queue is not found (a server that does not answer in time), goes
// on to search the network on a connection of its own, which no deadline of ours bounds.
MaybeProblem WithPrinter(const std::string& queue, const std::function<MaybeProblem(http_t*, cups_dest_t*)>& use) {
  return WithQueues([&](http_t* http, int count, cups_dest_t* dests) -> MaybeProblem {
    cups_dest_t* dest = cupsGetDest(queue.empty() ? nullptr : queue.c_str(), nullptr, count, dests);
    if (dest == nullptr) return queue.empty() ? PrinterProblem("there is no default printer") : NoSuchPrinter(queue);
    if (MaybeProblem problem = NotReady(*dest)) return problem;
    return use(http, dest);
  });
}

// An integer member of an IPP collection, 0 where it has none.
int Member(ipp_t* collection, const char* name) {
  return ippGetInteger(ippFindAttribute(collection, name, IPP_TAG_INTEGER), 0);
}

// The paper the queue's driver prints on unless told otherwise: the size and margins of its
// "media-col-default", named as its "media-default" names it. libcups's own default-media call
// answers the locale's paper where the queue's options name none, which is not what the driver
// prints on; and its look-up by name answers a label printer's 2 × 1 in label with the width of
// the driver's widest paper, so sizes come from the printer's own attributes or from the name.
MaybeProblem DefaultMedia(http_t* http, cups_dest_t* dest, cups_dinfo_t* info, PrinterPage& page) {
  ipp_attribute_t* named = cupsFindDestDefault(http, dest, info, "media");
  const std::string name =
      named != nullptr && ippGetString(named, 0, nullptr) != nullptr ? ippGetString(named, 0, nullptr) : "";
  // In hundredths of a millimetre, as IPP gives them.
  int width = 0, length = 0, left = 0, top = 0, right = 0, bottom = 0;
  if (ipp_attribute_t* col = cupsFindDestDefault(http, dest, info, "media-col")) {
    ipp_t* media = ippGetCollection(col, 0);
    ipp_t* size = ippGetCollection(ippFindAttribute(media, "media-size", IPP_TAG_BEGIN_COLLECTION), 0);
    width = Member(size, "x-dimension");
    length = Member(size, "y-dimension");
    left = Member(media, "media-left-margin");
    top = Member(media, "media-top-margin");
    right = Member(media, "media-right-margin");
    bottom = Member(media, "media-bottom-margin");
  }
  if ((width <= 0 || length <= 0) && !name.empty()) {
    if (pwg_media_t* pwg = pwgMediaForPWG(name.c_str())) {
      width = pwg->width;
      length = pwg->length;
    }
  }
  if (width <= 0 || length <= 0)
    return PrinterProblem(std::string("the printer ") + dest->name + " does not make its paper known");
  page.media = name;
  if (page.media.empty()) {
    if (pwg_media_t* pwg = pwgMediaForSize(width, length); pwg != nullptr && pwg->pwg != nullptr) page.media = pwg->pwg;
  }
  page.paperMillimetres = QSizeF(width / 100.0, length / 100.0);
  page.marginsMillimetres = QMarginsF(left / 100.0, top / 100.0, right / 100.0, bottom / 100.0);
  return std::nullopt;
}

}  // namespace

PrintServerOfThread::PrintServerOfThread() : server_(cupsServer()), encryption_(cupsEncryption()), user_(cupsUser()) {
  if (!server_.starts_with('/')) server_ += ":" + std::to_string(ippPort());
}

void PrintServerOfThread::UseHere() const {
  cupsSetServer(server_.c_str());
  cupsSetEncryption(static_cast<http_encryption_t>(encryption_));
  cupsSetUser(user_.c_str());
}

Problem NoSuchPrinter(const std::string& queue) {
  return {Problem::Reason::NoSuchPrinter, "there is no printer " + queue};
}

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
    // The queue's own options, which every page's job takes along.
    page.options.clear();
    for (int i = 0; i < dest->num_options; ++i)
      page.options.emplace_back(dest->options[i].name, dest->options[i].value);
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
  const std::string& queue = page.queue;
  int job = 0;
  // The queue as the run asked it once, and on this page's exchange only whether it takes the
  // page now: the server's list is not read again for every page.
  BoundedExchange exchange;
  MaybeProblem problem = exchange.http() == nullptr ? MaybeProblem(NoAnswer()) : QueueReady(exchange.http(), queue);
  if (!problem) {
    http_t* http = exchange.http();
    // The page is laid out on exactly this paper, turned already where the sheet is landscape:
    // the job names the paper, so the driver does not pick its own, and asks for no scaling,
    // fitting or turning, which would move every ticket off its label.
    int count = 0;
    cups_option_t* options = nullptr;
    for (const auto& [name, value] : page.options) count = cupsAddOption(name.c_str(), value.c_str(), count, &options);
    if (!page.media.empty()) count = cupsAddOption("media", page.media.c_str(), count, &options);
    count = cupsAddOption("print-scaling", "none", count, &options);
    count = cupsAddOption("fit-to-page", "false", count, &options);
    count = cupsAddOption("orientation-requested", "3", count, &options);  // portrait: as laid out
    job = cupsCreateJob(http, queue.c_str(), title.c_str(), count, options);
    cupsFreeOptions(count, options);
    if (job == 0) {
      problem = PrinterProblem("the printer " + queue + " refused the job: " + cupsLastErrorString());
    } else if (cupsStartDocument(http, queue.c_str(), job, title.c_str(), CUPS_FORMAT_PDF, 1) != HTTP_STATUS_CONTINUE) {
      problem = PrinterProblem("the printer " + queue + " refused the page: " + cupsLastErrorString());
    } else if (cupsWriteRequestData(http, pdf.constData(), static_cast<size_t>(pdf.size())) != HTTP_STATUS_CONTINUE) {
      cupsFinishDocument(http, queue.c_str());
      problem = PrinterProblem("the page could not be sent to " + queue + ": " + cupsLastErrorString());
    } else if (cupsFinishDocument(http, queue.c_str()) > IPP_STATUS_OK_EVENTS_COMPLETE) {
      problem = PrinterProblem("the printer " + queue + " did not take the page: " + cupsLastErrorString());
    }
  }
  // Whatever the calls made of an exchange ended by its deadline, the operator hears that the
  // server does not answer.
  if (exchange.Release()) problem = NoAnswer();
  // A job that was created but not completed is withdrawn, so that no part of it prints; on a
  // connection of its own, as the job's connection may have been cut.
  if (problem && job != 0) {
    BoundedExchange withdrawal;
    if (withdrawal.http() != nullptr) cupsCancelJob2(withdrawal.http(), queue.c_str(), job, 0);
  }
  return problem;
}

}  // namespace tagwright
