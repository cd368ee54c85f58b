#include "app/MainWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QSessionManager>
#include <QSpinBox>
#include <QTimer>
#include <string>

#include "app/ItemWindow.h"
#include "app/MainWindowControls.h"
#include "app/MainWindowLayout.h"
#include "app/Pointer.h"
#include "app/PreviewWindow.h"
#include "app/PrinterWindow.h"
#include "app/StockWindow.h"
#include "app/WindowScaling.h"
#include "barcode/Symbologies.h"
#include "barcodeqt/BarDrawing.h"
#include "common/Cp1252.h"
#include "common/NumberReading.h"
#include "items/ItemCursor.h"
#include "settings/LinesFile.h"
#include "tickets/TicketBarcode.h"
#include "tickets/TicketSheet.h"

namespace tagwright {
namespace {

// The font-name fields in the order activation fills their boxes.
constexpr TextField kFontNameFields[] = {kFontSets[0].name, kFontSets[1].name, kFontSets[2].name, kFontSets[6].name,
                                         kFontSets[3].name, kFontSets[4].name, kFontSets[5].name};

// The boxes that hold lengths in twips.
constexpr TextField kTwipsFields[] = {fields::LSM, fields::TSM, fields::GBC, fields::GBR};

// The window's own boxes beside the settings: "Barcode font?".
constexpr std::string_view kBarcodeFontBox = "Check27";

std::string Utf8(const QString& text) { return text.toStdString(); }

}  // namespace

MainWindow::MainWindow(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Form9"));
  setWindowTitle(Q(kMainWindowCaption));
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  QFont windowFont(QStringLiteral("Arial"));
  windowFont.setPointSizeF(6.75);
  setFont(windowFont);

  // The window opens maximized, so its loading leaves its own size to the platform.
  setWindowState(Qt::WindowMaximized);
  BuildControls();
  ConnectOperatorEdits();
  connect(&model_, &SettingsModel::Changed, this, &MainWindow::ShowChanges);
  for (const TextField twips : kTwipsFields) ShowInMillimetres(twips);
  FirstTicketRange();
  printerWindow_ = new PrinterWindow(this);
  connect(printerWindow_, &PrinterWindow::ChoiceChanged, this, &MainWindow::ShowPrinter);
  connect(printerWindow_, &PrinterWindow::CalibrationPageRequested, this, &MainWindow::PrintCalibrationPage);
  connect(printerWindow_, &PrinterWindow::PrinterChosen, this, &MainWindow::LayStockOnChosenPrinter);
  ShowPrinter();
  // At log-out the session manager closes the program, which the window lets through.
  connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) { closeAllowed_ = true; });
  Load();
}

MainWindow::~MainWindow() {
  delete preview_.data();
  // The cursor reads the item window's list: it goes before the item window.
  cursor_.reset();
  delete itemWindow_.data();
}

void MainWindow::Load() {
  loading_ = true;
  // The printer's summary changes with the printer: each new one is fitted from the size the
  // screen gives its font.
  const QWidget* printerText = Control("PrinterButton")->findChild<QLabel*>(QStringLiteral("PrinterButtonText"));
  printerTextPoints_ = ScaledFontSize(printerText->font().pointSizeF(), FactorsOfItsScreen(this));
  stockButtonPoints_ = ScaledFontSize(Control("StockButton")->font().pointSizeF(), FactorsOfItsScreen(this));
  ScaleWindowToScreen(this);
  checkLinePoints_ = Control("CheckDigitLine")->font().pointSizeF();  // empty: nothing was made smaller
  RestoreStock();
  auto* ctype = qobject_cast<QComboBox*>(Control(fields::T1.Table().control));
  {
    const QSignalBlocker quiet(ctype), quietText(ctype->lineEdit());
    for (const Symbology& s : Symbologies()) ctype->addItem(Q(s.name));
    ctype->setCurrentIndex(0);
  }
  // Selecting the first entry is a click on the list: the barcode pipeline runs.
  model_.Set(fields::T1, Utf8(ctype->currentText()));
  RefreshBarcode(true);
  pipeline_.ClearBoxesAfterLoading();
  ShowResultBoxes();
  model_.Set(fields::Text1, "");
  loading_ = false;
}

void MainWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!activatedOnce_) QTimer::singleShot(0, this, &MainWindow::Activate);
}

void MainWindow::Activate() {
  RestoreNormalPointer();
  SetCheck(kBarcodeFontBox, 0);
  BarcodeFontRule();
  // The file is read at the first activation only: reading it again when the preview window
  // closes would throw away everything typed since the last save.
  if (!activatedOnce_) {
    activatedOnce_ = true;
    model_.Change([this](TicketSettings& values) {
      return RestoreSettings(values, settingsPath_).changed | RestoreLines(values, settingsPath_).changed;
    });
  }
  FillFontLists();
}

void MainWindow::FillFontLists() {
  // The lists are filled once; filling them at every activation would repeat every font.
  if (fontListsFilled_) return;
  fontListsFilled_ = true;
  const QStringList families = QFontDatabase::families();
  std::vector<TextField> fontNames(std::begin(kFontNameFields), std::end(kFontNameFields));
  for (const TextLineFields* line : {&fields::PriorPrice, &fields::Reduction, &fields::UnitPrice, &fields::Promotion})
    fontNames.push_back(line->font.name);
  for (const TextField field : fontNames) {
    auto* combo = qobject_cast<QComboBox*>(Control(field.Table().control));
    const QSignalBlocker quiet(combo), quietText(combo->lineEdit());
    const QString text = combo->currentText();
    combo->addItems(families);
    combo->setEditText(text);
  }
}

QWidget* MainWindow::Control(std::string_view name) const {
  const auto it = controls_.find(name);
  return it == controls_.end() ? nullptr : it->second;
}

bool MainWindow::ModifiedTextShowsBars() const noexcept { return required_ != nullptr && required_->ShowsBars(); }

std::string MainWindow::GetText(std::string_view control) const {
  QWidget* w = Control(control);
  if (auto* combo = qobject_cast<QComboBox*>(w)) return Utf8(combo->currentText());
  if (auto* edit = qobject_cast<QLineEdit*>(w)) return Utf8(edit->text());
  if (auto* list = qobject_cast<QListWidget*>(w)) {
    const QListWidgetItem* item = list->currentRow() >= 0 ? list->item(list->currentRow()) : nullptr;
    return item != nullptr ? Utf8(item->text()) : std::string();
  }
  return {};
}

int MainWindow::GetCheck(std::string_view control) const {
  auto* check = dynamic_cast<CheckBox3*>(Control(control));
  return check != nullptr ? check->Value() : 0;
}

void MainWindow::SetText(std::string_view control, std::string_view value) {
  if (const SettingsField* f = FindSettingsField(control); f != nullptr && f->kind == FieldKind::Text) {
    model_.Set(TextField{static_cast<std::uint8_t>(f - kRecordFields.data())}, value);
    return;
  }
  // A box of the window's own: it shows the text, and its rule runs.
  QWidget* w = Control(control);
  if (auto* edit = qobject_cast<QLineEdit*>(w)) {
    const QSignalBlocker quiet(edit);
    if (edit->text() == Q(value)) return;
    edit->setText(Q(value));
  } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
    const QSignalBlocker quiet(combo), quietText(combo->lineEdit());
    if (combo->currentText() == Q(value)) return;
    combo->setEditText(Q(value));
  } else {
    return;
  }
  Edited(control);
}

void MainWindow::SetCheck(std::string_view control, int value) {
  if (const SettingsField* f = FindSettingsField(control); f != nullptr && f->kind == FieldKind::Check) {
    model_.Set(CheckField{static_cast<std::uint8_t>(f - kRecordFields.data())}, value);
    return;
  }
  auto* check = dynamic_cast<CheckBox3*>(Control(control));
  if (check == nullptr || value < 0 || value > 2 || check->Value() == value) return;
  {
    const QSignalBlocker quiet(check);
    check->SetValue(value);
  }
  Edited(control);
}

