#include "cli/SvgDevice.h"

#include <QPaintEngine>
#include <QPainterPath>
#include <QRegion>
#include <QTransform>
#include <charconv>
#include <climits>
#include <cmath>
#include <optional>

#include "common/WholeFile.h"

namespace tagwright {
namespace {

void AppendNumber(std::string& out, double value) {
  if (value == 0) value = 0;  // no "-0"
  char digits[32];
  const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, ec == std::errc() ? end : digits);
}

void AppendAttribute(std::string& out, std::string_view name, double value) {
  out += ' ';
  out += name;
  out += "=\"";
  AppendNumber(out, value);
  out += '"';
}

// Text as XML character data or an attribute value. Control characters, which XML cannot hold
// even as references, become U+FFFD; in UTF-8 no other character has a byte below 32.
void AppendEscaped(std::string& out, const QString& text) {
  for (const char c : text.toStdString()) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\t':
      case '\n':
      case '\r': out += c; break;
      default: out += static_cast<unsigned char>(c) < 0x20 ? std::string_view("\xEF\xBF\xBD") : std::string_view(&c, 1);
    }
  }
}

void AppendColor(std::string& out, std::string_view name, const QColor& color) {
  out += ' ';
  out += name;
  out += "=\"";
  out += color.name(QColor::HexRgb).toStdString();
  out += '"';
  if (color.alpha() != 255) AppendAttribute(out, std::string(name) + "-opacity", color.alphaF());
}

}  // namespace

class SvgEngine final : public QPaintEngine {
 public:
  SvgEngine(FileSink& sink, QSize dots, int dotsPerInch, std::string title)
      : QPaintEngine(QPaintEngine::AllFeatures),
        sink_(sink),
        dots_(dots),
        dotsPerInch_(dotsPerInch),
        title_(std::move(title)) {}

  bool begin(QPaintDevice*) override {
    std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n";
    head += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"";
    AppendNumber(head, dots_.width() * 25.4 / dotsPerInch_);
    head += "mm\" height=\"";
    AppendNumber(head, dots_.height() * 25.4 / dotsPerInch_);
    head += "mm\" viewBox=\"0 0 ";
    AppendNumber(head, dots_.width());
    head += ' ';
    AppendNumber(head, dots_.height());
    head += "\">\n<title>";
    AppendEscaped(head, QString::fromStdString(title_));
    head += "</title>\n";
    return sink_.Write(head);
  }

  bool end() override { return sink_.Write("</svg>\n"); }

  void updateState(const QPaintEngineState& changed) override {
    const DirtyFlags dirty = changed.state();
    if (dirty & DirtyBrush) brush_ = changed.brush();
    if (dirty & DirtyPen) pen_ = changed.pen();
    if (dirty & DirtyTransform) transform_ = changed.transform();
    if (dirty & DirtyClipEnabled) clipEnabled_ = changed.isClipEnabled();
    if (dirty & DirtyClipPath) Clip(changed.clipOperation(), RectOf(changed.clipPath()));
    if (dirty & DirtyClipRegion) {
      const QRegion region = changed.clipRegion();
      Clip(changed.clipOperation(),
           region.rectCount() <= 1 ? std::optional<QRectF>(region.boundingRect()) : std::nullopt);
    }
  }

  void drawRects(const QRectF* rects, int count) override {
    if (transform_.type() > QTransform::TxTranslate) return Unsupported("a turned or scaled painter");
    std::string paint;
    if (!AppendPaint(paint)) return;
    for (int i = 0; i < count; ++i) {
      QRectF r = rects[i].translated(transform_.dx(), transform_.dy());
      if (clipEnabled_ && clip_) r = r.intersected(*clip_);
      if (r.isEmpty()) continue;
      line_ = "<rect";
      AppendAttribute(line_, "x", r.x());
      AppendAttribute(line_, "y", r.y());
      AppendAttribute(line_, "width", r.width());
      AppendAttribute(line_, "height", r.height());
      line_ += paint;
      line_ += "/>\n";
      sink_.Write(line_);
    }
  }

  void drawTextItem(const QPointF& p, const QTextItem& item) override {
    if (transform_.type() > QTransform::TxTranslate) return Unsupported("a turned or scaled painter");
    const QFont font = item.font();
    line_.clear();
    const int clipId = WriteClip(line_);
    line_ += "<text";
    if (clipId > 0) line_ += " clip-path=\"url(#clip" + std::to_string(clipId) + ")\"";
    AppendAttribute(line_, "x", p.x() + transform_.dx());
    AppendAttribute(line_, "y", p.y() + transform_.dy());
    line_ += " font-family=\"";
    AppendEscaped(line_, font.family());
    line_ += '"';
    // A font's size in points is of the device's 72nds of an inch; the picture counts in dots.
    AppendAttribute(line_, "font-size",
                    font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * dotsPerInch_ / 72);
    if (font.bold()) line_ += " font-weight=\"bold\"";
    if (font.italic()) line_ += " font-style=\"italic\"";
    AppendColor(line_, "fill", pen_.color());
    line_ += " xml:space=\"preserve\">";
    AppendEscaped(line_, item.text());
    line_ += "</text>\n";
    sink_.Write(line_);
  }

