#pragma once
// Stretching a window and its controls from the screen every window was laid out for
// (9600 x 7200 twips: 640 x 480 pixels at 15 twips per pixel) to the screen it comes up on.
// The arithmetic needs no Qt; only ScaleFormToScreen touches widgets.

class QWidget;

namespace tagwright {

inline constexpr double kDesignScreenWidthTwips = 9600;
inline constexpr double kDesignScreenHeightTwips = 7200;

// Horizontal and vertical factors, in single precision.
// identity: both are exactly 1, and scaling changes nothing at all.
struct ScaleFactors {
  float x;
  float y;
  bool identity;
};
inline constexpr ScaleFactors kNoScaling{1, 1, true};

// The factors for a screen of the given size in twips. A screen that reports no usable size
// gives the identity: the windows stay as designed rather than collapse.
ScaleFactors ScaleFactorsFor(double screenWidthTwips, double screenHeightTwips);

// 1440 twips to the inch; 0 when the screen reports no resolution.
double TwipsPerPixel(double logicalDotsPerInch);

// A place or size designed in twips, in whole pixels at a resolution (halves away from zero).
constexpr int TwipsToPixels(int twips, int dotsPerInch) { return (twips * dotsPerInch + 720) / 1440; }

// A place and size, in twips or in pixels alike, relative to the container.
struct ControlRect {
  double left = 0;
  double top = 0;
  double width = 0;
  double height = 0;
  friend bool operator==(const ControlRect&, const ControlRect&) = default;
};

// Where `a` overlaps `b`, `a` gives way if it is the one above or on the left: its height is cut
// to where `b` begins below it, or its width to where `b` begins to its right, whichever overlap
// is the smaller. Met from both sides, every overlapping pair comes apart.
void GiveWay(ControlRect& a, const ControlRect& b);

// Widths and horizontal positions follow x, heights and vertical positions y.
ControlRect ScaledRect(const ControlRect& r, const ScaleFactors& f);
// A drop-down combo box keeps its height: it comes from its font, not from the screen.
ControlRect ScaledComboRect(const ControlRect& r, const ScaleFactors& f);
// Fonts follow the horizontal factor alone.
double ScaledFontSize(double points, const ScaleFactors& f);

// Scales the window and every control on it by the factors of the window's screen: the window
// itself is moved and sized unless it is maximized, minimized or full screen; combo boxes keep
// their height; text boxes and labels also get font size * x. A window of fixed size stays fixed,
// at its new size; a window that no one has placed is sized but left to the window manager to
// place. Nothing is reported, and a step that cannot be done is skipped.
void ScaleFormToScreen(QWidget* window);
// The same with factors given, for a screen other than the window's own.
void ScaleFormToScreen(QWidget* window, const ScaleFactors& factors);

// What the program's windows do as they come up: ScaleFormToScreen, then every caption made
// readable. The rule above grows the text of text boxes and labels alone, which on a large
// screen leaves buttons, check boxes, combo boxes, spin boxes, lists and frame titles at a third
// of the size of the captions beside them: their text grows by x as well. Then any text that its
// control cannot hold (the design's boxes were measured for fonts narrower and shorter than the
// ones a screen may substitute) is made smaller, by half points, until it fits.
void ScaleWindowToScreen(QWidget* window);
void ScaleWindowToScreen(QWidget* window, const ScaleFactors& factors);

// The factors of the window's screen, as ScaleFormToScreen(window) takes them.
ScaleFactors FactorsOfItsScreen(const QWidget* window);

// A control whose text changes after its window came up: its font put back at `points` (its
// size on this screen), then made smaller until the new text fits, as ScaleWindowToScreen does.
void RefitText(QWidget* control, double points);

// Shows a window that opens maximized. A window manager may refuse to maximize a window that
// offers no maximize button or has no frame (the splash, the preview): such a window covers the
// screen's work area all the same, and its controls, scaled to the screen, stay on it.
void ShowMaximized(QWidget* window);

}  // namespace tagwright
