#pragma once
// Where a GS1 element string typed on the command line becomes the checked data of a GS1
// DataMatrix.
#include <string_view>

#include "common/Problem.h"
#include "gs1/Gs1Data.h"

namespace tagwright {

// The element string read and checked against the GS1 Barcode Syntax Dictionary
// (gs1::ReadElementString): every AI known, each value of its format and checks, the AIs it
// needs beside it there. The operator writes the identifiers in round brackets, as they are
// printed beneath a symbol ("(01)09520123456788(3103)000350"), "\(" for a bracket inside a
// value; or in square ones ("[01]09520123456788[10]AB(C)"), where a round bracket inside a
// value needs nothing. A refusal names the AI and the rule it breaks (reason Gs1Data).
MaybeProblem CheckedElementString(std::string_view typed, gs1::Gs1Data& data);

}  // namespace tagwright
