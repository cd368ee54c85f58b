// Window scaling: the factors a screen gives, the rules for a place and a font, and the walk
// over a small window holding each kind of control the program's windows have.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QWidget>
#include <ostream>

#include "app/WindowScaling.h"

// Readable failures for places in pixels.
inline void PrintTo(const QRect& r, std::ostream* os) {
  *os << r.x() << ", " << r.y() << " (" << r.width() << " x " << r.height() << ")";
}

namespace tagwright {

inline void PrintTo(const ControlRect& r, std::ostream* os) {
  *os << r.left << ", " << r.top << " (" << r.width << " x " << r.height << ")";
}

namespace {

// ---- The arithmetic ----

struct FactorCase {
  const char* screen;
  double widthPixels, heightPixels, twipsPerPixel;
  float x, y;
  bool identity;
};

const FactorCase kFactorCases[] = {
    {"800 x 600 at 15", 800, 600, 15, 1.25f, 1.25f, false},
    {"640 x 480 at 12, large fonts", 640, 480, 12, 0.8f, 0.8f, false},
    {"1280 x 1024 at 15, not 4:3", 1280, 1024, 15, 2.0f, static_cast<float>(1024.0 * 15 / 7200), false},
    {"640 x 480 at 15, the design screen", 640, 480, 15, 1, 1, true},
    {"a screen that reports no size", 0, 0, 15, 1, 1, true},
};

TEST(ScaleFactorsFor, ComparesTheScreenWithTheDesignScreen) {
  for (const FactorCase& c : kFactorCases) {
    SCOPED_TRACE(c.screen);
    const ScaleFactors f = ScaleFactorsFor(c.widthPixels * c.twipsPerPixel, c.heightPixels * c.twipsPerPixel);
    EXPECT_EQ(f.x, c.x);
    EXPECT_EQ(f.y, c.y);
    EXPECT_EQ(f.identity, c.identity);
  }
  EXPECT_NEAR(ScaleFactorsFor(1280 * 15, 1024 * 15).y, 2.1333, 1e-4);
}

TEST(TwipsPerPixel, FollowsTheLogicalResolution) {
  EXPECT_EQ(TwipsPerPixel(96), 15);
  EXPECT_EQ(TwipsPerPixel(120), 12);
  EXPECT_EQ(TwipsPerPixel(0), 0);
}

TEST(ScaledRect, TextBoxOnAn800x600Screen) {
  const ScaleFactors f = ScaleFactorsFor(800 * 15, 600 * 15);
  EXPECT_EQ(ScaledRect({1320, 360, 3495, 285}, f), (ControlRect{1650, 450, 4368.75, 356.25}));
  EXPECT_EQ(ScaledFontSize(8.25, f), 10.3125);
  EXPECT_EQ(ScaledComboRect({2040, 1440, 1095, 315}, f), (ControlRect{2550, 1800, 1368.75, 315}));
}

TEST(ScaledRect, WidthsFollowXAndHeightsYButFontsOnlyX) {
  const ScaleFactors f = ScaleFactorsFor(1280 * 15, 1024 * 15);
  const ControlRect r = ScaledRect({120, 360, 9375, 5895}, f);
  EXPECT_EQ(r.left, 240);
  EXPECT_EQ(r.width, 18750);
  EXPECT_DOUBLE_EQ(r.top, 360 * double(f.y));
  EXPECT_DOUBLE_EQ(r.height, 5895 * double(f.y));
  EXPECT_EQ(ScaledFontSize(8.25, f), 16.5);
}

// ---- The walk over a window ----

// A window with one control of each kind, a frame among them, placed in pixels.
class SmallWindow : public ::testing::Test {
 protected:
  SmallWindow() {
    QFont windowFont(QStringLiteral("Arial"));
    windowFont.setPointSizeF(6.75);
    window.setFont(windowFont);
    window.setGeometry(16, 32, 640, 456);

    frame = new QGroupBox(QStringLiteral("Label Information"), &window);
    frame->setGeometry(8, 24, 600, 300);
    label = new QLabel(QStringLiteral("Company"), frame);
    label->setGeometry(16, 24, 64, 17);
    edit = new QLineEdit(frame);
    QFont sans(QStringLiteral("MS Sans Serif"));
    sans.setPointSizeF(8.25);
    edit->setFont(sans);
    edit->setGeometry(88, 24, 233, 19);
    combo = new QComboBox(frame);
    combo->setEditable(true);
    combo->addItems({QStringLiteral("1"), QStringLiteral("2")});
    combo->setGeometry(88, 64, 120, 22);
    check = new QCheckBox(QStringLiteral("Bold?"), frame);
    check->setGeometry(16, 120, 100, 17);
    list = new QListWidget(frame);
    list->addItems({QStringLiteral("Portrait"), QStringLiteral("Landscape"), QStringLiteral("Roll")});
    list->setGeometry(120, 176, 89, 30);
    button = new QPushButton(QStringLiteral("&Print"), &window);
    button->setGeometry(16, 420, 81, 25);
  }

