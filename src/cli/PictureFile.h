#pragma once
// The PNG and PDF files of barcode and render, written through Qt's writers and WriteWholeFile:
// whole or not at all, every write checked, and refused before anything is written where the
// format cannot hold the picture.
#include <QSize>
#include <QSizeF>
#include <functional>
#include <string>

#include "common/Problem.h"
#include "common/WholeFile.h"

class QIODevice;
class QImage;
class QPageLayout;
class QPainter;
class QPdfWriter;

namespace tagwright {

// The most dots a PNG may have each way: libpng writes no wider or taller picture.
inline constexpr int kMostPngDots = 1'000'000;
// The largest PDF page each way, in points: 200 inches, beyond which PDF viewers refuse a page.
inline constexpr double kMostPdfPoints = 14'400;

// Runs `write` with a device whose bytes go to the sink of WriteWholeFile(path, ...): for Qt's
// writers, which do not look at each write's result; the sink keeps the first failure.
using DeviceWriter = std::function<void(QIODevice& device, FileSink& sink)>;
MaybeProblem WriteThroughDevice(const std::string& path, const DeviceWriter& write);

// The problem of a picture of that many dots as a PNG file, or nothing where it fits.
MaybeProblem PngSizeProblem(const std::string& path, QSize dots);

// The image as a PNG file.
MaybeProblem WritePng(const std::string& path, const QImage& image);

// A PDF file of pages laid out so, drawn by `draw` with a painter begun on the writer at
// dotsPerInch. A page larger than kMostPdfPoints either way is refused before anything is
// written. A long run may look at the sink to stop once a write has failed; an exception from
// `draw` leaves the old file and goes on.
using PdfDrawing = std::function<void(QPdfWriter& writer, QPainter& painter, const FileSink& sink)>;
MaybeProblem WritePdf(const std::string& path, const QPageLayout& layout, int dotsPerInch, const PdfDrawing& draw);

}  // namespace tagwright
