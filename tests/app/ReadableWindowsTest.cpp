// Every window, laid out for the screen the test runs on, shows each caption whole and puts no
// control over another. CTest runs this program once per screen (800 x 600, 1024 x 768,
// 1366 x 768, 1920 x 1080, and 1920 x 1080 at twice the pixels), each time on an offscreen
// screen of that size; TAGWRIGHT_TEST_SCREEN names the screen the entry asked for.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOption>
#include <QToolButton>
#include <algorithm>
#include <climits>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "TestFolder.h"
#include "app/FarewellWindow.h"
#include "app/MainWindow.h"
#include "app/PreviewWindow.h"
#include "app/SplashWindow.h"
#include "app/StartAndEnd.h"
#include "app/WindowScaling.h"

namespace tagwright {
namespace {

// Before the application starts: the offscreen screen this entry asks for, "WIDTHxHEIGHT" with
// "@2" for twice the pixels.
const bool kScreenChosen = [] {
  const QByteArray screen = qgetenv("TAGWRIGHT_TEST_SCREEN");
  if (screen.isEmpty()) return false;
  const QList<QByteArray> parts = screen.split('@');
  qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" TAGWRIGHT_SCREEN_CONFIGS "/screen-" + parts[0] + ".json");
  qputenv("QT_SCALE_FACTOR", parts.size() > 1 ? parts[1] : QByteArray("1"));
  return true;
}();

// Overlaps the design means: a pair of sibling controls, by object name, that may share pixels.
const std::set<std::pair<std::string, std::string>> kMeantOverlaps = {
    // The preview's Close stands over the sheet it closes, as designed.
    {"Sheet", "Command1"},
    // So does the line at its foot that says what does not fit.
    {"Sheet", "FitLine"},
};

std::string Describe(const QWidget* w) {
  std::ostringstream s;
  QString caption = w->accessibleName();
  if (const auto* label = qobject_cast<const QLabel*>(w)) caption = label->text();
  if (const auto* button = qobject_cast<const QAbstractButton*>(w); button != nullptr && !button->text().isEmpty())
    caption = button->text();
  if (const auto* box = qobject_cast<const QGroupBox*>(w)) caption = box->title();
  s << (w->objectName().isEmpty() ? std::string("(unnamed ") + w->metaObject()->className() + ")"
                                  : w->objectName().toStdString())
    << " \"" << caption.toStdString() << "\" at " << w->x() << ", " << w->y() << " (" << w->width() << " x "
    << w->height() << ")";
  return s.str();
}

// The widgets whose children are parts of their own, not controls of the window.
bool PartsOnly(const QWidget* w) {
  return qobject_cast<const QComboBox*>(w) != nullptr || qobject_cast<const QAbstractScrollArea*>(w) != nullptr ||
         qobject_cast<const QLineEdit*>(w) != nullptr || qobject_cast<const QAbstractSpinBox*>(w) != nullptr;
}

std::vector<QWidget*> VisibleControls(const QWidget* container) {
  std::vector<QWidget*> controls;
  for (QObject* child : container->children()) {
    if (!child->isWidgetType()) continue;
    auto* w = static_cast<QWidget*>(child);
    if (w->isWindow() || w->isHidden()) continue;
    controls.push_back(w);
  }
  return controls;
}

// What the caption or text of a control needs, against what the control gives it; empty where
// it fits.
class Measure {
 public:
  explicit Measure(const QWidget* w) : w_(w), fm_(w->font(), w), style_(w->style()) {}

  std::string Fault() const {
    if (const auto* label = qobject_cast<const QLabel*>(w_)) return Label(label);
    if (const auto* check = qobject_cast<const QCheckBox*>(w_)) return Check(check);
    if (const auto* button = qobject_cast<const QPushButton*>(w_)) return Button(button);
    if (const auto* box = qobject_cast<const QGroupBox*>(w_)) return Group(box);
    if (const auto* combo = qobject_cast<const QComboBox*>(w_)) return Combo(combo);
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(w_)) return Spin(spin);
    if (const auto* edit = qobject_cast<const QLineEdit*>(w_)) return Edit(edit);
    if (const auto* list = qobject_cast<const QListWidget*>(w_)) return List(list);
    return {};
  }

 private:
  int Pm(QStyle::PixelMetric m) const { return style_->pixelMetric(m, nullptr, w_); }

  std::string Needs(const QString& text, int needW, int needH, int haveW, int haveH) const {
    if (needW <= haveW && needH <= haveH) return {};
    std::ostringstream s;
    s << "\"" << text.toStdString() << "\" needs " << needW << " x " << needH << " but has " << haveW << " x " << haveH
      << " (font " << w_->font().family().toStdString() << " " << w_->font().pointSizeF() << " pt)";
    return s.str();
  }

