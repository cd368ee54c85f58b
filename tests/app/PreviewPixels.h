#pragma once
// For tests that look at what Preview drew: the preview window's image, counted in twips.
#include <QImage>

#include "app/PreviewWindow.h"

namespace tagwright::testing {

// Pixels darker than middle grey inside a rectangle given in twips.
inline int DarkPixels(const QImage& image, double dpi, int left, int top, int width, int height) {
  const double ratio = image.devicePixelRatio();
  auto px = [&](int twips) { return static_cast<int>(twips * dpi * ratio / 1440); };
  int dark = 0;
  for (int y = px(top); y < px(top + height) && y < image.height(); ++y)
    for (int x = px(left); x < px(left + width) && x < image.width(); ++x)
      if (qGray(image.pixel(x, y)) < 128) ++dark;
  return dark;
}

// The first ticket's company line, with the defaults: 500 twips in, 8 points high.
inline int DarkInFirstCompanyLine(const PreviewWindow& preview) {
  return DarkPixels(preview.Image(), preview.ImageDotsPerInch(), 500, 500, 1500, 200);
}

}  // namespace tagwright::testing
