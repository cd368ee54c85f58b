#include "tickets/TicketCode.h"

#include "gs1/DigitalLink.h"
#include "gs1/ElementString.h"
#include "matrix/CarriedData.h"
#include "matrix/MatrixEncoder.h"
#include "settings/SettingsFields.h"

namespace tagwright {

static_assert(ChoiceIndex(kCodeKindChoices, "None") == static_cast<int>(TicketCodeKind::None) &&
              ChoiceIndex(kCodeKindChoices, "GS1 DataMatrix") == static_cast<int>(TicketCodeKind::Gs1DataMatrix) &&
              ChoiceIndex(kCodeKindChoices, "QR with GS1 Digital Link") ==
                  static_cast<int>(TicketCodeKind::DigitalLinkQr));

TicketCodeKind TicketCodeKindOf(std::string_view choice) {
  const int index = ChoiceIndex(kCodeKindChoices, choice);
  return index < 0 ? TicketCodeKind::None : static_cast<TicketCodeKind>(index);
}

TicketCode MakeTicketCode(TicketCodeKind kind, std::string_view elementString, std::string_view domain) {
  TicketCode code;
  if (kind == TicketCodeKind::None || elementString.empty()) return code;
  const auto refused = [&code](const Problem& problem) {
    code.whyNot = "its 2D code cannot be made: " + problem.text;
    return code;
  };
  gs1::Gs1Data data;
  if (const MaybeProblem problem = gs1::ReadElementString(elementString, data)) return refused(*problem);
  MaybeProblem problem;
  if (kind == TicketCodeKind::Gs1DataMatrix) {
    code.carried = TextsOf(data).carried;
    problem = EncodeMatrix(InfoOf(MatrixKind::Gs1DataMatrix), data, code.matrix);
  } else {
    if (const MaybeProblem linked = gs1::MakeDigitalLink(data, code.carried, domain)) return refused(*linked);
    problem = EncodeMatrix(InfoOf(MatrixKind::Qr), code.carried, code.matrix);
  }
  if (problem) {
    code.matrix = {};
    return refused(*problem);
  }
  return code;
}

}  // namespace tagwright
