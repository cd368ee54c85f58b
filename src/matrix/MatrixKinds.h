#pragma once
// The 2D symbologies a ticket can carry, as one table: the name the operator gives, what a
// scanner sends ahead of the data, the quiet zone, the most the largest symbol carries, and how
// libzint is asked for it.
#include <cstddef>
#include <span>
#include <string_view>

namespace tagwright {

enum class MatrixKind { Gs1DataMatrix, DataMatrix, Qr };

struct MatrixKindInfo {
  MatrixKind kind;
  std::string_view name;        // "GS1 DataMatrix", as the command line and the window name it
  std::string_view identifier;  // the symbology identifier a scanner sends ahead of the data: "]d2"
  int quietModules;             // light modules each side of the symbol
  // The most characters the largest symbol carries (digits, its densest); longer data is
  // refused before libzint sees it.
  std::size_t mostCarried;
  bool gs1;  // takes a GS1 element string, each application identifier in square brackets
  // libzint's numbers: the symbology, the input mode and the options that choose the symbol.
  int zintSymbology;
  int zintInputMode;
  int zintOption1;
  int zintOption3;
};

std::span<const MatrixKindInfo> MatrixKinds();
const MatrixKindInfo& InfoOf(MatrixKind kind);
// The kind of that name, exactly as the table writes it; nothing for another name.
const MatrixKindInfo* FindMatrixKind(std::string_view name);

}  // namespace tagwright
