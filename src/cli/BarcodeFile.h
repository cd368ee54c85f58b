#pragma once
// Writes a barcode as a picture file: SVG, PNG at 300 dpi or PDF, by the file's ending.
#include <QPointF>
#include <QSizeF>
#include <functional>
#include <string>
#include <string_view>

#include "common/Problem.h"

class QPainter;

namespace tagwright {

// Draws with its top left corner at topLeft, in units of the device's dots (dotsPerInch to the
// inch), and gives the size taken; it is called once to measure and once to draw.
using PictureDrawer = std::function<QSizeF(QPainter& painter, QPointF topLeft, double dotsPerInch)>;

// The drawing with a white margin around it as a picture file: SVG, PNG at 300 dpi or PDF, by
// the file's ending. Gives nothing on success, else a problem of reason Output.
MaybeProblem WritePictureFile(const std::string& path, const PictureDrawer& drawer);

// The barcode line of a symbology's font text with its quiet zones, the font size pointSize.
MaybeProblem WriteBarcodeFile(const std::string& path, std::string_view symbology, std::string_view fontText,
                              double pointSize);

// True for a file name whose ending names a kind WriteBarcodeFile writes.
bool IsBarcodeFileName(std::string_view path);

}  // namespace tagwright
