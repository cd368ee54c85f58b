#pragma once
// A 2D symbol as a printer's dots came out, against the modules it should have: found as the
// dark dots of a part of the picture, its extent is a whole number of dots for each module, and
// each module is all ink or all paper, so that no module is a dot wider or narrower than the
// others. For tests of what a printer was sent.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "matrix/ModuleMatrix.h"

namespace tagwright::testing {

struct DotArea {
  int left = 0, top = 0, width = 0, height = 0;
};

// The dark dots' extent within the area, by dark(x, y); width 0 where there are none.
template <class Dark>
DotArea DarkExtent(const Dark& dark, const DotArea& area) {
  int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
  for (int y = area.top; y < area.top + area.height; ++y) {
    for (int x = area.left; x < area.left + area.width; ++x) {
      if (!dark(x, y)) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  return right < 0 ? DotArea{} : DotArea{left, top, right - left + 1, bottom - top + 1};
}

// The symbol found in the area checked module by module; gives its module in dots, 0 where it
// is not there or not on whole dots. The symbol's edges are dark modules (its finder pattern),
// so its dark extent is the symbol itself.
template <class Dark>
int ExpectMatrixOnWholeDots(const Dark& dark, const DotArea& area, const ModuleMatrix& matrix,
                            DotArea* found = nullptr) {
  const DotArea symbol = DarkExtent(dark, area);
  if (found != nullptr) *found = symbol;
  EXPECT_GT(symbol.width, 0) << "no symbol in the area";
  if (symbol.width == 0) return 0;
  EXPECT_EQ(symbol.width % matrix.columns, 0) << symbol.width << " dots across " << matrix.columns << " modules";
  EXPECT_EQ(symbol.height % matrix.rows, 0) << symbol.height << " dots down " << matrix.rows << " modules";
  const int module = symbol.width / matrix.columns;
  EXPECT_EQ(symbol.height, module * matrix.rows);
  if (module == 0 || symbol.width % matrix.columns != 0 || symbol.height != module * matrix.rows) return 0;
  int wrong = 0;
  for (int y = 0; y < symbol.height; ++y)
    for (int x = 0; x < symbol.width; ++x)
      if (dark(symbol.left + x, symbol.top + y) != matrix.Dark(y / module, x / module) && ++wrong <= 5)
        ADD_FAILURE() << "dot " << x << "," << y << " of the symbol is not its module's";
  EXPECT_EQ(wrong, 0);
  return wrong == 0 ? module : 0;
}

}  // namespace tagwright::testing
