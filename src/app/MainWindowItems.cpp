// The main window's item list: the item window attached as the till's inventory window, the
// cursor over its selection, < and >, and the items handed over into the yellow boxes.
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QSettings>
#include <algorithm>

#include "app/ItemWindow.h"
#include "app/MainWindow.h"
#include "app/MainWindowControls.h"
#include "items/ConfigurationFile.h"
#include "items/ItemCursor.h"
#include "items/ItemStore.h"
#include "tickets/TicketSheet.h"

namespace tagwright {
namespace {

// The controls that an attached item list enables: the steps and the auto-count.
constexpr std::string_view kStepControls[] = {"Command5", "Command6", "Label9", "Combo27"};

// The operator's auto-count with an item list, kept in the program's configuration from one
// start to the next (never in the settings file, which keeps none while standing alone).
constexpr const char* kAutoCountKey = "Items/AutoCount";

std::string KeptAutoCount() {
  const QSettings kept(ConfigurationFile(), QSettings::IniFormat);
  // One ticket for each item, as many as its quantity, until the operator chooses otherwise.
  return kept.value(QString::fromLatin1(kAutoCountKey), Q(kItemQuantityAutoCount)).toString().toStdString();
}

void KeepAutoCount(const std::string& autoCount) {
  QSettings(ConfigurationFile(), QSettings::IniFormat).setValue(QString::fromLatin1(kAutoCountKey), Q(autoCount));
}

}  // namespace

ItemWindow* MainWindow::Items() const noexcept { return itemWindow_.data(); }

void MainWindow::OpenItemWindow() {
  if (itemWindow_ != nullptr) {
    itemWindow_->Present();
    return;
  }
  auto* items = new ItemWindow(this);
  items->SetWindowSymbology([this] { return Values().Text(fields::T1); });
  const std::string path = itemsPath_.empty() ? ItemStore::ConfiguredLocation() : itemsPath_;
  if (const MaybeProblem problem = items->Open(path)) {
    delete items;
    QMessageBox::warning(this, QStringLiteral("Items"), Q(problem->text), QMessageBox::Ok);
    return;
  }
  itemWindow_ = items;
  connect(items, &ItemWindow::SelectionChanged, this, &MainWindow::AttachSelection);
  connect(items, &ItemWindow::ItemChosen, this, &MainWindow::StepTo);
  connect(items, &ItemWindow::Closed, this, &MainWindow::Detach);
  AttachSelection();
  auto* count = qobject_cast<QComboBox*>(Control(fields::AutoCount.Table().control));
  count->addItem(Q(kItemQuantityAutoCount));
  model_.Set(fields::AutoCount, KeptAutoCount());
  // The box is narrower than "Item quantity": it shows the text's start, not its end.
  if (count->lineEdit() != nullptr) count->lineEdit()->setCursorPosition(0);
  // The operator's choice while the list is attached, not the "No change" of standing alone.
  connect(&model_, &SettingsModel::Changed, items, [this](const FieldSet& changed) {
    if (itemWindow_ != nullptr && changed.test(fields::AutoCount.index))
      KeepAutoCount(Values().Text(fields::AutoCount));
  });
  for (std::string_view control : kStepControls) Control(control)->setEnabled(true);
  items->Present();
}

void MainWindow::AttachSelection() {
  if (itemWindow_ == nullptr) return;
  // An edit or a new search keeps the item the boxes show where the selection still holds it,
  // else the place in the selection, as far as the selection reaches.
  const std::int64_t id = cursor_ != nullptr ? cursor_->CurrentId() : 0;
  const std::size_t at = cursor_ != nullptr ? cursor_->Position() : 0;
  std::vector<std::int64_t> ids = itemWindow_->SelectionIds();
  const auto kept = std::find(ids.begin(), ids.end(), id);
  const std::size_t place = kept != ids.end() ? static_cast<std::size_t>(kept - ids.begin()) : at;
  cursor_ = std::make_unique<ItemCursor>(itemWindow_->Store(), std::move(ids));
  StepTo(place);
}

bool MainWindow::HandOver() {
  if (cursor_ == nullptr || cursor_->Empty()) return true;
  try {
    const TicketItem& item = cursor_->Current();
    model_.Change([&item](TicketSettings& values) { return ::tagwright::HandOver(item, values).changed; });
    return true;
  } catch (const TicketSheetError& e) {
    // The item boxes keep what they had.
    QMessageBox::warning(this, QStringLiteral("Items"), Q(e.problem().text), QMessageBox::Ok);
    return false;
  }
}

void MainWindow::Detach() {
  if (itemWindow_ == nullptr) return;
  cursor_.reset();
  itemWindow_->deleteLater();
  itemWindow_ = nullptr;
  // The window stands alone again, exactly as before the item window opened.
  auto* count = qobject_cast<QComboBox*>(Control(fields::AutoCount.Table().control));
  const int quantity = count->findText(Q(kItemQuantityAutoCount));
  if (quantity >= 0) count->removeItem(quantity);
  model_.Set(fields::AutoCount, "No change");
  for (std::string_view control : kStepControls) Control(control)->setEnabled(false);
}

// A step whose item cannot be read goes back: the place in the selection stays the item the
// boxes show, so that the next step after the list is back misses none.
void MainWindow::StepTo(std::size_t position) {
  if (cursor_ == nullptr) return;
  const std::size_t at = cursor_->Position();
  cursor_->MoveTo(position);
  if (!HandOver()) cursor_->MoveTo(at);
  MarkCurrent();
}

void MainWindow::StepBack() {
  if (cursor_ != nullptr) StepTo(cursor_->Position() > 0 ? cursor_->Position() - 1 : 0);
}

void MainWindow::StepForward() {
  if (cursor_ != nullptr) StepTo(cursor_->Position() + 1);
}

void MainWindow::MarkCurrent() {
  if (itemWindow_ != nullptr) itemWindow_->ShowCurrent(cursor_ != nullptr ? cursor_->CurrentId() : 0);
}

void MainWindow::MovePastPrinted(const SheetRun& run, int pagesSent) {
  if (cursor_ == nullptr || run.Items() == nullptr || pagesSent == 0) return;
  // The item the run stood at, or the one after it where all its tickets were printed; the
  // selection's last stays the last.
  const std::size_t at = run.Items()->Position() + (run.LastItemComplete() ? 1 : 0);
  if (at == cursor_->Position()) return;
  cursor_->MoveTo(std::min(at, cursor_->Size() - 1));
  HandOver();
  MarkCurrent();
}

}  // namespace tagwright
