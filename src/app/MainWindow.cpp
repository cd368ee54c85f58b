#include "app/MainWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFontMetrics>
#include <QComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QSessionManager>
#include <QSpinBox>
#include <QTimer>
#include <QToolTip>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <climits>
#include <memory>
#include <limits>
#include <optional>
#include <string>

#include "app/MainWindowLayout.h"
#include "app/Pointer.h"
#include "app/WindowScaling.h"
#include "barcode/EanCheck.h"
#include "barcodeqt/BarDrawing.h"
#include "common/Cp1252.h"
#include "app/ItemWindow.h"
#include "app/PreviewWindow.h"
#include "app/PrinterWindow.h"
#include "app/StockWindow.h"
#include "items/ItemStepper.h"
#include "items/ItemStore.h"
#include "tickets/TicketFit.h"
#include "tickets/TicketSheet.h"

namespace tagwright {

// A check box with the values 0, 1 and 2 (greyed). Clicks toggle between 0 and 1 only; 2
// comes from a settings file.
class CheckBox3 : public QCheckBox {
 public:
  using QCheckBox::QCheckBox;
  int Value() const {
    switch (checkState()) {
      case Qt::Unchecked: return 0;
      case Qt::Checked: return 1;
      default: return 2;
    }
  }
  void SetValue(int v) { setCheckState(v == 0 ? Qt::Unchecked : v == 1 ? Qt::Checked : Qt::PartiallyChecked); }

 protected:
  void nextCheckState() override { setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked); }
};

// The "Modified Barcode text" box. With "Barcode font?" ticked it shows the barcode as it
// will print: in the barcode font where that font is installed, else as our own bars.
class ModifiedTextBox : public QLineEdit {
 public:
  ModifiedTextBox(QWidget* parent, MainWindow* window) : QLineEdit(parent), window_(window) {}
  void ShowBars(bool bars) {
    bars_ = bars;
    update();
  }
  bool ShowsBars() const { return bars_; }

 protected:
  void paintEvent(QPaintEvent* event) override {
    if (!bars_) {
      QLineEdit::paintEvent(event);
      return;
    }
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Base));
    BarLineStyle style;
    style.pointSize = 16;
    style.unitsPerInch = style.deviceDotsPerInch = logicalDpiX();
    const std::string symbology = window_->Text("T1");
    DrawBarcodeLine(painter, QPointF(2, 1), symbology, window_->Pipeline().ModifiedText(), style);
  }

 private:
  MainWindow* window_;
  bool bars_ = false;
};

namespace {

struct HelpBox {
  std::string_view icon, title, text;
};
constexpr HelpBox kHelpBoxes[] = {
    {"Image4", "Ticket Writer Information",
     "Tagwright prints Barcodes and/or other product labels you select below. Make your selection (some boxes "
     "are populated with typical values - overwrite if required) then press Preview or Print. Any Red text "
     "appears on your ticket (if selected under Print Options) - alter to suit. For Tillora Point-of-Sale users, "
     "fields colored Yellow are auto-linked to your database query."},
    {"Image3", "Select QB Color",
     "Tagwright uses standard QB colors as follows: 0=Black, 1=Blue, 2=Green, 3=Cyan, 4=Red, 5=Magenta, "
     "6=Yellow, 7=White, 8=Gray, 9=LightBlue, 10=LightGreen, 11=LightCyan, 12=LightRed, 13=LightMagenta, "
     "14=LightYellow, 15=BrightWhite."},
    {"Image1", "Barcodes",
     "Note 1: Barcodes print as bars that Tagwright draws itself, or in the barcode font named in the barcode "
     "line's Font Name where that font is installed. Note 2: Click Copy to copy your "
     "barcode to the clipboard (if you wish to use in other applications). Hint: Barcodes may be scanned into "
     "this text box if desired."},
};

// The font-name fields in the order activation fills their boxes.
constexpr std::string_view kFontNameFields[] = {"FN0", "FN1", "FN2", "FN6", "FN3", "FN4", "FN5"};

// Controls of the window that the settings file does not hold, with their new window's values.
struct WindowOnly {
  std::string_view control;
  std::string_view text;
  int check;
};
constexpr WindowOnly kWindowOnly[] = {{"Combo27", "No change", 0}, {"Check27", "", 0}, {"Check26", "", 0}};

// The longest text an operator's box holds: the longest value the settings file keeps, one
// character to a byte of Windows-1252.
constexpr int kMostBoxCharacters = static_cast<int>(kMostSettingsValueBytes);

QString Q(std::string_view ascii) { return QString::fromUtf8(ascii.data(), static_cast<qsizetype>(ascii.size())); }

// The one message of a failed Preview or Print; a failure that no setting explains (a printer
// that does not answer, too many tickets) says what happened below it.
void ShowSettingsError(QWidget* parent, const std::string& detail) {
  QMessageBox box(QMessageBox::Warning, Q(kSettingsErrorTitle), Q(kSettingsErrorText), QMessageBox::Ok, parent);
  if (!detail.empty()) box.setInformativeText(QString::fromStdString(detail));
  box.exec();
}

// The end of the host's selection during a sheet: the beep and the one box.
void ShowNoMoreItems(QWidget* parent) {
  QApplication::beep();
  QMessageBox::information(parent, Q(kNoMoreItemsTitle), Q(kNoMoreItemsText), QMessageBox::Ok);
}

// What the done line says after a Save and after a Print.
QString SettingsSavedTo(const QString& path) { return QStringLiteral("Settings saved to %1").arg(path); }
QString PagesSentTo(int pages, const QString& queue, const QString& paper) {
  return QStringLiteral("%1 %2 sent to %3 (%4)")
      .arg(pages)
      .arg(pages == 1 ? QStringLiteral("page") : QStringLiteral("pages"), queue, paper);
}

QFont SansSerif(double points, bool bold) {
  QFont f(QStringLiteral("MS Sans Serif"));
  f.setPointSizeF(points);
  f.setBold(bold);
  return f;
}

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
  // The number of cells bounds "Start at ticket", whichever way Across or Down changes.
  for (std::string_view field : {"Across", "Down"})
    connect(qobject_cast<QComboBox*>(Control(ControlOf(field)))->lineEdit(), &QLineEdit::textChanged, this,
            &MainWindow::FirstTicketRange);
  FirstTicketRange();
  printerWindow_ = new PrinterWindow(this);
  connect(printerWindow_, &PrinterWindow::ChoiceChanged, this, &MainWindow::ShowPrinter);
  connect(printerWindow_, &PrinterWindow::CalibrationPageRequested, this, &MainWindow::PrintCalibrationPage);
  ShowPrinter();
  // At log-out the session manager closes the program, which the window lets through.
  connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) { closeAllowed_ = true; });
  Load();
}

