#include "print/PrintRun.h"

#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <cmath>
#include <exception>
#include <optional>
#include <string_view>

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
  throw TicketSheetError(TicketSheetError::Reason::TooManyPages, std::string(ControlOf("NoOfPages")),
                         "NoOfPages asks for more than " + most + " pages",
                         "A print run holds at most " + most + " pages: make " + BoxName("NoOfPages") + " smaller.");
}

}  // namespace

std::string ChosenQueue(const HostPrinterChoice* choice, const PrinterLister& list, std::string& fallback) {
  fallback.clear();
  if (choice == nullptr) return {};
  const std::string text = choice->Text1();
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  const double position = LeadingNumber(std::string_view(text).substr(i));
  // The name after the number: the printer that the choice was made for.
  std::size_t nameAt = i;
  while (nameAt < text.size() && text[nameAt] != ' ') ++nameAt;
  while (nameAt < text.size() && text[nameAt] == ' ') ++nameAt;
  const std::string name = text.substr(nameAt);
  if (text.find_first_not_of(" \t") == std::string::npos) return {};  // no choice made
  std::vector<PrinterQueue> queues;
  if (MaybeProblem problem = list(queues)) {
    fallback = "The printer list could not be read (" + problem->text + "), so the default printer prints.";
    return {};
  }
  const bool inList = position >= 0 && position < static_cast<double>(queues.size()) && position == std::floor(position);
  const std::string& listed = inList ? queues[static_cast<std::size_t>(position)].name : name;
  if (!inList || (!name.empty() && listed != name)) {
    fallback = "The chosen printer " + (name.empty() ? text : name) +
               " is no longer in the printer list, so the default printer prints.";
    return {};
  }
  return listed;
}

std::string NothingPrinted(const std::string& why) { return "Nothing was printed: " + why + "."; }

MaybeProblem ChoiceOfQueue(const std::string& queue, const PrinterLister& list, std::string& text) {
  std::vector<PrinterQueue> queues;
  if (MaybeProblem problem = list(queues)) return problem;
  for (std::size_t i = 0; i < queues.size(); ++i) {
    if (queues[i].name != queue) continue;
    text = PrinterChoiceText(static_cast<int>(i), queue);
    return std::nullopt;
  }
  return NoSuchPrinter(queue);
}

namespace {

// The printer of the run, asked before anything is laid out: without one the run ends at once.
PrinterPage KnownPrinter(const PrintRunHooks& hooks, const PrintRunSetup& setup, PrintRunResult& result) {
  std::string fallback;
  const std::string queue = ChosenQueue(setup.printerChoice, setup.list, fallback);
  PrinterPage paper;
  if (MaybeProblem problem = setup.query(queue, paper)) {
    problem->detail = (fallback.empty() ? "" : fallback + " ") + NothingPrinted(problem->text);
    throw TicketSheetError(std::move(*problem));
  }
  result.queue = paper.queue;
  if (hooks.printer) hooks.printer(paper, fallback);
  return paper;
}

Calibration CalibrationFor(const PrintRunSetup& setup, const std::string& queue, PrintRunResult& result) {
  const Calibration calibration = setup.calibration ? Bounded(setup.calibration(queue)) : Calibration{};
  if (!calibration.unreadable.empty())
    result.calibrationNote = "the calibration kept for " + queue + " holds values that are no number (" +
                             calibration.unreadable + "): they are taken as no correction";
  return calibration;
}

void TakeOrientation(SettingsControls& controls, PrinterState& printer) {
  printer.orientation = SheetOrientation(controls, printer);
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

QPageLayout::Orientation SheetOrientation(SettingsControls& controls, const PrinterState& printer) {
  const std::string orientation = controls.Text("LorP");
  if (orientation == "Portrait") return QPageLayout::Portrait;
  if (orientation == "Landscape") return QPageLayout::Landscape;
  return printer.orientation;
}

MaybeProblem PaperOfRun(SettingsControls& controls, const PrinterState& printer, const PrintRunSetup& setup,
                        PrinterPage& page, SheetPaper& sheet) {
  std::string fallback;
  if (MaybeProblem problem = setup.query(ChosenQueue(setup.printerChoice, setup.list, fallback), page))
    return problem;
  sheet = PaperOfSheet(page, SheetOrientation(controls, printer));
  return std::nullopt;
}

PrintRunResult RunPrint(SettingsControls& controls, PrinterState& printer, const PrintRunHooks& hooks,
                        const PrintRunSetup& setup) {
  Call(hooks.busy);
  PrintRunResult result;
  Guarded(result, [&] {
    const PrinterPage paper = KnownPrinter(hooks, setup, result);
    const Calibration calibration = CalibrationFor(setup, paper.queue, result);
    const std::string pagesText = controls.Text("NoOfPages");
    const std::optional<double> pages = StrictNumber(pagesText, UserNumberFormat());
    if (!pages) throw NotANumberError("NoOfPages", pagesText);
    if (*pages >= static_cast<double>(kMostPagesPerRun + 1)) TooManyPages();
    // The whole pages: "2.5" prints two.
    const int count = *pages < 1 ? 0 : static_cast<int>(*pages);
    for (int page = 1; page <= count; ++page) {
      if (hooks.progress && !hooks.progress(page, count)) {
        result.cancelled = true;
        break;
      }
      TakeOrientation(controls, printer);
      // Only the first page starts on a used sheet.
      const std::int64_t first = page == 1 ? setup.firstTicket : 1;
      SheetEnd end = SheetEnd::Complete;
      const QByteArray pdf = BuildPage(
          printer, paper, calibration,
          [&](QPainter&, PainterSurface& surface) { return DrawTicketSheet(surface, controls, setup.host, first); },
          end);
      if (hooks.pageBuilt) hooks.pageBuilt(pdf);
      // The end of the host's selection: the operator hears it, the page drawn so far prints,
      // and the run ends there.
      if (end == SheetEnd::NoMoreItems) {
        result.noMoreItems = true;
        Call(hooks.noMoreItems);
      }
      Submit(setup, paper, pdf, result);
      if (result.noMoreItems) break;
    }
  });
  Finish(hooks, result);
  return result;
}

PrintRunResult RunCalibrationPage(SettingsControls& controls, PrinterState& printer, const PrintRunHooks& hooks,
                                  const PrintRunSetup& setup) {
  Call(hooks.busy);
  PrintRunResult result;
  Guarded(result, [&] {
    const PrinterPage paper = KnownPrinter(hooks, setup, result);
    const CalibrationGrid grid = ReadCalibrationGrid(controls);
    TakeOrientation(controls, printer);
    SheetEnd end = SheetEnd::Complete;
    const QByteArray pdf = BuildPage(
        printer, paper, CalibrationFor(setup, paper.queue, result),
        [&](QPainter& painter, PainterSurface&) {
          DrawCalibrationPage(painter, paper, printer.orientation, grid);
          return SheetEnd::Complete;
        },
        end);
    if (hooks.pageBuilt) hooks.pageBuilt(pdf);
    Submit(setup, paper, pdf, result);
  });
  Finish(hooks, result);
  return result;
}

}  // namespace tagwright
