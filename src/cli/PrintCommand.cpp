#include "cli/PrintCommand.h"

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/CommandLine.h"
#include "cli/ExitStatus.h"
#include "cli/GuiApplication.h"
#include "cli/ItemSelection.h"
#include "cli/Messages.h"
#include "cli/SheetCommand.h"
#include "cli/StockCommand.h"
#include "common/Cp1252.h"
#include "print/CupsPrinter.h"
#include "print/PrintRun.h"
#include "tickets/TicketSheet.h"

namespace tagwright {
namespace {

constexpr std::string_view kPrintUsage = R"(Usage:
  tagwright-cli print [--settings FILE] [--printer NAME] [--first N] [--stock PRODUCT]
                      [--items DB [--selection changed|all] [--auto-count N|quantity]
                       [--for-date YYYY-MM-DD]]
  tagwright-cli print [--settings FILE] [--printer NAME] [--stock PRODUCT] --calibration

print runs the main window's Print on a settings file (default VomoSett.txt in
the working directory; a new window's values where there is none, as standard
error then says): the
settings' number of pages, each laid out as one ticket sheet on the paper of
the printer (the CUPS queue NAME, else the default printer) in the orientation
of the settings ("Portrait" or "Landscape"; anything else prints portrait) and
sent to it as a job of its own, unscaled. The printer's calibration, as the
printer window keeps it, moves and stretches what is printed. Pages sent
before a failure stay printed; the failing page is not sent.

  --first N      the first page starts at ticket N (counted row by row from
                 1), its cells before it left empty: a sheet partly used
  --calibration  prints the calibration page instead: millimetre rulers along
                 the top and left edges, crosses at 20 mm/20 mm and 20 mm in
                 from the far corner, and every ticket cell of the grid

)";

constexpr std::string_view kPrintUsageEnd = R"(The items on the pages sent are then marked printed, so that a later
--selection changed leaves them out until they change again. Unattended, for
example from cron: tagwright-cli print --items shop.sqlite --selection changed

Exit status:
  0  every page was sent (or every page up to the end of the selection)
  1  "Settings Error": a setting that the layout cannot use, named below the
     message; or no such printer or no default printer, a printer whose paper
     is not known, a print server that does not answer or a refused job, each
     said in a line of its own; or a "Barcode Typing Error", reported and
     drawn as the window would
  2  the command line was wrong, or the given settings file cannot be read
)";

// A printer named on the command line is looked for in the server's list before anything else
// of the run: a name the list lacks ("" among them) prints nothing.
MaybeProblem ListedPrinter(const std::string& name) {
  std::vector<PrinterQueue> queues;
  if (MaybeProblem problem = ListPrinters(queues)) return problem;
  for (const PrinterQueue& queue : queues)
    if (queue.name == name) return std::nullopt;
  return NoSuchPrinter(name);
}

}  // namespace

int RunPrintCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
  bool help = false, calibration = false;
  std::optional<std::string> printerName;
  SheetOptions sheet;
  std::vector<Option> options = {HelpOption(help), ValueOption("--printer", printerName),
                                 FlagOption("--calibration", calibration)};
  sheet.AddTo(options);
  if (const UsageMessage message = ReadCommandLine(args, options)) return ReportUsageError(err, *message, "print");
  if (help)
    return ShowUsage(out, err,
                     std::string(kPrintUsage) + std::string(kSheetLinesUsage) + std::string(kSheetItemsUsage) +
                         std::string(kSheetStockUsage) + std::string(kPrintUsageEnd));
  if (const UsageMessage message = sheet.Check()) return ReportUsageError(err, *message, "print");
  if (calibration && sheet.items.path) return ReportUsageError(err, "--items does not go with --calibration", "print");
  if (calibration && sheet.first) return ReportUsageError(err, "--first does not go with --calibration", "print");
  SheetCommand command(sheet, "print", err);
  if (const UsageMessage message = command.LoadSettings()) return ReportUsageError(err, *message, "print");
  if (const MaybeProblem problem = command.AttachItems()) return ReportProblem(err, *problem);
  if (command.EmptySelection()) return ReportEmptySelection(err);

  EnsureGuiApplication();
  PrintRunSetup setup;
  // A printer named on the command line must be there: the default printer does not stand in.
  setup.queue = printerName.value_or("");
  setup.defaultWhenGone = false;
  setup.firstTicket = sheet.first.value_or(1);
  setup.calibration = SavedCalibration;
  PrinterState printer;  // a fresh program: the printer starts in portrait
  PrintRunResult result;
  // A named printer that is not listed ends the run before the stock is read.
  if (printerName) result.problem = ListedPrinter(*printerName);
  if (result.problem) {
    result.problem->detail = NothingPrinted(result.problem->text);
  } else {
    if (sheet.stock) {
      // The stock measures from the paper's corner, the grid from the printable area of the
      // paper the run prints on; a printer that does not answer stops the run below as ever.
      const Outcome<RunPaper> paper = PaperOfRun(command.Settings(), printer, setup);
      const QMarginsF margins =
          paper ? SheetMargins(paper->page, SheetOrientation(command.Settings(), printer)) : QMarginsF();
      if (const int status = command.UseStock(margins.left(), margins.top()); status != kExitOk) return status;
    }
    result = calibration ? RunCalibrationPage(command.Settings(), printer, {}, setup)
                         : RunPrint(command.Run(), printer, {}, setup);
  }
  command.SayTypingErrors();
  if (!result.calibrationNote.empty()) ReportFailure(err, ShownText(result.calibrationNote));
  if (result.noMoreItems) ReportNoMoreItems(err);
  // Items whose barcode cannot be printed are not among those drawn, so not marked.
  int status = command.SayRefused(true);
  const MaybeProblem marking =
      result.itemsPrinted.empty() ? MaybeProblem() : command.Store().MarkPrinted(result.itemsPrinted, command.RunDay());
  const auto stoppedAfterSent = [&err, &result](const std::string& why) {
    ReportFailure(err, std::to_string(result.pagesSent) + " page(s) sent; then " + why);
    return kExitRefused;
  };
  if (result.problem) {
    ReportProblem(err, *result.problem);
    status = stoppedAfterSent(result.problem->text);
  }
  if (marking) status = stoppedAfterSent(marking->text);
  return status;
}

}  // namespace tagwright
