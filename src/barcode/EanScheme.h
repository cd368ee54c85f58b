#pragma once
// The character scheme that the EAN/UPC family shares: number sets as offsets from the typed
// character, the parity tables, and the raise by 128 that gives the alternative text.
#include <array>
#include <string>
#include <string_view>

#include "barcode/EncodeContext.h"

namespace tagwright::ean {

inline constexpr int kSetA = 17;       // left half, number set A: "A" to "J"
inline constexpr int kSetB = 49;       // left half, number set B: "a" to "j"
inline constexpr int kAddOnSetA = 29;  // add-on, set A: "M" to "V"
inline constexpr int kAddOnSetB = 61;  // add-on, set B: "m" to "v"

// Parity patterns, one letter per character position: "A" is set A, anything else set B.
inline constexpr std::array<std::string_view, 10> kEan13Parity = {"AAAAAA", "AABABB", "AABBAB", "AABBBA", "ABAABB",
                                                                  "ABBAAB", "ABBBAA", "ABABAB", "ABABBA", "ABBABA"};
inline constexpr std::array<std::string_view, 10> kUpcEParity = {"BBBAAA", "BBABAA", "BBAABA", "BBAAAB", "BABBAA",
                                                                 "BAABBA", "BAAABB", "BABABA", "BABAAB", "BAABAB"};
inline constexpr std::array<std::string_view, 4> kAddOn2Parity = {"AA", "AB", "BA", "BB"};
inline constexpr std::array<std::string_view, 10> kAddOn5Parity = {"BBAAA", "BABAA", "BAABA", "BAAAB", "ABBAA",
                                                                   "AABBA", "AAABB", "ABABA", "ABAAB", "AABAB"};

// A position past the end of a pattern means set B, so every row must cover all its positions.
template <std::size_t Rows>
constexpr bool EachPatternIs(const std::array<std::string_view, Rows>& patterns, std::size_t length) {
  for (std::string_view pattern : patterns)
    if (pattern.size() != length) return false;
  return true;
}
static_assert(EachPatternIs(kEan13Parity, 6) && EachPatternIs(kUpcEParity, 6) && EachPatternIs(kAddOn2Parity, 2) &&
                  EachPatternIs(kAddOn5Parity, 5),
              "a parity pattern has a letter for each character it covers");

// A position past the end of a pattern (also of an empty one) means set B.
constexpr bool IsSetA(std::string_view pattern, std::size_t position) noexcept {
  return position < pattern.size() && pattern[position] == 'A';
}

// A typed character moved into a number set; a code past 255 is a failure.
inline char Shift(char c, int offset) { return Chr(Code(c) + offset); }

// The alternative text: every character 128 codes higher. All or nothing: a character that
// cannot be raised leaves the text as it was.
void RaiseBy128(std::string& text);

// What follows the main symbol once it stands in BarcodeOut and AltText: the three-blank gap
// and the add-on (the last addOnLength characters of the barcode text), then the end
// characters, then the raise of AltText. EAN-13 and EAN-8 carry the gap and the end
// characters in BarcodeOut; UPC-A and UPC-E carry the gap in AltText only and no end characters.
void FinishEanText(EncodeContext& ctx, int addOnLength, bool eanEnd);

}  // namespace tagwright::ean
