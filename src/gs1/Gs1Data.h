#pragma once
// Checked GS1 data: its AIs with their values, as a barcode carries them and as the text under
// the barcode shows them.
#include <string>
#include <string_view>
#include <vector>

namespace tagwright::gs1 {

// The byte that ends a value of variable length in the carried data (GS, FNC1 in a symbol).
inline constexpr char kGroupSeparator = '\x1D';

struct Element {
  std::string ai;     // "3103"
  std::string value;  // "000350"

  bool operator==(const Element&) const = default;
};

struct Gs1Data {
  std::vector<Element> elements;

  // What the symbol carries after its leading FNC1: each AI and its value, a GS after a value
  // of variable length where another AI follows, none after one of predefined length, none at
  // the end: "0109520123456788" "3103000350" "3922249" GS "17270131" "10LOT42".
  std::string Carried() const;
  // The text under the symbol: "(01)09520123456788(3103)000350".
  std::string Hri() const;
};

}  // namespace tagwright::gs1
