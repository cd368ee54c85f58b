#include "tickets/TicketBarcode.h"

#include "common/Cp1252.h"

namespace tagwright {

std::string BarcodeBytes(const TicketSettings& settings) {
  return Utf8ToCp1252Fitted(settings.Text(fields::Text1)).bytes;
}

BarcodeLine EncodeBarcodeLine(const TicketSettings& settings, BarcodePipeline& pipeline) {
  pipeline.SetBarcodeText(BarcodeBytes(settings));
  pipeline.SetSymbology(Utf8ToCp1252Fitted(settings.Text(fields::T1)).bytes);
  pipeline.SetCheckDigit(settings.Check(fields::CheckDigit));
  BarcodeLine line;
  line.outcome = pipeline.RefreshBarcode();
  line.symbology = pipeline.Symbology();
  // No earlier barcode stays on the line where this one wrote nothing.
  if (line.outcome.Written()) line.fontText = pipeline.ModifiedText();
  line.whyNot = WhyNotPrintable(pipeline, line.outcome);
  return line;
}

BarcodeLine EncodeBarcodeLine(const TicketSettings& settings) {
  BarcodePipeline pipeline;
  return EncodeBarcodeLine(settings, pipeline);
}

}  // namespace tagwright
