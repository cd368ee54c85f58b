// A scanner that never stops, or a pasted file, gives texts of any length: each symbology
// encodes and builds the bars of a million characters in time that grows with the text, not
// with its square (a quadratic step would take hours here and run into the test's time-out).
#include <gtest/gtest.h>

#include <string>

#include "barcode/BarSymbol.h"
#include "barcode/BarcodePipeline.h"
#include "barcode/Symbologies.h"

namespace tagwright {
namespace {

constexpr std::size_t kMillion = 1000000;

std::string Repeated(std::string_view piece) {
  std::string text;
  text.reserve(kMillion + piece.size());
  while (text.size() < kMillion) text += piece;
  text.resize(kMillion);
  return text;
}

TEST(LongTextTest, AMillionCharactersEncodeAndBuildBarsInEverySymbology) {
  std::string allBytes;
  for (int b = 1; b < 256; ++b) allBytes += static_cast<char>(b);
  // Digits suit the numeric symbologies, letters the alphanumeric ones, and every byte the
  // refusal paths.
  const std::string texts[] = {Repeated("0123456789"), Repeated("TAGWRIGHT 1"), Repeated(allBytes)};
  for (const Symbology& s : Symbologies()) {
    for (const std::string& text : texts) {
      SCOPED_TRACE(std::string(s.name) + ", text starting \"" + text.substr(0, 12) + "\"");
      for (int check : {0, 1}) {
        BarcodePipeline pipeline;
        pipeline.SetSymbology(s.name);
        pipeline.SetCheckDigit(check);
        pipeline.SetBarcodeText(text);
        pipeline.RefreshBarcode();
        BarSymbol symbol;
        if (MakeBarSymbol(s.name, pipeline.ModifiedText(), symbol)) {
          EXPECT_FALSE(symbol.elements.empty());
        }
      }
    }
  }
}

}  // namespace
}  // namespace tagwright
