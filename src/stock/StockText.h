#pragma once
// How a product's sizes read for people: in millimetres, as the command line lists stock and
// the stock window shows it; and how much of a text from outside a message says back.
#include <cstddef>
#include <string>
#include <string_view>

#include "stock/Product.h"

namespace tagwright {

// Millimetres to two decimals, without trailing zeros: "63.99", "38.1", "210".
std::string MillimetreText(Length length);

// The label's shape and size: "63.5 x 38.1 mm", "round 40 mm", "ellipse 60 x 40 mm".
std::string LabelSizeText(const Product& product);

// The paper's id, or its size where it has none; " roll" after a roll: "A4", "62 x 100 mm roll".
std::string PaperText(const Product& product);

// The characters (code points) of a UTF-8 text; a byte that is not UTF-8 counts as one.
std::size_t CharacterCount(std::string_view utf8);

// How many characters of a name or text from outside (a template file, the command line) a
// message says back.
inline constexpr std::size_t kMostEchoedCharacters = 60;

// The text's first `most` characters (all of it where it has no more), never a character cut
// in two.
std::string_view FirstCharacters(std::string_view utf8, std::size_t most);

// The text as a message says it back: its first `most` characters and "…" after them where it
// is longer, never cutting a character in two.
std::string EchoedText(std::string_view utf8, std::size_t most = kMostEchoedCharacters);

}  // namespace tagwright
