#include "barcode/TillCodes.h"

#include <algorithm>
#include <array>

#include "barcode/EanCheck.h"
#include "common/Cp1252.h"

namespace tagwright {
namespace {

bool AllDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The symbologies a till's plain code is printed in, by its length.
constexpr std::array<std::string_view, 3> kGtinSymbologies = {"EAN-13", "UPC-A", "EAN-8"};

}  // namespace

std::optional<WholeCode> FindWholeCode(std::string_view barcode, std::string_view symbology) {
  const std::optional<EanSymbology> ean = FindEanSymbology(symbology);
  if (!ean || ean->kind == EanKind::UpcE) return std::nullopt;
  const std::size_t data = EanDataLength(ean->kind);
  if (barcode.size() != data + 1 + static_cast<std::size_t>(ean->addOnLength) || !AllDigits(barcode))
    return std::nullopt;
  return WholeCode{data, EanCheckDigit(ean->kind, barcode)};
}

TicketBarcode TicketBarcodeOf(std::string_view barcode, std::string_view itemSymbology,
                              std::string_view windowSymbology, int windowCheckOption) {
  const std::string_view symbology = itemSymbology.empty() ? windowSymbology : itemSymbology;
  TicketBarcode ticket{std::string(barcode), windowCheckOption, {}};
  const std::optional<WholeCode> whole = FindWholeCode(barcode, symbology);
  if (!whole) return ticket;
  if (barcode[whole->checkAt] != whole->rightDigit) {
    ticket.problem = WrongCheckDigit(barcode, symbology);
    return ticket;
  }
  // Ticked (or greyed), the encoder adds the check digit to the digits before it.
  if (windowCheckOption != 0) ticket.text.erase(whole->checkAt, 1);
  return ticket;
}

std::string WrongCheckDigit(std::string_view barcode, std::string_view symbology) {
  const std::optional<WholeCode> whole = FindWholeCode(barcode, symbology);
  if (!whole || barcode[whole->checkAt] == whole->rightDigit) return {};
  return "the check digit of the " + Cp1252ToUtf8(symbology) + " barcode \"" + std::string(barcode) + "\" should be " +
         whole->rightDigit + ", not " + barcode[whole->checkAt];
}

std::string_view SymbologyOfCode(std::string_view barcode) {
  for (const std::string_view symbology : kGtinSymbologies)
    if (const std::optional<WholeCode> whole = FindWholeCode(barcode, symbology))
      return barcode[whole->checkAt] == whole->rightDigit ? symbology : std::string_view();
  return {};
}

}  // namespace tagwright
