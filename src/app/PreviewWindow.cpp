#include "app/PreviewWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

#include "app/Pointer.h"
#include "app/WindowScaling.h"
#include "tickets/PainterSurface.h"

namespace tagwright {

namespace {

// The window and its button as designed, in twips.
constexpr int kLeft = 60, kTop = 210, kWidth = 9510, kHeight = 6870;
constexpr int kCloseLeft = 8400, kCloseTop = 6360, kCloseWidth = 975, kCloseHeight = 375;

}  // namespace

PreviewWindow::PreviewWindow(QWidget* owner) : QWidget(nullptr), owner_(owner) {
  setObjectName(QStringLiteral("Form61"));
  setWindowTitle(QStringLiteral("Ticket Preview"));
  // A fixed tool window: a caption and nothing else in it, so Close is the one way back.
  setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setAttribute(Qt::WA_OpaquePaintEvent);

  const QScreen* screen = this->screen();
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  if (screen != nullptr && screen->logicalDotsPerInchX() > 0) dotsPerInch_ = screen->logicalDotsPerInchX();
  const int dpi = static_cast<int>(dotsPerInch_ + 0.5);

  // The image covers the whole screen, so that the maximized client area never reaches past
  // it; on a screen of several device pixels to the pixel it holds them all, and painters on
  // it still count in the window's own pixels.
  const QSize logical = screen != nullptr ? screen->geometry().size() : QSize(TwipsToPixels(kWidth, dpi), TwipsToPixels(kHeight, dpi));
  const qreal ratio = screen != nullptr ? screen->devicePixelRatio() : 1.0;
  image_ = QImage((QSizeF(logical) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
  image_.setDevicePixelRatio(ratio);
  image_.fill(palette().color(QPalette::Window));

  setGeometry(TwipsToPixels(kLeft, dpi), TwipsToPixels(kTop, dpi), TwipsToPixels(kWidth, dpi), TwipsToPixels(kHeight, dpi));
  auto* close = new QPushButton(QStringLiteral("Close"), this);
  close->setObjectName(QStringLiteral("Command1"));
  close->setGeometry(TwipsToPixels(kCloseLeft, dpi), TwipsToPixels(kCloseTop, dpi), TwipsToPixels(kCloseWidth, dpi),
                     TwipsToPixels(kCloseHeight, dpi));
  connect(close, &QPushButton::clicked, this, &PreviewWindow::CloseAndReturn);

  setWindowState(Qt::WindowMaximized);
}

PreviewWindow::~PreviewWindow() = default;

void PreviewWindow::Draw(const std::function<void(TicketSurface&)>& drawing) {
  {
    QPainter painter(&image_);
    painter.setRenderHint(QPainter::TextAntialiasing);
    PainterSurface surface(painter, dotsPerInch_, QPointF(0, 0));
    drawing(surface);
  }
  update();
}

void PreviewWindow::CloseAndReturn() {
  if (closing_) return;
  closing_ = true;
  if (owner_ != nullptr) owner_->setEnabled(true);
  hide();
  emit Closed();
  deleteLater();
}

void PreviewWindow::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  const QRect area = event->rect();
  painter.fillRect(area, palette().color(QPalette::Window));  // beyond the image, should the window outgrow it
  painter.drawImage(area.topLeft(), image_, QRectF(QPointF(area.topLeft()) * image_.devicePixelRatio(),
                                                   QSizeF(area.size()) * image_.devicePixelRatio()));
}

void PreviewWindow::closeEvent(QCloseEvent* event) {
  // Alt+F4 or a window manager's close would leave the main window disabled for good: only
  // Close closes, and the end of the session.
  if (closing_ || qApp->isSavingSession()) {
    event->accept();
    return;
  }
  event->ignore();
}

bool PreviewWindow::event(QEvent* event) {
  // Its activation ends the Preview command's hourglass.
  if (event->type() == QEvent::WindowActivate) {
    RestoreNormalPointer();
  }
  return QWidget::event(event);
}

}  // namespace tagwright
