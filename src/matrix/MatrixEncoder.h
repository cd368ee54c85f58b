#pragma once
// A 2D symbol made by libzint: its error correction and module placement, taken out of zint's
// symbol as a module matrix.
#include <string_view>

#include "common/Problem.h"
#include "matrix/MatrixKinds.h"
#include "matrix/ModuleMatrix.h"

namespace tagwright {

// Fills `matrix` with the smallest symbol of the kind that carries the data. Data longer than
// the kind's largest symbol carries, and anything libzint refuses or only warns about (a GS1
// check digit that is wrong, say), is refused with reason Barcode and zint's own words.
//
// The data is bytes: for a GS1 kind a checked element string, each application identifier in
// square brackets ("[01]09520123456788[3103]000350"), which libzint takes as it is and from
// which it places every FNC1 itself; for the others plain bytes, a GS1 Digital Link URI among
// them, carried byte for byte.
MaybeProblem EncodeMatrix(const MatrixKindInfo& kind, std::string_view data, ModuleMatrix& matrix);

}  // namespace tagwright