  std::string Label(const QLabel* label) const {
    if (label->text().isEmpty() || !label->pixmap().isNull()) return {};
    const QRect have = label->contentsRect();
    const int flags = int(label->alignment()) | (label->wordWrap() ? int(Qt::TextWordWrap) : 0);
    const QRect need = fm_.boundingRect(QRect(0, 0, have.width(), INT_MAX / 4), flags, label->text());
    return Needs(label->text(), need.width(), need.height(), have.width(), have.height());
  }

  std::string Check(const QCheckBox* check) const {
    const int indicatorW = Pm(QStyle::PM_IndicatorWidth), indicatorH = Pm(QStyle::PM_IndicatorHeight);
    if (check->text().isEmpty()) return Needs(QString(), indicatorW, indicatorH, check->width(), check->height());
    const QRect text = fm_.boundingRect(QRect(), Qt::TextShowMnemonic, check->text());
    return Needs(check->text(), indicatorW + Pm(QStyle::PM_CheckBoxLabelSpacing) + text.width(),
                 std::max(indicatorH, fm_.height()), check->width(), check->height());
  }

  std::string Button(const QPushButton* button) const {
    if (button->text().isEmpty()) return {};
    const QRect text = fm_.boundingRect(QRect(), Qt::TextShowMnemonic, button->text());
    const int frame = 2 * Pm(QStyle::PM_DefaultFrameWidth);
    return Needs(button->text(), text.width() + 2 * Pm(QStyle::PM_ButtonMargin) + frame, fm_.height() + frame,
                 button->width(), button->height());
  }

  std::string Group(const QGroupBox* box) const {
    if (box->title().isEmpty()) return {};
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.text = box->title();
    option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    option.textAlignment = box->alignment();
    const QRect title = style_->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
    // The style draws the title from the left of its place, unclipped, as wide as it is.
    const int needW = fm_.boundingRect(QRect(), Qt::TextShowMnemonic, box->title()).width();
    std::string fault =
        Needs(box->title(), needW, fm_.height(), box->width() - title.left(), std::min(title.height(), box->height()));
    if (!fault.empty()) return fault;
    // No control of the frame may stand on its title.
    for (const QWidget* child : VisibleControls(box)) {
      if (child->geometry().intersects(title)) return "its title is under " + Describe(child);
    }
    return {};
  }

  std::string Combo(const QComboBox* combo) const {
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    option.frame = combo->hasFrame();
    option.currentText = combo->currentText();
    const QRect field = style_->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
    return Needs(combo->currentText(), fm_.horizontalAdvance(combo->currentText()), fm_.height(), field.width(),
                 field.height());
  }

  std::string Spin(const QAbstractSpinBox* spin) const {
    QStyleOptionSpinBox option;
    option.initFrom(spin);
    option.frame = spin->hasFrame();
    option.subControls = QStyle::SC_SpinBoxEditField | QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
    option.buttonSymbols = spin->buttonSymbols();
    const QRect field = style_->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxEditField, spin);
    return Needs(spin->text(), fm_.horizontalAdvance(spin->text()), fm_.height(), field.width(), field.height());
  }

  // A text box's text scrolls sideways; its height must hold a line, descenders included.
  std::string Edit(const QLineEdit* edit) const {
    const int frame = edit->hasFrame() ? 2 * Pm(QStyle::PM_DefaultFrameWidth) : 0;
    const QMargins margins = edit->textMargins();
    return Needs(edit->text(), 0, fm_.height() + frame + margins.top() + margins.bottom(), edit->width(),
                 edit->height());
  }

  // A short list shows every entry whole, each a line of its font.
  std::string List(const QListWidget* list) const {
    const int lineSpacing = std::max(fm_.height(), fm_.lineSpacing());
    const QWidget* view = list->viewport();
    return Needs(QStringLiteral("%1 entries").arg(list->count()), 0, list->count() * lineSpacing, view->width(),
                 view->height());
  }

  const QWidget* w_;
  QFontMetrics fm_;
  const QStyle* style_;
};

