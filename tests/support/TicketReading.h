#pragma once
// Reading a sheet's symbols ticket by ticket: ZXingReader finds a small 2D code on a whole page
// of 300 dpi poorly, so each ticket's cell is cut out of the page and read on its own.
#include <QImage>
#include <QRect>
#include <filesystem>
#include <string>
#include <vector>

#include "SymbolReaders.h"

namespace tagwright::testing {

// A ticket's cell in the page's dots: its left and top, and its size, in twips.
inline QRect CellDots(double leftTwips, double topTwips, double widthTwips, double heightTwips, double dotsPerInch) {
  const auto dots = [dotsPerInch](double twips) { return static_cast<int>(twips * dotsPerInch / 1440); };
  return {dots(leftTwips), dots(topTwips), dots(widthTwips), dots(heightTwips)};
}

// What ZXingReader and zbarimg find in one cell of the page, written beside `scratch`.
struct CellReading {
  std::vector<ZxingReading> zxing;
  std::vector<std::string> zbar;
};
inline CellReading ReadCell(const std::string& zxingReader, const QImage& page, const QRect& cell,
                            const std::filesystem::path& scratch) {
  const std::filesystem::path picture = std::filesystem::path(scratch).replace_extension(".cell.png");
  page.copy(cell).save(QString::fromStdString(picture.string()), "PNG");
  CellReading read{ReadWithZxing(zxingReader, picture), ReadWithZbar(picture)};
  std::filesystem::remove(picture);
  return read;
}

}  // namespace tagwright::testing
