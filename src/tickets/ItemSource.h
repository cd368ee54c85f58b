#pragma once
// The items a sheet steps through: a cursor over a selection of the shop's items, as the till's
// inventory window would be. The window steps it with < and >; a sheet's auto-count step moves
// it on and hands each new item over into the run's own settings. A run works on a copy of the
// window's cursor, so that a Preview moves nothing in the window.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "settings/TicketSettings.h"

namespace tagwright {

// One item as a ticket takes it on the run's day (texts in UTF-8): the prices in force that day,
// and what the price rules make of them, as the item list works them out.
struct TicketItem {
  std::int64_t id = 0;
  std::string barcode;                             // Text1
  std::string name;                                // Text2
  std::string stockNo;                             // Text4
  std::string script;                              // Text5
  std::string normalPriceExcl, normalPriceIncl;    // Text9, Text10
  std::string specialPriceExcl, specialPriceIncl;  // Text11, Text12: empty where none is in force
  std::string symbology;                           // empty: the settings keep theirs
  int quantity = 1;                                // the item's own number of tickets

  // A special price is in force on the run's day: the ticket shows a reduction. Where none is,
  // the special price line and the strike-through of the normal price stay off on its tickets.
  bool reduced = false;
  // The lines the price rules ask for, in the shop's own form of money; empty where there is none.
  std::string priorPrice;  // the lowest price before the reduction: "2,49"
  std::string reduction;   // the reduction from it: "-20 %"
  std::string unitPrice;   // "7,11 €/kg"
  std::string promotion;   // when the special price is in force: "1.3.–7.3."
  // The GS1 element string of the item's 2D code, checked, in brackets:
  // "(01)09520123456788(3103)000350(17)270131(10)LOT42"; empty where the item makes none.
  std::string elementString;
  // Why the item's ticket must not print (a "reduction" that is none, a price that is no amount),
  // in a sentence that names it; empty where it may. A run keeps such an item with why, as one
  // whose barcode cannot be printed, and does not mark it printed.
  std::string problem;
};

class ItemSource {
 public:
  virtual ~ItemSource() = default;
  // A cursor of its own at the same place, for a run.
  virtual std::unique_ptr<ItemSource> Copy() const = 0;

  virtual std::size_t Size() const = 0;
  // The current item's place, from 0; 0 in an empty selection.
  virtual std::size_t Position() const = 0;
  // One item back, the first staying the first; one item on, false (and no move) beyond the last.
  virtual void Back() = 0;
  virtual bool Next() = 0;
  // The current item. One that cannot be read (the list gone, the item deleted since the
  // selection was made) throws TicketSheetError, which stops a sheet where it arose.
  virtual const TicketItem& Current() = 0;
  // The current item's own number of tickets, 1 where it is not at hand.
  virtual int CurrentQuantity() const = 0;
  // What the run is to say once, after it (the price history of an item covering fewer days than
  // its rule looks back, say); each sentence once, cleared as taken.
  virtual std::vector<std::string> TakeNotes() { return {}; }

  bool Empty() const { return Size() == 0; }
  // To a place, as far as the selection reaches.
  virtual void MoveTo(std::size_t position) {
    while (Position() > position && Position() > 0) Back();
    while (Position() < position && Next()) {}
  }
};

// The item into the settings' item fields: its symbology first (where it has one), so that its
// barcode is read under it; a till's whole EAN or UPC code made to fit "Include check-digits",
// which stays as the settings have it. Gives what changed, and why the item's barcode will not
// scan (a whole code of a wrong check digit, handed over as it is), empty where it will.
struct HandedOver {
  FieldSet changed;
  std::string problem;
};
HandedOver HandOver(const TicketItem& item, TicketSettings& settings);

}  // namespace tagwright
