// The splash and farewell sequences with a recording sound player and clock: the order of the
// steps, the waits asked for, a sound that fails, and the program's windows coming and going.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "app/FarewellWindow.h"
#include "app/MainWindow.h"
#include "app/Pointer.h"
#include "app/Sound.h"
#include "app/SplashWindow.h"

namespace tagwright {
namespace {

struct Recorder {
  std::vector<std::string> steps;
  void Note(const std::string& step) {
    const QCursor* cursor = QApplication::overrideCursor();
    const bool busy = cursor != nullptr && cursor->shape() == Qt::WaitCursor;
    steps.push_back(step + (busy ? " (hourglass)" : ""));
  }
};

class RecordingSound : public SoundPlayer {
 public:
  explicit RecordingSound(Recorder& r, bool plays) : r_(r), plays_(plays) {}
  bool PlaySync(const std::string& name) override {
    r_.Note("sound " + name);
    return plays_;
  }

 private:
  Recorder& r_;
  bool plays_;
};

class RecordingClock : public Clock {
 public:
  explicit RecordingClock(Recorder& r) : r_(r) {}
  void Sleep(int milliseconds) override {
    bool mainShown = false;
    for (QWidget* w : QApplication::topLevelWidgets()) mainShown |= w->objectName() == "Form9" && w->isVisible();
    r_.Note("wait " + std::to_string(milliseconds) + (mainShown ? " with the main window shown" : ""));
  }

 private:
  Recorder& r_;
};

QWidget* TopLevel(const char* name) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == name && w->isVisible()) return w;
  return nullptr;
}

class StartAndEndTest : public ::testing::TestWithParam<bool> {
 protected:
  void TearDown() override {
    for (QWidget* w : QApplication::topLevelWidgets()) delete w;
    RestoreNormalPointer();
  }
};

// The whole life of the program, once with a sound that plays and once with one that fails.
TEST_P(StartAndEndTest, SplashThenMainThenFarewellThenEnd) {
  const bool soundPlays = GetParam();
  Recorder record;
  RecordingSound sound(record, soundPlays);
  RecordingClock clock(record);

  QPointer<SplashWindow> splash = new SplashWindow({&sound, &clock});
  splash->show();
  splash->StartUp();
  EXPECT_EQ(record.steps, (std::vector<std::string>{"sound start (hourglass)", "wait 2000 (hourglass)"}));
  EXPECT_FALSE(splash->isVisible());
  MainWindow* main = splash->OpenedMainWindow();
  ASSERT_NE(main, nullptr);
  EXPECT_TRUE(main->isVisible());
  EXPECT_EQ(TopLevel("Form9"), main);
  QTest::qWait(50);  // the main window's first activation sets the arrow again
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);

  record.steps.clear();
  QPointer<MainWindow> mainAlive = main;
  main->CloseToFarewell();
  auto* farewell = qobject_cast<FarewellWindow*>(TopLevel("Form20"));
  ASSERT_NE(farewell, nullptr);
  EXPECT_FALSE(farewell->isModal());
  EXPECT_TRUE(farewell->windowFlags() & Qt::Tool);
  EXPECT_FALSE(farewell->windowFlags() & Qt::WindowCloseButtonHint);
  QTest::qWait(10);  // the main window is destroyed once its close has gone through
  EXPECT_TRUE(mainAlive.isNull());

  QTest::mouseClick(farewell->findChild<QPushButton*>("Command1"), Qt::LeftButton);
  EXPECT_EQ(record.steps, (std::vector<std::string>{"sound end (hourglass)", "wait 2000 (hourglass)"}));
  EXPECT_EQ(TopLevel("Form20"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(SoundPlaysOrFails, StartAndEndTest, ::testing::Bool());

// The window manager's close (its X, Alt+F4) ends the program exactly as "&Close" does.
TEST(FarewellWindow, AnyCloseEndsTheProgramWithTheEndChime) {
  Recorder record;
  RecordingSound sound(record, true);
  RecordingClock clock(record);
  QPointer<FarewellWindow> farewell = new FarewellWindow({&sound, &clock});
  farewell->setAttribute(Qt::WA_DeleteOnClose);
  farewell->show();
  farewell->close();
  EXPECT_EQ(record.steps, (std::vector<std::string>{"sound end (hourglass)", "wait 2000 (hourglass)"}));
  QTest::qWait(10);
  EXPECT_TRUE(farewell.isNull());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(FarewellWindow, CaptionsAndPlace) {
  Recorder record;
  RecordingSound sound(record, true);
  RecordingClock clock(record);
  FarewellWindow farewell({&sound, &clock});
  EXPECT_EQ(farewell.windowTitle(), QStringLiteral("Thank you for using Tagwright"));
  QStringList texts;
  for (QLabel* label : farewell.findChildren<QLabel*>()) texts << label->text();
  for (const char* caption : {"Corvane Software", "Phone", "Fax", "E-mail", "On-line", "Version 1.0", "Jul 1998"})
    EXPECT_TRUE(texts.contains(QString::fromLatin1(caption))) << caption;
}

}  // namespace
}  // namespace tagwright
