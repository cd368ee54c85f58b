#pragma once
// Between stock and the ticket grid of the settings: LSM, TSM, GBC, GBR, Across and Down, in
// twips. Stock measures from the paper's top left corner, the grid from the printer's
// printable area, so the printer's margins stand between them.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>
#include "settings/TicketSettings.h"

#include "stock/Length.h"
#include "stock/Product.h"

namespace tagwright {

// Where the printer's printable area starts, from the paper's top left corner.
struct PrintableMargins {
  Length left, top;
};

struct GridFields {
  std::int64_t lsm = 0;  // left start margin: may be negative where the printer cannot reach
  std::int64_t tsm = 0;  // the first label: the caller warns of it
  std::int64_t gbc = 0;  // column pitch
  std::int64_t gbr = 0;  // row pitch
  std::int64_t across = 0;
  std::int64_t down = 0;
  // The product's layouts; the grid holds the first only where there are several.
  std::size_t layouts = 1;
  bool FirstOfSeveralLayouts() const { return layouts > 1; }
};

// The grid of the product's first layout on a printer with these margins: each length rounded
// to whole twips, halves to the even one.
GridFields GridOf(const Product& product, const PrintableMargins& margins);

// The six fields by name as the settings hold them: {"LSM", "140"}, ...
std::array<std::pair<TextField, std::string>, 6> GridFieldTexts(const GridFields& grid);

// The user's own stock (brand "User") that a grid describes on this paper and printer. Its
// labels are as large as the pitch; where a pitch is not positive (one label across or down),
// the label takes the paper's width or height less the start on both sides.
Product ProductFromGrid(std::string_view part, std::string_view description, const GridFields& grid,
                        const PrintableMargins& margins, const Paper& paper);

inline constexpr std::string_view kUserBrand = "User";

// One label's outline as the preview draws it, in twips from the printer's printable area.
struct LabelOutline {
  double left = 0, top = 0, width = 0, height = 0;
  double radius = 0;  // a rectangle's corners
  LabelShape shape = LabelShape::Rectangle;
};

// The most outlines drawn of one stock: more would be lines too close to see.
inline constexpr std::size_t kMostOutlines = 10000;

// The labels of every layout of the product on a printer with these margins.
std::vector<LabelOutline> LabelOutlines(const Product& product, const PrintableMargins& margins);

}  // namespace tagwright
