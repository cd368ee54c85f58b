#pragma once
// A selection of items given as they are, for the tests that draw, preview or print tickets
// with the lines the price rules ask for: what the item list gives a ticket on the run's day,
// without a list. And the items such tickets are checked with.
#include <memory>
#include <utility>
#include <vector>

#include "tickets/ItemSource.h"

namespace tagwright::testing {

class ListedItems : public ItemSource {
 public:
  explicit ListedItems(std::vector<TicketItem> items) : items_(std::move(items)) {}
  std::unique_ptr<ItemSource> Copy() const override { return std::make_unique<ListedItems>(*this); }
  std::size_t Size() const override { return items_.size(); }
  std::size_t Position() const override { return position_; }
  void Back() override {
    if (position_ > 0) --position_;
  }
  bool Next() override {
    if (position_ + 1 >= items_.size()) return false;
    ++position_;
    return true;
  }
  const TicketItem& Current() override { return items_.at(position_); }
  int CurrentQuantity() const override { return items_.empty() ? 1 : items_[position_].quantity; }

 private:
  std::vector<TicketItem> items_;
  std::size_t position_ = 0;
};

// 350 g of coffee, reduced from 2,99 to 1,99 after a month at 2,49 (-20 % from the prior price),
// with its unit price, its promotion's days and the GS1 data of its 2D code.
inline TicketItem ReducedCoffee() {
  TicketItem item;
  item.id = 7;
  item.barcode = "9520123456788";
  item.name = "Coffee 350 g";
  item.stockNo = "C-350";
  item.normalPriceIncl = "2,99";
  item.specialPriceIncl = "1,99";
  item.reduced = true;
  item.priorPrice = "2,49";
  item.reduction = "-20 %";
  item.unitPrice = "5,69 \u20ac/kg";
  item.promotion = "1.3.\u20137.3.";
  item.elementString = "(01)09520123456788(3103)000350(3922)249(17)270131(10)LOT42";
  return item;
}

// The same coffee at a normal price of 2,49 and no special price in force: none of the
// reduction's lines, and its unit price from the normal price.
inline TicketItem CoffeeAtItsPrice() {
  TicketItem item = ReducedCoffee();
  item.id = 8;
  item.specialPriceIncl.clear();
  item.reduced = false;
  item.priorPrice.clear();
  item.reduction.clear();
  item.promotion.clear();
  item.normalPriceIncl = "2,49";
  item.unitPrice = "7,11 \u20ac/kg";
  return item;
}

}  // namespace tagwright::testing
