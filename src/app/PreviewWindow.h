#pragma once
// PreviewWindow, the preview window: one sheet of tickets, true to size, drawn into an image that the
// window keeps, so that the sheet can be drawn while the window is still hidden and survives
// every repaint. Its one button, Close, gives the main window back.
#include <QImage>
#include <QPointer>
#include <QWidget>
#include <functional>

class QPushButton;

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

  // Runs the drawing on a surface over the image, in twips from the client area's top-left
  // corner. The painter is ended however the drawing ends, so that what was drawn up to a
  // failure stays in the image; the failure goes on to the caller.
  void Draw(const std::function<void(TicketSurface&)>& drawing);

  const QImage& Image() const noexcept { return image_; }
  // The image's dots per inch: the screen's logical resolution.
  double ImageDotsPerInch() const noexcept { return dotsPerInch_; }

  // "Close": enable the owner, then close and discard this window, then announce Closed.
  void CloseAndReturn();

 signals:
  // The window is gone from the screen and is being discarded; the owner becomes active again.
  void Closed();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool event(QEvent* event) override;

 private:
  QPointer<QWidget> owner_;
  QImage image_;
  double dotsPerInch_ = 96;
  bool closing_ = false;
};

}  // namespace tagwright
