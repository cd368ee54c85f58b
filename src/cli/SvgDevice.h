#pragma once
// A paint device that writes what is painted on it as an SVG file into a sink, every number
// exactly as painted (the shortest decimal that reads back as the same number). Qt's own SVG
// generator keeps six significant digits, which moves the bars of a barcode wider than a
// million dots by whole dots.
//
// It writes what a barcode line is painted with: filled rectangles and text, moved at most by
// a translation and clipped at most to a rectangle. Anything else (a path, a picture, a turned
// or scaled painter) fails the writing with its reason rather than be left out of the file.
#include <QPaintDevice>
#include <QSize>
#include <memory>
#include <string>

namespace tagwright {

class FileSink;
class SvgEngine;

class SvgDevice final : public QPaintDevice {
 public:
  // A picture of `dots`, dotsPerInch to the inch, titled `title`.
  SvgDevice(FileSink& sink, QSize dots, int dotsPerInch, std::string title);
  ~SvgDevice() override;

  QPaintEngine* paintEngine() const override;

 protected:
  int metric(PaintDeviceMetric metric) const override;

 private:
  QSize dots_;
  int dotsPerInch_;
  std::unique_ptr<SvgEngine> engine_;
};

}  // namespace tagwright
