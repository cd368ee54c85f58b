#pragma once
// Barcodes as a till knows them: EAN-13, UPC-A and EAN-8 codes, add-on digits too, kept whole
// with their check digit, as a scanner reads them. The window's encoders take such a code only
// with "Include check-digits" cleared, and then print whatever check digit it has; ticked, they
// refuse it. Here a whole code is told apart, its check digit verified, and the text a ticket
// encodes made to fit "Include check-digits" whichever way it stands, so that the ticket's
// barcode scans as the item's code. Texts are Windows-1252 bytes; sentences UTF-8.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tagwright {

// A barcode that is all digits and as long as a whole code of the symbology: EAN-13, UPC-A or
// EAN-8, with or without add-on (not UPC-E, which is typed as its six digits).
struct WholeCode {
  std::size_t checkAt;  // where its check digit stands
  char rightDigit;      // the check digit its other digits give
};
std::optional<WholeCode> FindWholeCode(std::string_view barcode, std::string_view symbology);

// What a ticket encodes for an item's barcode: the barcode box's text and "Include
// check-digits". The option stays the window's, so that the other items' barcodes keep it; a
// whole code loses its check digit where the option adds it. problem: why the barcode will not
// scan (a whole code of a wrong check digit, which is then handed on as it is), empty where it
// does.
struct TicketBarcode {
  std::string text;
  int checkOption = 1;
  std::string problem;
};
// itemSymbology empty: the item prints in the window's symbology.
TicketBarcode TicketBarcodeOf(std::string_view barcode, std::string_view itemSymbology,
                              std::string_view windowSymbology, int windowCheckOption);

// Why the barcode, a whole code of the symbology, will not scan: "the check digit of the EAN-13
// barcode "4006381333932" should be 1, not 2"; empty where it scans or is no whole code.
std::string WrongCheckDigit(std::string_view barcode, std::string_view symbology);

// The symbology of a barcode that is a whole GTIN-13, GTIN-12 or GTIN-8 of a right check digit
// (13, 12 or 8 digits): "EAN-13", "UPC-A" or "EAN-8"; empty for any other barcode.
std::string_view SymbologyOfCode(std::string_view barcode);

}  // namespace tagwright
