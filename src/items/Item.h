#pragma once
// One item of the shop's own list, as the till system exports it and as the main window's
// boxes take it. Texts are UTF-8, in any letters ("Łódź", "Ελιές"); only the barcode keeps to the
// letters of Windows-1252, which the encoders carry. Prices are kept as the text the shop wrote
// ("1,99" stays "1,99").
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tagwright {

// Milliseconds since 1970-01-01 UTC.
using Timestamp = std::int64_t;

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
  Timestamp changedAt = 0;
  std::optional<Timestamp> printedAt;  // by this till
  // Counts the item's stored changes: a change is stored only over the version it was made on,
  // so that one till never silently overwrites what another stored meanwhile.
  std::int64_t version = 0;

  // The same item as the shop sees it: everything but the id, the timestamps and the version.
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
};
inline constexpr std::size_t kItemFieldCount = 10;

// The header names that export writes and import knows without being told.
inline constexpr std::array<std::string_view, kItemFieldCount> kItemHeader = {
    "barcode",           "item_name",          "stock_no",           "script",    "normal_price_excl",
    "normal_price_incl", "special_price_excl", "special_price_incl", "symbology", "quantity"};

// The text of a text field; Quantity has none (nullptr).
std::string* ItemText(Item& item, ItemField field);
const std::string* ItemText(const Item& item, ItemField field);

// What the operator calls a field: "item name", "normal price including tax".
const char* ItemFieldWords(ItemField field);

// The most characters (not bytes) a text field holds: a ticket line's worth, and a few lines for the
// script, so that one item cannot cost a run its memory (a 100 MB name once did).
std::size_t MostCharacters(ItemField field);
// Why the text cannot be the field's (not UTF-8, longer than it holds, a NUL byte, a barcode of
// a letter Windows-1252 lacks, a price that is no amount: "the normal price including tax "abc"
// is no amount: it has no digits"), in UTF-8; empty where it can. An empty price is allowed:
// the item has no such price.
std::string FieldProblem(ItemField field, std::string_view text);
// Why the item cannot be stored: the first of its texts that cannot be its field's, a
// symbology that none of the window's is, or a barcode that its symbology cannot hold under
// any "Include check-digits" choice (a whole EAN or UPC code of a wrong check digit too); empty
// where it can.
std::string ItemProblem(const Item& item);

// The quantity a text stands for: a whole number from 1 to kMaxQuantity, digits only.
inline constexpr int kMaxQuantity = 100000;
std::optional<int> ReadQuantity(std::string_view text);
// What the operator reads of a quantity that is not one (text in UTF-8).
std::string BadQuantity(std::string_view text);

}  // namespace tagwright
