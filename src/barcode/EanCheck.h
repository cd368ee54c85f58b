#pragma once
// The check digit of the EAN/UPC family as its encoders compute it, and what a typed text says
// about it: a typed check digit that will not scan, or a scanner's whole code typed while
// "Include check-digits" adds the check digit itself.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tagwright {

enum class EanKind { Ean13, Ean8, UpcA, UpcE };

// The typed characters ahead of the check digit: 12, 7, 11, or UPC-E's six digits.
std::size_t EanDataLength(EanKind kind) noexcept;

// The check digit of the data at the head of a typed text (characters past its end count 0), as
// the encoder writes it with "Include check-digits" on. UPC-E's is that of its zero-expanded
// UPC-A data.
char EanCheckDigit(EanKind kind, std::string_view typed) noexcept;

// Where the symbology box names one of the family: its kind and add-on length.
struct EanSymbology {
  EanKind kind;
  int addOnLength;
};
std::optional<EanSymbology> FindEanSymbology(std::string_view ctype) noexcept;

// With "Include check-digits" off and the text as long as the encoder takes it: the check digit
// that the text should carry where the typed one differs. Nothing otherwise.
std::optional<char> RightCheckDigit(std::string_view ctype, std::string_view text, int checkOption) noexcept;

// With "Include check-digits" on, an EAN-13, EAN-8 or UPC-A text one character longer than the
// encoder takes: the whole code as a scanner gives it, check digit included. The encoder
// refuses it ("Incorrect number of digits"); the operator is told how to type it.
bool TypedWithItsCheckDigit(std::string_view ctype, std::string_view text, int checkOption) noexcept;

// The operator's sentences about them.
std::string CheckDigitWillNotScan(char rightDigit);
std::string TypeWithoutCheckDigit(std::string_view ctype);

}  // namespace tagwright
