#pragma once
// The default CUPS queue, as the print run needs it: what paper and resolution it prints on,
// and taking one PDF as one job. Every exchange with the print server of one connection, from
// connecting on, ends within kPrintServerSeconds: a server that accepts and never answers, or
// that answers a byte now and then, must not freeze the window.
#include <QByteArray>
#include <QMarginsF>
#include <QSizeF>
#include <string>

#include "common/Problem.h"

namespace tagwright {

inline constexpr double kPrintServerSeconds = 5;

// The default printer's paper and resolution: the page is built to them, so that the text
// metrics are those of the printer, and positions count from its printable area.
struct PrinterPage {
  QSizeF paperMillimetres{210, 297};
  QMarginsF marginsMillimetres;  // the unprintable edges, portrait
  double dotsPerInch = 600;
};

// Asks the default queue of the print server (the local one, or CUPS_SERVER's) for its default
// media and resolution and fills `page` with them. No default printer, a server that does not
// answer, and a printer that is stopped or does not accept jobs are each a problem.
MaybeProblem QueryDefaultPrinterPage(PrinterPage& page);

// Submits one PDF as one job to the default queue. Besides the problems above, a job refused
// at any step is one, and such a job is withdrawn, in an exchange of its own, so that no part of
// it prints.
MaybeProblem SubmitToDefaultPrinter(const QByteArray& pdf, const std::string& title);

}  // namespace tagwright
