#pragma once
// An item as the database holds it: the columns read and written, the SQL texts built on them,
// and the conversion of an item's texts to and from the database (Qt SQL).
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <string>
#include <string_view>

#include "items/Item.h"
#include "items/ItemStore.h"

namespace tagwright {

enum class Engine { SQLite, PostgreSQL };

// An item's columns as read: this till's last print comes from the table of prints (its till
// bound first), so that every till has its own "changed since last printed".
inline constexpr const char* kColumns =
    "id, barcode, name, stock_no, script, normal_price_excl, normal_price_incl, special_price_excl, "
    "special_price_incl, symbology, quantity, changed_at, "
    "(SELECT p.printed_at FROM printed p WHERE p.item_id = items.id AND p.till = ?), version";
// The same as stored in the items table, for putting a deleted item back.
inline constexpr const char* kStoredColumns =
    "id, barcode, name, stock_no, script, normal_price_excl, normal_price_incl, special_price_excl, "
    "special_price_incl, symbology, quantity, changed_at, version";

// The items that "changed since last printed" selects: this till (bound) has no print of them
// since their last change.
inline constexpr const char* kChangedSincePrinted =
    "NOT EXISTS (SELECT 1 FROM printed p WHERE p.item_id = items.id AND p.till = ? AND p.printed_at >= "
    "items.changed_at)";

// A stored item's content over the version it was read at; its id and that version are bound
// after the content and when it changed.
inline constexpr const char* kUpdate =
    "UPDATE items SET barcode = ?, name = ?, stock_no = ?, script = ?, normal_price_excl = ?,"
    " normal_price_incl = ?, special_price_excl = ?, special_price_incl = ?, symbology = ?,"
    " quantity = ?, changed_at = ?, version = version + 1 WHERE id = ? AND version = ?";

// A search: the three bound patterns of Containing.
const char* Searched(Engine engine);
// A LIKE pattern that finds the text anywhere, its own wildcards taken literally.
QString Containing(std::string_view text);
const char* OrderBy(ItemOrder order);

// Item texts are UTF-8 in the program and in the database, so that other programs (and another
// database server) read them as text. Never a null string: the columns are NOT NULL.
QString ToDb(const std::string& text);
std::string FromDb(const QVariant& value);

// The item of a row read with kColumns.
Item ReadItem(const QSqlQuery& q);
// The item's texts and quantity, in the order of kColumns after the id.
void BindContent(QSqlQuery& q, const Item& item);

// "?, ?, ?" of n marks.
QString Marks(std::size_t n);
// An insert of rows new items, each its content and when it changed.
QString InsertOf(std::size_t rows);

}  // namespace tagwright