MainWindow::~MainWindow() {
  delete preview_.data();
  // The stepper writes into this window: it goes before the item window and the controls.
  host_.reset();
  delete itemWindow_.data();
}

void MainWindow::BuildControls() {
  const int dpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
  resize(TwipsToPixels(kMainWindowWidth, dpi), TwipsToPixels(kMainWindowHeight, dpi));

  // Defaults: the settings file's table gives the saved fields' values, and the window adds its own.
  std::map<std::string_view, std::pair<std::string_view, int>> defaults;
  for (const SettingsField& f : SettingsFields()) defaults[f.control] = {f.defaultText, f.defaultCheck};
  for (const WindowOnly& w : kWindowOnly) defaults[w.control] = {w.text, w.check};

  const std::vector<ControlRect> places = PlacesWithoutOverlap(MainWindowControls());
  auto place = places.begin();
  for (const ControlSpec& entry : MainWindowControls()) {
    const ControlRect twips = *place++;
    QWidget* container = entry.container.empty() ? this : controls_.at(std::string(entry.container));
    const QString caption = Q(entry.caption);
    QWidget* w = nullptr;
    switch (entry.kind) {
      case ControlKind::Frame: w = new QGroupBox(caption, container); break;
      case ControlKind::Label: {
        // The lines that say what happened keep to one line: a long text is shortened instead.
        auto* label = new QLabel(entry.look & kStatusLine ? QString() : caption, container);
        label->setWordWrap(!(entry.look & kStatusLine));
        if (entry.look & kRightAligned) label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        w = label;
        break;
      }
      case ControlKind::TextBox: {
        QLineEdit* edit = entry.name == "required" ? required_ = new ModifiedTextBox(container, this)
                                                  : new QLineEdit(container);
        edit->setReadOnly(entry.look & kReadOnly);
        // A box holds every text the settings file gives it (a line edit would cut it at 32,767
        // characters, and Save would write what was cut); the pipeline's result boxes hold
        // whatever it makes of such a text.
        edit->setMaxLength(entry.look & kReadOnly ? std::numeric_limits<int>::max() : kMostBoxCharacters);
        w = edit;
        break;
      }
      case ControlKind::Combo: {
        auto* combo = new QComboBox(container);
        combo->setEditable(true);
        combo->lineEdit()->setMaxLength(kMostBoxCharacters);
        combo->setInsertPolicy(QComboBox::NoInsert);
        if (!entry.offered.empty()) combo->addItems(Q(entry.offered).split(QLatin1Char('|')));
        w = combo;
        break;
      }
      case ControlKind::Check: {
        auto* check = new CheckBox3(entry.look & kBoxOnly ? QString() : caption, container);
        check->setTristate(true);
        if (entry.look & kBoxOnly) check->setToolTip(QString::fromStdString(AccessibleName(entry)));
        w = check;
        break;
      }
      case ControlKind::List: {
        auto* list = new QListWidget(container);
        list->addItems(Q(entry.offered).split(QLatin1Char('|')));
        w = list;
        break;
      }
      case ControlKind::Button: {
        auto* button = new QPushButton(caption, container);
        if (entry.look & kFlat) {
          // Its text wraps inside it, in a label of its own that lets the clicks through.
          button->setFlat(true);
          button->setText(QString());
          auto* text = new QLabel(caption, button);
          text->setObjectName(Q(entry.name) + QStringLiteral("Text"));
          text->setWordWrap(true);
          text->setAttribute(Qt::WA_TransparentForMouseEvents);
          auto* inside = new QVBoxLayout(button);
          inside->setContentsMargins(2, 2, 2, 2);
          inside->addWidget(text);
        }
        w = button;
        break;
      }
      case ControlKind::SpinBox: {
        auto* spin = new QSpinBox(container);
        spin->setMinimum(1);
        w = spin;
        break;
      }
      case ControlKind::InfoIcon: {
        auto* icon = new QToolButton(container);
        icon->setIcon(style()->standardIcon(QStyle::SP_MessageBoxInformation));
        icon->setAutoRaise(true);
        icon->setToolTip(caption);
        w = icon;
        break;
      }
    }
    w->setObjectName(Q(entry.name));
    w->setAccessibleName(QString::fromStdString(AccessibleName(entry)));
    w->setGeometry(TwipsToPixels(int(twips.left), dpi), TwipsToPixels(int(twips.top), dpi),
                   TwipsToPixels(int(twips.width), dpi), TwipsToPixels(int(twips.height), dpi));
    if (entry.look & kDisabled) w->setEnabled(false);
    if (entry.look & kHidden) w->hide();

    // Looks: the texts printed on a ticket in red, host-filled boxes yellow, the result box grey.
    QPalette palette = w->palette();
    if (entry.look & kRed) palette.setColor(QPalette::Text, Qt::red);
    if (entry.look & kYellow) palette.setColor(QPalette::Base, QColor(255, 255, 0));
    if (entry.look & kPaleYellow) palette.setColor(QPalette::Base, QColor(255, 255, 192));
    if (entry.look & kGrey) palette.setColor(QPalette::Base, QColor(192, 192, 192));
    w->setPalette(palette);
    if (entry.look & kFrameFont) {
      w->setFont(SansSerif(8.25, true));
    } else if (entry.look & kBigBold) {
      w->setFont(SansSerif(9.75, true));
    } else if (entry.kind == ControlKind::TextBox || entry.kind == ControlKind::Combo ||
               entry.kind == ControlKind::SpinBox) {
      w->setFont(SansSerif(8.25, false));
    } else {
      w->setFont(font());  // the window's own font, not that of the frame around it
    }
    if (entry.name == "required") {
      QFont arial(QStringLiteral("Arial"));
      arial.setPointSizeF(8.25);
      w->setFont(arial);
    }
    controls_.emplace(std::string(entry.name), w);

    if (const auto d = defaults.find(entry.name); d != defaults.end()) {
      if (auto* check = dynamic_cast<CheckBox3*>(w)) {
        check->SetValue(d->second.second);
      } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        edit->setText(Q(d->second.first));
      } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        combo->setEditText(Q(d->second.first));
      }
    }
  }
  if (auto* list = qobject_cast<QListWidget*>(Control(ControlOf("LorP")))) list->setCurrentRow(-1);
}

