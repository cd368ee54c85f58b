#pragma once
// The inventory window of the host point-of-sale application (Tillora): it steps through its
// inventory and writes each item into the main window's item boxes. Where none is attached
// the reference stays null, and the callers treat a call through it as a failure.
namespace tagwright {

class InventoryBrowser {
 public:
  virtual ~InventoryBrowser() = default;
  virtual void Cmd8Click() = 0;      // the host's step to the previous item
  virtual void Cmd9Click() = 0;      // the host's step to the next item (the main window's >)
  virtual void PreCmd9Click() = 0;   // the host's step to the next item during a sheet
  virtual void PreCmd18Click() = 0;  // hands the current item over to the main window
  // The end of the host's selection, raised by a step beyond its last item; a sheet tests it
  // as each ticket begins, and the run ends with "No More Items".
  virtual bool EndOfSelection() const { return false; }
  virtual void ClearEndOfSelection() {}
  // The current item's own number of tickets, for the auto-count "Item quantity"; 0: none.
  virtual int CurrentQuantity() const { return 0; }
};

}  // namespace tagwright
