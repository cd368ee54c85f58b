// The 2D symbols and the weighed items' codes on any data: libzint's encoders behind
// EncodeMatrix with the texts a scanner sends, and the reading of a weighed item's code.
//
// Input: one byte picks a 2D kind or a weighed layout, the rest is the data (a GS1 element string
// for GS1 DataMatrix) or the code.
// Properties: a symbol made is its rows by columns of modules; a code read back is built again
// from the item it gave, digit for digit.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "gs1/ElementString.h"
#include "matrix/CarriedData.h"
#include "matrix/MatrixEncoder.h"
#include "weighed/WeighedCode.h"

using namespace tagwright;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input in(data, size);
  const std::size_t pick = in.Byte();
  const std::string_view rest = in.Rest();
  const auto kinds = MatrixKinds();
  const auto layouts = WeighedLayouts();
  if (pick % (kinds.size() + layouts.size()) < kinds.size()) {
    const MatrixKindInfo& kind = kinds[pick % (kinds.size() + layouts.size())];
    ModuleMatrix matrix;
    std::size_t carried = rest.size();
    MaybeProblem problem;
    if (kind.gs1) {
      // GS1 data reaches the encoder only once the dictionary's checks have passed.
      gs1::Gs1Data gs1Data;
      if (gs1::ReadElementString(rest, gs1Data)) return 0;
      const CarriedTexts texts = TextsOf(gs1Data);
      fuzz::Require(texts.carried.empty() || texts.carried.back() != gs1::kGroupSeparator,
                    "no separator ends the carried data");
      carried = texts.carried.size();
      problem = EncodeMatrix(kind, gs1Data, matrix);
    } else {
      fuzz::Require(TextsOf(rest).carried == rest, "plain data is carried as it is");
      problem = EncodeMatrix(kind, rest, matrix);
    }
    if (!problem) {
      fuzz::Require(matrix.rows > 0 && matrix.columns > 0, "a symbol has modules");
      fuzz::Require(matrix.dark.size() == static_cast<std::size_t>(matrix.rows) * matrix.columns,
                    "every module of the symbol is in the matrix");
      fuzz::Require(carried <= kind.mostCarried, "the symbol carries no more than its bound");
    }
    return 0;
  }
  const WeighedLayout& layout = layouts[pick % (kinds.size() + layouts.size()) - kinds.size()];
  WeighedItem item;
  if (!ReadWeighedCode(layout, rest, item)) {
    std::string again;
    fuzz::Require(!BuildWeighedCode(layout, item, again), "the item read is one the layout holds");
    fuzz::Require(again == rest, "the code is built again from the item it carries");
  }
  return 0;
}
