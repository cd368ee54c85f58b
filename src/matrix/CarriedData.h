#pragma once
// What a scanner sends for a 2D symbol's data, and what is printed beside it for the eye.
#include <string>
#include <string_view>

#include "gs1/Gs1Data.h"
#include "matrix/MatrixKinds.h"

namespace tagwright {

struct CarriedTexts {
  // The data as the symbol carries it, without the symbology identifier: plain data as it is;
  // GS1 data as its AIs and values run together, with a GS (code 29) after each value of no
  // predefined length that another element follows.
  std::string carried;
  // The human-readable interpretation: plain data as it is; GS1 data with each AI in
  // brackets, "(01)09520123456788(3103)000350".
  std::string readable;
};

// Plain data (DataMatrix, QR): carried and shown as it is.
CarriedTexts TextsOf(std::string_view data);
// GS1 data, in the order the symbol carries it (CarriedOrder).
CarriedTexts TextsOf(const gs1::Gs1Data& data);

// The elements in the order a GS1 DataMatrix carries them: as given, but (235) last. libzint
// 2.11 ends a (235) with no separator where another element follows it, so that a scanner would
// read that element as part of the (235); at the end its value needs no separator.
gs1::Gs1Data CarriedOrder(const gs1::Gs1Data& data);

}  // namespace tagwright
