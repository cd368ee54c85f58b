#include <QApplication>

#include "app/Sound.h"
#include "app/SplashWindow.h"
#include "app/WindowScaling.h"
#include "common/WholeFile.h"
#include "items/DriverMessages.h"

int main(int argc, char** argv) {
  tagwright::KeepDriverNoiseOffTheScreen();
  tagwright::RemoveUnfinishedFilesOnSignals();
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tagwright"));
  QApplication::setWindowIcon(tagwright::ProgramIcon());
  // The program ends when the farewell window closes, not when the main window goes before it.
  QApplication::setQuitOnLastWindowClosed(false);

  tagwright::CanberraPlayer sound;
  tagwright::SleepingClock clock;
  // The program starts only through the splash window, which opens the main window.
  auto* splash = new tagwright::SplashWindow({&sound, &clock});
  tagwright::ShowMaximized(splash);
  return app.exec();
}
