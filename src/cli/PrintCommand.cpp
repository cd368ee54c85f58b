#include "cli/PrintCommand.h"

#include <cstdint>
#include <optional>
#include <ostream>
#include <vector>

#include "cli/CommandLine.h"
#include "cli/ExitStatus.h"
#include "cli/GuiApplication.h"
#include "cli/ItemSelection.h"
#include "cli/Messages.h"
#include "cli/SheetSettings.h"
#include "cli/StockCommand.h"
#include "common/Cp1252.h"
#include "print/PrintRun.h"
#include "tickets/TicketSheet.h"

namespace tagwright {
namespace {

constexpr std::string_view kPrintUsage = R"(Usage:
  tagwright-cli print [--settings FILE] [--printer NAME] [--first N] [--stock PRODUCT]
                      [--items DB [--selection changed|all] [--auto-count N|quantity]]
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

// Marks the items of the pages sent as printed; the items of a page that was not sent stay as
// they were, to be printed again.
MaybeProblem MarkSentItemsPrinted(ItemStore& store, const std::vector<std::vector<std::int64_t>>& itemsOfPage,
                                  int pagesSent) {
  std::vector<std::int64_t> printed;
  for (std::size_t page = 0; page < itemsOfPage.size() && page < static_cast<std::size_t>(pagesSent); ++page)
    printed.insert(printed.end(), itemsOfPage[page].begin(), itemsOfPage[page].end());
  if (printed.empty()) return std::nullopt;
  return store.MarkPrinted(printed);
}

}  // namespace

int RunPrintCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
  bool help = false, calibration = false;
  std::optional<std::string> settingsFile, printerName, stock;
  std::optional<long long> first;
  SheetItemOptions items;
  std::vector<Option> options = {HelpOption(help), ValueOption("--settings", settingsFile),
                                 ValueOption("--printer", printerName), ValueOption("--stock", stock),
                                 WholeNumberOption("--first", 1, kMostTicketsPerSheet, first),
                                 FlagOption("--calibration", calibration)};
  items.AddTo(options);
  if (const UsageMessage message = ReadCommandLine(args, options)) return ReportUsageError(err, *message, "print");
  if (help)
    return ShowUsage(out, err,
                     std::string(kPrintUsage) + std::string(kSheetItemsUsage) + std::string(kSheetStockUsage) +
                         std::string(kPrintUsageEnd));
  if (const UsageMessage message = items.Check()) return ReportUsageError(err, *message, "print");
  if (calibration && items.path) return ReportUsageError(err, "--items does not go with --calibration", "print");
  if (calibration && first) return ReportUsageError(err, "--first does not go with --calibration", "print");
  SheetSettings sheet;
  const SheetBarcode barcode = items.path ? SheetBarcode::OfTheItems : SheetBarcode::OfTheSettings;
  if (const UsageMessage message = LoadSheetSettings(settingsFile, barcode, sheet, err))
    return ReportUsageError(err, *message, "print");

  ItemStore store;
  std::optional<AttachedItems> attached;
  if (const MaybeProblem problem = AttachedItems::Attach(items, sheet, err, store, attached))
    return ReportProblem(err, *problem);
  if (attached && attached->Empty()) return ReportEmptySelection(err);

  EnsureGuiApplication();
  PrintRunSetup setup;
  PrintRunHooks hooks;
  // The items handed over by the time each page was laid out, page by page: a ticket's item is
  // handed over as the ticket begins, so these are the items on that page and the ones before.
  std::vector<std::vector<std::int64_t>> itemsOfPage;
  if (attached) {
    setup.host = &attached->Stepper();
    hooks.pageBuilt = [&](const QByteArray&) { itemsOfPage.push_back(attached->Stepper().TakeHandedOver()); };
  }
  setup.firstTicket = first.value_or(1);
  setup.calibration = SavedCalibration;
  PrinterState printer;  // a fresh program: the printer starts in portrait
  PrintRunResult result;
  // The named printer, chosen as the printer window chooses: by its place in the list.
  std::optional<FixedPrinterChoice> choice;
  std::string text;
  if (printerName) result.problem = ChoiceOfQueue(*printerName, setup.list, text);
  if (result.problem) {
    result.problem->detail = NothingPrinted(result.problem->text);
  } else {
    if (printerName) setup.printerChoice = &choice.emplace(text);
    if (stock) {
      // The stock measures from the paper's corner, the grid from the printable area of the
      // paper the run prints on; a printer that does not answer stops the run below as ever.
      PrinterPage page;
      SheetPaper paper;
      const QMarginsF margins = PaperOfRun(sheet.controls, printer, setup, page, paper)
                                    ? QMarginsF()
                                    : SheetMargins(page, SheetOrientation(sheet.controls, printer));
      if (const std::optional<int> status =
              UseNamedStock(*stock, margins.left(), margins.top(), sheet.controls, "print", err))
        return *status;
    }
    result = calibration ? RunCalibrationPage(sheet.controls, printer, {}, setup)
                         : RunPrint(sheet.controls, printer, hooks, setup);
  }
  if (!result.calibrationNote.empty()) ReportFailure(err, ShownText(result.calibrationNote));
  if (result.noMoreItems) ReportNoMoreItems(err);
  // Items whose barcode cannot be printed are not among those handed over, so not marked.
  const int refused = attached ? attached->ReportRefused(err, true) : kExitOk;
  const MaybeProblem marking = MarkSentItemsPrinted(store, itemsOfPage, result.pagesSent);
  const auto stoppedAfterSent = [&err, &result](const std::string& why) {
    ReportFailure(err, std::to_string(result.pagesSent) + " page(s) sent; then " + why);
    return kExitRefused;
  };
  int status = refused != kExitOk ? refused : sheet.Status();
  if (result.problem) {
    ReportProblem(err, *result.problem);
    status = stoppedAfterSent(result.problem->text);
  }
  if (marking) status = stoppedAfterSent(marking->text);
  return status;
}

}  // namespace tagwright