  QWidget window;
  QGroupBox* frame;
  QLabel* label;
  QLineEdit* edit;
  QComboBox* combo;
  QCheckBox* check;
  QListWidget* list;
  QPushButton* button;
};

struct WalkCase {
  const char* name;
  double screenWidthTwips, screenHeightTwips;
  QRect window, frame, label, edit, combo, check, list, button;
};

const WalkCase kWalkCases[] = {
    {"DesignScreen",
     640 * 15,
     480 * 15,
     {16, 32, 640, 456},
     {8, 24, 600, 300},
     {16, 24, 64, 17},
     {88, 24, 233, 19},
     {88, 64, 120, 22},
     {16, 120, 100, 17},
     {120, 176, 89, 30},
     {16, 420, 81, 25}},
    {"Screen800x600",
     800 * 15,
     600 * 15,
     {20, 40, 800, 570},
     {10, 30, 750, 375},
     {20, 30, 80, 21},
     {110, 30, 291, 24},
     {110, 80, 150, 22},
     {20, 150, 125, 21},
     {150, 220, 111, 38},
     {20, 525, 101, 31}},
    {"LargeFonts640x480",
     640 * 12,
     480 * 12,
     {13, 26, 512, 365},
     {6, 19, 480, 240},
     {13, 19, 51, 14},
     {70, 19, 186, 15},
     {70, 51, 96, 22},
     {13, 96, 80, 14},
     {96, 141, 71, 24},
     {13, 336, 65, 20}},
    {"Screen1280x1024",
     1280 * 15,
     1024 * 15,
     {32, 68, 1280, 973},
     {16, 51, 1200, 640},
     {32, 51, 128, 36},
     {176, 51, 466, 41},
     {176, 137, 240, 22},
     {32, 256, 200, 36},
     {240, 375, 178, 64},
     {32, 896, 162, 53}},
};

void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.name; }

class WindowWalk : public SmallWindow, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(WindowWalk, ScalesEachControlByItsKind) {
  const WalkCase& c = GetParam();
  const ScaleFactors f = ScaleFactorsFor(c.screenWidthTwips, c.screenHeightTwips);
  const QFont labelFont = label->font(), checkFont = check->font(), buttonFont = button->font();
  const QFont frameFont = frame->font(), comboFont = combo->font(), listFont = list->font();

  ScaleFormToScreen(&window, f);

  EXPECT_EQ(window.geometry(), c.window);
  EXPECT_EQ(frame->geometry(), c.frame);
  EXPECT_EQ(label->geometry(), c.label);
  EXPECT_EQ(edit->geometry(), c.edit);
  EXPECT_EQ(combo->geometry(), c.combo);
  EXPECT_EQ(check->geometry(), c.check);
  EXPECT_EQ(list->geometry(), c.list);
  EXPECT_EQ(button->geometry(), c.button);

