#pragma once
// The sentences of the item list's store, written once for its files and servers.
#include <cstdint>
#include <string>

#include "common/Problem.h"
#include "items/Item.h"

class QSqlError;

namespace tagwright {

// "items.sqlite: the item list could not be written: disk I/O error" (reason Database).
Problem Refused(const std::string& location, const char* what, const std::string& why);

// An id that the list does not hold.
Problem NotListed(std::int64_t id);

// What another till stored over the operator's change, field by field.
Problem ChangedElsewhere(const Item& mine, const Item& stored);

// A write that the database refused because the stock number is another item's: "Item 12 was
// not stored: the stock number "P-100" belongs to item 7." (holder 0: to another item).
Problem StockNoTaken(const std::string& what, const std::string& stockNo, std::int64_t holder);
// Whether the database refused a write for that reason.
bool IsStockNoTaken(const QSqlError& error);

// An item the list cannot hold: its quantity, a text too long for its field, a symbology or
// barcode no ticket can print (reason Input).
MaybeProblem CheckItem(const Item& item);

// What a driver said, on one line (libpq writes several, indented), without an empty error code.
std::string Why(const QSqlError& error);

}  // namespace tagwright
