#pragma once
// A 2D symbol made by libzint: its error correction and module placement, taken out of zint's
// symbol as a module matrix.
#include <string_view>

#include "common/Problem.h"
#include "gs1/Gs1Data.h"
#include "matrix/MatrixKinds.h"
#include "matrix/ModuleMatrix.h"

namespace tagwright {

// Fills `matrix` with the smallest symbol of the kind that carries the data. Data longer than
// the kind's largest symbol carries, and anything libzint refuses or only warns about, is
// refused with reason Barcode and zint's own words.
//
// Plain data (DataMatrix, QR) is bytes, carried byte for byte, a GS1 Digital Link URI among
// them; a GS1 kind takes no bytes and refuses them.
MaybeProblem EncodeMatrix(const MatrixKindInfo& kind, std::string_view data, ModuleMatrix& matrix);
// GS1 data checked against the dictionary (gs1::ReadElementString), for a GS1 kind: libzint
// places every FNC1 itself, in the order CarriedOrder gives. A plain kind refuses it.
MaybeProblem EncodeMatrix(const MatrixKindInfo& kind, const gs1::Gs1Data& data, ModuleMatrix& matrix);

}  // namespace tagwright
