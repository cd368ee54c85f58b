#include "tickets/SheetRun.h"

#include <utility>

#include "barcode/TillCodes.h"
#include "common/Cp1252.h"

namespace tagwright {

SheetRun::SheetRun(TicketSettings settings, std::unique_ptr<ItemSource> items)
    : settings_(std::move(settings)), items_(std::move(items)) {}

const BarcodeLine& SheetRun::Barcode() {
  const std::string& text = settings_.Text(fields::Text1);
  const std::string& symbology = settings_.Text(fields::T1);
  const int check = settings_.Check(fields::CheckDigit);
  if (!barcode_ || text != barcodeText_ || symbology != barcodeSymbology_ || check != barcodeCheck_) {
    // No barcode text, no barcode: the line stays empty, as a newly loaded window's box is.
    if (text.empty()) {
      barcode_ = BarcodeLine{};
      barcode_->symbology = Utf8ToCp1252Fitted(symbology).bytes;
    } else {
      barcode_ = EncodeBarcodeLine(settings_);
    }
    barcodeText_ = text;
    barcodeSymbology_ = symbology;
    barcodeCheck_ = check;
    typingErrors_ += barcode_->outcome.typingErrors;
  }
  return *barcode_;
}

const TicketCode& SheetRun::Code() {
  const std::string& kind = settings_.Text(fields::CodeKind);
  const std::string none;
  const std::string& data = items_ != nullptr && !items_->Empty() ? items_->Current().elementString : none;
  if (!code_ || data != codeData_ || kind != codeKind_ || linkDomain_ != codeDomain_) {
    code_ = MakeTicketCode(TicketCodeKindOf(kind), data, linkDomain_);
    codeData_ = data;
    codeKind_ = kind;
    codeDomain_ = linkDomain_;
  }
  return *code_;
}

void SheetRun::HandOverCurrent() {
  HandOver(items_->Current(), settings_);
  // Each item's barcode is encoded as it is handed over, as the window's boxes encode it.
  barcode_.reset();
}

void SheetRun::ItemTicketBegins() {
  if (items_ == nullptr || items_->Empty()) return;
  const TicketItem& item = items_->Current();
  // A till's whole code of a wrong check digit will not scan, whatever the encoder makes of it.
  const std::string wrongDigit =
      WrongCheckDigit(item.barcode, item.symbology.empty() ? settings_.Text(fields::T1) : item.symbology);
  std::string whyNot = !item.problem.empty() ? item.problem : !wrongDigit.empty() ? wrongDigit : Barcode().whyNot;
  if (whyNot.empty()) whyNot = Code().whyNot;
  if (whyNot.empty()) {
    if (drawnSet_.insert(item.id).second) drawn_.push_back(item.id);
    return;
  }
  if (refusedSet_.insert(item.id).second)
    refused_.push_back("Item " + std::to_string(item.id) +
                       (item.stockNo.empty() ? std::string() : " (stock number " + item.stockNo + ")") + ": " + whyNot);
}

std::vector<std::int64_t> SheetRun::TakeItemsDrawn() {
  drawnSet_.clear();
  return std::exchange(drawn_, {});
}

std::vector<std::string> SheetRun::TakeRefused() {
  refusedSet_.clear();
  return std::exchange(refused_, {});
}

HandedOver HandOver(const TicketItem& item, TicketSettings& settings) {
  HandedOver handed;
  FieldSet& changed = handed.changed;
  if (!item.symbology.empty()) changed |= settings.Set(fields::T1, item.symbology);
  const TicketBarcode ticket =
      TicketBarcodeOf(item.barcode, item.symbology, settings.Text(fields::T1), settings.Check(fields::CheckDigit));
  handed.problem = ticket.problem;
  const std::pair<TextField, const std::string*> boxes[] = {
      {fields::Text1, &ticket.text},
      {fields::Text2, &item.name},
      {fields::Text4, &item.stockNo},
      {fields::Script, &item.script},
      {fields::Text9, &item.normalPriceExcl},
      {fields::Text10, &item.normalPriceIncl},
      {fields::Text11, &item.specialPriceExcl},
      {fields::Text12, &item.specialPriceIncl},
  };
  for (const auto& [field, text] : boxes) changed |= settings.Set(field, *text);
  return handed;
}

}  // namespace tagwright