// Every fault of the window: captions that do not fit, controls over each other, controls
// reaching out of their frame or window.
std::vector<std::string> Faults(const QWidget* container) {
  std::vector<std::string> faults;
  const std::vector<QWidget*> controls = VisibleControls(container);
  const QRect inside = container->rect();
  for (std::size_t i = 0; i < controls.size(); ++i) {
    const QWidget* w = controls[i];
    if (const std::string fault = Measure(w).Fault(); !fault.empty()) faults.push_back(Describe(w) + ": " + fault);
    if (!inside.contains(w->geometry())) faults.push_back(Describe(w) + ": reaches out of " + Describe(container));
    for (std::size_t j = i + 1; j < controls.size(); ++j) {
      const QWidget* v = controls[j];
      const auto names = std::make_pair(w->objectName().toStdString(), v->objectName().toStdString());
      const auto back = std::make_pair(names.second, names.first);
      if (kMeantOverlaps.contains(names) || kMeantOverlaps.contains(back)) continue;
      if (w->geometry().intersects(v->geometry())) faults.push_back(Describe(w) + " overlaps " + Describe(v));
    }
    if (!PartsOnly(w)) {
      const std::vector<std::string> inner = Faults(w);
      faults.insert(faults.end(), inner.begin(), inner.end());
    }
  }
  return faults;
}

// The text a control shows, where it shows any.
QString ShownText(const QWidget* w) {
  if (const auto* label = qobject_cast<const QLabel*>(w)) return label->text();
  if (const auto* button = qobject_cast<const QAbstractButton*>(w)) return button->text();
  if (const auto* box = qobject_cast<const QGroupBox*>(w)) return box->title();
  if (const auto* combo = qobject_cast<const QComboBox*>(w)) return combo->currentText();
  if (const auto* edit = qobject_cast<const QLineEdit*>(w)) return edit->text();
  if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(w)) return spin->text();
  return {};
}

void CollectTexts(const QWidget* container, std::vector<const QWidget*>& out) {
  for (QWidget* w : VisibleControls(container)) {
    if (!ShownText(w).isEmpty()) out.push_back(w);
    if (!PartsOnly(w)) CollectTexts(w, out);
  }
}

// No text at less than half the height of the window's own captions (its labels' most common
// size): a window whose captions grow with the screen while its buttons and boxes keep the
// design's few pixels cannot be read at a glance.
std::vector<std::string> SmallTexts(const QWidget* window) {
  std::vector<const QWidget*> shown;
  CollectTexts(window, shown);
  std::map<int, int> labelHeights;
  for (const QWidget* w : shown)
    if (qobject_cast<const QLabel*>(w) != nullptr) ++labelHeights[QFontMetrics(w->font(), w).height()];
  if (labelHeights.empty()) return {};
  const int captions = std::max_element(labelHeights.begin(), labelHeights.end(), [](auto a, auto b) {
                         return a.second < b.second;
                       })->first;
  std::vector<std::string> faults;
  for (const QWidget* w : shown) {
    // The barcode-font rule gives the result box its own fixed sizes.
    if (w->objectName() == QStringLiteral("required")) continue;
    const int height = QFontMetrics(w->font(), w).height();
    if (2 * height < captions)
      faults.push_back(Describe(w) + ": text " + std::to_string(height) + " px tall beside captions of " +
                       std::to_string(captions) + " px");
  }
  return faults;
}

void ExpectReadable(const QWidget* window) {
  std::vector<std::string> faults = Faults(window);
  const std::vector<std::string> small = SmallTexts(window);
  faults.insert(faults.end(), small.begin(), small.end());
  std::string all;
  for (const std::string& f : faults) all += "\n  " + f;
  EXPECT_TRUE(faults.empty()) << faults.size() << " faults on " << window->objectName().toStdString() << " ("
                              << window->width() << " x " << window->height() << "):" << all;
}

class NoWait : public Clock {
 public:
  void Sleep(int) override {}
};

class ReadableWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    // The screen of this entry, in device pixels, and the factors the windows take from it.
    const QString asked = qEnvironmentVariable("TAGWRIGHT_TEST_SCREEN");
    const QSize device = (QSizeF(screen->geometry().size()) * screen->devicePixelRatio()).toSize();
    if (kScreenChosen) {
      const QString ratio =
          screen->devicePixelRatio() == 1 ? QString() : QStringLiteral("@%1").arg(screen->devicePixelRatio());
      ASSERT_EQ(QStringLiteral("%1x%2").arg(device.width()).arg(device.height()) + ratio, asked);
    }
    ASSERT_EQ(screen->logicalDotsPerInch(), 96);
    const double twips = TwipsPerPixel(screen->logicalDotsPerInch());
    factors = ScaleFactorsFor(screen->geometry().width() * twips, screen->geometry().height() * twips);
  }
  void TearDown() override {
    for (QWidget* w : QApplication::topLevelWidgets()) delete w;
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  std::unique_ptr<MainWindow> ShownMainWindow() {
    auto window = std::make_unique<MainWindow>();
    window->SetSettingsPath(dir.Path("VomoSett.txt"));
    window->showMaximized();
    QApplication::processEvents();
    return window;
  }

  QScreen* screen = nullptr;
  ScaleFactors factors = kNoScaling;
  testing::TestFolder dir{"readable"};
  NoWait clock;
};

