#include "app/StartAndEnd.h"

#include <QApplication>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSvgRenderer>
#include <QTimer>
#include <chrono>
#include <thread>

#include "app/Form9.h"
#include "app/Sound.h"
#include "app/WindowScaling.h"

// The pictures live in the program's resources, which a static library must register itself.
static void RegisterResources() {
  static const bool registered = [] {
    Q_INIT_RESOURCE(resources);
    return true;
  }();
  (void)registered;
}

namespace tagwright {
namespace {

// A caption at its place in twips, with its font and colour, on a transparent background.
QLabel* Caption(QWidget* parent, const QString& text, const QString& family, double points, bool bold,
                const QColor& colour, int left, int top, int width, int height, Qt::Alignment align = Qt::AlignLeft) {
  const int dpi = parent->logicalDpiX() > 0 ? parent->logicalDpiX() : 96;
  auto* label = new QLabel(text, parent);
  QFont font(family);
  font.setPointSizeF(points);
  font.setBold(bold);
  label->setFont(font);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, colour);
  label->setPalette(palette);
  label->setAttribute(Qt::WA_TranslucentBackground);
  label->setAlignment(align | Qt::AlignTop);
  label->setWordWrap(true);
  label->setGeometry(TwipsToPixels(left, dpi), TwipsToPixels(top, dpi), TwipsToPixels(width, dpi), TwipsToPixels(height, dpi));
  return label;
}

void HourGlass() { QApplication::setOverrideCursor(Qt::WaitCursor); }

}  // namespace

void SleepingClock::Sleep(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

QIcon ProgramIcon() {
  RegisterResources();
  return QIcon(QStringLiteral(":/tagwright/tagwright.svg"));
}

// ---- The splash window ----

Form3::Form3(StartAndEndParts parts) : parts_(parts) {
  setObjectName(QStringLiteral("Form3"));
  setWindowTitle(QStringLiteral("Tillora POS"));
  setWindowIcon(ProgramIcon());
  setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
  const int dpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
  resize(TwipsToPixels(9600, dpi), TwipsToPixels(7200, dpi));
  Caption(this, QStringLiteral("Tagwright"), QStringLiteral("Lucida Handwriting"), 60, true, Qt::green, 480, 1320,
          8775, 1335, Qt::AlignHCenter)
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

void Form3::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  RegisterResources();
  QSvgRenderer background(QStringLiteral(":/tagwright/splash.svg"));
  background.render(&painter, rect());
  // The program's icon in the top left corner.
  const int side = std::max(32, height() / 8);
  ProgramIcon().paint(&painter, QRect(side / 3, side / 3, side, side));
  // The splash becomes active once it is on the screen: only then may the sound and the wait
  // hold the window thread, or the operator would look at an empty window.
  if (!activated_) {
    activated_ = true;
    QTimer::singleShot(0, this, &Form3::Form_Activate);
  }
}

void Form3::Form_Activate() {
  if (started_) return;  // the start-up sequence runs once, however often the splash is activated
  started_ = true;
  HourGlass();
  repaint();  // drawn in full before the sound and the wait hold the window thread
  ScaleFormToScreen(this);
  repaint();  // and drawn again as scaled, before the wait
  if (parts_.sound != nullptr) parts_.sound->PlaySync("start");  // a failure is skipped
  parts_.clock->Sleep(2000);

  auto* window = new Form9();
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->setWindowIcon(ProgramIcon());
  const StartAndEndParts parts = parts_;
  window->SetFarewell([parts] {
    auto* farewell = new Form20(parts);
    farewell->setAttribute(Qt::WA_DeleteOnClose);
    farewell->show();
  });
  main_ = window;
  window->showMaximized();
  close();
  deleteLater();
}

// ---- The farewell window ----

Form20::Form20(StartAndEndParts parts) : parts_(parts) {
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
  frame->setGeometry(TwipsToPixels(3600, dpi), TwipsToPixels(120, dpi), TwipsToPixels(1215, dpi), TwipsToPixels(855, dpi));
  Caption(frame, QStringLiteral("Version 1.0"), sans, 8.25, false, Qt::black, 120, 120, 975, 240);
  Caption(frame, QStringLiteral("Jul 1998"), sans, 8.25, false, Qt::black, 120, 420, 975, 240);

  auto* close = new QPushButton(QStringLiteral("&Close"), this);
  close->setObjectName(QStringLiteral("Command1"));
  QFont bold(sans);
  bold.setPointSizeF(8.25);
  bold.setBold(true);
  close->setFont(bold);
  close->setGeometry(TwipsToPixels(3600, dpi), TwipsToPixels(3960, dpi), TwipsToPixels(1215, dpi), TwipsToPixels(495, dpi));
  connect(close, &QPushButton::clicked, this, &Form20::Command1_Click);

  ScaleFormToScreen(this);  // the farewell window's loading
}

void Form20::Command1_Click() {
  HourGlass();
  if (parts_.sound != nullptr) parts_.sound->PlaySync("end");
  parts_.clock->Sleep(2000);
  QApplication::restoreOverrideCursor();
  close();
  QCoreApplication::quit();  // the main window is gone already: this was the last window
}

}  // namespace tagwright
