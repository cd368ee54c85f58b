#pragma once
// The splash window: the program starts through it. Once on screen it plays the start sound,
// waits and opens the main window, then closes itself.
#include <QPointer>
#include <QWidget>

#include "app/MainWindow.h"
#include "app/StartAndEnd.h"

namespace tagwright {

class SplashWindow : public QWidget {
  Q_OBJECT
 public:
  explicit SplashWindow(StartAndEndParts parts);
  // The start-up sequence, run when the splash first becomes active.
  void StartUp();
  MainWindow* OpenedMainWindow() const { return main_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  StartAndEndParts parts_;
  QPointer<MainWindow> main_;
  bool activated_ = false;
  bool started_ = false;
};

}  // namespace tagwright
