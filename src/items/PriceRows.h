#pragma once
// An item's price history as the list keeps it, one row per change (Item::history), and what
// it says on a day. Rows are only ever added. On each day the row of a kind in force is the last
// one from that day or before, in the order of days and, on one day, of storing; a special row
// speaks for the days until the next special row, its price in force on those of its promotion.
// So a correction of today's price leaves a price planned for a later day planned, a promotion
// moved to later days (a row of its own from the day it was moved) is no longer in force on its
// old ones, and the prices of any past day can be told again. No Qt.
#include <string>
#include <vector>

#include "common/Problem.h"
#include "items/Item.h"
#include "pricing/PriceHistory.h"

namespace tagwright {

// The row of a kind in force on a day: the last from that day or before, in the order of days
// and, on one day, of storing; null where none is.
const PriceRow* InForce(const std::vector<PriceRow>& rows, PriceKind kind, Day day);
// The last of a kind in that order: the prices as last set, a change planned for a later day
// among them; null where the item has none.
const PriceRow* Latest(const std::vector<PriceRow>& rows, PriceKind kind);

// The history of an item as the price rules read it: its rows; or, for an item stored before
// the list kept histories or by another program, its prices as last set, from the day it last
// changed (today where that is not known).
std::vector<PriceRow> RowsOf(const Item& item, Day today);
// The rows of the item's prices as last set (those it has), from a day.
std::vector<PriceRow> FirstRowsOf(const Item& item, Day from, Timestamp recordedAt);

// The item's prices of a kind (and a special price's promotion days) as a row from a day.
PriceRow RowOfItem(const Item& item, PriceKind kind, Day from, Timestamp recordedAt);
// Whether two rows set the same prices and promotion days, whatever their day.
bool SamePrices(const PriceRow& a, const PriceRow& b);
// Whether the row sets no price and no promotion day.
bool IsBlank(const PriceRow& row);

// The item's price fields and promotion days as its rows last set them; fields of a kind the
// rows do not have stay as they are.
void SetLatestPrices(Item& item);

// The row's price as the rules read it: the price including tax, else the one without.
const std::string& RulePrice(const PriceRow& row);

// The rows as the price rules take them (pricing/PriceHistory.h): each special row's promotion
// made changes of its own, a change that changes nothing left out, so that a reduction begins
// where it begins. A price that is no amount (stored by another program) is refused (reason
// Price) with the field's sentence.
MaybeProblem PriceHistoryOf(const std::vector<PriceRow>& rows, bool perishable, PriceHistory& history);

// The item as a list file writes it, a line for each day its history changes, in the order of
// days: each line the prices in force that day and the day as valid_from; an item without a
// history is one line without a day. Read back in order, the lines give the same history.
std::vector<Item> HistoryLines(const Item& item);

// What a row changes of the row before it, in the operator's words, each part as old -> new:
// "normal price including tax "2,99" -> "2,49"". before null: no price before.
std::string RowChangeInWords(const PriceRow* before, const PriceRow& row);

// "normal", "special": the kind as the history's lines name it.
const char* PriceKindName(PriceKind kind);

}  // namespace tagwright
