#include "cli/BarcodeCommand.h"

#include "cli/BarcodeFile.h"
#include "cli/BarcodeOptions.h"
#include "cli/Cli.h"
#include "cli/Messages.h"

namespace tagwright {

int RunBarcodeCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
  BarcodeOptions options;
  if (const UsageMessage message = ReadBarcodeOptions(args, options)) return ReportUsageError(err, *message);
  if (options.help) return ShowUsage(out, err, kCliUsage);
  if (options.json || options.batch) return ReportUsageError(err, "barcode takes neither --json nor --batch");
  if (!options.outFile) return ReportUsageError(err, "barcode needs --out FILE");
  if (!IsBarcodeFileName(*options.outFile)) return ReportUsageError(err, "--out FILE must end in .svg, .png or .pdf");
  std::string text;
  if (const UsageMessage message = ReadTextBytes(options, text)) return ReportUsageError(err, *message);

  const SingleRun run = RunInNewWindow(options, text, err);
  if (const MaybeProblem problem =
          WriteBarcodeFile(*options.outFile, options.type, run.pipeline.ModifiedText(), options.size))
    return ReportProblem(err, *problem);
  return run.Status();
}

}  // namespace tagwright