TEST_F(ReadableWindows, MainWindow) {
  const auto window = ShownMainWindow();
  ExpectReadable(window.get());
}

TEST_F(ReadableWindows, MainWindowWithEveryCheckBoxTicked) {
  // A ticked or greyed box draws its mark inside the same indicator: the captions must still fit.
  const auto window = ShownMainWindow();
  for (QCheckBox* check : window->findChildren<QCheckBox*>()) check->setCheckState(Qt::PartiallyChecked);
  ExpectReadable(window.get());
}

// The lines that say what happened, at their longest: a Save to a settings file deep in a
// long home folder, and a typed check digit that will not scan.
TEST_F(ReadableWindows, MainWindowWithItsLinesFilled) {
  const auto window = ShownMainWindow();
  std::filesystem::path home = dir / "home" / "shop-assistant-with-a-long-login-name";
  for (const char* folder : {"Documents", "Tagwright ticket settings for the front counter", "2026", "December"})
    home /= folder;
  std::filesystem::create_directories(home);
  window->SetSettingsPath((home / "VomoSett.txt").string());
  window->Save();
  ASSERT_FALSE(window->DoneLine().isEmpty());
  window->SetCheck("CheckDigit", 0);
  window->SetText("ctype", "EAN-13");
  window->SetText("Text1", "5901234123450");
  ASSERT_FALSE(qobject_cast<QLabel*>(window->Control("CheckDigitLine"))->text().isEmpty());
  QApplication::processEvents();
  ExpectReadable(window.get());
}

// The ticket lines window, as "Ticket lines…" opens it: its captions whole, and the window on
// the screen; its boxes of choices at their longest entries, its check boxes greyed.
TEST_F(ReadableWindows, TicketLines) {
  const auto window = ShownMainWindow();
  qobject_cast<QPushButton*>(window->Control("LinesButton"))->click();
  QWidget* lines = window->TicketLines();
  ASSERT_TRUE(lines->isVisible());
  QApplication::processEvents();
  ExpectReadable(lines);
  EXPECT_TRUE(screen->geometry().contains(lines->frameGeometry())) << Describe(lines);
  for (QCheckBox* check : lines->findChildren<QCheckBox*>()) check->setCheckState(Qt::PartiallyChecked);
  for (QComboBox* combo : lines->findChildren<QComboBox*>()) {
    if (combo->isEditable()) continue;
    int longest = 0;
    for (int i = 1; i < combo->count(); ++i)
      if (combo->itemText(i).size() > combo->itemText(longest).size()) longest = i;
    combo->setCurrentIndex(longest);
  }
  QApplication::processEvents();
  ExpectReadable(lines);
}

TEST_F(ReadableWindows, Splash) {
  SplashWindow splash(StartAndEndParts{nullptr, &clock});
  ShowMaximized(&splash);
  QApplication::processEvents();
  ScaleWindowToScreen(&splash);  // as its start-up does
  ExpectReadable(&splash);
}

TEST_F(ReadableWindows, Farewell) {
  FarewellWindow farewell(StartAndEndParts{nullptr, &clock});
  farewell.show();
  QApplication::processEvents();
  ExpectReadable(&farewell);
  // The window itself fits on the screen.
  EXPECT_TRUE(screen->geometry().contains(farewell.frameGeometry())) << Describe(&farewell);
}

TEST_F(ReadableWindows, PreviewWithItsFitLine) {
  const auto window = ShownMainWindow();
  qobject_cast<QPushButton*>(window->Control("Command4"))->click();
  PreviewWindow* preview = window->OpenPreview();
  ASSERT_NE(preview, nullptr);
  QApplication::processEvents();
  ExpectReadable(preview);
  // The line that says what does not fit, at its longest: all three faults at once.
  preview->SetFitLine(QStringLiteral(
      "Tickets overlap their neighbours: each is drawn 3,200 twips wide, and the columns are 3,000 twips apart. "
      "Tickets overlap the row below: each is drawn 2,400 twips tall, and the rows are 2,000 twips apart. "
      "Tickets run off the paper (A4)."));
  ExpectReadable(preview);
}

}  // namespace
}  // namespace tagwright
