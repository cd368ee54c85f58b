#include "print/PrintRun.h"

#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>
#include <string_view>
#include <unordered_set>

#include "common/NumberReading.h"
#include "print/CalibrationPage.h"
#include "print/SheetPaper.h"
#include "tickets/PainterSurface.h"
#include "tickets/TicketSheet.h"

namespace tagwright {
namespace {

void Call(const std::function<void()>& f) {
  if (f) f();
}

// What the page is drawn with: the sheet's own, or the calibration page.
using PageDrawing = std::function<SheetEnd(QPainter&, PainterSurface&)>;

// A length in millimetres as whole dots: every shift of the page keeps the device's dots where
// they are, so that a bar edge laid on a dot stays on one.
double WholeDots(double millimetres, double dotsPerInch) { return std::round(millimetres * dotsPerInch / 25.4); }

// One page as a one-page PDF on the printer's paper at its resolution, with positions measured
// from its printable area and moved and stretched by the printer's calibration. The PDF page
// is always the paper as it comes out of the printer: a landscape sheet is turned here, as the
// printer would turn it (the sheet's top along the paper's left edge), so that nothing after
// us turns or fits it.
QByteArray BuildPage(PrinterState& printer, const PrinterPage& page, const Calibration& calibration,
                     const PageDrawing& draw, SheetEnd& end) {
  QByteArray pdf;
  QBuffer buffer(&pdf);
  buffer.open(QIODevice::WriteOnly);
  QPdfWriter writer(&buffer);
  writer.setResolution(static_cast<int>(page.dotsPerInch));
  writer.setPageLayout(
      QPageLayout(QPageSize(page.paperMillimetres, QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                  QPageLayout::Portrait, QMarginsF()));
  writer.setCreator(QStringLiteral("Tagwright"));
  QPainter painter;
  if (!painter.begin(&writer)) {
    throw TicketSheetError(TicketSheetError::Reason::Surface, "", "the page could not be started");
  }
  const double dpi = page.dotsPerInch;
  if (printer.orientation == QPageLayout::Landscape) {
    // The sheet's left edge is the paper's bottom, and its top the paper's left.
    painter.translate(0, WholeDots(page.paperMillimetres.height(), dpi));
    painter.rotate(-90);
  }
  const QMarginsF m = SheetMargins(page, printer.orientation);
  const QPointF origin(WholeDots(m.left() + calibration.offsetXMillimetres, dpi),
                       WholeDots(m.top() + calibration.offsetYMillimetres, dpi));
  painter.translate(origin);
  painter.scale(calibration.scaleXPercent / 100, calibration.scaleYPercent / 100);
  PainterSurface surface(painter, dpi);
  if (printer.pen) surface.ResumePen(*printer.pen);
  try {
    end = draw(painter, surface);
  } catch (...) {
    // The printer keeps the font and colour of the moment, also when the page fails.
    printer.pen = surface.CurrentPen();
    painter.end();
    throw;
  }
  printer.pen = surface.CurrentPen();
  if (!painter.end()) throw TicketSheetError(TicketSheetError::Reason::Surface, "", "the page could not be finished");
  return pdf;
}

// Refused before the first page, as a sheet refuses too many tickets before the first ticket,
// and for the same reason: a count larger than one run may make.
[[noreturn]] void TooManyPages() {
  const std::string most = std::to_string(kMostPagesPerRun);
  throw TicketSheetError(
      TicketSheetError::Reason::TooManyPages, std::string(fields::NoOfPages.Table().field),
      "NoOfPages asks for more than " + most + " pages",
      "A print run holds at most " + most + " pages: make " + BoxName(fields::NoOfPages.Table()) + " smaller.");
}

}  // namespace

std::string NothingPrinted(const std::string& why) { return "Nothing was printed: " + why + "."; }

namespace {

// The printer of the run, asked before anything is laid out: without one the run ends at once.
PrinterPage KnownPrinter(const PrintRunHooks& hooks, const PrintRunSetup& setup, PrintRunResult& result) {
  Outcome<RunPrinter> printer = PrinterOfRun(setup);
  if (!printer) {
    Problem problem = *printer.problem();
    if (problem.detail.empty()) problem.detail = NothingPrinted(problem.text);
    throw TicketSheetError(std::move(problem));
  }
  result.queue = printer->page.queue;
  if (hooks.printer) hooks.printer(printer->page, printer->fallback);
  return printer->page;
}

Calibration CalibrationFor(const PrintRunSetup& setup, const std::string& queue, PrintRunResult& result) {
  const Calibration calibration = setup.calibration ? Bounded(setup.calibration(queue)) : Calibration{};
  if (!calibration.unreadable.empty())
    result.calibrationNote = "the calibration kept for " + queue + " holds values that are no number (" +
                             calibration.unreadable + "): they are taken as no correction";
  return calibration;
}

void TakeOrientation(const TicketSettings& settings, PrinterState& printer) {
  printer.orientation = SheetOrientation(settings, printer);
}

// Every failure ends the run with the one "Settings Error"; a run that did not fail beeps.
void Finish(const PrintRunHooks& hooks, PrintRunResult& result) {
  if (result.problem) {
    if (hooks.settingsError) hooks.settingsError(result.problem->detail);
  } else if (!result.noMoreItems) {
    Call(hooks.beep);
  }
  Call(hooks.normal);
}

// Runs `body`, keeping its failure, whatever it was, as the run's problem.
void Guarded(PrintRunResult& result, const std::function<void()>& body) {
  try {
    body();
  } catch (const TicketSheetError& e) {
    result.problem = e.problem();
  } catch (const std::exception& e) {
    result.problem = Problem{Problem::Reason::Surface, e.what()};
  }
}

void Submit(const PrintRunSetup& setup, const PrinterPage& paper, const QByteArray& pdf, PrintRunResult& result) {
  if (MaybeProblem problem = setup.submit(paper, pdf, "Tagwright tickets")) {
    problem->detail = "Page " + std::to_string(result.pagesSent + 1) + " did not print: " + problem->text + "." +
                      (result.pagesSent > 0 ? " The pages before it were printed." : "");
    throw TicketSheetError(std::move(*problem));
  }
  ++result.pagesSent;
}

}  // namespace

QPageLayout::Orientation SheetOrientation(const TicketSettings& settings, const PrinterState& printer) {
  const std::string& orientation = settings.Text(fields::LorP);
  if (orientation == "Portrait") return QPageLayout::Portrait;
  if (orientation == "Landscape") return QPageLayout::Landscape;
  return printer.orientation;
}

Outcome<RunPrinter> PrinterOfRun(const PrintRunSetup& setup) {
  RunPrinter printer;
  MaybeProblem problem = setup.query(setup.queue, printer.page);
  // A chosen printer deleted meanwhile: the default printer prints, and the operator is told.
  if (problem && !setup.queue.empty() && setup.defaultWhenGone && problem->reason == Problem::Reason::NoSuchPrinter) {
    printer.fallback =
        "The chosen printer " + setup.queue + " is no longer in the printer list, so the default printer prints.";
    problem = setup.query("", printer.page);
    if (problem) problem->detail = printer.fallback + " " + NothingPrinted(problem->text);
  }
  if (problem) return *problem;
  return printer;
}

Outcome<RunPaper> PaperOfRun(const TicketSettings& settings, const PrinterState& printer, const PrintRunSetup& setup) {
  Outcome<RunPrinter> known = PrinterOfRun(setup);
  if (!known) return *known.problem();
  return RunPaper{known->page, PaperOfSheet(known->page, SheetOrientation(settings, printer))};
}

namespace {

// What Print and the calibration page share: the busy pointer, the printer asked once for the
// whole run, every failure kept as the run's problem, and the end. `pages` is given the printer's
// page, what gives its calibration (asked when the pages are laid out), and the result to fill.
using RunPages = std::function<void(const PrinterPage&, const std::function<Calibration()>&, PrintRunResult&)>;
PrintRunResult RunOnPrinter(const PrintRunHooks& hooks, const PrintRunSetup& setup, const RunPages& pages) {
  Call(hooks.busy);
  PrintRunResult result;
  Guarded(result, [&] {
    const PrinterPage paper = KnownPrinter(hooks, setup, result);
    pages(
        paper, [&] { return CalibrationFor(setup, paper.queue, result); }, result);
  });
  Finish(hooks, result);
  return result;
}

}  // namespace

PrintRunResult RunPrint(SheetRun& run, PrinterState& printer, const PrintRunHooks& hooks, const PrintRunSetup& setup) {
  const TicketSettings& settings = run.Settings();
  return RunOnPrinter(hooks, setup, [&](const PrinterPage& paper, const auto& calibrationOf, PrintRunResult& result) {
    const Calibration calibration = calibrationOf();
    const std::string& pagesText = settings.Text(fields::NoOfPages);
    const std::optional<double> pages = StrictNumber(pagesText, UserNumberFormat());
    if (!pages) throw NotANumberError(fields::NoOfPages, pagesText);
    if (*pages >= static_cast<double>(kMostPagesPerRun + 1)) TooManyPages();
    // The whole pages: "2.5" prints two.
    const int count = *pages < 1 ? 0 : static_cast<int>(*pages);
    std::unordered_set<std::int64_t> printed;
    for (int page = 1; page <= count; ++page) {
      if (hooks.progress && !hooks.progress(page, count)) {
        result.cancelled = true;
        break;
      }
      TakeOrientation(settings, printer);
      // Only the first page starts on a used sheet.
      const std::int64_t first = page == 1 ? setup.firstTicket : 1;
      SheetEnd end = SheetEnd::Complete;
      const QByteArray pdf = BuildPage(
          printer, paper, calibration,
          [&](QPainter&, PainterSurface& surface) { return DrawTicketSheet(surface, run, first); }, end);
      if (hooks.pageBuilt) hooks.pageBuilt(pdf);
      const std::vector<std::int64_t> items = run.TakeItemsDrawn();
      // The end of the selection: the operator hears it, the page drawn so far prints, and the
      // run ends there.
      if (end == SheetEnd::NoMoreItems) {
        result.noMoreItems = true;
        Call(hooks.noMoreItems);
      }
      Submit(setup, paper, pdf, result);
      // Marked printed are the items of the pages the print server took, each once.
      for (const std::int64_t id : items)
        if (printed.insert(id).second) result.itemsPrinted.push_back(id);
      if (result.noMoreItems) break;
    }
  });
}

PrintRunResult RunCalibrationPage(const TicketSettings& settings, PrinterState& printer, const PrintRunHooks& hooks,
                                  const PrintRunSetup& setup) {
  return RunOnPrinter(hooks, setup, [&](const PrinterPage& paper, const auto& calibrationOf, PrintRunResult& result) {
    const CalibrationGrid grid = ReadCalibrationGrid(settings);
    TakeOrientation(settings, printer);
    SheetEnd end = SheetEnd::Complete;
    const QByteArray pdf = BuildPage(
        printer, paper, calibrationOf(),
        [&](QPainter& painter, PainterSurface&) {
          DrawCalibrationPage(painter, paper, printer.orientation, grid,
                              setup.labels ? setup.labels(paper, printer.orientation) : std::vector<LabelOutline>{});
          return SheetEnd::Complete;
        },
        end);
    if (hooks.pageBuilt) hooks.pageBuilt(pdf);
    Submit(setup, paper, pdf, result);
  });
}

}  // namespace tagwright
