#pragma once
// What the program's start and end share: the splash window (SplashWindow.h) and the farewell
// window (FarewellWindow.h) play a sound and wait, each blocking the window thread while it
// does: nothing else happens meanwhile.
#include <QColor>
#include <QIcon>
#include <QString>

class QLabel;
class QWidget;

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

// The program's icon, drawn from the resources.
QIcon ProgramIcon();
// Makes the resources' pictures (the icon, the splash background) reachable by name.
void RegisterPictures();

// A caption at its place in twips, with its font and colour, on a transparent background.
QLabel* Caption(QWidget* parent, const QString& text, const QString& family, double points, bool bold,
                const QColor& colour, int left, int top, int width, int height, Qt::Alignment align = Qt::AlignLeft);

}  // namespace tagwright
