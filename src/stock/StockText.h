#pragma once
// How a product's sizes read for people: in millimetres, as the command line lists stock and
// the stock window shows it; and how much of a text from outside a message says back.
#include <cstddef>
#include <string>
#include <string_view>
#include "common/Cp1252.h"

#include "stock/Product.h"

namespace tagwright {

// Millimetres to two decimals, without trailing zeros: "63.99", "38.1", "210".
std::string MillimetreText(Length length);

// The label's shape and size: "63.5 x 38.1 mm", "round 40 mm", "ellipse 60 x 40 mm".
std::string LabelSizeText(const Product& product);

// The paper's id, or its size where it has none; " roll" after a roll: "A4", "62 x 100 mm roll".
std::string PaperText(const Product& product);

// How many characters of a name or text from outside (a template file, the command line) a
// message says back.
inline constexpr std::size_t kMostEchoedCharacters = 60;

// A name or text from outside as a message says it back: its first kMostEchoedCharacters and
// "…" after them where it is longer.
inline std::string EchoedText(std::string_view utf8) { return EchoedText(utf8, kMostEchoedCharacters); }

}  // namespace tagwright