  using QPaintEngine::drawPolygon;
  using QPaintEngine::drawRects;
  void drawPath(const QPainterPath&) override { Unsupported("a path"); }
  void drawPolygon(const QPointF*, int, PolygonDrawMode) override { Unsupported("a polygon"); }
  void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override { Unsupported("a picture"); }
  void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {
    Unsupported("a picture");
  }

  Type type() const override { return QPaintEngine::User; }

 private:
  // The fill and outline of a shape, as attributes; false where they cannot be written.
  bool AppendPaint(std::string& out) {
    if (brush_.style() == Qt::NoBrush) {
      out += " fill=\"none\"";
    } else if (brush_.style() == Qt::SolidPattern) {
      AppendColor(out, "fill", brush_.color());
    } else {
      Unsupported("a patterned fill");
      return false;
    }
    if (pen_.style() != Qt::NoPen) {
      AppendColor(out, "stroke", pen_.color());
      AppendAttribute(out, "stroke-width", pen_.widthF() > 0 ? pen_.widthF() : 1.0);  // 0: one dot wide
    }
    return true;
  }

  // The rectangle a clip path stands for, in the picture's dots; nothing where it is no
  // rectangle or the painter is turned or scaled.
  std::optional<QRectF> RectOf(const QPainterPath& path) const {
    if (transform_.type() > QTransform::TxTranslate) return std::nullopt;
    QPainterPath rect;
    rect.addRect(path.boundingRect());
    if (path != rect) return std::nullopt;
    return path.boundingRect().translated(transform_.dx(), transform_.dy());
  }

  // Qt clips text to the box it is laid out in, where the glyphs reach past it; a rectangle is
  // all a barcode line's painter clips to.
  void Clip(Qt::ClipOperation operation, std::optional<QRectF> rect) {
    clipId_ = 0;
    if (operation == Qt::NoClip) {
      clip_.reset();
    } else if (!rect) {
      Unsupported("a clip that is no upright rectangle");
    } else {
      clip_ = operation == Qt::IntersectClip && clip_ ? clip_->intersected(*rect) : *rect;
    }
  }

  // Writes the clip in force as a clipPath, once; gives its number, or 0 where nothing clips.
  int WriteClip(std::string& out) {
    if (!clipEnabled_ || !clip_) return 0;
    if (clipId_ == 0) {
      clipId_ = ++clipsWritten_;
      out += "<clipPath id=\"clip" + std::to_string(clipId_) + "\"><rect";
      AppendAttribute(out, "x", clip_->x());
      AppendAttribute(out, "y", clip_->y());
      AppendAttribute(out, "width", clip_->width());
      AppendAttribute(out, "height", clip_->height());
      out += "/></clipPath>\n";
    }
    return clipId_;
  }

  void Unsupported(const std::string& what) { sink_.Fail("the SVG writer cannot draw " + what); }

  FileSink& sink_;
  QSize dots_;
  int dotsPerInch_;
  std::string title_;
  QBrush brush_;
  QPen pen_;
  QTransform transform_;
  bool clipEnabled_ = false;
  std::optional<QRectF> clip_;  // in the picture's dots
  int clipId_ = 0;              // the clipPath written for clip_, or 0 while none is
  int clipsWritten_ = 0;
  std::string line_;  // one element at a time, its storage kept
};

SvgDevice::SvgDevice(FileSink& sink, QSize dots, int dotsPerInch, std::string title)
    : dots_(dots),
      dotsPerInch_(dotsPerInch),
      engine_(std::make_unique<SvgEngine>(sink, dots, dotsPerInch, std::move(title))) {}

SvgDevice::~SvgDevice() = default;

QPaintEngine* SvgDevice::paintEngine() const { return engine_.get(); }

int SvgDevice::metric(PaintDeviceMetric metric) const {
  switch (metric) {
    case PdmWidth: return dots_.width();
    case PdmHeight: return dots_.height();
    case PdmWidthMM: return static_cast<int>(std::lround(dots_.width() * 25.4 / dotsPerInch_));
    case PdmHeightMM: return static_cast<int>(std::lround(dots_.height() * 25.4 / dotsPerInch_));
    case PdmNumColors: return INT_MAX;
    case PdmDepth: return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY: return dotsPerInch_;
    case PdmDevicePixelRatio: return 1;
    case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
  }
  return QPaintDevice::metric(metric);
}

}  // namespace tagwright
