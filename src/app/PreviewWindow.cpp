#include "app/PreviewWindow.h"

#include "print/CalibrationPage.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <algorithm>
#include <climits>
#include <cmath>

#include "app/Pointer.h"
#include "app/WindowScaling.h"
#include "tickets/PainterSurface.h"

namespace tagwright {

namespace {

// The window and its button as designed, in twips.
constexpr int kLeft = 60, kTop = 210, kWidth = 9510, kHeight = 6870;
constexpr int kCloseLeft = 8400, kCloseTop = 6360, kCloseWidth = 975, kCloseHeight = 375;
// The line that says what does not fit, left of Close.
constexpr int kFitLeft = 120, kFitWidth = 8160;

// The paper's edge and its printable area: thin and light, so that they never pass for ink.
const QColor kPaperEdge(150, 150, 150);
const QColor kPrintableEdge(185, 185, 185);
const QColor kLabelEdge(170, 170, 170);

// The sheet as drawn: the window's image, and the window's colour beyond it.
class SheetView : public QWidget {
 public:
  SheetView(const QImage& image, QWidget* parent) : QWidget(parent), image_(image) {
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QPainter painter(this);
    const QRect area = event->rect();
    painter.fillRect(area, palette().color(QPalette::Window));
    painter.drawImage(
        area.topLeft(), image_,
        QRectF(QPointF(area.topLeft()) * image_.devicePixelRatio(), QSizeF(area.size()) * image_.devicePixelRatio()));
  }

