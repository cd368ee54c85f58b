#include "items/ItemStepper.h"

#include <algorithm>
#include <span>
#include <utility>

#include "common/Cp1252.h"
#include "items/TillCodes.h"
#include "tickets/TicketSheet.h"

namespace tagwright {
namespace {

// The item boxes of the main window, and what of an item each takes.
struct ItemBox {
  std::string_view control;
  std::string Item::*text;
};
constexpr ItemBox kItemBoxes[] = {
    {"Text1", &Item::barcode},           {"Text2", &Item::name},
    {"Text4", &Item::stockNo},           {"Text5", &Item::script},
    {"Text9", &Item::normalPriceExcl},   {"Text10", &Item::normalPriceIncl},
    {"Text11", &Item::specialPriceExcl}, {"Text12", &Item::specialPriceIncl},
};

}  // namespace

ItemStepper::ItemStepper(SettingsControls& controls, const ItemStore& store, std::vector<std::int64_t> selection,
                         HandedOver handedOver)
    : controls_(controls), store_(store), selection_(std::move(selection)), handedOverHook_(std::move(handedOver)) {}

void ItemStepper::Cmd8Click() {
  if (position_ > 0) --position_;
}

void ItemStepper::Cmd9Click() {
  if (position_ + 1 < selection_.size()) ++position_;
}

void ItemStepper::PreCmd9Click() {
  if (position_ + 1 < selection_.size()) {
    ++position_;
  } else {
    end_ = true;
  }
}

const Item* ItemStepper::Held() const {
  if (selection_.empty() || position_ < pageStart_ || position_ >= pageStart_ + kPageItems) return nullptr;
  const std::int64_t id = selection_[position_];
  const std::size_t at = position_ - pageStart_;
  if (at < page_.size() && page_[at].id == id) return &page_[at];
  // Items deleted since the selection was made are missing from the page, so the rest moved up.
  for (const Item& item : page_)
    if (item.id == id) return &item;
  return nullptr;
}

const Item& ItemStepper::Current() {
  if (const Item* item = Held()) return *item;
  pageStart_ = position_ - position_ % kPageItems;
  const std::size_t count = std::min(kPageItems, selection_.size() - pageStart_);
  if (MaybeProblem problem =
          store_.FetchByIds(std::span<const std::int64_t>(selection_).subspan(pageStart_, count), page_)) {
    page_.clear();
    // What the operator reads beside the run's one box.
    if (problem->detail.empty()) problem->detail = problem->text;
    throw TicketSheetError(std::move(*problem));
  }
  if (const Item* item = Held()) return *item;
  const std::string gone =
      "Item " + std::to_string(selection_[position_]) + " is no longer in the item list: choose the items again.";
  throw TicketSheetError(Problem{Problem::Reason::Database, gone, gone});
}

void ItemStepper::PreCmd18Click() {
  if (selection_.empty()) return;
  const Item& item = Current();
  // The symbology first: the barcode text is then encoded under the item's own.
  if (!item.symbology.empty()) controls_.SetText(kSymbologyControl, item.symbology);
  // A till's whole code is made to fit "Include check-digits", which stays as the window has it.
  const TicketBarcode ticket = TicketBarcodeOf(item.barcode, item.symbology, controls_.GetText(kSymbologyControl),
                                               controls_.Check("CheckDigit"));
  for (const ItemBox& box : kItemBoxes)
    controls_.SetText(box.control, box.text == &Item::barcode ? ticket.text : item.*box.text);
  std::string why = handedOverHook_ ? handedOverHook_() : std::string();
  if (!ticket.problem.empty()) why = ticket.problem;
  if (!why.empty()) {
    if (refusedSet_.insert(item.id).second)
      refused_.push_back("Item " + std::to_string(item.id) +
                         (item.stockNo.empty() ? std::string() : " (stock number " + Cp1252ToUtf8(item.stockNo) + ")") +
                         ": " + why);
    return;
  }
  if (handedOverSet_.insert(item.id).second) handedOver_.push_back(item.id);
}

void ItemStepper::ReadAgain() {
  page_.clear();
  if (selection_.empty()) return;
  try {
    Current();
  } catch (const TicketSheetError&) {
    page_.clear();
  }
}

int ItemStepper::CurrentQuantity() const {
  // The current item was handed over before its tickets, so it is in the page at hand.
  const Item* item = Held();
  return item != nullptr ? std::max(1, item->quantity) : 1;
}

std::vector<std::int64_t> ItemStepper::TakeHandedOver() {
  handedOverSet_.clear();
  return std::exchange(handedOver_, {});
}

std::vector<std::string> ItemStepper::TakeRefused() {
  refusedSet_.clear();
  return std::exchange(refused_, {});
}

}  // namespace tagwright
