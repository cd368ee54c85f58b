#include "matrix/MatrixEncoder.h"

#include <zint.h>

#include <memory>
#include <string>

#include "matrix/CarriedData.h"

namespace tagwright {
namespace {

Problem Refusal(const MatrixKindInfo& kind, const std::string& why) {
  return {Problem::Reason::Barcode, std::string(kind.name) + " refuses the data: " + why};
}

// zint keeps each row's modules as bits, the leftmost module in the lowest bit of its first byte.
bool ZintModule(const zint_symbol& symbol, int row, int column) {
  return (symbol.encoded_data[row][column / 8] >> (column % 8)) & 1;
}

// zint's own form of GS1 data: each AI in square brackets before its value. No value holds a
// square bracket: no GS1 character set has one.
std::string ZintGs1Input(const gs1::Gs1Data& data) {
  std::string input;
  for (const gs1::Element& e : CarriedOrder(data).elements) input.append("[").append(e.ai).append("]").append(e.value);
  return input;
}

// The bytes as zint's input, once the carried data is known to fit.
MaybeProblem Encode(const MatrixKindInfo& kind, std::string_view input, std::size_t carried, ModuleMatrix& matrix) {
  if (carried > kind.mostCarried) {
    return Refusal(kind, "it carries " + std::to_string(carried) + " characters, and its largest symbol at most " +
                             std::to_string(kind.mostCarried));
  }
  const std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> symbol(ZBarcode_Create(), ZBarcode_Delete);
  if (!symbol) return Refusal(kind, "there is no memory for the symbol");
  symbol->symbology = kind.zintSymbology;
  symbol->input_mode = kind.zintInputMode;
  symbol->option_1 = kind.zintOption1;
  symbol->option_3 = kind.zintOption3;
  // zint reads data of length 0 as a C string up to its NUL: empty data is given as an empty
  // C string, which zint refuses in its own words, and never as the bytes after a view's end.
  const char* bytes = input.empty() ? "" : input.data();
  // A warning is a symbol that some scanner may not read as meant: refused like an error.
  const int status =
      ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(bytes), static_cast<int>(input.size()));
  if (status != 0) return Refusal(kind, symbol->errtxt);

  matrix.rows = symbol->rows;
  matrix.columns = symbol->width;
  matrix.quietModules = kind.quietModules;
  matrix.dark.assign(static_cast<std::size_t>(matrix.rows) * matrix.columns, false);
  for (int row = 0; row < matrix.rows; ++row)
    for (int column = 0; column < matrix.columns; ++column)
      matrix.dark[static_cast<std::size_t>(row) * matrix.columns + column] = ZintModule(*symbol, row, column);
  return std::nullopt;
}

}  // namespace

MaybeProblem EncodeMatrix(const MatrixKindInfo& kind, std::string_view data, ModuleMatrix& matrix) {
  if (kind.gs1) return Refusal(kind, "it takes GS1 data, checked, not bytes");
  return Encode(kind, data, data.size(), matrix);
}

MaybeProblem EncodeMatrix(const MatrixKindInfo& kind, const gs1::Gs1Data& data, ModuleMatrix& matrix) {
  if (!kind.gs1) return Refusal(kind, "it carries bytes, not GS1 data");
  if (data.elements.empty()) return Refusal(kind, "there is no GS1 data");
  return Encode(kind, ZintGs1Input(data), TextsOf(data).carried.size(), matrix);
}

}  // namespace tagwright
