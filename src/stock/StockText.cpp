#include "stock/StockText.h"

#include <cmath>
#include <cstdlib>

namespace tagwright {

std::string MillimetreText(Length length) {
  const long long hundredths = std::llround(length.Millimetres() * 100);
  std::string text = std::to_string(hundredths / 100);
  const long long rest = std::llabs(hundredths % 100);
  if (hundredths < 0 && hundredths > -100) text.insert(0, "-");
  if (rest != 0) {
    text += '.';
    text += static_cast<char>('0' + rest / 10);
    if (rest % 10 != 0) text += static_cast<char>('0' + rest % 10);
  }
  return text;
}

std::string LabelSizeText(const Product& p) {
  const std::string size = MillimetreText(p.width) + " x " + MillimetreText(p.height) + " mm";
  switch (p.shape) {
    case LabelShape::Rectangle: return size;
    case LabelShape::Ellipse: return "ellipse " + size;
    case LabelShape::Round:
    case LabelShape::Cd:
      if (p.width == p.height) return std::string(ShapeName(p.shape)) + " " + MillimetreText(p.width) + " mm";
      return std::string(ShapeName(p.shape)) + " " + size;
  }
  return size;
}

std::string PaperText(const Product& p) {
  std::string text =
      p.paper.id.empty() ? MillimetreText(p.paper.width) + " x " + MillimetreText(p.paper.height) + " mm" : p.paper.id;
  if (p.IsRoll()) text += " roll";
  return text;
}

}  // namespace tagwright
