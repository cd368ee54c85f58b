#include "app/FarewellWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "app/Pointer.h"
#include "app/Sound.h"
#include "app/WindowScaling.h"

namespace tagwright {

FarewellWindow::FarewellWindow(StartAndEndParts parts) : parts_(parts) {
  setObjectName(QStringLiteral("Form20"));
  setWindowTitle(QStringLiteral("Thank you for using Tagwright"));
  setWindowIcon(ProgramIcon());
  // A tool window: no close box, no minimize or maximize button, not in the task bar.
  setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  const int dpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
  setGeometry(TwipsToPixels(2400, dpi), TwipsToPixels(1230, dpi), TwipsToPixels(5040, dpi), TwipsToPixels(4650, dpi));
  setFixedSize(size());

  const QString sans = QStringLiteral("MS Sans Serif");
  Caption(this, QStringLiteral("Corvane Software"), sans, 9.75, true, Qt::blue, 240, 360, 3015, 300);
  // The maker's details: placeholders of our own, plainly not a real company's.
  Caption(this, QStringLiteral("Corvane Software (example)"), sans, 8.25, false, Qt::black, 240, 720, 3015, 240);
  Caption(this, QStringLiteral("1 Example Street"), sans, 8.25, false, Qt::black, 240, 960, 3015, 240);
  Caption(this, QStringLiteral("Exampleton, Nowhere"), sans, 8.25, false, Qt::black, 240, 1200, 3015, 240);
  const struct {
    const char* caption;
    const char* value;
    int top;
  } rows[] = {{"Phone", "+1 555 0100", 1800},
              {"Fax", "+1 555 0101", 2040},
              {"E-mail", "tagwright@example.com", 2280},
              {"On-line", "https://www.example.com/tagwright", 2520}};
  for (const auto& row : rows) {
    Caption(this, QString::fromLatin1(row.caption), sans, 8.25, false, Qt::black, 240, row.top, 1000, 240);
    Caption(this, QString::fromLatin1(row.value), sans, 8.25, false, Qt::black, 1320, row.top, 3600, 240);
  }
  Caption(this, QStringLiteral("Download the Tillora Point-of-Sale system from https://www.example.com/tillora"),
          QStringLiteral("Times New Roman"), 9.75, true, Qt::red, 240, 3960, 3015, 615);

  auto* frame = new QFrame(this);
  frame->setFrameShape(QFrame::Box);
  frame->setGeometry(TwipsToPixels(3600, dpi), TwipsToPixels(120, dpi), TwipsToPixels(1215, dpi),
                     TwipsToPixels(855, dpi));
  Caption(frame, QStringLiteral("Version 1.0"), sans, 8.25, false, Qt::black, 120, 120, 975, 240);
  Caption(frame, QStringLiteral("Jul 1998"), sans, 8.25, false, Qt::black, 120, 420, 975, 240);

  // Named as the windows' captions are, so that a test can say which one it means.
  int caption = 0;
  for (QLabel* label : findChildren<QLabel*>()) label->setObjectName(QStringLiteral("Label%1").arg(++caption));

  auto* close = new QPushButton(QStringLiteral("&Close"), this);
  close->setObjectName(QStringLiteral("Command1"));
  QFont bold(sans);
  bold.setPointSizeF(8.25);
  bold.setBold(true);
  close->setFont(bold);
  close->setGeometry(TwipsToPixels(3600, dpi), TwipsToPixels(3960, dpi), TwipsToPixels(1215, dpi),
                     TwipsToPixels(495, dpi));
  connect(close, &QPushButton::clicked, this, &FarewellWindow::EndProgram);

  ScaleWindowToScreen(this);  // the farewell window's loading
}

void FarewellWindow::EndProgram() {
  if (ending_) return;
  ending_ = true;
  ShowBusyPointer();
  if (parts_.sound != nullptr) parts_.sound->PlaySync("end");
  parts_.clock->Sleep(2000);
  QApplication::restoreOverrideCursor();
  close();
  QCoreApplication::quit();  // the main window is gone already: this was the last window
}

void FarewellWindow::closeEvent(QCloseEvent* event) {
  EndProgram();
  event->accept();
}

}  // namespace tagwright
