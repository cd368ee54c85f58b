#include "app/SplashWindow.h"

#include <QLabel>
#include <QPainter>
#include <QSvgRenderer>
#include <QTimer>
#include <algorithm>

#include "app/FarewellWindow.h"
#include "app/MainWindow.h"
#include "app/Pointer.h"
#include "app/Sound.h"
#include "app/WindowScaling.h"

namespace tagwright {

SplashWindow::SplashWindow(StartAndEndParts parts) : parts_(parts) {
  setObjectName(QStringLiteral("Form3"));
  setWindowTitle(QStringLiteral("Tillora POS"));
  setWindowIcon(ProgramIcon());
  setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
  const int dpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
  resize(TwipsToPixels(9600, dpi), TwipsToPixels(7200, dpi));
  Caption(this, QStringLiteral("Tagwright"), QStringLiteral("Lucida Handwriting"), 60, true, Qt::green, 480, 1320, 8775,
          1335, Qt::AlignHCenter)
      ->setObjectName(QStringLiteral("Label1"));
  Caption(this, QStringLiteral("Version 1.1"), QStringLiteral("Times New Roman"), 12, true, Qt::white, 2160, 2760, 3015,
          375)
      ->setObjectName(QStringLiteral("Label2"));
  Caption(this, QStringLiteral("32-bit Ticket Writer & Barcode Printer"), QStringLiteral("Times New Roman"), 24, true,
          Qt::black, 2520, 4680, 4935, 1335, Qt::AlignHCenter)
      ->setObjectName(QStringLiteral("Label3"));
  Caption(this, QStringLiteral("Tagwright by Corvane Software - home of the Tillora Point-of-Sale system"),
          QStringLiteral("MS Sans Serif"), 8.25, true, Qt::red, 360, 6120, 1935, 855)
      ->setObjectName(QStringLiteral("Label4"));
}

void SplashWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  RegisterPictures();
  QSvgRenderer background(QStringLiteral(":/tagwright/splash.svg"));
  background.render(&painter, rect());
  // The program's icon in the top left corner.
  const int side = std::max(32, height() / 8);
  ProgramIcon().paint(&painter, QRect(side / 3, side / 3, side, side));
  // The splash becomes active once it is on the screen: only then may the sound and the wait
  // hold the window thread, or the operator would look at an empty window.
  if (!activated_) {
    activated_ = true;
    QTimer::singleShot(0, this, &SplashWindow::StartUp);
  }
}

void SplashWindow::StartUp() {
  if (started_) return;  // the start-up sequence runs once, however often the splash is activated
  started_ = true;
  ShowBusyPointer();
  repaint();  // drawn in full before the sound and the wait hold the window thread
  ScaleWindowToScreen(this);
  repaint();                                                     // and drawn again as scaled, before the wait
  if (parts_.sound != nullptr) parts_.sound->PlaySync("start");  // a failure is skipped
  parts_.clock->Sleep(2000);

  auto* window = new MainWindow();
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->setWindowIcon(ProgramIcon());
  const StartAndEndParts parts = parts_;
  window->SetFarewell([parts] {
    auto* farewell = new FarewellWindow(parts);
    farewell->setAttribute(Qt::WA_DeleteOnClose);
    farewell->show();
  });
  main_ = window;
  ShowMaximized(window);
  close();
  deleteLater();
}

}  // namespace tagwright
