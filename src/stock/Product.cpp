#include "stock/Product.h"

namespace tagwright {

std::string_view ShapeName(LabelShape shape) {
  switch (shape) {
    case LabelShape::Rectangle: return "rectangle";
    case LabelShape::Round: return "round";
    case LabelShape::Ellipse: return "ellipse";
    case LabelShape::Cd: return "cd";
  }
  return "rectangle";
}

std::int64_t Product::LabelsPerSheet() const {
  std::int64_t labels = 0;
  for (const Layout& layout : layouts) labels += static_cast<std::int64_t>(layout.nx) * layout.ny;
  return labels;
}

bool Product::IsRoll() const {
  return paper.id.empty() || (layouts.size() == 1 && layouts[0].nx == 1 && layouts[0].ny == 1);
}

}  // namespace tagwright