  EXPECT_DOUBLE_EQ(edit->font().pointSizeF(), 8.25 * double(f.x));
  EXPECT_DOUBLE_EQ(label->font().pointSizeF(), labelFont.pointSizeF() * double(f.x));
  EXPECT_EQ(check->font(), checkFont);
  EXPECT_EQ(button->font(), buttonFont);
  EXPECT_EQ(frame->font(), frameFont);
  EXPECT_EQ(list->font(), listFont);
  EXPECT_EQ(combo->font(), comboFont);
  // The combo box's own edit field is a part of it, not a text box of the window.
  EXPECT_EQ(combo->lineEdit()->font(), comboFont);
}

INSTANTIATE_TEST_SUITE_P(Screens, WindowWalk, ::testing::ValuesIn(kWalkCases),
                         [](const ::testing::TestParamInfo<WalkCase>& test) { return std::string(test.param.name); });

TEST_F(SmallWindow, AMaximizedWindowKeepsItsSizeWhileItsControlsScale) {
  window.setWindowState(Qt::WindowMaximized);
  const QRect platformPlace = window.geometry();

  ScaleFormToScreen(&window, ScaleFactorsFor(800 * 15, 600 * 15));

  EXPECT_EQ(window.geometry(), platformPlace);
  EXPECT_EQ(frame->geometry(), QRect(10, 30, 750, 375));
  EXPECT_EQ(edit->geometry(), QRect(110, 30, 291, 24));
  EXPECT_EQ(edit->font().pointSizeF(), 10.3125);
  EXPECT_EQ(button->geometry(), QRect(20, 525, 101, 31));
}

TEST(ScaleFormToScreen, MinimizedAndFullScreenWindowsKeepTheirSize) {
  for (const Qt::WindowState state : {Qt::WindowMinimized, Qt::WindowFullScreen}) {
    QWidget w;
    w.setGeometry(16, 32, 640, 456);
    w.setWindowState(state);
    const QRect platformPlace = w.geometry();
    ScaleFormToScreen(&w, ScaleFactorsFor(800 * 15, 600 * 15));
    EXPECT_EQ(w.geometry(), platformPlace) << "state " << state;
  }
}

TEST(ScaleFormToScreen, AFixedSizeWindowStaysFixedAtItsNewSize) {
  QWidget w;
  w.setGeometry(160, 82, 336, 310);
  w.setFixedSize(w.size());
  ScaleFormToScreen(&w, ScaleFactorsFor(800 * 15, 600 * 15));
  // 102.5 and 387.5 pixels: halves round away from zero.
  EXPECT_EQ(w.geometry(), QRect(200, 103, 420, 388));
  EXPECT_EQ(w.minimumSize(), w.maximumSize());
}

TEST(ScaleFormToScreen, AWindowNoOneHasPlacedIsOnlySized) {
  QWidget w;
  w.resize(640, 456);
  ScaleFormToScreen(&w, ScaleFactorsFor(800 * 15, 600 * 15));
  EXPECT_EQ(w.size(), QSize(800, 570));
  EXPECT_FALSE(w.testAttribute(Qt::WA_Moved));
}

TEST(ScaleFormToScreen, TakesItsFactorsFromTheWindowsScreen) {
  QWidget byScreen, byFactors;
  for (QWidget* w : {&byScreen, &byFactors}) w->setGeometry(16, 32, 640, 456);
  const QScreen* screen = byScreen.screen();
  ASSERT_NE(screen, nullptr);
  const double twipsPerPixel = 1440 / screen->logicalDotsPerInch();
  const ScaleFactors f =
      ScaleFactorsFor(screen->geometry().width() * twipsPerPixel, screen->geometry().height() * twipsPerPixel);

  ScaleFormToScreen(&byScreen);
  ScaleFormToScreen(&byFactors, f);

  EXPECT_EQ(byScreen.geometry(), byFactors.geometry());
}

// A window that is not there is passed over, and the next one is scaled as ever.
TEST(ScaleFormToScreen, NoWindowIsNoFailure) {
  const ScaleFactors twice = ScaleFactorsFor(2 * 9600, 2 * 7200);
  EXPECT_NO_THROW(ScaleFormToScreen(nullptr));
  EXPECT_NO_THROW(ScaleFormToScreen(nullptr, twice));
  QWidget next;
  next.setGeometry(16, 32, 640, 456);
  ScaleFormToScreen(&next, twice);
  EXPECT_EQ(next.geometry(), QRect(32, 64, 1280, 912));
}

}  // namespace
}  // namespace tagwright