void MainWindow::ConnectOperatorEdits() {
  for (const auto& [name, w] : controls_) {
    const std::string control = name;
    if (auto* check = dynamic_cast<CheckBox3*>(w)) {
      connect(check, &QCheckBox::clicked, this, [this, control] { ControlChanged(control); });
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
      connect(combo->lineEdit(), &QLineEdit::textEdited, this, [this, control] { ControlChanged(control); });
      if (control == "ctype") {
        // An entry chosen from the list: the barcode again, then a repaint.
        connect(combo, &QComboBox::activated, this, [this] { RefreshBarcode(true); });
      }
    } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
      connect(edit, &QLineEdit::textEdited, this, [this, control] { ControlChanged(control); });
    } else if (auto* list = qobject_cast<QListWidget*>(w)) {
      connect(list, &QListWidget::currentRowChanged, this, [this, control] { ControlChanged(control); });
    } else if (auto* button = qobject_cast<QPushButton*>(w)) {
      if (control == "Command2") connect(button, &QPushButton::clicked, this, &MainWindow::CloseToFarewell);
      if (control == "Command4") connect(button, &QPushButton::clicked, this, &MainWindow::Preview);
      if (control == "Command1") connect(button, &QPushButton::clicked, this, &MainWindow::Print);
      if (control == "Command3") connect(button, &QPushButton::clicked, this, &MainWindow::Save);
      if (control == "Command8") connect(button, &QPushButton::clicked, this, &MainWindow::Copy);
      if (control == "PrinterButton") connect(button, &QPushButton::clicked, this, &MainWindow::OpenPrinterWindow);
      if (control == "ItemsButton") connect(button, &QPushButton::clicked, this, &MainWindow::OpenItemWindow);
      if (control == "StockButton") connect(button, &QPushButton::clicked, this, &MainWindow::OpenStockWindow);
      if (control == "Command5") connect(button, &QPushButton::clicked, this, &MainWindow::StepBack);
      if (control == "Command6") connect(button, &QPushButton::clicked, this, &MainWindow::StepForward);
      if (control == "Recalculate") connect(button, &QPushButton::clicked, this, [this] { RefreshBarcode(true); });
    } else if (auto* icon = qobject_cast<QToolButton*>(w)) {
      connect(icon, &QToolButton::clicked, this, [this, control] { ShowHelp(control); });
    }
  }
}

