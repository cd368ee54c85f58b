#include "stock/Grid.h"

namespace tagwright {

GridFields GridOf(const Product& product, const PrintableMargins& margins) {
  GridFields grid;
  if (product.layouts.empty()) return grid;
  const Layout& first = product.layouts.front();
  grid.lsm = (first.x0 - margins.left).RoundedTwips();
  grid.tsm = (first.y0 - margins.top).RoundedTwips();
  grid.gbc = first.dx.RoundedTwips();
  grid.gbr = first.dy.RoundedTwips();
  grid.across = first.nx;
  grid.down = first.ny;
  grid.layouts = product.layouts.size();
  return grid;
}

std::array<std::pair<TextField, std::string>, 6> GridFieldTexts(const GridFields& grid) {
  return {{
      {fields::LSM, std::to_string(grid.lsm)},
      {fields::TSM, std::to_string(grid.tsm)},
      {fields::GBC, std::to_string(grid.gbc)},
      {fields::GBR, std::to_string(grid.gbr)},
      {fields::Across, std::to_string(grid.across)},
      {fields::Down, std::to_string(grid.down)},
  }};
}

namespace {

Length LabelSide(std::int64_t pitch, Length start, Length paperSide) {
  if (pitch > 0) return Length::FromTwips(pitch);
  const Length rest = paperSide - 2 * start;
  return rest > Length() ? rest : paperSide;
}

}  // namespace

Product ProductFromGrid(std::string_view part, std::string_view description, const GridFields& grid,
                        const PrintableMargins& margins, const Paper& paper) {
  Product product;
  product.brand = kUserBrand;
  product.part = part;
  product.description = description;
  product.stock = part;
  product.paper = paper;
  product.shape = LabelShape::Rectangle;
  Layout layout;
  layout.nx = static_cast<int>(grid.across);
  layout.ny = static_cast<int>(grid.down);
  layout.x0 = Length::FromTwips(grid.lsm) + margins.left;
  layout.y0 = Length::FromTwips(grid.tsm) + margins.top;
  layout.dx = Length::FromTwips(grid.gbc);
  layout.dy = Length::FromTwips(grid.gbr);
  product.width = LabelSide(grid.gbc, layout.x0, paper.width);
  product.height = LabelSide(grid.gbr, layout.y0, paper.height);
  product.layouts.push_back(layout);
  return product;
}

std::vector<LabelOutline> LabelOutlines(const Product& product, const PrintableMargins& margins) {
  std::vector<LabelOutline> outlines;
  for (const Layout& layout : product.layouts) {
    for (int row = 0; row < layout.ny; ++row) {
      for (int col = 0; col < layout.nx; ++col) {
        if (outlines.size() == kMostOutlines) return outlines;
        LabelOutline& o = outlines.emplace_back();
        o.left = (layout.x0 + col * layout.dx - margins.left).Twips();
        o.top = (layout.y0 + row * layout.dy - margins.top).Twips();
        o.width = product.width.Twips();
        o.height = product.height.Twips();
        o.radius = product.shape == LabelShape::Rectangle ? product.radius.Twips() : 0;
        o.shape = product.shape;
      }
    }
  }
  return outlines;
}

}  // namespace tagwright
