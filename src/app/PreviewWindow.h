#pragma once
// PreviewWindow, the preview window: one sheet of tickets, true to size, drawn into an image that the
// window keeps, so that the sheet can be drawn while the window is still hidden and survives
// every repaint; it scrolls where the sheet or its paper is larger than the window. Its one
// button, Close (or Esc), gives the main window back.
#include <QImage>
#include <QPointer>
#include <QRectF>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "print/SheetPaper.h"
#include "stock/Grid.h"

class QLabel;
class QPushButton;
class QScrollArea;

namespace tagwright {

class TicketSurface;

class PreviewWindow : public QWidget {
  Q_OBJECT

 public:
  // Creating the window builds it hidden and maximized, at its designed size, on a blank image
  // the size of its screen; its creator rescales it (the scaling lives with the main window's
  // code, which links this library). owner: the window that Close enables again; it is
  // no Qt parent, since disabling a parent would disable this window too.
  explicit PreviewWindow(QWidget* owner = nullptr);
  ~PreviewWindow() override;

  // Before the drawing: the image grows to hold `reach` (twips from the client area's top-left
  // corner, where the sheet counts from) and the paper, whose edge and printable area are drawn
  // in thin grey, as are the outlines of the labels of the stock chosen, where one is; the
  // sheet scrolls where it is larger than the window.
  void Prepare(const std::optional<SheetPaper>& paper, const QRectF& reach,
               const std::vector<LabelOutline>& labels = {});

  // Runs the drawing on a surface over the image, in twips from the client area's top-left
  // corner. The painter is ended however the drawing ends, so that what was drawn up to a
  // failure stays in the image; the failure goes on to the caller.
  void Draw(const std::function<void(TicketSurface&)>& drawing);
  // Where the last drawing reached, in twips; empty while nothing was drawn.
  const QRectF& Drawn() const noexcept { return drawn_; }

  // A line along the window's foot, beside Close, that says what does not fit; none when empty.
  void SetFitLine(const QString& text);
  QString FitLine() const;

  const QImage& Image() const noexcept { return image_; }
  // The image's dots per inch: the screen's logical resolution.
  double ImageDotsPerInch() const noexcept { return dotsPerInch_; }

  // "Close": enable the owner, then close and discard this window, then announce Closed.
  void CloseAndReturn();

 signals:
  // The window is gone from the screen and is being discarded; the owner becomes active again.
  void Closed();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool event(QEvent* event) override;

 private:
  // The image's own pixels for a length in twips.
  int Pixels(double twips) const;

  QPointer<QWidget> owner_;
  QImage image_;
  double dotsPerInch_ = 96;
  bool closing_ = false;
  QRectF drawn_;
  QScrollArea* area_ = nullptr;
  QWidget* sheet_ = nullptr;
  QLabel* fitLine_ = nullptr;
  QPushButton* close_ = nullptr;
};

}  // namespace tagwright
