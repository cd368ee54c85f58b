#pragma once
// An item as the database holds it: the columns read and written, the SQL texts built on them,
// the conversion of an item's texts to and from the database, and the rows of its price
// history (Qt SQL).
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "items/Item.h"
#include "items/ItemStore.h"

namespace tagwright {

enum class Engine { SQLite, PostgreSQL };

// An item's columns as read: the id, its content (ContentColumns), when it changed, this till's
// last print from the table of prints (its till bound first, so that every till has its own
// "changed since last printed"), and its version.
const QString& ReadColumns();
// The same as stored in the items table, for putting a deleted item back, and how many.
const QString& StoredColumns();
std::size_t StoredColumnCount();
// The item's content, every field of a list file but the day of a line, in the order BindContent
// binds them.
const QString& ContentColumns();

// The items that "changed since last printed" selects: this till (bound) has no print of them
// since their last change.
inline constexpr const char* kChangedSincePrinted =
    "NOT EXISTS (SELECT 1 FROM printed p WHERE p.item_id = items.id AND p.till = ? AND p.printed_at >= "
    "items.changed_at)";

// A stored item's content over the version it was read at; its id and that version are bound
// after the content and when it changed.
const QString& UpdateStatement();

// A search: the three bound patterns of Containing.
const char* Searched(Engine engine);
// A LIKE pattern that finds the text anywhere, its own wildcards taken literally.
QString Containing(std::string_view text);
const char* OrderBy(ItemOrder order);

// Item texts are UTF-8 in the program and in the database, so that other programs (and another
// database server) read them as text. Never a null string: the columns are NOT NULL.
QString ToDb(const std::string& text);
std::string FromDb(const QVariant& value);

// The item of a row read with ReadColumns.
Item ReadItem(const QSqlQuery& q);

// Where a row's values go, in the order of its columns: a Qt statement's bound values, or a
// statement of SQLite's own (FileRows).
class RowValues {
 public:
  virtual ~RowValues() = default;
  virtual void Number(std::int64_t value) = 0;
  // UTF-8; never null (the columns are NOT NULL).
  virtual void Text(const std::string& value) = 0;
};
// The item's content, in the order of ContentColumns.
void BindContent(RowValues& values, const Item& item);
void BindContent(QSqlQuery& q, const Item& item);

// "?, ?, ?" of n marks.
QString Marks(std::size_t n);
// An insert of rows new items, each its content and when it changed.
QString InsertOf(std::size_t rows);

// The columns of a price history's row as read and written, its item's id first.
inline constexpr const char* kHistoryColumns =
    "item_id, kind, price_excl, price_incl, valid_from, special_from, special_to, recorded_at";
// A row read with kHistoryColumns and its item's id; a row whose day is no day (written by
// another program) gives an id of 0.
std::pair<std::int64_t, PriceRow> ReadPriceRow(const QSqlQuery& q);
void BindPriceRow(RowValues& values, std::int64_t itemId, const PriceRow& row, Timestamp recordedAt);
void BindPriceRow(QSqlQuery& q, std::int64_t itemId, const PriceRow& row, Timestamp recordedAt);
// An insert of rows price history rows.
QString InsertPriceRowsOf(std::size_t rows);

}  // namespace tagwright
