#include "app/WindowScaling.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProxyStyle>
#include <QPushButton>
#include <QRect>
#include <QScreen>
#include <QStyle>
#include <QStyleOption>
#include <QToolButton>
#include <QWidget>
#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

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

void GiveWay(ControlRect& a, const ControlRect& b) {
  const double dx = std::min(a.left + a.width, b.left + b.width) - std::max(a.left, b.left);
  const double dy = std::min(a.top + a.height, b.top + b.height) - std::max(a.top, b.top);
  if (dx <= 0 || dy <= 0) return;
  if (dy < dx && b.top > a.top) a.height = b.top - a.top;
  if (dx <= dy && b.left > a.left) a.width = b.left - a.left;
}

namespace {

// Nothing that goes wrong with one step is worth the rest of the window: skip it and go on.
template <typename Step>
void Tolerantly(const Step& step) noexcept {
  try {
    step();
  } catch (...) {}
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
template <typename Visit>
void ForEachControl(QWidget* container, const Visit& visit) {
  const QObjectList children = container->children();
  for (QObject* child : children) {
    if (!child->isWidgetType()) continue;
    auto* w = static_cast<QWidget*>(child);
    if (w->isWindow()) continue;  // dialogs and popups the window owns are windows of their own
    Tolerantly([&] { visit(w); });
    if (!HasPartsOnly(w)) ForEachControl(w, visit);
  }
}

void ScaleControlsOf(QWidget* container, const ScaleFactors& f) {
  ForEachControl(container, [&](QWidget* w) { ScaleControl(w, f); });
}

// ---- Readable text ----

// The kinds whose text the rule leaves at its design size.
bool TextLeftByTheRule(const QWidget* w) {
  return qobject_cast<const QAbstractButton*>(w) != nullptr || qobject_cast<const QComboBox*>(w) != nullptr ||
         qobject_cast<const QAbstractSpinBox*>(w) != nullptr || qobject_cast<const QGroupBox*>(w) != nullptr ||
         qobject_cast<const QAbstractItemView*>(w) != nullptr;
}

// Whether a control holds its text at its present font: a caption whole, with the check box's
// indicator, the button's frame or the combo box's arrow beside it; a box's line with its
// descenders.
bool TextFits(const QWidget* w) {
  const QFontMetrics fm(w->font(), w);
  const QStyle* style = w->style();
  const auto metric = [&](QStyle::PixelMetric m) { return style->pixelMetric(m, nullptr, w); };
  const auto within = [](QSize need, QSize have) {
    return need.width() <= have.width() && need.height() <= have.height();
  };
  const auto textSize = [&](const QString& text) {
    return fm.boundingRect(QRect(), Qt::TextShowMnemonic, text).size();
  };
  if (const auto* label = qobject_cast<const QLabel*>(w)) {
    if (label->text().isEmpty() || !label->pixmap().isNull()) return true;
    const QRect have = label->contentsRect();
    const int flags = int(label->alignment()) | (label->wordWrap() ? int(Qt::TextWordWrap) : 0);
    return within(fm.boundingRect(QRect(0, 0, have.width(), INT_MAX / 4), flags, label->text()).size(), have.size());
  }
  if (const auto* check = qobject_cast<const QCheckBox*>(w)) {
    if (check->text().isEmpty()) return true;
    const QSize text = textSize(check->text());
    return within({metric(QStyle::PM_IndicatorWidth) + metric(QStyle::PM_CheckBoxLabelSpacing) + text.width(),
                   std::max(metric(QStyle::PM_IndicatorHeight), fm.height())},
                  check->size());
  }
  if (const auto* button = qobject_cast<const QPushButton*>(w)) {
    if (button->text().isEmpty()) return true;
    const int frame = 2 * metric(QStyle::PM_DefaultFrameWidth);
    return within(textSize(button->text()) + QSize(2 * metric(QStyle::PM_ButtonMargin) + frame, frame), button->size());
  }
  if (const auto* box = qobject_cast<const QGroupBox*>(w)) {
    // The title within the frame's width, and no control of the frame standing on it.
    if (box->title().isEmpty()) return true;
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.text = box->title();
    option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    const QRect title = style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
    for (const QObject* child : box->children()) {
      if (child->isWidgetType() && !static_cast<const QWidget*>(child)->isHidden() &&
          static_cast<const QWidget*>(child)->geometry().intersects(title))
        return false;
    }
    return within(textSize(box->title()), {box->width() - title.left(), box->height()});
  }
  if (const auto* list = qobject_cast<const QListWidget*>(w)) {
    // Every entry whole: the lists of the windows are short, and a half entry reads as another.
    int rows = 0;
    for (int i = 0; i < list->count(); ++i) rows += list->sizeHintForRow(i);
    return rows <= list->contentsRect().height();  // the viewport takes its size only when shown
  }
  if (const auto* combo = qobject_cast<const QComboBox*>(w)) {
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    option.frame = combo->hasFrame();
    const QRect field = style->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
    return within({fm.horizontalAdvance(combo->currentText()), fm.height()}, field.size());
  }
  if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(w)) {
    QStyleOptionSpinBox option;
    option.initFrom(spin);
    option.frame = spin->hasFrame();
    option.subControls = QStyle::SC_SpinBoxEditField | QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
    const QRect field = style->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxEditField, spin);
    return within({fm.horizontalAdvance(spin->text()), fm.height()}, field.size());
  }
  if (const auto* edit = qobject_cast<const QLineEdit*>(w)) {
    const int frame = edit->hasFrame() ? 2 * metric(QStyle::PM_DefaultFrameWidth) : 0;
    const QMargins margins = edit->textMargins();
    return fm.height() + frame + margins.top() + margins.bottom() <= edit->height();
  }
  return true;
}

