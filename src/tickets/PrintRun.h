#pragma once
// Print: NoOfPages sheets, each laid out on a page of its own and sent to the default CUPS
// queue as a job of its own.
//
// A page is first built completely as a PDF in memory and submitted only once its sheet was
// laid out without failure, so that a failing page never reaches the printer, while pages
// already sent stay printed.
#include <QByteArray>
#include <QMarginsF>
#include <QPageLayout>
#include <QSizeF>
#include <functional>
#include <optional>
#include <string>

#include "settings/SettingsFile.h"
#include "tickets/InventoryBrowser.h"
#include "tickets/PainterSurface.h"

namespace tagwright {

// What a printer keeps for as long as the program runs: the orientation that the last run
// set, which "Roll" and any other text of List1 leave as it is, and the font and colour that
// the last drawn line left (the sheet does not set every part of the font on every line).
struct PrinterState {
  QPageLayout::Orientation orientation = QPageLayout::Portrait;
  std::optional<PainterSurface::Pen> pen;  // none until the first page
};

// The window's part of a run. Each may be empty.
struct PrintRunHooks {
  std::function<void()> busy;           // the hourglass, at the start
  // The one "Settings Error" box, shown modally; detail: what the operator is told beside
  // it where no setting explains the failure (a printer fault), else empty.
  std::function<void(const std::string& detail)> settingsError;
  std::function<void()> beep;           // at the end of a run that did not fail
  std::function<void()> normal;         // the normal pointer, at the end whatever happened
  // Sees each page's PDF before it is submitted (tests look at the layout there).
  std::function<void(const QByteArray&)> pageBuilt;
};

// Where a page goes. Gives "" when the job was accepted, else why not.
using PageSubmitter = std::function<std::string(const QByteArray& pdf, const std::string& title)>;

// Submits one PDF as one job to the default destination of the CUPS server (the local one,
// or CUPS_SERVER's): no default, a server that does not answer within a few seconds, a
// printer that is stopped or does not accept jobs, and a job refused at any step are each a
// failure, and no part of the job is left with the server.
std::string SubmitToDefaultPrinter(const QByteArray& pdf, const std::string& title);

struct PrintRunResult {
  int pagesSent = 0;
  bool failed = false;
  std::string problem;  // for logs and the command line; the operator sees "Settings Error"
  std::string detail;   // what the operator is told beside it, as given to the hook
};

// Every exchange with the print server of one connection, from connecting on, ends within
// this many seconds: a server that accepts and never answers must not freeze the window.
inline constexpr double kPrintServerSeconds = 5;

// Page resolution; text metrics follow it.
// The default printer's paper and resolution: the page is built to them, so that the text
// metrics are those of the printer, and positions count from its printable area.
struct PrinterPage {
  QSizeF paperMillimetres{210, 297};
  QMarginsF marginsMillimetres;  // the unprintable edges, portrait
  double dotsPerInch = 600;
};

// Asks the default CUPS queue for its default media and resolution; gives the problem, or an
// empty text, with `page` filled. A server that does not answer is bounded by a timeout.
std::string QueryDefaultPrinterPage(PrinterPage& page);
using PageQuery = std::function<std::string(PrinterPage&)>;

// The run of the Print button. host: the host's inventory window, null in this program; it
// also stands for the host's printer choice, which is never attached, so the default stays.
// submit: the default CUPS queue unless given.
PrintRunResult RunPrint(SettingsControls& controls, PrinterState& printer, const PrintRunHooks& hooks,
                        InventoryBrowser* host = nullptr, const PageSubmitter& submit = SubmitToDefaultPrinter,
                        const PageQuery& query = QueryDefaultPrinterPage);

}  // namespace tagwright
