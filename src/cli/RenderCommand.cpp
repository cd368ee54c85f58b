#include "cli/RenderCommand.h"

#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>
#include <ostream>
#include <vector>

#include "cli/CommandLine.h"
#include "cli/ExitStatus.h"
#include "cli/FileNames.h"
#include "cli/GuiApplication.h"
#include "cli/ItemSelection.h"
#include "cli/Messages.h"
#include "cli/PictureFile.h"
#include "cli/SheetCommand.h"
#include "cli/StockCommand.h"
#include "common/NumberReading.h"
#include "print/PageBound.h"
#include "tickets/PainterSurface.h"
#include "tickets/TicketSheet.h"

namespace tagwright {
namespace {

constexpr double kPdfDotsPerInch = 1200;
constexpr double kPngDotsPerInch = 300;

// The kinds of file that render writes, told by the file's ending.
bool IsSheetFileName(std::string_view path) { return EndsWithNoCase(path, ".pdf") || EndsWithNoCase(path, ".png"); }

// A4 in the orientation that LorP names; any other text, "Roll" among them, keeps portrait,
// the orientation a printer starts in.
QPageLayout::Orientation OrientationOf(const TicketSettings& settings) {
  return settings.Text(fields::LorP) == "Landscape" ? QPageLayout::Landscape : QPageLayout::Portrait;
}

QPageLayout A4Layout(const TicketSettings& settings) {
  return QPageLayout(QPageSize(QPageSize::A4), OrientationOf(settings), QMarginsF());
}

// A failure of the sheet is thrown as the layout throws it, and leaves the file as it was.
MaybeProblem RenderPdf(SheetRun& run, const std::string& path, long long pages, long long first, SheetEnd& end) {
  return WritePdf(path, A4Layout(run.Settings()), static_cast<int>(kPdfDotsPerInch),
                  [&](QPdfWriter& writer, QPainter& painter, const FileSink& sink) {
                    // One surface for the run: font and colour carry over from page to page as on
                    // a printer.
                    PainterSurface surface(painter, kPdfDotsPerInch);
                    // Once a write has failed (a full disk), the pages after it are not drawn.
                    // The end of the selection ends the run with the sheet it arose on.
                    for (long long page = 1; page <= pages && !sink.Failed() && end == SheetEnd::Complete; ++page) {
                      if (page > 1) writer.newPage();
                      end = DrawTicketSheet(surface, run, page == 1 ? first : 1);
                    }
                  });
}

// A failure of the sheet is thrown as the layout throws it, before the file is touched.
MaybeProblem RenderPng(SheetRun& run, const std::string& path, long long first, SheetEnd& end) {
  const QPageLayout layout = A4Layout(run.Settings());
  // Rounded from the exact size: Qt's own pixel rectangle comes out a dot short for A4.
  // A4 is defined in millimetres; its sizes in inches are themselves rounded.
  const QSizeF mm = layout.fullRect(QPageLayout::Millimeter).size();
  const QSize dots(static_cast<int>(std::lround(mm.width() / 25.4 * kPngDotsPerInch)),
                   static_cast<int>(std::lround(mm.height() / 25.4 * kPngDotsPerInch)));
  QImage image(dots, QImage::Format_RGB32);
  image.fill(Qt::white);
  const int dotsPerMeter = static_cast<int>(std::lround(kPngDotsPerInch / 0.0254));
  image.setDotsPerMeterX(dotsPerMeter);
  image.setDotsPerMeterY(dotsPerMeter);
  {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    PainterSurface surface(painter, kPngDotsPerInch);
    end = DrawTicketSheet(surface, run, first);
  }
  return WritePng(path, image);
}

constexpr std::string_view kRenderUsage = R"(Usage:
  tagwright-cli render [--settings FILE] [--pages N] [--first N] [--stock PRODUCT] --out FILE
                       [--items DB [--selection changed|all] [--auto-count N|quantity]
                        [--for-date YYYY-MM-DD]]

render lays out ticket sheets as Print does, from a settings file (default
VomoSett.txt in the working directory; a new window's values where there is
none, as standard error then says, and for the boxes the file does not keep),
with the barcode line made from the file's barcode text and symbology. FILE
ending in .pdf gets N A4 pages (default: the settings' number of pages),
portrait unless the orientation is "Landscape"; FILE ending in .png gets the
first page at 300 dpi.
--first N starts the first page at ticket N (counted row by row from 1), its
cells before it left empty, as on a sheet of labels already partly used.

)";

constexpr std::string_view kRenderUsageEnd = R"(Exit status:
  0  the file was written
  1  "Settings Error": a setting that the layout cannot use (or a
     "Barcode Typing Error", reported and drawn as the window would)
  2  the command line was wrong, or the given settings file cannot be read
  3  the output could not be written
)";

// The settings' number of pages, read as the print run reads it: strictly, and a fraction
// prints the whole pages below it. NoOfPages that is no number is the sheet's "Settings Error",
// as in the print run.
Outcome<long long> PagesOfSettings(const TicketSettings& settings) {
  const std::string& text = settings.Text(fields::NoOfPages);
  const std::optional<double> n = StrictNumber(text, UserNumberFormat());
  if (!n) return NotANumberError(fields::NoOfPages, text).problem();
  return *n < 1 ? 0 : static_cast<long long>(std::min(std::floor(*n), static_cast<double>(kMostPagesPerRun)));
}

}  // namespace

