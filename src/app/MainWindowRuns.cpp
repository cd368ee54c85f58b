// The main window's runs: Preview, Print and the calibration page, each on a copy of the
// settings and of the item cursor, and the printer they print on.
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QProgressDialog>
#include <QSpinBox>
#include <QWindow>
#include <memory>
#include <optional>
#include <string>

#include "app/ItemWindow.h"
#include "app/MainWindow.h"
#include "app/MainWindowControls.h"
#include "app/Pointer.h"
#include "app/PreviewWindow.h"
#include "app/PrinterWindow.h"
#include "app/WindowScaling.h"
#include "items/ItemCursor.h"
#include "tickets/LinkDomain.h"
#include "tickets/TicketFit.h"
#include "tickets/TicketSheet.h"

namespace tagwright {
namespace {

// The one message of a failed Preview or Print; a failure that no setting explains (a printer
// that does not answer, too many tickets) says what happened below it.
void ShowSettingsError(QWidget* parent, const std::string& detail) {
  QMessageBox box(QMessageBox::Warning, Q(kSettingsErrorTitle), Q(kSettingsErrorText), QMessageBox::Ok, parent);
  if (!detail.empty()) box.setInformativeText(Q(detail));
  box.exec();
}

// The end of the selection during a sheet: the beep and the one box.
void ShowNoMoreItems(QWidget* parent) {
  QApplication::beep();
  QMessageBox::information(parent, Q(kNoMoreItemsTitle), Q(kNoMoreItemsText), QMessageBox::Ok);
}

// What a run has to say of its items once it is over, never inside it: the items refused, with
// why (not marked printed where the run printed), and the notes of the item list (a price
// history shorter than the rule looks back).
void SayOfItems(QWidget* parent, SheetRun& run, bool printed) {
  const std::vector<std::string> refused = run.TakeRefused();
  const std::vector<std::string> notes = run.Items() != nullptr ? run.Items()->TakeNotes() : std::vector<std::string>();
  if (refused.empty() && notes.empty()) return;
  QString said;
  if (!refused.empty()) {
    said = printed ? QStringLiteral(
                         "These items' tickets cannot be printed as they stand, so they were not marked "
                         "printed:")
                   : QStringLiteral("These items' tickets cannot be printed as they stand:");
    for (const std::string& why : refused) said += QLatin1Char('\n') + Q(why);
  }
  for (const std::string& note : notes) {
    if (!said.isEmpty()) said += QStringLiteral("\n\n");
    const QString text = Q(note);
    said += text.left(1).toUpper() + text.mid(1) + QLatin1Char('.');
  }
  QMessageBox box(refused.empty() ? QMessageBox::Information : QMessageBox::Warning, QStringLiteral("Items"), said,
                  QMessageBox::Ok, parent);
  box.exec();
}

QString PagesSentTo(int pages, const QString& queue, const QString& paper) {
  return QStringLiteral("%1 %2 sent to %3 (%4)")
      .arg(pages)
      .arg(pages == 1 ? QStringLiteral("page") : QStringLiteral("pages"), queue, paper);
}

// A run reads one state of the item list, whatever other tills store while it runs; the items
// it steps to are read in it.
class ItemsReadTogether {
 public:
  ItemsReadTogether(SheetRun& run, ItemWindow* items) : items_(run.Items() != nullptr ? items : nullptr) {
    if (items_ == nullptr) return;
    begun_ = items_->Store().BeginReading();
    // Read again in this state, or said where the run reaches the item.
    static_cast<ItemCursor*>(run.Items())->ReadAgain();
  }
  ~ItemsReadTogether() {
    if (items_ != nullptr) items_->Store().EndReading();
  }
  ItemsReadTogether(const ItemsReadTogether&) = delete;
  ItemsReadTogether& operator=(const ItemsReadTogether&) = delete;

  // Why the list could not be read as one state: the run stops before its first sheet.
  const MaybeProblem& Problem() const { return begun_; }

