#pragma once
// A cursor over a selection of the shop's items in the item list: what < and > step through
// and what a sheet's auto-count step moves on, the till's inventory window made real.
//
// The selection is held as item ids, and the items are read from the item list a page at a
// time as the cursor reaches them, so that a run over a long list holds little of it. A copy
// shares the selection and reads its own pages.
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "items/Item.h"
#include "items/ItemStore.h"
#include "items/TicketDay.h"
#include "tickets/ItemSource.h"

namespace tagwright {

class ItemCursor : public ItemSource {
 public:
  // Items read at a time.
  static constexpr std::size_t kPageItems = 200;

  // store: the open item list the ids are of; it must outlive the cursor and its copies.
  // tickets: the day the items' tickets are for (DayTicket.h), today's by default.
  ItemCursor(const ItemStore& store, std::vector<std::int64_t> selection, TicketDay tickets = TodaysTickets());

  std::unique_ptr<ItemSource> Copy() const override;
  std::size_t Size() const override { return selection_->size(); }
  std::size_t Position() const override { return position_; }
  void Back() override;
  bool Next() override;
  void MoveTo(std::size_t position) override;
  // An item list that cannot be read, or an item deleted since the selection was made, throws
  // TicketSheetError (reason Database).
  const TicketItem& Current() override;
  int CurrentQuantity() const override;
  // The price histories of the items read that cover fewer days than the rule looks back.
  std::vector<std::string> TakeNotes() override;
  const TicketDay& Tickets() const { return tickets_; }

  // The current item's id; 0 for an empty selection.
  std::int64_t CurrentId() const { return selection_->empty() ? 0 : (*selection_)[position_]; }
  // Reads the current item's page again, and the later ones when reached: a run that reads one
  // state of the list (ItemStore::BeginReading) reads them all in it. A list that cannot be read
  // now is said where the run reaches its next item.
  void ReadAgain();

 private:
  // The current item where its page is at hand, else null.
  const TicketItem* Held() const;

  const ItemStore* store_;
  std::shared_ptr<const std::vector<std::int64_t>> selection_;
  std::size_t position_ = 0;
  std::vector<TicketItem> page_;  // the items of the selection from pageStart_ on, as far as stored
  std::size_t pageStart_ = 0;
  TicketDay tickets_;
  std::vector<std::string> notes_;
  std::set<std::string> noted_;  // each note once, taken or not
};

}  // namespace tagwright
