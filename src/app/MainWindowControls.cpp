#include "app/MainWindowControls.h"

#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <limits>

#include "app/MainWindow.h"
#include "app/MainWindowLayout.h"
#include "app/TicketLinesLayout.h"
#include "app/WindowScaling.h"
#include "barcodeqt/BarDrawing.h"
#include "items/TicketDay.h"

namespace tagwright {

int CheckBox3::Value() const {
  switch (checkState()) {
    case Qt::Unchecked: return 0;
    case Qt::Checked: return 1;
    default: return 2;
  }
}

void CheckBox3::SetValue(int v) { setCheckState(v == 0 ? Qt::Unchecked : v == 1 ? Qt::Checked : Qt::PartiallyChecked); }

void CheckBox3::nextCheckState() { setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked); }

void ModifiedTextBox::ShowBars(bool bars) {
  bars_ = bars;
  update();
}

void ModifiedTextBox::paintEvent(QPaintEvent* event) {
  if (!bars_) {
    QLineEdit::paintEvent(event);
    return;
  }
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Base));
  BarLineStyle style;
  style.pointSize = 16;
  style.unitsPerInch = style.deviceDotsPerInch = logicalDpiX();
  DrawBarcodeLine(painter, QPointF(2, 1), window_->Pipeline().Symbology(), window_->Pipeline().ModifiedText(), style);
}

namespace {

// The longest text an operator's box holds: the longest value the settings file keeps.
constexpr int kMostBoxCharacters = static_cast<int>(kMostSettingsValueBytes);

QFont SansSerif(double points, bool bold) {
  QFont f(QStringLiteral("MS Sans Serif"));
  f.setPointSizeF(points);
  f.setBold(bold);
  return f;
}

}  // namespace

void MainWindow::BuildControls() {
  const int dpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
  resize(TwipsToPixels(kMainWindowWidth, dpi), TwipsToPixels(kMainWindowHeight, dpi));
  BuildTable(this, MainWindowControls(), dpi);

  // The ticket lines window: a window of its own, whose controls hold fields of the settings
  // as the main window's do, and are bound to them alike.
  linesWindow_ = new QDialog(this);
  linesWindow_->setObjectName(Q(kTicketLinesName));
  linesWindow_->setWindowTitle(Q(kTicketLinesCaption));
  linesWindow_->setFont(font());
  linesWindow_->resize(TwipsToPixels(kTicketLinesWidth, dpi), TwipsToPixels(kTicketLinesHeight, dpi));
  BuildTable(linesWindow_, TicketLinesControls(), dpi);
  qobject_cast<QLabel*>(Control("PriceRulesLine"))
      ->setText(Q(TodaysTickets().RulesInWords() + " (the country: Prices/Country in Tagwright.conf)"));

  // Every field's box shows the settings' value (a new window's).
  for (const SettingsField& f : kRecordFields) ShowField(f);
  if (auto* list = qobject_cast<QListWidget*>(Control(fields::LorP.Table().control))) list->setCurrentRow(-1);
}

void MainWindow::OpenTicketLines() {
  // Laid out for the screen once, as the program's other windows are when they come up.
  if (!linesScaled_) {
    ScaleWindowToScreen(linesWindow_);
    linesScaled_ = true;
  }
  linesWindow_->show();
  linesWindow_->raise();
  linesWindow_->activateWindow();
}

void MainWindow::BuildTable(QWidget* root, std::span<const ControlSpec> table, int dpi) {
  const std::vector<ControlRect> places = PlacesWithoutOverlap(table);
  auto place = places.begin();
  for (const ControlSpec& entry : table) {
    const ControlRect twips = *place++;
    QWidget* container = entry.container.empty() ? root : controls_.at(std::string(entry.container));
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
        QLineEdit* edit =
            entry.name == "required" ? required_ = new ModifiedTextBox(container, this) : new QLineEdit(container);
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
        if (!(entry.look & kChoiceOnly)) {
          combo->setEditable(true);
          combo->lineEdit()->setMaxLength(kMostBoxCharacters);
        }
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

    // Looks: the texts printed on a ticket in red, item boxes yellow, the result box grey.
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
  }
}

void MainWindow::ConnectOperatorEdits() {
  for (const auto& [name, w] : controls_) {
    const std::string control = name;
    if (auto* check = dynamic_cast<CheckBox3*>(w)) {
      connect(check, &QCheckBox::clicked, this, [this, control] { Edited(control); });
    } else if (auto* combo = qobject_cast<QComboBox*>(w); combo != nullptr && !combo->isEditable()) {
      // A box of choices: an entry chosen, by the list or the keys.
      connect(combo, &QComboBox::currentIndexChanged, this, [this, control] { Edited(control); });
    } else if (combo != nullptr) {
      // Any change of the box's text, the operator's typing, a paste or a drop: the window's own
      // changes are made with its signals blocked.
      connect(combo->lineEdit(), &QLineEdit::textChanged, this, [this, control] { Edited(control); });
      // An entry chosen from the list is an edit too; the symbology's repaints the window.
      connect(combo, &QComboBox::activated, this, [this, control] {
        Edited(control);
        if (control == fields::T1.Table().control) RefreshBarcode(true);
      });
    } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
      if (!edit->isReadOnly()) connect(edit, &QLineEdit::textChanged, this, [this, control] { Edited(control); });
    } else if (auto* list = qobject_cast<QListWidget*>(w)) {
      connect(list, &QListWidget::currentRowChanged, this, [this, control] { Edited(control); });
    } else if (auto* button = qobject_cast<QPushButton*>(w)) {
      if (control == "Command2") connect(button, &QPushButton::clicked, this, &MainWindow::CloseToFarewell);
      if (control == "Command4") connect(button, &QPushButton::clicked, this, &MainWindow::Preview);
      if (control == "Command1") connect(button, &QPushButton::clicked, this, &MainWindow::Print);
      if (control == "Command3") connect(button, &QPushButton::clicked, this, &MainWindow::Save);
      if (control == "Command8") connect(button, &QPushButton::clicked, this, &MainWindow::Copy);
      if (control == "PrinterButton") connect(button, &QPushButton::clicked, this, &MainWindow::OpenPrinterWindow);
      if (control == "ItemsButton") connect(button, &QPushButton::clicked, this, &MainWindow::OpenItemWindow);
      if (control == "StockButton") connect(button, &QPushButton::clicked, this, &MainWindow::OpenStockWindow);
      if (control == "LinesButton") connect(button, &QPushButton::clicked, this, &MainWindow::OpenTicketLines);
      if (control == "LinesClose") connect(button, &QPushButton::clicked, linesWindow_, &QWidget::close);
      if (control == "Command5") connect(button, &QPushButton::clicked, this, &MainWindow::StepBack);
      if (control == "Command6") connect(button, &QPushButton::clicked, this, &MainWindow::StepForward);
      if (control == "Recalculate") connect(button, &QPushButton::clicked, this, [this] { RefreshBarcode(true); });
    } else if (auto* icon = qobject_cast<QToolButton*>(w)) {
      connect(icon, &QToolButton::clicked, this, [this, control] { ShowHelp(control); });
    }
  }
}

}  // namespace tagwright
