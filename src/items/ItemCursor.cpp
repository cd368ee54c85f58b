/*
 * Walks a fixed list of item ids and turns the stored items into tickets one page at a time.
 * Moving changes only the position; the list is read when Current finds that the page at hand
 * lacks the item, or when ReadAgain drops the page. Failed reads and missing items leave Current
 * as TicketSheetError, while notes gather until they are taken.
 */
#include "items/ItemCursor.h"

#include <algorithm>
#include <span>
#include <utility>

#include "items/DayTicket.h"
#include "tickets/TicketSheet.h"

namespace tagwright {

ItemCursor::ItemCursor(const ItemStore& store, std::vector<std::int64_t> selection, TicketDay tickets)
    : store_(&store),
      selection_(std::make_shared<const std::vector<std::int64_t>>(std::move(selection))),
      tickets_(std::move(tickets)) {}

std::unique_ptr<ItemSource> ItemCursor::Copy() const { return std::make_unique<ItemCursor>(*this); }

void ItemCursor::Back() {
  if (position_ > 0) --position_;
}

bool ItemCursor::Next() {
  // Adding to the position, rather than taking 1 from the size, keeps an empty selection from
  // wrapping around.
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

// The reference points into page_, so it holds only until another page is read or the page is
// cleared.
const TicketItem& ItemCursor::Current() {
  if (const TicketItem* item = Held()) return *item;
  const std::string none = "The selection holds no items.";
  if (selection_->empty()) throw TicketSheetError(Problem{Problem::Reason::Database, none, none});
  // Pages start at multiples of 200: in a selection of 450, position 437 reads from 400 and takes
  // the remaining 50.
  pageStart_ = position_ - position_ % kPageItems;
  const std::size_t count = std::min(kPageItems, selection_->size() - pageStart_);
  std::vector<Item> items;
  if (MaybeProblem problem =
          store_->FetchByIds(std::span<const std::int64_t>(*selection_).subspan(pageStart_, count), items)) {
    // pageStart_ has already moved, so the old tickets no longer belong to it.
    page_.clear();
    // What the operator reads beside the run's one box.
    if (problem->detail.empty()) problem->detail = problem->text;
    throw TicketSheetError(std::move(*problem));
  }
  page_.clear();
  page_.reserve(items.size());
  std::vector<std::string> notes;
  for (const Item& item : items) page_.push_back(TicketItemOn(item, tickets_, notes));
  for (std::string& note : notes)
    if (noted_.insert(note).second) notes_.push_back(std::move(note));
  if (const TicketItem* item = Held()) return *item;
  const std::string gone =
      "Item " + std::to_string((*selection_)[position_]) + " is no longer in the item list: choose the items again.";
  throw TicketSheetError(Problem{Problem::Reason::Database, gone, gone});
}

void ItemCursor::ReadAgain() {
  // With the page empty, Held finds nothing and Current has to go to the list.
  page_.clear();
  if (selection_->empty()) return;
  try {
    Current();
  } catch (const TicketSheetError&) {
    // Current may have filled the page before finding its item gone; clearing makes the next call
    // read afresh and throw there.
    page_.clear();
  }
}

int ItemCursor::CurrentQuantity() const {
  // The current item was handed over before its tickets, so it is in the page at hand.
  const TicketItem* item = Held();
  return item != nullptr ? item->quantity : 1;
}

std::vector<std::string> ItemCursor::TakeNotes() { return std::exchange(notes_, {}); }

}  // namespace tagwright
