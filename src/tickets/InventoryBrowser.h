#pragma once
// The inventory window of the host point-of-sale application (Tillora), which would step
// through its inventory and write each item into the main window's item boxes. Nothing in
// this program attaches one: every reference to it stays null, and the callers treat a call
// through the null reference as a failure.
namespace tagwright {

class InventoryBrowser {
 public:
  virtual ~InventoryBrowser() = default;
  virtual void Cmd8Click() = 0;      // the host's step to the previous item
  virtual void Cmd9Click() = 0;      // the host's step to the next item (the main window's >)
  virtual void PreCmd9Click() = 0;   // the host's step to the next item during a sheet
  virtual void PreCmd18Click() = 0;  // hands the current item over to the main window
};

}  // namespace tagwright