void MainWindow::Load() {
  loading_ = true;
  // The printer's summary changes with the printer: each new one is fitted from the size the
  // screen gives its font.
  const QWidget* printerText = Control("PrinterButton")->findChild<QLabel*>(QStringLiteral("PrinterButtonText"));
  printerTextPoints_ = ScaledFontSize(printerText->font().pointSizeF(), FactorsOfItsScreen(this));
  ScaleWindowToScreen(this);
  checkLinePoints_ = Control("CheckDigitLine")->font().pointSizeF();  // empty: nothing was made smaller
  auto* ctype = qobject_cast<QComboBox*>(Control("ctype"));
  for (const Symbology& s : Symbologies()) ctype->addItem(Q(s.name));
  // Selecting the first entry is a click on the list: the barcode pipeline runs.
  ctype->setCurrentIndex(0);
  RefreshBarcode(true);
  pipeline_.ClearBoxesAfterLoading();
  ShowResultBoxes();
  SetText("Text1", "");
  loading_ = false;
}

void MainWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!activatedOnce_) QTimer::singleShot(0, this, &MainWindow::Activate);
}

void MainWindow::Activate() {
  RestoreNormalPointer();
  SetCheck("Check27", 0);
  BarcodeFontRule();
  RollRule();
  // The file is read at the first activation only: reading it again when the preview window
  // closes would throw away everything typed since the last save.
  if (!activatedOnce_) {
    activatedOnce_ = true;
    RestoreSettings(*this, settingsPath_);
  }
  FillFontLists();
}

void MainWindow::FillFontLists() {
  // The lists are filled once; filling them at every activation would repeat every font.
  if (fontListsFilled_) return;
  fontListsFilled_ = true;
  const QStringList families = QFontDatabase::families();
  for (std::string_view field : kFontNameFields) {
    auto* combo = qobject_cast<QComboBox*>(Control(ControlOf(field)));
    const QSignalBlocker quiet(combo);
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

QString MainWindow::Encode(const std::string& bytes) const { return QString::fromUtf8(Cp1252ToUtf8(bytes)); }

std::string MainWindow::Decode(std::string_view control, const QString& text) {
  std::string bytes;
  QString lost;
  const QByteArray utf8 = text.toUtf8();
  if (auto converted = Utf8ToCp1252(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())))) {
    return *converted;
  }
  // Character by character, so that the operator learns which ones the file cannot keep.
  for (const QChar* c = text.constData(); !c->isNull(); ++c) {
    const QString one(*c);
    const QByteArray oneUtf8 = one.toUtf8();
    if (auto b = Utf8ToCp1252(std::string_view(oneUtf8.constData(), static_cast<std::size_t>(oneUtf8.size())))) {
      bytes += *b;
    } else {
      bytes += '?';
      lost += *c;
    }
  }
  lost_.emplace_back(std::string(control), lost);
  return bytes;
}

std::string MainWindow::GetText(std::string_view control) {
  QWidget* w = Control(control);
  if (auto* combo = qobject_cast<QComboBox*>(w)) return Decode(control, combo->currentText());
  if (auto* edit = qobject_cast<QLineEdit*>(w)) return Decode(control, edit->text());
  if (auto* list = qobject_cast<QListWidget*>(w)) {
    const QListWidgetItem* item = list->currentRow() >= 0 ? list->item(list->currentRow()) : nullptr;
    return item != nullptr ? Decode(control, item->text()) : std::string();
  }
  return {};
}

std::string MainWindow::GetShownText(std::string_view control) {
  QWidget* w = Control(control);
  if (auto* combo = qobject_cast<QComboBox*>(w)) return combo->currentText().toStdString();
  if (auto* edit = qobject_cast<QLineEdit*>(w)) return edit->text().toStdString();
  return Cp1252ToUtf8(GetText(control));
}

int MainWindow::GetCheck(std::string_view control) {
  auto* check = dynamic_cast<CheckBox3*>(Control(control));
  return check != nullptr ? check->Value() : 0;
}

