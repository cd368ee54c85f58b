#include "cli/PrintCommand.h"

#include <optional>
#include <ostream>

#include "cli/CommandLine.h"
#include "cli/ExitStatus.h"
#include "cli/GuiApplication.h"
#include "cli/Messages.h"
#include "cli/SheetSettings.h"
#include "print/PrintRun.h"

namespace tagwright {
namespace {

constexpr std::string_view kPrintUsage = R"(Usage:
  tagwright-cli print [--settings FILE]

print runs the main window's Print on a settings file (default VomoSett.txt in
the working directory; a new window's values where there is none): the
settings' number of pages, each laid out as one ticket sheet on an A4 page in
the orientation of the settings ("Portrait" or "Landscape"; anything else
prints portrait) and sent to the default CUPS printer as a job of its own.
Pages sent before a failure stay printed; the failing page is not sent.

Exit status:
  0  every page was sent
  1  "Settings Error": a setting that the layout cannot use, no default
     printer, a print server that does not answer or a refused job (or a
     "Barcode Typing Error", reported and drawn as the window would)
  2  the command line was wrong, or the given settings file cannot be read
)";

}  // namespace

int RunPrintCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
  bool help = false;
  std::optional<std::string> settingsFile;
  const Option options[] = {HelpOption(help), ValueOption("--settings", settingsFile)};
  if (const UsageMessage message = ReadCommandLine(args, options)) return ReportUsageError(err, *message, "print");
  if (help) return ShowUsage(out, err, kPrintUsage);
  SheetSettings sheet;
  if (const UsageMessage message = LoadSheetSettings(settingsFile, sheet, err))
    return ReportUsageError(err, *message, "print");

  EnsureGuiApplication();
  PrinterState printer;  // a fresh program: the printer starts in portrait
  const PrintRunResult result = RunPrint(sheet.controls, printer, {});
  if (result.problem) {
    ReportSettingsError(err, result.problem->detail);
    ReportFailure(err, std::to_string(result.pagesSent) + " page(s) sent; then " + result.problem->text);
    return kExitRefused;
  }
  return sheet.Status();
}

}  // namespace tagwright