void MainWindow::Edited(std::string_view control) {
  if (const SettingsField* f = FindSettingsField(control)) {
    const auto index = static_cast<std::uint8_t>(f - kRecordFields.data());
    FieldSet changed;
    if (f->kind == FieldKind::Check) {
      changed = model_.Set(CheckField{index}, GetCheck(control));
    } else {
      changed = model_.Set(TextField{index}, GetText(control));
    }
    // A box whose edit the settings refused (no such orientation) shows their value again.
    if (!changed.test(index)) ShowField(*f);
    return;
  }
  if (control == kBarcodeFontBox) BarcodeFontRule();
}

void MainWindow::ShowField(const SettingsField& f) {
  QWidget* w = Control(f.control);
  if (f.kind == FieldKind::Check) {
    if (auto* check = dynamic_cast<CheckBox3*>(w)) {
      const QSignalBlocker quiet(check);
      check->SetValue(Values().CheckAt(f));
    }
    return;
  }
  const QString text = Q(Values().TextAt(f));
  if (auto* combo = qobject_cast<QComboBox*>(w); combo != nullptr && !combo->isEditable()) {
    const QSignalBlocker quiet(combo);
    combo->setCurrentIndex(combo->findText(text));
  } else if (combo != nullptr) {
    const QSignalBlocker quiet(combo), quietText(combo->lineEdit());
    if (combo->currentText() != text) combo->setEditText(text);
  } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
    const QSignalBlocker quiet(edit);
    if (edit->text() != text) edit->setText(text);
  } else if (auto* list = qobject_cast<QListWidget*>(w)) {
    const auto found = list->findItems(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    const QSignalBlocker quiet(list);
    list->setCurrentRow(found.isEmpty() ? -1 : list->row(found.front()));
  }
}

void MainWindow::ShowChanges(const FieldSet& changed) {
  for (const SettingsField& f : kRecordFields)
    if (changed.test(static_cast<std::size_t>(&f - kRecordFields.data()))) ShowField(f);
  const auto any = [&changed](auto... fields) { return (changed.test(fields.index) || ...); };
  if (any(fields::Text1)) SayLettersNoBarcodeHolds();
  if (any(fields::Text1, fields::T1, fields::CheckDigit)) RefreshBarcode(false);
  if (any(fields::LorP)) Control(fields::NoOfPages.Table().control)->setEnabled(!Values().PagesLocked());
  if (any(fields::Across, fields::Down)) FirstTicketRange();
  for (const TextField twips : kTwipsFields)
    if (changed.test(twips.index)) ShowInMillimetres(twips);
}

void MainWindow::ShowInMillimetres(TextField field) {
  // A twip is 1/1440 inch: 567 twips make a centimetre. The box's tool tip says what its value
  // comes to, so that a label sheet's millimetres can be typed in twips.
  const std::optional<double> twips = StrictNumber(Values().Text(field), UserNumberFormat());
  const QString said = twips
                           ? QStringLiteral("%1 twips = %2 mm (1440 twips = 1 inch, 567 twips = 1 cm)")
                                 .arg(Q(Values().Text(field)).trimmed(), QString::number(*twips * 25.4 / 1440, 'f', 1))
                           : QStringLiteral("Twips: 1440 make an inch, 567 a centimetre");
  Control(field.Table().control)->setToolTip(said);
}

void MainWindow::RefreshBarcode(bool repaint) {
  // The boxes show the pipeline's own results, kept from one run to the next.
  const BarcodeLine line = EncodeBarcodeLine(Values(), pipeline_);
  lastOutcome_ = line.outcome;
  for (int i = 0; i < line.outcome.typingErrors; ++i)
    QMessageBox::warning(this, Q(kTypingErrorTitle), Q(kTypingErrorText), QMessageBox::Ok);
  if (line.outcome.Written()) {
    if (!loading_ && !isVisible()) show();  // while loading, whoever creates the window shows it
    update();
  } else if (line.outcome.kind == BarcodeOutcome::Kind::NoSymbology) {
    RestoreNormalPointer();
  }
  ShowResultBoxes();
  SayCheckDigit();
  if (repaint) update();
}

