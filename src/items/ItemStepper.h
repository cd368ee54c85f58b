#pragma once
// The host's inventory window made real: it steps through a selection of the shop's items and
// hands the current one over into the main window's item boxes (the yellow ones), as the <
// and > buttons and a sheet's auto-count step ask. Beyond the last item of the selection it
// raises the end of the selection, which ends the run with "No More Items".
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "items/Item.h"
#include "settings/SettingsFile.h"
#include "tickets/InventoryBrowser.h"

namespace tagwright {

class ItemStepper : public InventoryBrowser {
 public:
  // handedOver: called after each hand-over, where the boxes' new barcode text must be encoded
  // again by the caller (the window re-encodes on its own and passes nothing).
  ItemStepper(SettingsControls& controls, std::vector<Item> selection, std::function<void()> handedOver = {});

  void Cmd8Click() override;      // one item back; the first stays the first
  void Cmd9Click() override;      // one item forward; the last stays the last
  void PreCmd9Click() override;   // during a sheet: the next item, or beyond the last, the end
  void PreCmd18Click() override;  // writes the current item into the item boxes
  bool EndOfSelection() const override { return end_; }
  void ClearEndOfSelection() override { end_ = false; }
  int CurrentQuantity() const override;

  const std::vector<Item>& Selection() const { return selection_; }
  std::size_t Position() const { return position_; }  // of the current item, from 0
  // The items handed over since the last call, each once, in the order first handed over: a
  // print run marks them printed.
  std::vector<std::int64_t> TakeHandedOver();

 private:
  SettingsControls& controls_;
  std::vector<Item> selection_;
  std::function<void()> handedOverHook_;
  std::size_t position_ = 0;
  bool end_ = false;
  std::vector<std::int64_t> handedOver_;
};

}  // namespace tagwright
