#include "app/StartAndEnd.h"

#include <QIcon>
#include <QLabel>
#include <chrono>
#include <thread>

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

void SleepingClock::Sleep(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

QIcon ProgramIcon() {
  RegisterResources();
  return QIcon(QStringLiteral(":/tagwright/tagwright.svg"));
}

void RegisterPictures() { RegisterResources(); }

// A caption at its place in twips, with its font and colour, on a transparent background.
QLabel* Caption(QWidget* parent, const QString& text, const QString& family, double points, bool bold,
                const QColor& colour, int left, int top, int width, int height, Qt::Alignment align) {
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
  label->setGeometry(TwipsToPixels(left, dpi), TwipsToPixels(top, dpi), TwipsToPixels(width, dpi),
                     TwipsToPixels(height, dpi));
  return label;
}

}  // namespace tagwright
