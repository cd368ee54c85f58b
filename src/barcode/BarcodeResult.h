#pragma once
#include <string>

namespace tagwright {

// The five texts that an encoder produces, in the barcode font's characters.
// Never reset as a whole: a field that a run does not write keeps the value of the run before.
struct BarcodeResult {
  std::string StartChar;
  std::string StopChar;
  std::string CheckDigits;
  std::string BarcodeOut;
  std::string AltText;
};

}  // namespace tagwright