// The style of the window's check boxes, with their box grown as their text grows: a box of the
// design's size is a speck beside a caption three times the design's.
class GrownIndicatorStyle : public QProxyStyle {
 public:
  explicit GrownIndicatorStyle(double factor) : factor_(factor) {}
  int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
    const int base = QProxyStyle::pixelMetric(metric, option, widget);
    switch (metric) {
      case PM_IndicatorWidth:
      case PM_IndicatorHeight: return static_cast<int>(std::lround(base * factor_));
      default: return base;
    }
  }

 private:
  double factor_;
};

// The smallest text a control is given, in points, however little room it has.
constexpr double kSmallestPoints = 5;

void ShrinkUntilItFits(QWidget* w) {
  QFont font = w->font();
  if (!(font.pointSizeF() > 0)) return;
  while (!TextFits(w) && font.pointSizeF() - 0.5 >= kSmallestPoints) {
    font.setPointSizeF(font.pointSizeF() - 0.5);
    w->setFont(font);
  }
}

// Places rounded to whole pixels one edge at a time can make neighbours share a pixel row or
// column that the design keeps apart: the one above or on the left gives that pixel up. Wider
// overlaps are the window's own design and are left alone.
constexpr double kMostRoundingOverlap = 2;

void UntangleRounding(QWidget* container) {
  std::vector<QWidget*> controls;
  for (QObject* child : container->children()) {
    if (child->isWidgetType() && !static_cast<QWidget*>(child)->isWindow() && !static_cast<QWidget*>(child)->isHidden())
      controls.push_back(static_cast<QWidget*>(child));
  }
  for (QWidget* a : controls) {
    for (const QWidget* b : controls) {
      if (a == b) continue;
      const QRect overlap = a->geometry().intersected(b->geometry());
      if (overlap.isEmpty() || std::min(overlap.width(), overlap.height()) > kMostRoundingOverlap) continue;
      ControlRect place = FromPixels(a->geometry());
      GiveWay(place, FromPixels(b->geometry()));
      if (const auto g = ToPixels(place)) a->setGeometry(*g);
    }
  }
}

