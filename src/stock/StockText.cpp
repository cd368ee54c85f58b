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
    case LabelShape::Rectangle:
      return size;
    case LabelShape::Ellipse:
      return "ellipse " + size;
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

namespace {

bool Continues(char c) { return (static_cast<unsigned char>(c) & 0xc0) == 0x80; }

// Where the character that starts at i ends: a lead byte and the continuation bytes after it
// (three at most); any other byte alone.
std::size_t CharacterEnd(std::string_view utf8, std::size_t i) {
  const bool lead = static_cast<unsigned char>(utf8[i]) >= 0xc0;
  ++i;
  for (int k = 0; lead && k < 3 && i < utf8.size() && Continues(utf8[i]); ++k) ++i;
  return i;
}

}  // namespace

std::size_t CharacterCount(std::string_view utf8) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < utf8.size(); i = CharacterEnd(utf8, i)) ++count;
  return count;
}

std::string_view FirstCharacters(std::string_view utf8, std::size_t most) {
  std::size_t end = 0;
  for (std::size_t n = 0; n < most && end < utf8.size(); ++n) end = CharacterEnd(utf8, end);
  return utf8.substr(0, end);
}

std::string EchoedText(std::string_view utf8, std::size_t most) {
  const std::string_view first = FirstCharacters(utf8, most);
  if (first.size() == utf8.size()) return std::string(utf8);
  return std::string(first) + "\xe2\x80\xa6";  // "…"
}

}  // namespace tagwright
