#pragma once
// The GS1 Barcode Syntax Dictionary as the program reads it: one rule for each AI or range of
// AIs, with the format of its value part by part, the checks of each part, the AIs it needs
// and excludes, its place in a GS1 Digital Link and its title.
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "gs1/CharacterSets.h"
#include "gs1/Linters.h"

namespace tagwright::gs1 {

// One part of a value: "N6,yymmd0", "X..20", "[N3],iso3166".
struct Component {
  CharacterSet set = CharacterSet::Numeric;
  int minLength = 1;
  int maxLength = 1;
  bool optional = false;  // in [..]: it may be left out once the value has ended
  std::vector<const Linter*> linters;

  bool FixedLength() const { return minLength == maxLength; }
};

// AIs or patterns of AIs ("01", "31nn"), all of which are needed together (req=01+21).
using AiGroup = std::vector<std::string>;

struct AiRule {
  std::string first;              // "3100"
  std::string last;               // "3105"; the same as first for one AI
  bool predefinedLength = false;  // "*": nothing ends its value in the carried data
  bool linkAttribute = false;     // "?": it may be a query attribute of a GS1 Digital Link
  std::vector<Component> components;
  // Each req= of the entry: one of its groups must be there, all of that group's AIs.
  std::vector<std::vector<AiGroup>> requisites;
  // Every pattern of its ex= attributes: no other AI matching one may be there.
  std::vector<std::string> exclusions;
  bool linkKey = false;  // dlpkey: a primary key of a GS1 Digital Link
  // The key's qualifiers, each an ordered list that the path may take from (dlpkey=22,10,21|235).
  std::vector<std::vector<std::string>> linkQualifiers;
  std::string title;  // "NET WEIGHT (kg)"

  bool Covers(std::string_view ai) const;
};

// A line of the dictionary that the program cannot read, and why.
struct DictionaryFault {
  int line = 0;
  std::string why;
};

class SyntaxDictionary {
 public:
  // Reads the dictionary's text; lines that cannot be read are left out and said in faults.
  static SyntaxDictionary Read(std::string_view text, std::vector<DictionaryFault>& faults);

  // The rule of one AI ("3103"), or null where the dictionary has none.
  const AiRule* Find(std::string_view ai) const;
  const std::vector<AiRule>& Rules() const { return rules_; }
  // The AIs that the dictionary covers, in their order, ranges spelt out ("3100", "3101", ...).
  std::vector<std::string> Ais() const;

 private:
  std::vector<AiRule> rules_;
  std::map<std::string, std::size_t, std::less<>> byAi_;
};

// The dictionary built into the program, read at its first use.
const SyntaxDictionary& Dictionary();

}  // namespace tagwright::gs1
