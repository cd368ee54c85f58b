#pragma once
// The 2D code of a ticket, made from its item's GS1 data as the settings ask for it: a GS1
// DataMatrix of the element string, or a QR code of its GS1 Digital Link URI on the shop's
// domain. What the sheet draws beside or in place of the linear barcode. No Qt.
#include <string>
#include <string_view>

#include "matrix/ModuleMatrix.h"

namespace tagwright {

// The kinds, in the order of the settings' choices (kCodeKindChoices).
enum class TicketCodeKind { None, Gs1DataMatrix, DigitalLinkQr };

// The kind a CodeKind text names; None for any other text.
TicketCodeKind TicketCodeKindOf(std::string_view choice);

struct TicketCode {
  ModuleMatrix matrix;  // no rows where there is nothing to draw
  std::string carried;  // what the symbol carries: the GS1 data, or the URI
  // Why the item's code cannot be printed (UTF-8), empty where it can: its GS1 data breaks a
  // rule of GS1's, or the symbol cannot carry it. An item that carries it is not marked printed.
  std::string whyNot;
  bool Drawn() const { return matrix.rows > 0; }
};

// The code of an item's element string ("(01)09520123456788(10)LOT42"); empty where the kind
// is None or the item makes no GS1 data. domain: the web address a Digital Link starts with.
TicketCode MakeTicketCode(TicketCodeKind kind, std::string_view elementString, std::string_view domain);

}  // namespace tagwright
