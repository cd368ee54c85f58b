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

// A quantity the list cannot hold (reason Input).
MaybeProblem CheckQuantity(const Item& item);

// What a driver said, on one line (libpq writes several, indented), without an empty error code.
std::string Why(const QSqlError& error);

}  // namespace tagwright
