// The bar builders on any barcode-font text: every symbology's font reading, whatever text
// the symbology box and the barcode line hold (a saved file or another program may hold any).
//
// Input: one byte picks the symbology (one value past the table's rows tries a name that is no
// row), the rest is the barcode-font text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzSupport.h"

using namespace tagwright;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input in(data, size);
  const std::string_view symbology = fuzz::PickSymbologyName(in.Byte());
  fuzz::DrawBars(symbology, in.Rest());
  return 0;
}