void MainWindow::SetText(std::string_view control, std::string_view value) {
  QWidget* w = Control(control);
  const QString text = Encode(std::string(value));
  bool changed = false;
  if (auto* combo = qobject_cast<QComboBox*>(w)) {
    const QSignalBlocker quiet(combo);
    changed = combo->currentText() != text;
    combo->setEditText(text);
  } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
    const QSignalBlocker quiet(edit);
    changed = edit->text() != text;
    edit->setText(text);
  } else if (auto* list = qobject_cast<QListWidget*>(w)) {
    // A text that is none of the entries keeps the current selection.
    const auto found = list->findItems(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (found.isEmpty()) return;
    const int row = list->row(found.front());
    const QSignalBlocker quiet(list);
    changed = list->currentRow() != row;
    list->setCurrentRow(row);
  }
  if (changed) ControlChanged(control);
}

void MainWindow::SetCheck(std::string_view control, int value) {
  auto* check = dynamic_cast<CheckBox3*>(Control(control));
  if (check == nullptr || value < 0 || value > 2 || check->Value() == value) return;
  {
    const QSignalBlocker quiet(check);
    check->SetValue(value);
  }
  ControlChanged(control);
}

void MainWindow::ControlChanged(std::string_view name) {
  if (name == "Text1") SayLettersNoBarcodeHolds();
  if (name == "Text1" || name == "CheckDigit" || name == "ctype") {
    RefreshBarcode(false);
  } else if (name == "Check8" || name == "Check9") {
    SpecialPriceRule();
  } else if (name == "List1") {
    RollRule();
  } else if (name == "Check27") {
    BarcodeFontRule();
  }
}

void MainWindow::SayLettersNoBarcodeHolds() {
  auto* box = qobject_cast<QLineEdit*>(Control("Text1"));
  if (box == nullptr) return;
  QString lost;
  for (const QChar c : box->text()) {
    if (!Utf8ToCp1252(QString(c).toStdString()) && !lost.contains(c)) lost += c;
  }
  if (lost.isEmpty()) {
    QToolTip::hideText();
    return;
  }
  // Said at once, beside the box, where the letter was typed; the encoders never see it.
  const QString text =
      QStringLiteral("A barcode holds only the letters of Windows-1252: \u201C%1\u201D cannot be in it.").arg(lost);
  QToolTip::showText(box->mapToGlobal(QPoint(0, box->height())), text, box);
}

void MainWindow::RefreshBarcode(bool repaint) {
  // The encoder reads the barcode controls at the moment it runs.
  pipeline_.SetText1(Text("Text1"));
  pipeline_.SetCtype(Text("T1"));
  pipeline_.SetCheckDigit(Check("CheckDigit"));
  const BarcodeOutcome outcome = pipeline_.RefreshBarcode();
  lastOutcome_ = outcome;
  for (int i = 0; i < outcome.typingErrors; ++i)
    QMessageBox::warning(this, Q(kTypingErrorTitle), Q(kTypingErrorText), QMessageBox::Ok);
  if (outcome.Written()) {
    if (!loading_ && !isVisible()) show();  // while loading, whoever creates the window shows it
    update();
  } else if (outcome.kind == BarcodeOutcome::Kind::NoSymbology) {
    RestoreNormalPointer();
  }
  ShowResultBoxes();
  SayCheckDigit();
  if (repaint) update();
}

void MainWindow::SayCheckDigit() {
  auto* line = qobject_cast<QLabel*>(Control("CheckDigitLine"));
  const std::optional<char> right = RightCheckDigit(pipeline_.Ctype(), pipeline_.Text1(), pipeline_.CheckDigit());
  const QString text = right ? Q(CheckDigitWillNotScan(*right)) : QString();
  if (line->text() != text) {
    line->setText(text);
    line->setToolTip(text);
    if (checkLinePoints_ > 0) RefitText(line, checkLinePoints_);
  }
  // The encoder refuses such a text as it always has; the box says how to type it instead.
  if (!loading_ && TypedWithItsCheckDigit(pipeline_.Ctype(), pipeline_.Text1(), pipeline_.CheckDigit())) {
    QMessageBox box(QMessageBox::Warning, Q(kTypingErrorTitle), Q(kTypingErrorText), QMessageBox::Ok, this);
    box.setInformativeText(Encode(TypeWithoutCheckDigit(pipeline_.Ctype())));
    box.exec();
  }
}

QString MainWindow::DoneLine() const {
  const QWidget* line = Control("DoneLine");
  return line->isHidden() ? QString() : line->toolTip();
}

void MainWindow::SayDone(const QString& text, const QString& shortened) {
  auto* intro = qobject_cast<QLabel*>(Control("Label1"));
  auto* line = qobject_cast<QLabel*>(Control("DoneLine"));
  line->setToolTip(text);
  if (text.isEmpty()) {
    line->clear();
    line->hide();
    intro->show();
    return;
  }
  // The introduction's place and its size of letters, as the screen made them.
  line->setGeometry(intro->geometry());
  line->setFont(intro->font());
  const QFontMetrics metrics(line->font(), line);
  const int room = line->contentsRect().width();
  const auto width = [&](const QString& s) {
    return metrics.boundingRect(QRect(0, 0, room, INT_MAX / 4), int(line->alignment()), s).width();
  };
  QString shown = text;
  const qsizetype at = shortened.isEmpty() ? -1 : text.indexOf(shortened);
  const int step = std::max(1, metrics.averageCharWidth());
  for (int keep = room; at >= 0 && keep > 0 && width(shown) > room; keep -= step) {
    shown = QString(text).replace(at, shortened.size(), metrics.elidedText(shortened, Qt::ElideMiddle, keep));
  }
  if (width(shown) > room) shown = metrics.elidedText(shown, Qt::ElideRight, room);
  line->setText(shown);
  intro->hide();
  line->show();
}

