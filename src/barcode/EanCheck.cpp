#include "barcode/EanCheck.h"

#include <array>

#include "barcode/EncodeContext.h"
#include "barcode/Encoders.h"
#include "barcode/Symbologies.h"

namespace tagwright {
namespace {

// UPC-E's six digits zero-expanded to the 11-digit UPC-A data of number system 0, by the sixth
// digit. Only the digits' values matter: they feed the check digit.
std::array<int, 11> ExpandToUpcA(std::string_view six) noexcept {
  auto x = [&](std::size_t i) { return i >= 1 && i <= six.size() ? DigitValue(six[i - 1]) : 0; };  // x(1) to x(6)
  const int x6 = x(6);
  if (x6 <= 2) return {0, x(1), x(2), x6, 0, 0, 0, 0, x(3), x(4), x(5)};
  if (x6 == 3) return {0, x(1), x(2), x(3), 0, 0, 0, 0, 0, x(4), x(5)};
  if (x6 == 4) return {0, x(1), x(2), x(3), x(4), 0, 0, 0, 0, 0, x(5)};
  return {0, x(1), x(2), x(3), x(4), x(5), 0, 0, 0, 0, x6};
}

}  // namespace

std::size_t EanDataLength(EanKind kind) noexcept {
  switch (kind) {
    case EanKind::Ean13: return 12;
    case EanKind::Ean8: return 7;
    case EanKind::UpcA: return 11;
    case EanKind::UpcE: return 6;
  }
  return 0;
}

char EanCheckDigit(EanKind kind, std::string_view typed) noexcept {
  const std::size_t length = EanDataLength(kind);
  if (kind != EanKind::UpcE) return Gs1CheckDigit(Left(typed, length), length);
  const std::array<int, 11> data = ExpandToUpcA(Left(typed, length));
  int sum = 0;
  for (std::size_t i = 0; i < data.size(); ++i) sum += data[i] * (i % 2 == 0 ? 3 : 1);  // 3 on the 1st, 3rd ... 11th
  return static_cast<char>('0' + (10 - sum % 10) % 10);
}

std::optional<EanSymbology> FindEanSymbology(std::string_view ctype) noexcept {
  const Symbology* s = FindSymbology(ctype);
  if (s == nullptr) return std::nullopt;
  const auto encode = s->encode;
  if (encode == &EncodeEan13) return EanSymbology{EanKind::Ean13, s->argument};
  if (encode == &EncodeEan8) return EanSymbology{EanKind::Ean8, s->argument};
  if (encode == &EncodeUpcA) return EanSymbology{EanKind::UpcA, s->argument};
  if (encode == &EncodeUpcE) return EanSymbology{EanKind::UpcE, s->argument};
  return std::nullopt;
}

std::optional<char> RightCheckDigit(std::string_view ctype, std::string_view text, int checkOption) noexcept {
  const std::optional<EanSymbology> ean = FindEanSymbology(ctype);
  if (!ean || checkOption != 0) return std::nullopt;
  const std::size_t data = EanDataLength(ean->kind);
  if (text.size() != data + 1 + static_cast<std::size_t>(ean->addOnLength)) return std::nullopt;
  const char right = EanCheckDigit(ean->kind, text);
  if (text[data] == right) return std::nullopt;
  return right;
}

bool TypedWithItsCheckDigit(std::string_view ctype, std::string_view text, int checkOption) noexcept {
  const std::optional<EanSymbology> ean = FindEanSymbology(ctype);
  // UPC-E is typed as its six digits; a scanner gives eight (number system, six, check): not
  // one more than the encoder takes, so it is left to the refusal alone.
  if (!ean || ean->kind == EanKind::UpcE || checkOption == 0) return false;
  return text.size() == EanDataLength(ean->kind) + 1 + static_cast<std::size_t>(ean->addOnLength);
}

std::string CheckDigitWillNotScan(char rightDigit) {
  return std::string("This barcode will not scan: its check digit should be ") + rightDigit + ".";
}

std::string TypeWithoutCheckDigit(std::string_view ctype) {
  const std::optional<EanSymbology> ean = FindEanSymbology(ctype);
  const std::size_t data = ean ? EanDataLength(ean->kind) : 0;
  std::string sentence =
      "With \"Include check-digits\" ticked, type the " + std::to_string(data) + " digits without the check digit";
  if (ean && ean->addOnLength > 0) sentence += ", then the " + std::to_string(ean->addOnLength) + " add-on digits";
  return sentence + ": the check digit is added to them.";
}

}  // namespace tagwright
