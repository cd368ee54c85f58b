#pragma once
// The CUPS queues, as the print run needs them: the list of them, what paper and resolution a
// queue prints on, and taking one PDF as one job. Every exchange with the print server (each
// function below, and the withdrawal of a job) ends within kPrintServerSeconds and a moment
// from connecting on, however often libcups connects again meanwhile: a server that accepts
// and never answers, or that answers a byte now and then, must not freeze the window.
#include <QByteArray>
#include <QMarginsF>
#include <QSizeF>
#include <string>
#include <utility>
#include <vector>

#include "common/Problem.h"

namespace tagwright {

inline constexpr double kPrintServerSeconds = 5;

// The print server that a thread asks: libcups keeps it (cupsSetServer, else CUPS_SERVER or
// client.conf) per thread, with the encryption and the user, so a question asked on a thread of
// its own takes the asking thread's along.
class PrintServerOfThread {
 public:
  PrintServerOfThread();  // the calling thread's
  void UseHere() const;   // makes it the calling thread's

 private:
  std::string server_;  // "host:port", or a local socket's path
  int encryption_ = 0;
  std::string user_;
};

// A queue of the print server, as the printer window lists it.
struct PrinterQueue {
  enum class State { Ready, Stopped, NotAccepting };
  std::string name;
  std::string description;  // the queue's own words for itself, often the printer's model
  bool isDefault = false;
  State state = State::Ready;
};

// The print server's queues in its own order (by name): the system's list of printers.
MaybeProblem ListPrinters(std::vector<PrinterQueue>& queues);

// The problem of a queue name that the print server does not know.
Problem NoSuchPrinter(const std::string& queue);

// A queue's paper and resolution: the page is built on exactly that paper, so that nothing
// between here and the printer scales it, at that resolution, so that the text metrics are
// the printer's and bar edges fall on its dots; positions count from its printable area.
struct PrinterPage {
  std::string queue;  // the queue that answered
  std::string media;  // the paper's name as the job names it ("iso_a4_210x297mm")
  QSizeF paperMillimetres{210, 297};
  QMarginsF marginsMillimetres;  // the unprintable edges, portrait
  double dotsPerInch = 600;
  // The queue's own options (its defaults and the user's), as the server listed them.
  std::vector<std::pair<std::string, std::string>> options;
};

// Asks a queue (queue "": the default one) of the print server (the local one, or
// CUPS_SERVER's) for the paper its driver prints on by default and its resolution. No such
// queue, no default printer, a server that does not answer, a printer that is stopped or does
// not accept jobs, and a paper that the queue does not make known are each a problem.
MaybeProblem QueryPrinterPage(const std::string& queue, PrinterPage& page);

// Submits one PDF, laid out on page's paper, as one job to page.queue (the page as
// QueryPrinterPage answered it, its options taken along), asking that it be printed on that paper
// unscaled and unturned. Only whether the queue takes the page now is asked again. Besides the
// problems above, a job refused at any step is one, and such a job is withdrawn, in an exchange
// of its own, so that no part of it prints.
MaybeProblem SubmitPage(const PrinterPage& page, const QByteArray& pdf, const std::string& title);

}  // namespace tagwright
