#pragma once
// Where a GS1 element string typed on the command line becomes the data of a GS1 DataMatrix.
#include <string>
#include <string_view>

#include "common/Problem.h"

namespace tagwright {

// The element string as the encoder takes it, each application identifier in square brackets.
// The operator writes the identifiers in round brackets, as they are printed beneath a symbol
// ("(01)09520123456788(3103)000350"), or in square ones; a round bracket inside a value needs
// the square form. The identifiers, their values and the check digits are checked by libzint
// as it encodes them. A text that starts with no identifier is refused with reason Barcode.
MaybeProblem CheckedElementString(std::string_view typed, std::string& bracketed);

}  // namespace tagwright
