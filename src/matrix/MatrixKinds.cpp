#include "matrix/MatrixKinds.h"

#include <zint.h>

#include <algorithm>

namespace tagwright {
namespace {

// Data Matrix: square symbols only (a ticket keeps a square place for the code), up to 144 x 144
// modules, which carry 3116 digits; the quiet zone is one module. QR: error correction level M
// (about 15 % of the symbol can be lost, as on a scuffed or creased ticket), up to version 40,
// which carries 5596 digits at that level; the quiet zone is four modules.
constexpr int kQrLevelM = 2;
constexpr MatrixKindInfo kKinds[] = {
    {MatrixKind::Gs1DataMatrix, "GS1 DataMatrix", "]d2", 1, 3116, true, BARCODE_DATAMATRIX, GS1_MODE, 0, DM_SQUARE},
    {MatrixKind::DataMatrix, "DataMatrix", "]d1", 1, 3116, false, BARCODE_DATAMATRIX, DATA_MODE, 0, DM_SQUARE},
    {MatrixKind::Qr, "QR", "]Q1", 4, 5596, false, BARCODE_QRCODE, DATA_MODE, kQrLevelM, 0},
};

}  // namespace

std::span<const MatrixKindInfo> MatrixKinds() { return kKinds; }

const MatrixKindInfo& InfoOf(MatrixKind kind) { return *std::ranges::find(kKinds, kind, &MatrixKindInfo::kind); }

const MatrixKindInfo* FindMatrixKind(std::string_view name) {
  const auto* found = std::ranges::find(kKinds, name, &MatrixKindInfo::name);
  return found == std::end(kKinds) ? nullptr : found;
}

}  // namespace tagwright