 private:
  ItemWindow* items_;
  MaybeProblem begun_;
};

}  // namespace

SheetRun MainWindow::NewRun() const {
  SheetRun run(Values(), cursor_ != nullptr ? cursor_->Copy() : nullptr);
  run.SetLinkDomain(ConfiguredLinkDomain());
  return run;
}

PreviewWindow* MainWindow::OpenPreview() const noexcept { return preview_.data(); }

void MainWindow::Preview() {
  ShowBusyPointer();
  // A preview that failed is discarded, so every preview starts on a fresh, empty window.
  if (preview_ == nullptr) {
    preview_ = new PreviewWindow(this);
    ScaleWindowToScreen(preview_);  // the preview window's loading
    // Closing it gives the main window back: its activation runs again.
    connect(preview_, &PreviewWindow::Closed, this, [this] {
      preview_ = nullptr;
      activateWindow();
      Activate();
    });
  }
  preview_->setWindowTitle(QStringLiteral("Ticket Preview"));
  // The paper that Print would use now, and how far the sheet reaches on it; where no printer
  // answers or the settings do not draw, the sheet shows without them.
  const Outcome<RunPaper> paper = PaperOfRun(Values(), printerState_, RunSetup());
  const std::optional<SheetPaper> sheetPaper = paper ? std::optional(paper->sheet) : std::nullopt;
  QRectF firstTicket;
  try {
    firstTicket = FirstTicketBounds(Values(), preview_->ImageDotsPerInch());
  } catch (const std::exception&) {}
  // The labels of the stock last used, where they lie on the printer's paper.
  const std::vector<LabelOutline> labels =
      StockLabels(paper ? SheetMargins(paper->page, SheetOrientation(Values(), printerState_)) : QMarginsF());
  preview_->Prepare(sheetPaper, SheetBounds(Values(), firstTicket), labels);
  // The preview draws on a run of its own: the window's settings and item stay as they are.
  SheetRun run = NewRun();
  std::optional<std::string> failure;
  SheetEnd end = SheetEnd::Complete;
  try {
    const ItemsReadTogether together(run, itemWindow_);
    if (together.Problem()) throw TicketSheetError(*together.Problem());
    preview_->Draw([&](TicketSurface& surface) { end = DrawTicketSheet(surface, run, FirstTicket()); });
  } catch (const TicketSheetError& e) {
    failure = e.detail().empty() ? e.problem().text : e.detail();
  } catch (const std::exception&) {
    // Every failure of the sheet, the layout's own and the surface's, gets the one box below.
    failure = std::string();
  }
  if (failure) {
    ShowSettingsError(this, *failure);
    RestoreNormalPointer();
    delete preview_.data();
    return;
  }
  // Its native window stands on the main window's, so the window manager keeps it in front.
  preview_->winId();
  if (QWindow* mine = windowHandle(); mine != nullptr && preview_->windowHandle() != nullptr) {
    preview_->windowHandle()->setTransientParent(mine);
  }
  preview_->SetFitLine(QString::fromStdString(SheetFitWarning(
      Values(), firstTicket, preview_->Drawn(), sheetPaper ? std::optional(sheetPaper->paper) : std::nullopt,
      paper ? (PaperText(paper->page) + QStringLiteral(" on ")).toStdString() + paper->page.queue : std::string())));
  ShowMaximized(preview_);
  preview_->activateWindow();
  preview_->setFocus();
  setEnabled(false);
  // The preview's activation restores the pointer; not every platform activates it.
  RestoreNormalPointer();
  // What was drawn up to the end of the selection stays in the preview behind the box, and the
  // keyboard goes back to the preview once the box is closed.
  if (end == SheetEnd::NoMoreItems) ShowNoMoreItems(preview_);
  if (preview_ != nullptr) {
    SayOfItems(preview_, run, false);
    preview_->activateWindow();
    preview_->setFocus();
  }
}

PrintRunHooks MainWindow::RunHooks(QWidget* boxParent, QString* paperUsed) {
  PrintRunHooks hooks;
  hooks.busy = ShowBusyPointer;
  hooks.settingsError = [boxParent](const std::string& detail) { ShowSettingsError(boxParent, detail); };
  hooks.beep = [] { QApplication::beep(); };
  hooks.normal = RestoreNormalPointer;
  hooks.noMoreItems = [boxParent] { ShowNoMoreItems(boxParent); };
  hooks.printer = [this, boxParent, paperUsed](const PrinterPage& page, const std::string& fallback) {
    // The paper of the queue that prints, as the run uses it.
    if (paperUsed != nullptr) *paperUsed = PaperName(page.media);
    printerWindow_->Printed(page, fallback);
    if (!fallback.empty()) QMessageBox::information(boxParent, QStringLiteral("Printer"), Q(fallback));
  };
  return hooks;
}

PrintRunSetup MainWindow::RunSetup() const {
  PrintRunSetup setup;
  setup.queue = printerWindow_->ChosenQueue();
  setup.firstTicket = FirstTicket();
  setup.calibration = SavedCalibration;
  setup.submit = submit_;
  setup.labels = [this](const PrinterPage& page, QPageLayout::Orientation orientation) {
    return StockLabels(SheetMargins(page, orientation));
  };
  return setup;
}

void MainWindow::Print() {
  // The pages of the run, with a Cancel that stops it before the next page; shown when the run
  // lasts longer than about a second. Made at the first page: made sooner, its own timer would
  // show it while a "Settings Error" of the printer is up. Every box of the run closes it first,
  // so that no box stands under it.
  constexpr int kProgressAfterMilliseconds = 1000;
  std::unique_ptr<QProgressDialog> progress;
  QString paper;
  PrintRunHooks hooks = RunHooks(this, &paper);
  hooks.settingsError = [this, &progress](const std::string& detail) {
    progress.reset();
    ShowSettingsError(this, detail);
  };
  hooks.noMoreItems = [this, &progress] {
    progress.reset();
    ShowNoMoreItems(this);
  };
  hooks.progress = [this, &progress](int page, int pages) {
    if (!progress) {
      progress = std::make_unique<QProgressDialog>(this);
      progress->setWindowModality(Qt::WindowModal);
      progress->setMinimumDuration(kProgressAfterMilliseconds);
    }
    progress->setMaximum(pages);
    progress->setLabelText(QStringLiteral("Page %1 of %2").arg(page).arg(pages));
    progress->setValue(page - 1);
    // Until the dialog shows, the operator's clicks wait for the end of the run, so that no
    // second Print or Preview starts inside this one; once it shows, it holds the window.
    QApplication::processEvents(progress->isVisible() ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    return !progress->wasCanceled();
  };
  SheetRun run = NewRun();
  PrintRunResult result;
  {
    const ItemsReadTogether together(run, itemWindow_);
    if (together.Problem()) {
      ShowSettingsError(this, together.Problem()->text);
      return;
    }
    result = RunPrint(run, printerState_, hooks, RunSetup());
  }
  progress.reset();
  const QString queue = QString::fromStdString(result.queue);
  SayDone(result.Failed() || result.pagesSent == 0 ? QString() : PagesSentTo(result.pagesSent, queue, paper), queue);
  // A sheet partly used is used up once its first page went out: the next one starts whole.
  if (result.pagesSent > 0) {
    qobject_cast<QSpinBox*>(Control("FirstTicket"))->setValue(1);
    if (itemWindow_ != nullptr) itemWindow_->MarkPrinted(result.itemsPrinted);
    if (!result.Failed()) MovePastPrinted(run, result.pagesSent);
  }
  SayOfItems(this, run, true);
}

void MainWindow::PrintCalibrationPage() {
  // A failure the hooks said; a page sent, the done line says where, as after Print.
  QString paper;
  const PrintRunResult result =
      RunCalibrationPage(Values(), printerState_, RunHooks(printerWindow_, &paper), RunSetup());
  const QString queue = Q(result.queue);
  SayDone(result.Failed() || result.pagesSent == 0
              ? QString()
              : QStringLiteral("Calibration page sent to %1 (%2)").arg(queue, paper),
          queue);
}

void MainWindow::OpenPrinterWindow() {
  printerWindow_->Refresh();
  printerWindow_->show();
  printerWindow_->raise();
  printerWindow_->activateWindow();
}

void MainWindow::ShowPrinter() {
  auto* text = Control("PrinterButton")->findChild<QLabel*>(QStringLiteral("PrinterButtonText"));
  text->setText(printerWindow_->Summary().join(QLatin1Char('\n')));
  if (printerTextPoints_ > 0) RefitText(text, printerTextPoints_);
  Control("PrinterButton")->setToolTip(printerWindow_->Summary().join(QStringLiteral(" — ")));
}

}  // namespace tagwright
