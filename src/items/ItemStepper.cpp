#include "items/ItemStepper.h"

#include <algorithm>
#include <utility>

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

ItemStepper::ItemStepper(SettingsControls& controls, std::vector<Item> selection, std::function<void()> handedOver)
    : controls_(controls), selection_(std::move(selection)), handedOverHook_(std::move(handedOver)) {}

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

void ItemStepper::PreCmd18Click() {
  if (selection_.empty()) return;
  const Item& item = selection_[position_];
  // The symbology first: the barcode text is then encoded under the item's own.
  if (!item.symbology.empty()) controls_.SetText(kSymbologyControl, item.symbology);
  for (const ItemBox& box : kItemBoxes) controls_.SetText(box.control, item.*box.text);
  if (std::find(handedOver_.begin(), handedOver_.end(), item.id) == handedOver_.end()) handedOver_.push_back(item.id);
  if (handedOverHook_) handedOverHook_();
}

int ItemStepper::CurrentQuantity() const {
  return selection_.empty() ? 1 : std::max(1, selection_[position_].quantity);
}

std::vector<std::int64_t> ItemStepper::TakeHandedOver() { return std::exchange(handedOver_, {}); }

}  // namespace tagwright
