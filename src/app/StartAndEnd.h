#pragma once
// The program's start and end: the splash window (Form3) that plays the start sound, waits and
// opens the main window, and the farewell window (Form20) whose Close plays the end sound,
// waits and ends the program. Both block the window thread while they play and wait, as the
// program always has: nothing else happens meanwhile.
#include <QPointer>
#include <QWidget>
#include <functional>

#include "app/Form9.h"

namespace tagwright {

class SoundPlayer;

// Waiting, put behind an interface so that tests see the waits without spending them.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual void Sleep(int milliseconds) = 0;
};

class SleepingClock : public Clock {
 public:
  void Sleep(int milliseconds) override;
};

// What the start and end need; the sound player and clock outlive every window.
struct StartAndEndParts {
  SoundPlayer* sound = nullptr;
  Clock* clock = nullptr;
};

class Form20 : public QWidget {
  Q_OBJECT
 public:
  explicit Form20(StartAndEndParts parts);
  void Command1_Click();  // "&Close": the farewell sequence

 private:
  StartAndEndParts parts_;
};

class Form3 : public QWidget {
  Q_OBJECT
 public:
  explicit Form3(StartAndEndParts parts);
  // The start-up sequence, run when the splash first becomes active.
  void Form_Activate();
  Form9* MainWindow() const { return main_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  StartAndEndParts parts_;
  QPointer<Form9> main_;
  bool activated_ = false;
  bool started_ = false;
};

// The program's icon, drawn from the resources.
QIcon ProgramIcon();

}  // namespace tagwright
