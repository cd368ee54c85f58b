#pragma once
// How a product's sizes read for people: in millimetres, as the command line lists stock and
// the stock window shows it.
#include <string>

#include "stock/Product.h"

namespace tagwright {

// Millimetres to two decimals, without trailing zeros: "63.99", "38.1", "210".
std::string MillimetreText(Length length);

// The label's shape and size: "63.5 x 38.1 mm", "round 40 mm", "ellipse 60 x 40 mm".
std::string LabelSizeText(const Product& product);

// The paper's id, or its size where it has none; " roll" after a roll: "A4", "62 x 100 mm roll".
std::string PaperText(const Product& product);

}  // namespace tagwright
