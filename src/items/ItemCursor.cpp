#include "items/ItemCursor.h"

#include <algorithm>
#include <span>
#include <utility>

#include "tickets/TicketSheet.h"

namespace tagwright {

TicketItem TicketItemOf(const Item& item) {
  TicketItem t;
  t.id = item.id;
  t.barcode = item.barcode;
  t.name = item.name;
  t.stockNo = item.stockNo;
  t.script = item.script;
  t.normalPriceExcl = item.normalPriceExcl;
  t.normalPriceIncl = item.normalPriceIncl;
  t.specialPriceExcl = item.specialPriceExcl;
  t.specialPriceIncl = item.specialPriceIncl;
  t.symbology = item.symbology;
  t.quantity = std::max(1, item.quantity);
  // A barcode that another program stored in letters the encoders lack prints as no item's.
  t.problem = FieldProblem(ItemField::Barcode, item.barcode);
  return t;
}

ItemCursor::ItemCursor(const ItemStore& store, std::vector<std::int64_t> selection)
    : store_(&store), selection_(std::make_shared<const std::vector<std::int64_t>>(std::move(selection))) {}

std::unique_ptr<ItemSource> ItemCursor::Copy() const { return std::make_unique<ItemCursor>(*this); }

void ItemCursor::Back() {
  if (position_ > 0) --position_;
}

bool ItemCursor::Next() {
  if (position_ + 1 >= selection_->size()) return false;
  ++position_;
  return true;
}

void ItemCursor::MoveTo(std::size_t position) {
  position_ = selection_->empty() ? 0 : std::min(position, selection_->size() - 1);
}

const TicketItem* ItemCursor::Held() const {
  if (selection_->empty() || position_ < pageStart_ || position_ >= pageStart_ + kPageItems) return nullptr;
  const std::int64_t id = (*selection_)[position_];
  const std::size_t at = position_ - pageStart_;
  if (at < page_.size() && page_[at].id == id) return &page_[at];
  // Items deleted since the selection was made are missing from the page, so the rest moved up.
  for (const TicketItem& item : page_)
    if (item.id == id) return &item;
  return nullptr;
}

const TicketItem& ItemCursor::Current() {
  if (const TicketItem* item = Held()) return *item;
  const std::string none = "The selection holds no items.";
  if (selection_->empty()) throw TicketSheetError(Problem{Problem::Reason::Database, none, none});
  pageStart_ = position_ - position_ % kPageItems;
  const std::size_t count = std::min(kPageItems, selection_->size() - pageStart_);
  std::vector<Item> items;
  if (MaybeProblem problem =
          store_->FetchByIds(std::span<const std::int64_t>(*selection_).subspan(pageStart_, count), items)) {
    page_.clear();
    // What the operator reads beside the run's one box.
    if (problem->detail.empty()) problem->detail = problem->text;
    throw TicketSheetError(std::move(*problem));
  }
  page_.clear();
  page_.reserve(items.size());
  for (const Item& item : items) page_.push_back(TicketItemOf(item));
  if (const TicketItem* item = Held()) return *item;
  const std::string gone =
      "Item " + std::to_string((*selection_)[position_]) + " is no longer in the item list: choose the items again.";
  throw TicketSheetError(Problem{Problem::Reason::Database, gone, gone});
}

void ItemCursor::ReadAgain() {
  page_.clear();
  if (selection_->empty()) return;
  try {
    Current();
  } catch (const TicketSheetError&) {
    page_.clear();
  }
}

int ItemCursor::CurrentQuantity() const {
  // The current item was handed over before its tickets, so it is in the page at hand.
  const TicketItem* item = Held();
  return item != nullptr ? item->quantity : 1;
}

}  // namespace tagwright
