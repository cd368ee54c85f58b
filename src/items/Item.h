#pragma once
// One item of the shop's own list, as the till system exports it and as the main window's
// boxes take it. Texts are UTF-8, in any letters ("Łódź", "Ελιές"); only the barcode keeps to the
// letters of Windows-1252, which the encoders carry. Prices are kept as the text the shop wrote
// ("1,99" stays "1,99"); days as "2025-03-01".
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pricing/Days.h"

namespace tagwright {

// Milliseconds since 1970-01-01 UTC.
using Timestamp = std::int64_t;

enum class PriceKind { Normal, Special };

// One change of an item's normal or special price as the list keeps it: once stored, never
// changed or removed, so that the prices of any past day can be told again.
struct PriceRow {
  PriceKind kind = PriceKind::Normal;
  std::string excl, incl;  // as the shop wrote them; both empty: no such price from that day
  Day from;                // the first day it is in force
  // A special price's promotion, its first and last day (none: open): outside them the special
  // price is not in force.
  std::optional<Day> first, last;
  Timestamp recordedAt = 0;

  bool operator==(const PriceRow&) const = default;
};

struct Item {
  std::int64_t id = 0;           // the row id; 0 until the item is stored
  std::string barcode;           // Text1
  std::string name;              // Text2
  std::string stockNo;           // Text4
  std::string script;            // Text5
  std::string normalPriceExcl;   // Text9
  std::string normalPriceIncl;   // Text10
  std::string specialPriceExcl;  // Text11
  std::string specialPriceIncl;  // Text12
  std::string symbology;         // empty: the window keeps its own
  int quantity = 1;              // tickets of this item on a sheet, 1 or more
  // The promotion of the special price: its first and last day; empty: open.
  std::string specialFrom, specialTo;
  std::string netQuantity;  // the pack's, as it declares it: "350", "0,75"
  std::string unit;         // of the net quantity: "g", "ml", "m²", "piece" (pricing/NetQuantity.h)
  bool perishable = false;  // goods that spoil soon: reduced, they show no prior price
  std::string batch;        // the batch or lot, as GS1's (10) carries it
  std::string expiry;       // (17)
  std::string bestBefore;   // (15)
  // An import line's and an exported line's: the day its prices take effect (empty: the day of
  // the import). A stored item holds none.
  std::string validFrom;
  Timestamp changedAt = 0;
  std::optional<Timestamp> printedAt;  // by this till
  // Counts the item's stored changes: a change is stored only over the version it was made on,
  // so that one till never silently overwrites what another stored meanwhile.
  std::int64_t version = 0;
  // Every normal and special price the list stored for the item, in the order stored; the price
  // fields above are those last set (a change planned for a later day among them). Read with
  // the item by the reads that take whole items (ItemStore::All, Get, FetchByIds, ForEach);
  // empty in the window's pages.
  std::vector<PriceRow> history;

  // The same item as the shop sees it: everything but the id, the timestamps, the version, the
  // day of a line and the history.
  bool SameContent(const Item& other) const;
};

// The columns of an item list file, in the order of the exported header.
enum class ItemField {
  Barcode,
  Name,
  StockNo,
  Script,
  NormalPriceExcl,
  NormalPriceIncl,
  SpecialPriceExcl,
  SpecialPriceIncl,
  Symbology,
  Quantity,
  SpecialFrom,
  SpecialTo,
  NetQuantity,
  Unit,
  Perishable,
  Batch,
  Expiry,
  BestBefore,
  ValidFrom,
};
inline constexpr std::size_t kItemFieldCount = 19;

// The header names that export writes and import knows without being told.
inline constexpr std::array<std::string_view, kItemFieldCount> kItemHeader = {"barcode",
                                                                              "item_name",
                                                                              "stock_no",
                                                                              "script",
                                                                              "normal_price_excl",
                                                                              "normal_price_incl",
                                                                              "special_price_excl",
                                                                              "special_price_incl",
                                                                              "symbology",
                                                                              "quantity",
                                                                              "special_from",
                                                                              "special_to",
                                                                              "net_quantity",
                                                                              "unit",
                                                                              "perishable",
                                                                              "batch",
                                                                              "expiry",
                                                                              "best_before",
                                                                              "valid_from"};

// The text of a text field; Quantity and Perishable have none (nullptr).
std::string* ItemText(Item& item, ItemField field);
const std::string* ItemText(const Item& item, ItemField field);
// Any field as an item list file writes it: the quantity as its number, perishable goods as
// "yes" (others as nothing).
std::string FieldText(const Item& item, ItemField field);
// Sets a field from a file's or the window's text (UTF-8): a day written "2025-03-01" or
// "1.3.2025" kept as "2025-03-01", a unit as the table's symbol ("mL" as "ml"), "yes", "no",
// "1" and "0" as perishable or not. Gives why the text cannot be the field's (FieldProblem's
// sentences, a quantity or a yes/no that is none), empty where it is set.
std::string SetField(Item& item, ItemField field, std::string_view text);

// The fields whose changes the price history keeps: the prices and the promotion's days.
bool IsPriceField(ItemField field);

// What the operator calls a field: "item name", "normal price including tax".
const char* ItemFieldWords(ItemField field);

// The most characters (not bytes) a text field holds: a ticket line's worth, and a few lines
// for the script, so that one item cannot cost a run its memory (a 100 MB name once did).
std::size_t MostCharacters(ItemField field);
// Why the text cannot be the field's (not UTF-8, longer than it holds, a NUL byte, a barcode of
// a letter Windows-1252 lacks, a price that is no amount: "the normal price including tax "abc"
// is no amount: it has no digits", a day that is no day, a unit the list does not know, a batch
// GS1 cannot carry), in UTF-8; empty where it can. An empty text is allowed: the item has no
// such price, day or batch.
std::string FieldProblem(ItemField field, std::string_view text);
// Why the item cannot be stored: the first of its texts that cannot be its field's, a
// promotion that ends before it begins, a symbology that none of the window's is, or a barcode
// that its symbology cannot hold under any "Include check-digits" choice (a whole EAN or UPC
// code of a wrong check digit too); empty where it can.
std::string ItemProblem(const Item& item);
// Why the pack's declaration is half of one: a net quantity without its unit, or a unit
// without a quantity (the window takes one cell at a time; a list's line and a ticket take
// none); empty where it is whole or there is none.
std::string HalfAPack(const Item& item);

// The quantity a text stands for: a whole number from 1 to kMaxQuantity, digits only.
inline constexpr int kMaxQuantity = 100000;
std::optional<int> ReadQuantity(std::string_view text);
// What the operator reads of a quantity that is not one (text in UTF-8).
std::string BadQuantity(std::string_view text);

}  // namespace tagwright
