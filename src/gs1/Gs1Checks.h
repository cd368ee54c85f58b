#pragma once
// The checks of GS1 data against the dictionary, shared by element strings and Digital Links.
#include <string>
#include <string_view>
#include <vector>

#include "common/Problem.h"
#include "gs1/Gs1Data.h"
#include "gs1/Gs1Text.h"
#include "gs1/SyntaxDictionary.h"

namespace tagwright::gs1 {

// A refusal of GS1 data, in the sentence given.
Problem Refusal(std::string text);

// The rule of the AI, or the refusal of an AI the dictionary does not have.
const AiRule* RuleOf(std::string_view ai, MaybeProblem& problem);

// The lengths that values of the rule may have, in order.
std::vector<text::LengthRange> Lengths(const AiRule& rule);

// One value against its rule: its length, its characters, then the checks of each part.
MaybeProblem CheckValue(std::string_view ai, const AiRule& rule, std::string_view value);

// The whole data: every AI known and its value right, an AI given twice only with one value
// (the second is then left out), no AIs that exclude each other, each with the AIs it needs.
MaybeProblem CheckData(Gs1Data& data);

}  // namespace tagwright::gs1