void MainWindow::ShowResultBoxes() {
  const std::pair<std::string_view, const std::string*> boxes[] = {
      {"required", &pipeline_.ModifiedText()}, {"cdigit", &pipeline_.Cdigit()}, {"stopc", &pipeline_.Stopc()},
      {"startc", &pipeline_.Startc()},     {"alttext", &pipeline_.Alttext()}};
  for (const auto& [name, text] : boxes) {
    auto* edit = qobject_cast<QLineEdit*>(Control(name));
    const QSignalBlocker quiet(edit);
    edit->setText(Encode(*text));
  }
  if (required_ != nullptr) required_->update();
}

void MainWindow::RollRule() {
  const bool roll = Text("LorP") == "Roll";
  if (roll) SetText(ControlOf("NoOfPages"), "1");
  Control(ControlOf("NoOfPages"))->setEnabled(!roll);
}

void MainWindow::SpecialPriceRule() {
  SetCheck(ControlOf("Strikeout"), Check("SPET") == 1 || Check("SPIT") == 1 ? 1 : 0);
}

void MainWindow::BarcodeFontRule() {
  if (GetCheck("Check27") == 1) {
    const QString family = Encode(Text("FN5"));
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

void MainWindow::ShowHelp(std::string_view icon) {
  for (const HelpBox& box : kHelpBoxes)
    if (box.icon == icon) QMessageBox::information(this, Q(box.title), Q(box.text), QMessageBox::Ok);
}

void MainWindow::CloseToFarewell() {
  // The farewell window first, not modal; then the main window goes, unsaved values and all.
  if (farewell_) farewell_();
  printerWindow_->close();
  if (itemWindow_ != nullptr) itemWindow_->close();
  closeAllowed_ = true;
  close();
}

void MainWindow::Save() {
  lost_.clear();
  if (const MaybeProblem problem = SaveSettings(*this, settingsPath_)) {
    SayDone({});
    QMessageBox::warning(this, QStringLiteral("Save Settings"), Encode(problem->text), QMessageBox::Ok);
    return;
  }
  const QFileInfo file(QString::fromStdString(settingsPath_));
  const QString path = file.canonicalFilePath().isEmpty() ? file.absoluteFilePath() : file.canonicalFilePath();
  SayDone(SettingsSavedTo(path), path);
  if (!lost_.empty()) {
    QString message = QStringLiteral("Settings saved, but these characters cannot be kept in %1 and were saved as \"?\":")
                          .arg(Encode(settingsPath_));
    for (const auto& [control, chars] : lost_)
      message += QStringLiteral("\n%1: %2").arg(QString::fromStdString(BoxName(control)), chars);
    QMessageBox::warning(this, QStringLiteral("Save Settings"), message, QMessageBox::Ok);
  }
}

void MainWindow::Copy() {
  RefreshBarcode(false);
  QClipboard* clipboard = QApplication::clipboard();
  clipboard->clear();
  clipboard->setText(Encode(pipeline_.Result().BarcodeOut));
}

PreviewWindow* MainWindow::OpenPreview() const noexcept { return preview_.data(); }

namespace {
// A sheet's run reads one state of the item list, whatever other tills store while it runs;
// the items it steps to are read in it.
class ItemsReadTogether {
 public:
  ItemsReadTogether(ItemStepper* host, ItemWindow* items) : items_(host != nullptr ? items : nullptr) {
    if (items_ == nullptr) return;
    items_->Store().BeginReading();
    host->ReadAgain();
  }
  ~ItemsReadTogether() {
    if (items_ != nullptr) items_->Store().EndReading();
  }
  ItemsReadTogether(const ItemsReadTogether&) = delete;
  ItemsReadTogether& operator=(const ItemsReadTogether&) = delete;

 private:
  ItemWindow* items_;
};
}  // namespace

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
  PrinterPage page;
  SheetPaper sheetPaper;
  std::optional<SheetPaper> paper;
  if (!PaperOfRun(*this, printer_, RunSetup(), page, sheetPaper)) paper = sheetPaper;
  QRectF firstTicket;
  try {
    firstTicket = FirstTicketBounds(*this, preview_->ImageDotsPerInch());
  } catch (const std::exception&) {
  }
  // The labels of the stock last used, where they lie on the printer's paper.
  std::vector<LabelOutline> labels;
  if (stock_) {
    const QMarginsF margins = paper ? SheetMargins(page, SheetOrientation(*this, printer_)) : QMarginsF();
    labels = LabelOutlines(*stock_, {Length::FromMillimetres(margins.left()), Length::FromMillimetres(margins.top())});
  }
  preview_->Prepare(paper, SheetBounds(*this, firstTicket), labels);
  std::optional<std::string> failure;
  SheetEnd end = SheetEnd::Complete;
  try {
    const ItemsReadTogether together(host_.get(), itemWindow_);
    preview_->Draw([this, &end](TicketSurface& surface) { end = DrawTicketSheet(surface, *this, Host(), FirstTicket()); });
  } catch (const TicketSheetError& e) {
    failure = e.detail();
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
  preview_->SetFitLine(QString::fromStdString(
      SheetFitWarning(*this, firstTicket, preview_->Drawn(), paper ? std::optional(paper->paper) : std::nullopt,
                      paper ? (PaperText(page) + QStringLiteral(" on ")).toStdString() + page.queue : std::string())));
  ShowMaximized(preview_);
  preview_->activateWindow();
  preview_->setFocus();
  setEnabled(false);
  // The preview's activation restores the pointer; not every platform activates it.
  RestoreNormalPointer();
  // What was drawn up to the end of the selection stays in the preview behind the box.
  if (end == SheetEnd::NoMoreItems) ShowNoMoreItems(preview_);
}

PrintRunHooks MainWindow::RunHooks(QWidget* boxParent) {
  PrintRunHooks hooks;
  hooks.busy = ShowBusyPointer;
  hooks.settingsError = [boxParent](const std::string& detail) { ShowSettingsError(boxParent, detail); };
  hooks.beep = [] { QApplication::beep(); };
  hooks.normal = RestoreNormalPointer;
  hooks.noMoreItems = [boxParent] { ShowNoMoreItems(boxParent); };
  hooks.printer = [this, boxParent](const PrinterPage& page, const std::string& fallback) {
    printerWindow_->Printed(page, fallback);
    if (!fallback.empty()) QMessageBox::information(boxParent, QStringLiteral("Printer"), QString::fromStdString(fallback));
  };
  return hooks;
}

PrintRunSetup MainWindow::RunSetup() const {
  PrintRunSetup setup;
  setup.host = Host();
  setup.printerChoice = printerWindow_;
  setup.firstTicket = FirstTicket();
  setup.calibration = SavedCalibration;
  return setup;
}

void MainWindow::Print() {
  // The pages of the run, with a Cancel that stops it before the next page; shown when the run
  // lasts longer than about a second. Made at the first page: made sooner, its own timer would
  // show it while a "Settings Error" of the printer is up.
  constexpr int kProgressAfterMilliseconds = 1000;
  std::unique_ptr<QProgressDialog> progress;
  PrintRunHooks hooks = RunHooks(this);
  hooks.settingsError = [this, &progress](const std::string& detail) {
    progress.reset();
    ShowSettingsError(this, detail);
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
  // The item in the boxes now is the run's first; those handed over before it were not printed.
  std::vector<std::int64_t> printed;
  if (host_ != nullptr) {
    host_->TakeHandedOver();
    host_->TakeRefused();
    if (host_->Size() > 0 && WhyNotPrintable(pipeline_, lastOutcome_).empty()) printed.push_back(host_->CurrentId());
  }
  // The paper of the queue that printed, as the run used it.
  QString paper;
  hooks.printer = [&paper, shown = hooks.printer](const PrinterPage& page, const std::string& fallback) {
    paper = PaperName(page.media);
    if (shown) shown(page, fallback);
  };
  PrintRunResult run;
  {
    const ItemsReadTogether together(host_.get(), itemWindow_);
    run = RunPrint(*this, printer_, hooks, RunSetup());
  }
  const QString queue = QString::fromStdString(run.queue);
  SayDone(run.failed() || run.pagesSent == 0 ? QString() : PagesSentTo(run.pagesSent, queue, paper), queue);
  // A sheet partly used is used up once its first page went out: the next one starts whole.
  if (run.pagesSent > 0) {
    qobject_cast<QSpinBox*>(Control("FirstTicket"))->setValue(1);
    if (host_ != nullptr && itemWindow_ != nullptr) {
      for (const std::int64_t id : host_->TakeHandedOver())
        if (std::find(printed.begin(), printed.end(), id) == printed.end()) printed.push_back(id);
      itemWindow_->MarkPrinted(printed);
    }
  }
  // Said once the run is over, never inside it.
  if (host_ != nullptr) {
    const std::vector<std::string> refused = host_->TakeRefused();
    if (!refused.empty()) {
      std::string said;
      for (const std::string& why : refused) said += (said.empty() ? "" : "\n") + why;
      QMessageBox::warning(this, QStringLiteral("Items"),
                           QStringLiteral("These items' barcodes cannot be printed, so they were not marked printed:\n") +
                               QString::fromStdString(said),
                           QMessageBox::Ok);
    }
  }
}

InventoryBrowser* MainWindow::Host() const noexcept { return host_.get(); }

ItemWindow* MainWindow::Items() const noexcept { return itemWindow_.data(); }

StockWindow* MainWindow::Stock() const noexcept { return stockWindow_.data(); }

void MainWindow::OpenStockWindow() {
  if (stockWindow_ == nullptr) {
    // The paper of the printer that Print would use now, asked each time the window needs it.
    stockWindow_ = new StockWindow(
        *this,
        [this]() -> std::optional<PrinterPage> {
          PrinterPage page;
          SheetPaper sheet;
          if (PaperOfRun(*this, printer_, RunSetup(), page, sheet)) return std::nullopt;
          return page;
        },
        this);
    stockWindow_->setWindowFlag(Qt::Window);
    connect(stockWindow_, &StockWindow::StockChosen, this, [this] {
      if (const Product* chosen = stockWindow_->Chosen()) stock_ = *chosen;
    });
  }
  stockWindow_->show();
  stockWindow_->raise();
  stockWindow_->activateWindow();
}

void MainWindow::OpenItemWindow() {
  if (itemWindow_ != nullptr) {
    itemWindow_->show();
    itemWindow_->raise();
    itemWindow_->activateWindow();
    return;
  }
  auto* items = new ItemWindow(this);
  items->SetWindowSymbology([this] { return Text("T1"); });
  const std::string path = itemsPath_.empty() ? ItemStore::ConfiguredLocation() : itemsPath_;
  if (const MaybeProblem problem = items->Open(path)) {
    delete items;
    QMessageBox::warning(this, QStringLiteral("Items"), QString::fromStdString(problem->text), QMessageBox::Ok);
    return;
  }
  itemWindow_ = items;
  connect(items, &ItemWindow::SelectionChanged, this, &MainWindow::AttachSelection);
  connect(items, &ItemWindow::Closed, this, &MainWindow::Detach);
  AttachSelection();
  auto* count = qobject_cast<QComboBox*>(Control(kAutoCountControl));
  count->addItem(Q(kItemQuantityAutoCount));
  for (std::string_view control : {"Command5", "Command6", "Label9", "Combo27"}) Control(control)->setEnabled(true);
  items->show();
}

void MainWindow::AttachSelection() {
  if (itemWindow_ == nullptr) return;
  // An edit or a new search keeps the place in the selection where the selection still reaches.
  const std::size_t at = host_ != nullptr ? host_->Position() : 0;
  // The boxes encode each item's barcode as it is handed over: one that cannot be printed keeps
  // its item from being marked printed.
  host_ = std::make_unique<ItemStepper>(*this, itemWindow_->Store(), itemWindow_->SelectionIds(),
                                        [this] { return WhyNotPrintable(pipeline_, lastOutcome_); });
  while (host_->Position() < at && host_->Position() + 1 < host_->Size()) host_->Cmd9Click();
  HandOver();
}

bool MainWindow::HandOver() {
  try {
    host_->PreCmd18Click();
    return true;
  } catch (const TicketSheetError& e) {
    // The item boxes keep what they had.
    QMessageBox::warning(this, QStringLiteral("Items"), QString::fromStdString(e.problem().text), QMessageBox::Ok);
    return false;
  }
}

void MainWindow::Detach() {
  if (itemWindow_ == nullptr) return;
  host_.reset();
  itemWindow_->deleteLater();
  itemWindow_ = nullptr;
  // The window stands alone again, exactly as before the item window opened.
  auto* count = qobject_cast<QComboBox*>(Control(kAutoCountControl));
  const int quantity = count->findText(Q(kItemQuantityAutoCount));
  if (quantity >= 0) count->removeItem(quantity);
  SetText(kAutoCountControl, "No change");
  for (std::string_view control : {"Command5", "Command6", "Label9", "Combo27"}) Control(control)->setEnabled(false);
}

// A step whose item cannot be read goes back: the place in the selection stays the item the
// boxes show, so that the next step after the list is back misses none.
void MainWindow::StepBack() {
  if (host_ == nullptr) return;
  const std::size_t at = host_->Position();
  host_->Cmd8Click();
  if (!HandOver() && host_->Position() != at) host_->Cmd9Click();
}

void MainWindow::StepForward() {
  if (host_ == nullptr) return;
  const std::size_t at = host_->Position();
  host_->Cmd9Click();
  if (!HandOver() && host_->Position() != at) host_->Cmd8Click();
}

void MainWindow::PrintCalibrationPage() { RunCalibrationPage(*this, printer_, RunHooks(printerWindow_), RunSetup()); }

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

int MainWindow::FirstTicket() const { return qobject_cast<QSpinBox*>(Control("FirstTicket"))->value(); }

void MainWindow::FirstTicketRange() {
  bool acrossRead = false, downRead = false;
  const int across = qobject_cast<QComboBox*>(Control(ControlOf("Across")))->currentText().trimmed().toInt(&acrossRead);
  const int down = qobject_cast<QComboBox*>(Control(ControlOf("Down")))->currentText().trimmed().toInt(&downRead);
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