void MakeTextsReadable(QWidget* window, const ScaleFactors& f) {
  // Fonts first, all worked out from the fonts as they are, so that a control whose font comes
  // from its frame does not grow twice.
  if (!f.identity && f.x > 0 && std::isfinite(f.x)) {
    std::vector<std::pair<QWidget*, QFont>> grown;
    ForEachControl(window, [&](QWidget* w) {
      if (!TextLeftByTheRule(w)) return;
      QFont font = w->font();
      if (!(font.pointSizeF() > 0)) return;
      font.setPointSizeF(ScaledFontSize(font.pointSizeF(), f));
      grown.emplace_back(w, font);
    });
    for (const auto& change : grown) Tolerantly([&] { change.first->setFont(change.second); });
    // Check boxes: the box grows with the text, as far as the rows of the design, which follow
    // y, let it, and less than the text grows, so that the captions beside keep their room.
    if (const double boxFactor = 0.75 * std::min(f.x, f.y); boxFactor > 1) {
      auto* style = new GrownIndicatorStyle(boxFactor);
      style->setParent(window);
      ForEachControl(window, [&](QWidget* w) {
        if (qobject_cast<QCheckBox*>(w) != nullptr) w->setStyle(style);
      });
    }
    // A drop-down combo box is as tall as its font; the font grew with the screen, and the rows
    // of the design grow by y.
    ForEachControl(window, [&](QWidget* w) {
      if (qobject_cast<QComboBox*>(w) == nullptr) return;
      if (const auto height = WholePixels(w->height() * double(f.y)); height && *height > 0)
        w->resize(w->width(), *height);
    });
  }
  UntangleRounding(window);
  ForEachControl(window, [](QWidget* w) {
    if (!HasPartsOnly(w)) UntangleRounding(w);
  });
  ForEachControl(window, [](QWidget* w) {
    // An icon button's picture fills it, as its text would.
    if (auto* icon = qobject_cast<QToolButton*>(w);
        icon != nullptr && icon->text().isEmpty() && !icon->icon().isNull()) {
      const int side = std::max(16, std::min(icon->width(), icon->height()) - 6);
      icon->setIconSize(QSize(side, side));
    }
    ShrinkUntilItFits(w);
  });
}

}  // namespace

ScaleFactors FactorsOfItsScreen(const QWidget* window) {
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
  return f;
}

void ScaleFormToScreen(QWidget* window) {
  if (window == nullptr) return;
  ScaleFormToScreen(window, FactorsOfItsScreen(window));
}

void ScaleFormToScreen(QWidget* window, const ScaleFactors& f) {
  if (window == nullptr || f.identity || (f.x == 1 && f.y == 1)) return;
  if (!(std::isfinite(f.x) && std::isfinite(f.y) && f.x > 0 && f.y > 0)) return;
  Tolerantly([&] { ScaleWindowItself(window, f); });
  Tolerantly([&] { ScaleControlsOf(window, f); });
}

void RefitText(QWidget* control, double points) {
  if (control == nullptr || !(std::isfinite(points) && points > 0)) return;
  Tolerantly([&] {
    QFont font = control->font();
    font.setPointSizeF(points);
    control->setFont(font);
    ShrinkUntilItFits(control);
  });
}

void ShowMaximized(QWidget* window) {
  if (window == nullptr) return;
  Tolerantly([&] {
    const QScreen* screen = window->screen();
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    if (screen != nullptr) window->setGeometry(screen->availableGeometry());
  });
  window->showMaximized();
}

void ScaleWindowToScreen(QWidget* window) {
  if (window == nullptr) return;
  ScaleWindowToScreen(window, FactorsOfItsScreen(window));
}

void ScaleWindowToScreen(QWidget* window, const ScaleFactors& f) {
  if (window == nullptr) return;
  ScaleFormToScreen(window, f);
  if (!(std::isfinite(f.x) && std::isfinite(f.y) && f.x > 0 && f.y > 0)) return;
  Tolerantly([&] { MakeTextsReadable(window, f); });
}

}  // namespace tagwright
