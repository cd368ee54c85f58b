// The barcode pipeline as the main window drives it, on any symbology, check option and text.
//
// Input: one byte picks the symbology (one value past the table's rows takes the first line
// of the rest as the symbology box's text instead, so unknown names are tried too), one byte
// the check option (its low bits 0, 1 or 2; its top bit has the operator pick the next
// symbology afterwards, so a run starts from what another symbology left behind), and the
// rest is the barcode text, as 8-bit bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "barcode/BarcodePipeline.h"

using namespace tagwright;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input in(data, size);
  const std::uint8_t pick = in.Byte();
  const std::uint8_t option = in.Byte(1);
  const Symbology* symbology = fuzz::PickSymbology(pick);
  const std::string ctype(symbology ? symbology->name : in.Piece());
  const std::string_view text = in.Rest();

  BarcodePipeline pipeline;
  pipeline.SetBarcodeText(text);
  pipeline.SetSymbology(ctype);
  pipeline.SetCheckDigit((option & 0x7f) % 3);
  pipeline.RefreshBarcode();
  fuzz::DrawBars(pipeline.Symbology(), pipeline.ModifiedText());

  if (option & 0x80) {
    pipeline.SetSymbology(fuzz::PickSymbologyName(static_cast<std::uint8_t>(pick + 1)));
    pipeline.RefreshBarcode();
    fuzz::DrawBars(pipeline.Symbology(), pipeline.ModifiedText());
  }
  return 0;
}
