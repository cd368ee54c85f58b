#include "cli/PictureFile.h"

#include <QIODevice>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <cmath>

namespace tagwright {
namespace {

// What Qt's writers write goes to the sink, which keeps the first failure and reports it once
// the writer is done. A failed write is not passed back to the writer: some do not look (the
// PDF writer), and others would print their own message for it (libpng's "Write Error").
class SinkDevice final : public QIODevice {
 public:
  explicit SinkDevice(FileSink& sink) : sink_(sink) { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }
  bool isSequential() const override { return true; }

 protected:
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char* data, qint64 size) override {
    sink_.Write(std::string_view(data, static_cast<std::size_t>(size)));
    return size;
  }

 private:
  FileSink& sink_;
};

std::string Dimensions(double width, double height) {
  return std::to_string(static_cast<long long>(std::ceil(width))) + " x " +
         std::to_string(static_cast<long long>(std::ceil(height)));
}

}  // namespace

MaybeProblem WriteThroughDevice(const std::string& path, const DeviceWriter& write) {
  return WriteWholeFile(path, [&write](FileSink& sink) {
    SinkDevice device(sink);
    write(device, sink);
  });
}

MaybeProblem PngSizeProblem(const std::string& path, QSize dots) {
  if (dots.width() <= kMostPngDots && dots.height() <= kMostPngDots) return std::nullopt;
  return CannotWrite(path, "the picture is " + Dimensions(dots.width(), dots.height()) +
                               " dots, and a PNG may have at most " + std::to_string(kMostPngDots) +
                               " each way (SVG takes any size)");
}

MaybeProblem WritePng(const std::string& path, const QImage& image) {
  return WriteThroughDevice(path, [&image](QIODevice& device, FileSink& sink) {
    if (!image.save(&device, "PNG")) sink.Fail("the PNG encoder refused the picture");
  });
}

MaybeProblem WritePdf(const std::string& path, const QPageLayout& layout, int dotsPerInch, const PdfDrawing& draw) {
  const QSizeF points = layout.fullRect(QPageLayout::Point).size();
  if (points.width() > kMostPdfPoints || points.height() > kMostPdfPoints) {
    return CannotWrite(path, "the page would be " + Dimensions(points.width(), points.height()) +
                                 " points, and PDF viewers show at most " +
                                 std::to_string(static_cast<int>(kMostPdfPoints)) +
                                 " (200 inches) each way (SVG and PNG take a wider barcode)");
  }
  return WriteThroughDevice(path, [&](QIODevice& device, FileSink& sink) {
    QPdfWriter writer(&device);
    writer.setResolution(dotsPerInch);
    writer.setPageLayout(layout);
    writer.setCreator(QStringLiteral("Tagwright"));
    QPainter painter;
    if (!painter.begin(&writer)) {
      sink.Fail("the PDF writer could not start");
      return;
    }
    // An exception ends the painter on its way out, into a file that is then removed.
    draw(writer, painter, sink);
    painter.end();
  });
}

}  // namespace tagwright
