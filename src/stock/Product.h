#pragma once
// One label stock product: a sheet or roll of labels, known by its brand and part (product
// number), with the paper it is on, the shape and size of its labels and where they stand.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "stock/Length.h"

namespace tagwright {

enum class LabelShape { Rectangle, Round, Ellipse, Cd };

// "rectangle", "round", "ellipse", "cd": the names the catalogue uses.
std::string_view ShapeName(LabelShape shape);

// nx by ny labels, the first with its top left corner at x0, y0 from the paper's top left
// corner, each dx to the right of the one before and dy below.
struct Layout {
  int nx = 0;
  int ny = 0;
  Length x0, y0, dx, dy;
};

struct Paper {
  std::string id;  // "A4", "US-Letter"; empty where stock gives only the paper's size
  Length width, height;
};

struct Product {
  std::string brand;
  std::string part;  // the product number: "L7160", "DK-11201"
  std::string description;
  // The part whose geometry this is: the same as part, or the product it is a clone of.
  // Products of one brand with the same stock are the same stock.
  std::string stock;
  Paper paper;
  LabelShape shape = LabelShape::Rectangle;
  // A round label's and a cd's width and height are its diameter, unless clipped.
  Length width, height;
  Length radius;                // a rectangle's corner radius; a round label's or a cd's outer radius
  Length hole;                  // a cd's hole radius
  std::vector<Layout> layouts;  // at least one
  // The template file a user's product was read from; empty for the catalogue's.
  std::string file;

  std::int64_t LabelsPerSheet() const;
  // A roll, not a sheet: a paper given only by its size, or one label across and one down.
  bool IsRoll() const;
};

// The most labels across or down that a layout may have.
inline constexpr int kMostLabelsPerLine = 10000;
// The most layouts that a product may have (glabels-data's have at most 3).
inline constexpr std::size_t kMostLayouts = 100;
// The most characters of a brand, a part (and so of a stock) and a paper's id, and of a
// description: longer ones are refused where stock is read from the user's files.
inline constexpr std::size_t kMostNameCharacters = 200;
inline constexpr std::size_t kMostDescriptionCharacters = 400;

}  // namespace tagwright
