#pragma once
// GS1 data typed as an element string: each AI in brackets followed by its value,
// "(01)09520123456788(3103)000350(10)LOT42".
#include <string_view>

#include "common/Problem.h"
#include "gs1/Gs1Data.h"

namespace tagwright::gs1 {

// Reads and checks the data (Gs1Checks.h); a "(" within a value is typed "\(". A refusal
// says the first fault found, naming its AI.
MaybeProblem ReadElementString(std::string_view text, Gs1Data& data);

}  // namespace tagwright::gs1
