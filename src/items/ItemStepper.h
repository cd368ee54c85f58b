#pragma once
// The host's inventory window made real: it steps through a selection of the shop's items and
// hands the current one over into the main window's item boxes (the yellow ones), as the <
// and > buttons and a sheet's auto-count step ask. Beyond the last item of the selection it
// raises the end of the selection, which ends the run with "No More Items".
//
// The selection is held as item ids, and the items are read from the item list a page at a
// time as the stepping reaches them, so that a run over a long list holds little of it.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "items/Item.h"
#include "items/ItemStore.h"
#include "settings/SettingsFile.h"
#include "tickets/InventoryBrowser.h"

namespace tagwright {

class ItemStepper : public InventoryBrowser {
 public:
  // Items read at a time.
  static constexpr std::size_t kPageItems = 200;

  // store: the open item list the ids are of; it must outlive the stepper. handedOver: called
  // after each hand-over, once the boxes' barcode is encoded again (the command line encodes it
  // there, the window on its own); it gives why the barcode cannot be printed, or nothing. An item
  // whose barcode cannot be printed is not counted as handed over, so a print run does not mark
  // it printed, and it is kept with why for the run to say.
  using HandedOver = std::function<std::string()>;
  ItemStepper(SettingsControls& controls, const ItemStore& store, std::vector<std::int64_t> selection,
              HandedOver handedOver = {});

  void Cmd8Click() override;      // one item back; the first stays the first
  void Cmd9Click() override;      // one item forward; the last stays the last
  void PreCmd9Click() override;   // during a sheet: the next item, or beyond the last, the end
  // Writes the current item into the item boxes, a till's whole EAN or UPC code as the window's
  // "Include check-digits" takes it (TillCodes.h); one of a wrong check digit cannot be printed,
  // and is kept with why. An item list that cannot be read, or an item
  // deleted since the selection was made, throws TicketSheetError (reason Database): a sheet
  // stops there with its message.
  void PreCmd18Click() override;
  bool EndOfSelection() const override { return end_; }
  void ClearEndOfSelection() override { end_ = false; }
  int CurrentQuantity() const override;

  std::size_t Size() const { return selection_.size(); }
  std::size_t Position() const { return position_; }  // of the current item, from 0
  // The current item's id; 0 for an empty selection.
  std::int64_t CurrentId() const { return selection_.empty() ? 0 : selection_[position_]; }
  // Reads the current item's page again, and the later ones when reached: a run that reads one
  // state of the list (ItemStore::BeginReading) reads them all in it. A list that cannot be read
  // now is said where the run reaches its next item.
  void ReadAgain();
  // The items handed over since the last call, each once, in the order first handed over: a
  // print run marks them printed.
  std::vector<std::int64_t> TakeHandedOver();
  // The items handed over since the last call whose barcode could not be printed, each once:
  // "Item 12 (stock number P-100): EAN-13 refuses its barcode "ABC": Incorrect number of digits".
  std::vector<std::string> TakeRefused();

 private:
  // The current item where its page is at hand, else null.
  const Item* Held() const;
  // The current item, read with its page where it is not at hand.
  const Item& Current();

  SettingsControls& controls_;
  const ItemStore& store_;
  std::vector<std::int64_t> selection_;
  HandedOver handedOverHook_;
  std::size_t position_ = 0;
  bool end_ = false;
  std::vector<Item> page_;  // the items of selection_ from pageStart_ on, as far as stored
  std::size_t pageStart_ = 0;
  std::vector<std::int64_t> handedOver_;
  std::unordered_set<std::int64_t> handedOverSet_;
  std::vector<std::string> refused_;
  std::unordered_set<std::int64_t> refusedSet_;
};

}  // namespace tagwright
