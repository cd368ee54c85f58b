#include "app/WindowScaling.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <cmath>
#include <optional>

namespace tagwright {

ScaleFactors ScaleFactorsFor(double screenWidthTwips, double screenHeightTwips) {
  if (!(std::isfinite(screenWidthTwips) && std::isfinite(screenHeightTwips) && screenWidthTwips > 0 &&
        screenHeightTwips > 0)) {
    return kNoScaling;
  }
  const auto x = static_cast<float>(screenWidthTwips / kDesignScreenWidthTwips);
  const auto y = static_cast<float>(screenHeightTwips / kDesignScreenHeightTwips);
  if (!(std::isfinite(x) && std::isfinite(y) && x > 0 && y > 0)) return kNoScaling;
  return {x, y, x == 1 && y == 1};
}

double TwipsPerPixel(double logicalDotsPerInch) {
  return std::isfinite(logicalDotsPerInch) && logicalDotsPerInch > 0 ? 1440 / logicalDotsPerInch : 0;
}

ControlRect ScaledRect(const ControlRect& r, const ScaleFactors& f) {
  return {r.left * f.x, r.top * f.y, r.width * f.x, r.height * f.y};
}

ControlRect ScaledComboRect(const ControlRect& r, const ScaleFactors& f) {
  return {r.left * f.x, r.top * f.y, r.width * f.x, r.height};
}

double ScaledFontSize(double points, const ScaleFactors& f) { return points * f.x; }

namespace {

// Nothing that goes wrong with one step is worth the rest of the window: skip it and go on.
template <typename Step>
void Tolerantly(const Step& step) noexcept {
  try {
    step();
  } catch (...) {
  }
}

// Whole pixels, rounded once from the exact scaled value, halves away from zero as the windows'
// own twips-to-pixels conversion rounds them. Nothing when the value is no usable size or place.
std::optional<int> WholePixels(double v) {
  const double rounded = std::round(v);
  if (!std::isfinite(rounded) || std::abs(rounded) > QWIDGETSIZE_MAX) return std::nullopt;
  return static_cast<int>(rounded);
}

std::optional<QRect> ToPixels(const ControlRect& r) {
  const auto left = WholePixels(r.left), top = WholePixels(r.top);
  const auto width = WholePixels(r.width), height = WholePixels(r.height);
  if (!left || !top || !width || !height || *width < 0 || *height < 0) return std::nullopt;
  return QRect(*left, *top, *width, *height);
}

ControlRect FromPixels(const QRect& g) {
  return {static_cast<double>(g.x()), static_cast<double>(g.y()), static_cast<double>(g.width()),
          static_cast<double>(g.height())};
}

// A widget held at a fixed width or height (a window with a fixed border) stays fixed, at the
// new size: Qt would otherwise keep it at the old one.
void Place(QWidget* w, const QRect& g, bool move) {
  if (w->minimumWidth() == w->maximumWidth()) w->setFixedWidth(g.width());
  if (w->minimumHeight() == w->maximumHeight()) w->setFixedHeight(g.height());
  if (move) {
    w->setGeometry(g);
  } else {
    w->resize(g.size());
  }
}

void ScaleWindowItself(QWidget* window, const ScaleFactors& f) {
  // The platform sizes these; only their controls follow the screen.
  if (window->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)) return;
  const auto g = ToPixels(ScaledRect(FromPixels(window->geometry()), f));
  if (!g) return;
  // A window that no one has placed is left for the window manager to place; its size follows.
  const bool move = !window->isWindow() || window->testAttribute(Qt::WA_Moved);
  Place(window, *g, move);
}

void ScaleFont(QWidget* w, const ScaleFactors& f) {
  QFont font = w->font();
  if (font.pointSizeF() > 0) {
    const double points = ScaledFontSize(font.pointSizeF(), f);
    if (!(std::isfinite(points) && points > 0)) return;
    font.setPointSizeF(points);
  } else if (font.pixelSize() > 0) {
    const auto pixels = WholePixels(ScaledFontSize(font.pixelSize(), f));
    if (!pixels || *pixels < 1) return;
    font.setPixelSize(*pixels);
  } else {
    return;
  }
  w->setFont(font);
}

void ScaleControl(QWidget* w, const ScaleFactors& f) {
  const ControlRect place = FromPixels(w->geometry());
  // Qt has no always-open combo box: every one is a drop-down, whose height its font sets.
  if (qobject_cast<QComboBox*>(w) != nullptr) {
    if (const auto g = ToPixels(ScaledComboRect(place, f))) Place(w, *g, true);
    return;
  }
  Tolerantly([&] {
    if (const auto g = ToPixels(ScaledRect(place, f))) Place(w, *g, true);
  });
  if (qobject_cast<QLineEdit*>(w) != nullptr || qobject_cast<QLabel*>(w) != nullptr) {
    Tolerantly([&] { ScaleFont(w, f); });
  }
}

// Controls whose child widgets are parts of their own (a combo box's edit field and list, a
// list box's viewport and scroll bars, a text box's buttons), not controls of the window.
bool HasPartsOnly(const QWidget* w) {
  return qobject_cast<const QComboBox*>(w) != nullptr || qobject_cast<const QAbstractScrollArea*>(w) != nullptr ||
         qobject_cast<const QLineEdit*>(w) != nullptr || qobject_cast<const QAbstractSpinBox*>(w) != nullptr;
}

// The controls in the order they were created, each frame's own controls straight after it.
void ScaleControlsOf(QWidget* container, const ScaleFactors& f) {
  const QObjectList children = container->children();
  for (QObject* child : children) {
    if (!child->isWidgetType()) continue;
    auto* w = static_cast<QWidget*>(child);
    if (w->isWindow()) continue;  // dialogs and popups the window owns are windows of their own
    Tolerantly([&] { ScaleControl(w, f); });
    if (!HasPartsOnly(w)) Tolerantly([&] { ScaleControlsOf(w, f); });
  }
}

}  // namespace

void ScaleFormToScreen(QWidget* window) {
  if (window == nullptr) return;
  ScaleFactors f = kNoScaling;
  Tolerantly([&] {
    const QScreen* screen = window->screen();
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    // The whole screen, task bar included, in twips.
    const double twipsPerPixel = TwipsPerPixel(screen->logicalDotsPerInch());
    const QRect whole = screen->geometry();
    f = ScaleFactorsFor(whole.width() * twipsPerPixel, whole.height() * twipsPerPixel);
  });
  ScaleFormToScreen(window, f);
}

void ScaleFormToScreen(QWidget* window, const ScaleFactors& f) {
  if (window == nullptr || f.identity || (f.x == 1 && f.y == 1)) return;
  if (!(std::isfinite(f.x) && std::isfinite(f.y) && f.x > 0 && f.y > 0)) return;
  Tolerantly([&] { ScaleWindowItself(window, f); });
  Tolerantly([&] { ScaleControlsOf(window, f); });
}

}  // namespace tagwright
