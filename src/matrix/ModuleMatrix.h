#pragma once
// A 2D symbol as its modules: rows by columns of dark and light, without the quiet zone, which
// the symbology asks around it and the drawing leaves clear.
#include <cstddef>
#include <vector>

namespace tagwright {

// The module sizes an operator may ask for, in millimetres: from a tenth (a 600-dpi printer's
// few dots) to a centimetre.
inline constexpr double kLeastAskedModuleMm = 0.1;
inline constexpr double kMostAskedModuleMm = 10;

struct ModuleMatrix {
  int rows = 0;
  int columns = 0;
  // The light modules each side that the symbology asks beside the symbol: nothing else may
  // be printed there.
  int quietModules = 0;
  std::vector<bool> dark;  // row after row, top row first, each from the left

  bool Dark(int row, int column) const { return dark[static_cast<std::size_t>(row) * columns + column]; }
  // Modules each way, the quiet zone on both sides included.
  int WidthWithQuietZone() const { return columns + 2 * quietModules; }
  int HeightWithQuietZone() const { return rows + 2 * quietModules; }
};

}  // namespace tagwright
