#pragma once
// What a scanner sends for a 2D symbol's data, and what is printed beside it for the eye.
#include <string>
#include <string_view>

#include "matrix/MatrixKinds.h"

namespace tagwright {

struct CarriedTexts {
  // The data as the symbol carries it, without the symbology identifier: plain data as it is;
  // a GS1 element string as its identifiers and values run together, with a GS (code 29) after
  // each value of no predefined length that another element follows.
  std::string carried;
  // The human-readable interpretation: plain data as it is; a GS1 element string with each
  // application identifier in brackets, "(01)09520123456788(3103)000350".
  std::string readable;
};

// The texts of data that EncodeMatrix takes for the kind: a GS1 kind's data is an element
// string with each application identifier in square brackets, "[01]09520123456788[3103]000350".
CarriedTexts TextsOf(const MatrixKindInfo& kind, std::string_view data);

}  // namespace tagwright