 private:
  const QImage& image_;
};

}  // namespace

PreviewWindow::PreviewWindow(QWidget* owner) : QWidget(nullptr), owner_(owner) {
  setObjectName(QStringLiteral("Form61"));
  setWindowTitle(QStringLiteral("Ticket Preview"));
  // A fixed tool window: a caption and nothing else in it, so Close is the one way back.
  setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

  const QScreen* screen = this->screen();
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  if (screen != nullptr && screen->logicalDotsPerInchX() > 0) dotsPerInch_ = screen->logicalDotsPerInchX();
  const int dpi = static_cast<int>(dotsPerInch_ + 0.5);

  // The image covers the whole screen, so that the maximized client area never reaches past
  // it; on a screen of several device pixels to the pixel it holds them all, and painters on
  // it still count in the window's own pixels.
  const QSize logical =
      screen != nullptr ? screen->geometry().size() : QSize(TwipsToPixels(kWidth, dpi), TwipsToPixels(kHeight, dpi));
  const qreal ratio = screen != nullptr ? screen->devicePixelRatio() : 1.0;
  image_ = QImage((QSizeF(logical) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
  image_.setDevicePixelRatio(ratio);
  image_.fill(palette().color(QPalette::Window));

  setGeometry(TwipsToPixels(kLeft, dpi), TwipsToPixels(kTop, dpi), TwipsToPixels(kWidth, dpi),
              TwipsToPixels(kHeight, dpi));
  area_ = new QScrollArea(this);
  area_->setObjectName(QStringLiteral("Sheet"));
  area_->setFrameShape(QFrame::NoFrame);
  area_->setWidgetResizable(true);
  sheet_ = new SheetView(image_, area_);
  area_->setWidget(sheet_);
  area_->setGeometry(rect());

  fitLine_ = new QLabel(this);
  fitLine_->setObjectName(QStringLiteral("FitLine"));
  fitLine_->setWordWrap(true);
  fitLine_->setAutoFillBackground(true);
  QPalette warning = fitLine_->palette();
  warning.setColor(QPalette::Window, QColor(255, 255, 200));
  warning.setColor(QPalette::WindowText, Qt::black);
  fitLine_->setPalette(warning);
  fitLine_->setGeometry(TwipsToPixels(kFitLeft, dpi), TwipsToPixels(kCloseTop, dpi), TwipsToPixels(kFitWidth, dpi),
                        TwipsToPixels(kCloseHeight, dpi));
  fitLine_->hide();

  close_ = new QPushButton(QStringLiteral("&Close"), this);
  close_->setObjectName(QStringLiteral("Command1"));
  close_->setGeometry(TwipsToPixels(kCloseLeft, dpi), TwipsToPixels(kCloseTop, dpi), TwipsToPixels(kCloseWidth, dpi),
                      TwipsToPixels(kCloseHeight, dpi));
  connect(close_, &QPushButton::clicked, this, &PreviewWindow::CloseAndReturn);
  // The keyboard scrolls the sheet; Esc, which the sheet leaves alone, closes.
  setFocusProxy(area_);

  setWindowState(Qt::WindowMaximized);
}

PreviewWindow::~PreviewWindow() = default;

int PreviewWindow::Pixels(double twips) const {
  return static_cast<int>(std::ceil(std::max(0.0, twips) * dotsPerInch_ / 1440));
}

void PreviewWindow::Prepare(const std::optional<SheetPaper>& paper, const QRectF& reach,
                            const std::vector<LabelOutline>& labels) {
  QRectF whole = reach;
  if (paper) whole |= paper->paper;
  for (const LabelOutline& label : labels) whole |= QRectF(label.left, label.top, label.width, label.height);
  const qreal ratio = image_.devicePixelRatio();
  const QSize logical = (QSizeF(image_.size()) / ratio).toSize();
  // A margin beyond the sheet, so that its last edge shows.
  const QSize needed(Pixels(whole.right()) + 8, Pixels(whole.bottom()) + 8);
  if (needed.width() > logical.width() || needed.height() > logical.height()) {
    const QSize grown = logical.expandedTo(needed);
    image_ = QImage((QSizeF(grown) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image_.setDevicePixelRatio(ratio);
    image_.fill(palette().color(QPalette::Window));
  }
  sheet_->setMinimumSize(needed);
  QPainter painter(&image_);
  painter.setRenderHint(QPainter::Antialiasing);
  const double perTwip = dotsPerInch_ / 1440;
  const auto onImage = [perTwip](const QRectF& twips) {
    return QRectF(twips.topLeft() * perTwip, twips.size() * perTwip);
  };
  if (paper) {
    painter.setPen(QPen(kPaperEdge, 0));
    painter.drawRect(onImage(paper->paper));
    painter.setPen(QPen(kPrintableEdge, 0, Qt::DashLine));
    painter.drawRect(onImage(paper->printable));
  }
  painter.setPen(QPen(kLabelEdge, 0));
  DrawLabelOutlines(painter, labels, perTwip, onImage);
}

void PreviewWindow::Draw(const std::function<void(TicketSurface&)>& drawing) {
  {
    QPainter painter(&image_);
    painter.setRenderHint(QPainter::TextAntialiasing);
    PainterSurface surface(painter, dotsPerInch_, QPointF(0, 0));
    try {
      drawing(surface);
    } catch (...) {
      drawn_ = surface.DrawnBounds();
      throw;
    }
    drawn_ = surface.DrawnBounds();
  }
  sheet_->update();
}

void PreviewWindow::SetFitLine(const QString& text) {
  fitLine_->setText(text);
  fitLine_->setToolTip(text);
  // A long line wraps, and grows upwards from the foot of the window until all of it shows.
  const QRect place = fitLine_->geometry();
  const QRect inside = fitLine_->contentsRect();
  const int needed =
      fitLine_->fontMetrics()
          .boundingRect(QRect(0, 0, inside.width(), INT_MAX / 4), int(fitLine_->alignment()) | Qt::TextWordWrap, text)
          .height() +
      place.height() - inside.height();
  if (needed > place.height()) fitLine_->setGeometry(place.adjusted(0, place.height() - needed, 0, 0));
  fitLine_->setVisible(!text.isEmpty());
  if (!text.isEmpty()) fitLine_->raise();
  close_->raise();
}

QString PreviewWindow::FitLine() const { return fitLine_->text(); }

void PreviewWindow::CloseAndReturn() {
  if (closing_) return;
  closing_ = true;
  if (owner_ != nullptr) owner_->setEnabled(true);
  hide();
  emit Closed();
  deleteLater();
}

void PreviewWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    CloseAndReturn();
    return;
  }
  QWidget::keyPressEvent(event);
}

void PreviewWindow::resizeEvent(QResizeEvent* event) {
  area_->setGeometry(rect());
  QWidget::resizeEvent(event);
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