void MainWindow::ShowResultBoxes() {
  const std::pair<std::string_view, const std::string*> boxes[] = {{"required", &pipeline_.ModifiedText()},
                                                                   {"cdigit", &pipeline_.CheckDigitsReadout()},
                                                                   {"stopc", &pipeline_.StopReadout()},
                                                                   {"startc", &pipeline_.StartReadout()},
                                                                   {"alttext", &pipeline_.AnnotatedText()}};
  for (const auto& [name, text] : boxes) {
    auto* edit = qobject_cast<QLineEdit*>(Control(name));
    const QSignalBlocker quiet(edit);
    edit->setText(Q(Cp1252ToUtf8(*text)));
  }
  if (required_ != nullptr) required_->update();
}

void MainWindow::BarcodeFontRule() {
  if (GetCheck(kBarcodeFontBox) == 1) {
    const QString family = Q(Values().Text(kFontSets[5].name));
    if (IsFontInstalled(family)) {
      QFont font(family);
      font.setPointSizeF(16);
      required_->setFont(font);
      required_->ShowBars(false);
    } else {
      required_->ShowBars(true);  // no such font here: our own bars, at the same size
    }
  } else {
    QFont arial(QStringLiteral("Arial"));
    arial.setPointSizeF(10);
    required_->setFont(arial);
    required_->ShowBars(false);
  }
}

void MainWindow::CloseToFarewell() {
  // The farewell window first, not modal; then the main window goes, unsaved values and all.
  if (farewell_) farewell_();
  printerWindow_->close();
  linesWindow_->close();
  if (itemWindow_ != nullptr) itemWindow_->close();
  closeAllowed_ = true;
  close();
}

void MainWindow::Save() {
  SaveOutcome saved = SaveSettings(Values(), settingsPath_);
  // The ticket lines beside it, once it is written.
  if (!saved.problem) saved.problem = SaveLines(Values(), settingsPath_);
  lost_ = std::move(saved.lost);
  if (saved.problem) {
    SayDone({});
    QMessageBox::warning(this, QStringLiteral("Save Settings"), Q(saved.problem->text), QMessageBox::Ok);
    return;
  }
  const QFileInfo file(QString::fromStdString(settingsPath_));
  const QString path = file.canonicalFilePath().isEmpty() ? file.absoluteFilePath() : file.canonicalFilePath();
  SayDone(QStringLiteral("Settings saved to %1").arg(path), path);
  if (!lost_.empty()) {
    QString message =
        QStringLiteral("Settings saved, but these characters cannot be kept in %1 and were saved as \"?\":")
            .arg(QString::fromStdString(settingsPath_));
    for (const LostLetters& lost : lost_)
      message += QStringLiteral("\n%1: %2").arg(Q(BoxName(*lost.field)), Q(lost.letters));
    QMessageBox::warning(this, QStringLiteral("Save Settings"), message, QMessageBox::Ok);
  }
}

void MainWindow::Copy() {
  RefreshBarcode(false);
  QClipboard* clipboard = QApplication::clipboard();
  clipboard->clear();
  clipboard->setText(Q(Cp1252ToUtf8(pipeline_.Result().BarcodeOut)));
}

QWidget* MainWindow::TicketLines() const noexcept { return linesWindow_; }

int MainWindow::FirstTicket() const { return qobject_cast<QSpinBox*>(Control("FirstTicket"))->value(); }

void MainWindow::FirstTicketRange() {
  bool acrossRead = false, downRead = false;
  const int across = Q(Values().Text(fields::Across)).trimmed().toInt(&acrossRead);
  const int down = Q(Values().Text(fields::Down)).trimmed().toInt(&downRead);
  // A grid that is no number, or larger than a sheet may be, leaves the bound as it was; the
  // run reports such a grid itself.
  if (acrossRead && downRead && across > 0 && down > 0 && across <= kMostTicketsPerSheet / down) {
    qobject_cast<QSpinBox*>(Control("FirstTicket"))->setMaximum(across * down);
  }
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // The title-bar close box, the system menu and Alt+F4 are refused: the operator leaves
  // through "&Close". The program's own close and the session's end are let through.
  if (closeAllowed_ || qApp->isSavingSession()) {
    event->accept();
    return;
  }
  QApplication::beep();
  event->ignore();
}

}  // namespace tagwright
