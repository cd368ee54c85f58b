#pragma once
// Print: NoOfPages sheets, each laid out on a page of its own and sent to the default CUPS
// queue as a job of its own; at most kMostPagesPerRun of them.
//
// A page is first built completely as a PDF in memory and submitted only once its sheet was
// laid out without failure, so that a failing page never reaches the printer, while pages
// already sent stay printed.
#include <QByteArray>
#include <QPageLayout>
#include <functional>
#include <optional>
#include <string>

#include "common/Problem.h"
#include "print/CupsPrinter.h"
#include "print/PageBound.h"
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
  // Before each page, counted from 1 to pages: false stops the run there, and the pages sent
  // stay printed. A run so stopped is cancelled, not failed: no "Settings Error".
  std::function<bool(int page, int pages)> progress;
};

// Where a page goes, and where its paper comes from: the default CUPS queue unless given.
using PageSubmitter = std::function<MaybeProblem(const QByteArray& pdf, const std::string& title)>;
using PageQuery = std::function<MaybeProblem(PrinterPage&)>;

struct PrintRunResult {
  int pagesSent = 0;
  bool cancelled = false;  // the progress hook stopped the run before its last page
  // What stopped the run; its detail is what the operator was told beside "Settings Error".
  MaybeProblem problem;
  bool failed() const noexcept { return problem.has_value(); }
};

// The run of the Print button. host: the host's inventory window, null in this program; it
// also stands for the host's printer choice, which is never attached, so the default stays.
PrintRunResult RunPrint(SettingsControls& controls, PrinterState& printer, const PrintRunHooks& hooks,
                        InventoryBrowser* host = nullptr, const PageSubmitter& submit = SubmitToDefaultPrinter,
                        const PageQuery& query = QueryDefaultPrinterPage);

}  // namespace tagwright
