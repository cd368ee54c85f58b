#pragma once
// Finding stock as the operator types: by product number, brand, label size in millimetres,
// labels per sheet or words of the description.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "stock/StockCatalogue.h"

namespace tagwright {

// How a product matched, best first. Product numbers rank first: "7160" finds Avery 7160
// (the part), then L7160 (the part from its first digit on), then J8160 (the same stock as
// those), then parts that start with it and, from three characters on, parts that hold it.
enum class StockMatch {
  Part,
  PartDigits,
  SameStock,
  PartStart,
  PartInside,
  LabelsPerSheet,   // a whole number: "21"
  LabelSize,        // "63.5 x 38.1" within 0.05 mm, width first; or "63.5", width or height
  LabelSizeTurned,  // "38.1 x 63.5" for a label 63.5 wide
  Brand,            // the brand, or its start
  Words,            // the description holds it, or the paper's id is it
};

struct StockHit {
  const Product* product;
  StockMatch match;
};

// Each word of text must match (a size "63.5 x 38.1" is one word; "×" and "*" do as "x",
// a decimal comma as a point, and "mm" may follow). A product ranks by its best word; equal
// ranks keep the catalogue's order. The whole text, blanks and signs left out, is a product
// number too, and so is it read as a brand and a part (ProductName: "Best Office 75753"); a
// product it names goes first among its rank: "L 7160" finds L7160 before 7160. At most
// `limit` hits; an empty text lists the catalogue. Only the text's first kMostSearchCharacters
// characters and, of those, the first kMostSearchWords words are searched for, so that a
// search costs at most what those cost.
std::vector<StockHit> SearchStock(const StockCatalogue& catalogue, std::string_view text, std::size_t limit);

inline constexpr std::size_t kMostSearchCharacters = 400;
inline constexpr std::size_t kMostSearchWords = 16;

// Why the text is more than search reads (more than kMostSearchCharacters characters or
// kMostSearchWords words), in a sentence; nothing where search reads it whole.
std::optional<std::string> SearchTextTooLong(std::string_view text);

// How near a label size must be to the size searched for.
inline constexpr double kSizeToleranceMm = 0.05;

}  // namespace tagwright
