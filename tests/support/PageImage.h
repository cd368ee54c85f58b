#pragma once
// A picture that a test draws on as a device of a given resolution: a printer's page in dots.
#include <QColor>
#include <QImage>
#include <QSize>
#include <cmath>

namespace tagwright::testing {

inline QImage PageImage(double dotsPerInch, QSize dots, QRgb paper = qRgb(255, 255, 255)) {
  QImage image(dots, QImage::Format_RGB32);
  image.fill(paper);
  const int dotsPerMeter = static_cast<int>(std::lround(dotsPerInch / 0.0254));
  image.setDotsPerMeterX(dotsPerMeter);
  image.setDotsPerMeterY(dotsPerMeter);
  return image;
}

}  // namespace tagwright::testing