Rendered RenderSheets(SheetRun& run, const std::string& path, long long pages, long long first) {
  Rendered rendered;
  try {
    EnsureGuiApplication();
    if (EndsWithNoCase(path, ".pdf")) {
      rendered.problem = RenderPdf(run, path, pages, first, rendered.end);
    } else if (EndsWithNoCase(path, ".png")) {
      rendered.problem = RenderPng(run, path, first, rendered.end);
    } else {
      rendered.problem = Problem{Problem::Reason::Output, "the file name must end in .pdf or .png"};
    }
  } catch (const TicketSheetError& e) {
    rendered.problem = e.problem();
  } catch (const std::exception& e) {
    rendered.problem = Problem{Problem::Reason::Surface, e.what()};
  }
  return rendered;
}

int RunRenderCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
  bool help = false;
  std::optional<std::string> outFile;
  std::optional<long long> pages;
  SheetOptions sheet;
  std::vector<Option> options = {
      HelpOption(help),
      ValueOption("--out", outFile),
      WholeNumberOption("--pages", 1, kMostPagesPerRun, pages),
  };
  sheet.AddTo(options);
  if (const UsageMessage message = ReadCommandLine(args, options)) return ReportUsageError(err, *message, "render");
  if (help)
    return ShowUsage(out, err,
                     std::string(kRenderUsage) + std::string(kSheetLinesUsage) + std::string(kSheetItemsUsage) +
                         std::string(kSheetStockUsage) + std::string(kRenderUsageEnd));
  if (const UsageMessage message = sheet.Check()) return ReportUsageError(err, *message, "render");
  if (!outFile) return ReportUsageError(err, "render needs --out FILE", "render");
  if (!IsSheetFileName(*outFile)) return ReportUsageError(err, "--out FILE must end in .pdf or .png", "render");

  SheetCommand command(sheet, "render", err);
  if (const UsageMessage message = command.LoadSettings()) return ReportUsageError(err, *message, "render");
  // The page is laid out from its corner: no printer's margins stand between.
  if (const int status = command.UseStock(0, 0); status != kExitOk) return status;

  long long count = pages.value_or(0);
  if (!pages) {
    const Outcome<long long> ofSettings = PagesOfSettings(command.Settings());
    if (!ofSettings) return ReportProblem(err, *ofSettings.problem());
    count = *ofSettings;
  }
  if (const MaybeProblem problem = command.AttachItems()) return ReportProblem(err, *problem);
  if (command.EmptySelection()) return ReportEmptySelection(err);
  const Rendered rendered = RenderSheets(command.Run(), *outFile, count, sheet.first.value_or(1));
  command.SayTypingErrors();
  if (rendered.problem) return ReportProblem(err, *rendered.problem);
  if (rendered.end == SheetEnd::NoMoreItems) ReportNoMoreItems(err);
  return command.SayRefused(false);
}

}  // namespace tagwright
