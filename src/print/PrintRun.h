#pragma once
// Print: NoOfPages sheets, each laid out on a page of its own and sent to the chosen CUPS queue
// (the default one unless a printer is chosen) as a job of its own; at most kMostPagesPerRun of
// them.
//
// A page is first built completely as a PDF in memory and submitted only once its sheet was
// laid out without failure, so that a failing page never reaches the printer, while pages
// already sent stay printed.
#include <QByteArray>
#include <QPageLayout>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/Problem.h"
#include "print/CupsPrinter.h"
#include "print/PageBound.h"
#include "print/PrinterChoice.h"
#include "print/SheetPaper.h"
#include "settings/TicketSettings.h"
#include "stock/Grid.h"
#include "tickets/PainterSurface.h"
#include "tickets/SheetRun.h"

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
  std::function<void()> busy;  // the hourglass, at the start
  // The one "Settings Error" box, shown modally; detail: what the operator is told beside
  // it where no setting explains the failure (a printer fault), else empty.
  std::function<void(const std::string& detail)> settingsError;
  std::function<void()> beep;  // at the end of a run that did not fail
  // The end of the selection of items during a sheet: the system beep and the one "No More
  // Items" box, shown modally; the page drawn so far then prints and the run ends.
  std::function<void()> noMoreItems;
  std::function<void()> normal;  // the normal pointer, at the end whatever happened
  // Sees each page's PDF before it is submitted (tests look at the layout there).
  std::function<void(const QByteArray&)> pageBuilt;
  // Before each page, counted from 1 to pages: false stops the run there, and the pages sent
  // stay printed. A run so stopped is cancelled, not failed: no "Settings Error".
  std::function<bool(int page, int pages)> progress;
  // Once the printer is known, before the first page: where the pages go (its queue, paper and
  // resolution), and, when the chosen printer is gone, why the default printer prints instead
  // ("" when it was there or none was chosen).
  std::function<void(const PrinterPage& page, const std::string& fallback)> printer;
};

// How the run reaches the print server; CUPS unless a test gives its own.
using PageSubmitter = std::function<MaybeProblem(const PrinterPage&, const QByteArray& pdf, const std::string& title)>;
using PageQuery = std::function<MaybeProblem(const std::string& queue, PrinterPage&)>;

// Where and how a run prints, beyond the settings.
struct PrintRunSetup {
  // The chosen printer's queue; "" prints on the default printer. A chosen queue that is gone
  // prints on the default printer too, saying so, unless that is refused.
  std::string queue;
  bool defaultWhenGone = true;
  // The first page leaves the cells before this one empty (1: none), counted row by row.
  std::int64_t firstTicket = 1;
  // The calibration of a queue by its name; empty: none.
  std::function<Calibration(const std::string& queue)> calibration;
  // The calibration page outlines the labels of this stock on the printer's paper, where one is
  // chosen: given the page the run prints on, the outlines in twips from its printable area.
  std::function<std::vector<LabelOutline>(const PrinterPage&, QPageLayout::Orientation)> labels;
  PageSubmitter submit = SubmitPage;
  PageQuery query = QueryPrinterPage;
};

struct PrintRunResult {
  int pagesSent = 0;
  std::string queue;         // where the pages went, once the printer was known
  bool cancelled = false;    // the progress hook stopped the run before its last page
  bool noMoreItems = false;  // the selection of items ended during the last page sent
  // The items on the pages sent, each once: those a print marks printed.
  std::vector<std::int64_t> itemsPrinted;
  // Where the printer's kept calibration had values that are no number, taken as neutral: the
  // sentence the operator reads once for the run; empty otherwise.
  std::string calibrationNote;
  // What stopped the run; its detail is what the operator was told beside "Settings Error".
  MaybeProblem problem;
  bool Failed() const noexcept { return problem.has_value(); }
};

// The orientation a run lays its sheets out in: LorP's "Portrait" or "Landscape"; "Roll" and
// any other text leave the printer's as the last run set it.
QPageLayout::Orientation SheetOrientation(const TicketSettings& settings, const PrinterState& printer);

// The printer a run prints on, asked once for the whole run: the chosen queue's paper and
// resolution, or the default printer's where none is chosen or the chosen one is gone (then
// `fallback` says so).
struct RunPrinter {
  PrinterPage page;
  std::string fallback;
};
Outcome<RunPrinter> PrinterOfRun(const PrintRunSetup& setup);

// The paper that a run would print on now, as its sheet would lie on it. The problem where no
// printer makes its paper known.
struct RunPaper {
  PrinterPage page;
  SheetPaper sheet;
};
Outcome<RunPaper> PaperOfRun(const TicketSettings& settings, const PrinterState& printer, const PrintRunSetup& setup);

// The run of the Print button, on the run's own settings and item cursor. The items handed over
// during the run are the run's: the caller decides what of it the window keeps.
PrintRunResult RunPrint(SheetRun& run, PrinterState& printer, const PrintRunHooks& hooks,
                        const PrintRunSetup& setup = {});

// What the operator is told beside "Settings Error" when a run ends before its first page.
std::string NothingPrinted(const std::string& why);

// One page for calibrating a printer, on the chosen printer with its calibration, as a job of
// its own: rulers in millimetres along the top and left edges of the printable area, crosses at
// 20 mm/20 mm and at the far corner, and the outline of every ticket cell of the settings' grid
// (LSM, TSM, GBC, GBR, Across, Down). Failures are reported as a run's.
PrintRunResult RunCalibrationPage(const TicketSettings& settings, PrinterState& printer, const PrintRunHooks& hooks,
                                  const PrintRunSetup& setup = {});

}  // namespace tagwright
