/*
 * Builds the SQL texts for items and their price history, and moves values between those structs
 * and database rows. One field list, made on first use, drives the column names, the update's
 * assignments, the number of marks, the binding and the reading, so a value's position is the same
 * in each of them. Nothing is matched by column name: a caller prepares one of these texts, binds
 * in the order the text sets, and reads rows back by position. Price rows work the same way, but
 * their order is written out by hand in the reader and the binder.
 */
#include "items/ItemColumns.h"

#include <vector>

#include "items/ItemDays.h"
#include "items/PriceRows.h"

namespace tagwright {
namespace {

// The fields the items table keeps, in ItemField's order: all but the day of a list's line.
std::vector<ItemField> StoredFields() {
  std::vector<ItemField> fields;
  for (std::size_t f = 0; f < kItemFieldCount; ++f)
    if (static_cast<ItemField>(f) != ItemField::ValidFrom) fields.push_back(static_cast<ItemField>(f));
  return fields;
}
const std::vector<ItemField>& Stored() {
  // Built once and then shared. The items table's column order comes from this list, so a field
  // added to ItemField enters the select, insert and update texts together.
  static const std::vector<ItemField> fields = StoredFields();
  return fields;
}

// A field's column: the list file's header name, but the first schema's "name".
QString ColumnOf(ItemField field) {
  return field == ItemField::Name
             ? QStringLiteral("name")
             : QString::fromUtf8(kItemHeader[static_cast<std::size_t>(field)].data(),
                                 static_cast<qsizetype>(kItemHeader[static_cast<std::size_t>(field)].size()));
}

// Puts after behind each column and separator between them: ", " and " = ?" give "barcode = ?,
// name = ?, ...".
QString Joined(const QString& separator, const QString& after) {
  QString joined;
  for (const ItemField field : Stored()) joined += (joined.isEmpty() ? QString() : separator) + ColumnOf(field) + after;
  return joined;
}

std::optional<Day> DayOf(const QVariant& value) {
  const std::string text = value.toString().toStdString();
  Day day;
  // ReadDay answers with an empty text on success. An empty value and an unreadable one both come
  // back as no day, so callers cannot tell them apart.
  if (text.empty() || !ReadDay(text, day).empty()) return std::nullopt;
  return day;
}

// The columns of kHistoryColumns.
constexpr std::size_t kHistoryColumnCount = 8;

}  // namespace

const QString& ContentColumns() {
  static const QString columns = Joined(QStringLiteral(", "), {});
  return columns;
}

const QString& ReadColumns() {
  // A till without a print of the item gets NULL from the inner select, which ReadItem turns into
  // an empty printedAt.
  static const QString columns =
      QStringLiteral("id, ") + ContentColumns() +
      QStringLiteral(
          ", changed_at, (SELECT p.printed_at FROM printed p WHERE p.item_id = items.id AND p.till = ?),"
          " version");
  return columns;
}

const QString& StoredColumns() {
  static const QString columns = QStringLiteral("id, ") + ContentColumns() + QStringLiteral(", changed_at, version");
  return columns;
}

// The content, and the id, when it changed and the version around it.
std::size_t StoredColumnCount() { return Stored().size() + 3; }

const QString& UpdateStatement() {
  // If two tills read version 4, the first update makes it 5 and the second then matches no row.
  // That second statement still succeeds in SQL, so only the count of affected rows shows that
  // nothing was stored.
  static const QString sql = QStringLiteral("UPDATE items SET ") +
                             Joined(QStringLiteral(", "), QStringLiteral(" = ?")) +
                             QStringLiteral(", changed_at = ?, version = version + 1 WHERE id = ? AND version = ?");
  return sql;
}

// SQLite's LIKE ignores the case of ASCII letters; PostgreSQL's ILIKE does the same.
const char* Searched(Engine engine) {
  // The doubled backslash reaches the database as a single one, the character Containing puts
  // before wildcards, so the two must change together. The terms are joined by OR without
  // brackets: a caller that adds an AND has to bracket them.
  return engine == Engine::SQLite
             ? "name LIKE ? ESCAPE '\\' OR stock_no LIKE ? ESCAPE '\\' OR barcode LIKE ? ESCAPE '\\'"
             : "name ILIKE ? ESCAPE '\\' OR stock_no ILIKE ? ESCAPE '\\' OR barcode ILIKE ? ESCAPE '\\'";
}

QString ToDb(const std::string& text) {
  QString value = QString::fromStdString(text);
  // Qt binds a null QString as SQL NULL; the literal is empty but not null.
  return value.isNull() ? QStringLiteral("") : value;
}

std::string FromDb(const QVariant& value) { return value.toString().toStdString(); }

// Counts through the columns in the order ReadColumns names them, so the two must change together.
// The history and validFrom stay empty, as the row holds neither.
Item ReadItem(const QSqlQuery& q) {
  Item item;
  int at = 0;
  item.id = q.value(at++).toLongLong();
  for (const ItemField field : Stored()) {
    const QVariant value = q.value(at++);
    // ItemText gives nullptr for the quantity and the perishable flag, so both must be taken out
    // before the branch that dereferences it.
    if (field == ItemField::Quantity) {
      item.quantity = value.toInt();
    } else if (field == ItemField::Perishable) {
      item.perishable = value.toInt() != 0;
    } else {
      *ItemText(item, field) = FromDb(value);
    }
  }
  item.changedAt = q.value(at++).toLongLong();
  // A NULL would convert to 0 and pass for a print made in 1970, so it is tested first.
  if (const QVariant printed = q.value(at++); !printed.isNull()) item.printedAt = printed.toLongLong();
  item.version = q.value(at).toLongLong();
  return item;
}

namespace {

// A Qt statement's values, bound in order.
class QueryValues : public RowValues {
 public:
  // Holds only a reference, so the statement must outlive this object. Each call appends the next
  // positional value, which makes the order of calls the order of the marks.
  explicit QueryValues(QSqlQuery& q) : q_(q) {}
  void Number(std::int64_t value) override { q_.addBindValue(qlonglong(value)); }
  void Text(const std::string& value) override { q_.addBindValue(ToDb(value)); }

 private:
  QSqlQuery& q_;
};

// No day is stored as an empty text, which DayOf reads back as no day.
std::string DayValue(const std::optional<Day>& day) { return day ? DayText(*day) : std::string(); }

}  // namespace

// Binds the content alone. What the statement has after it, such as the time of the change, the id
// and the version, is the caller's to bind next.
void BindContent(RowValues& values, const Item& item) {
  for (const ItemField field : Stored()) {
    if (field == ItemField::Quantity) {
      values.Number(item.quantity);
    } else if (field == ItemField::Perishable) {
      values.Number(item.perishable ? 1 : 0);
    } else {
      values.Text(*ItemText(item, field));
    }
  }
}

void BindContent(QSqlQuery& q, const Item& item) {
  QueryValues values(q);
  BindContent(values, item);
}

QString Marks(std::size_t n) {
  QString marks;
  for (std::size_t i = 0; i < n; ++i) marks += i == 0 ? QStringLiteral("?") : QStringLiteral(", ?");
  return marks;
}

// Each row takes 19 values, the 18 content fields and then changed_at, so two rows need 38, bound
// row after row. rows must be at least 1, as the text would otherwise end at VALUES.
QString InsertOf(std::size_t rows) {
  QString sql = QStringLiteral("INSERT INTO items (") + ContentColumns() + QStringLiteral(", changed_at) VALUES ");
  const QString marks = Marks(Stored().size() + 1);
  for (std::size_t i = 0; i < rows; ++i) sql += (i == 0 ? QStringLiteral("(") : QStringLiteral(", (")) + marks + ')';
  return sql;
}

QString Containing(std::string_view text) {
  std::string pattern = "%";
  for (char c : text) {
    // The escape character is escaped too: 5%_a becomes %5\%\_a%. Going byte by byte is sound in
    // UTF-8, where the bytes of longer characters never equal these three. An empty text gives %%,
    // which matches every text.
    if (c == '%' || c == '_' || c == '\\') pattern.push_back('\\');
    pattern.push_back(c);
  }
  pattern.push_back('%');
  return ToDb(pattern);
}

// The id breaks ties, so items with equal names, stock numbers or barcodes keep one fixed order
// from read to read.
const char* OrderBy(ItemOrder order) {
  switch (order) {
    case ItemOrder::Id: return " ORDER BY id";
    case ItemOrder::Name: return " ORDER BY name, id";
    case ItemOrder::StockNo: return " ORDER BY stock_no, id";
    case ItemOrder::Barcode: return " ORDER BY barcode, id";
  }
  return " ORDER BY id";
}

std::pair<std::int64_t, PriceRow> ReadPriceRow(const QSqlQuery& q) {
  PriceRow row;
  // Any text other than the special kind's name is read as a normal price.
  row.kind = q.value(1).toString() == QLatin1String(PriceKindName(PriceKind::Special)) ? PriceKind::Special
                                                                                       : PriceKind::Normal;
  row.excl = FromDb(q.value(2));
  row.incl = FromDb(q.value(3));
  const std::optional<Day> from = DayOf(q.value(4));
  row.first = DayOf(q.value(5));
  row.last = DayOf(q.value(6));
  row.recordedAt = q.value(7).toLongLong();
  // The other fields are filled, but from is still its default, so a caller must drop a row whose
  // id is 0.
  if (!from) return {0, row};
  row.from = *from;
  return {q.value(0).toLongLong(), row};
}

// Follows kHistoryColumns, as ReadPriceRow does. The time stored is the recordedAt argument; the
// row's own recordedAt is not used.
void BindPriceRow(RowValues& values, std::int64_t itemId, const PriceRow& row, Timestamp recordedAt) {
  values.Number(itemId);
  values.Text(PriceKindName(row.kind));
  values.Text(row.excl);
  values.Text(row.incl);
  values.Text(DayValue(row.from));
  values.Text(DayValue(row.first));
  values.Text(DayValue(row.last));
  values.Number(recordedAt);
}

void BindPriceRow(QSqlQuery& q, std::int64_t itemId, const PriceRow& row, Timestamp recordedAt) {
  QueryValues values(q);
  BindPriceRow(values, itemId, row, recordedAt);
}

QString InsertPriceRowsOf(std::size_t rows) {
  // The names come from kHistoryColumns but the marks from kHistoryColumnCount, so a new column
  // has to change both, along with BindPriceRow and ReadPriceRow.
  QString sql = QStringLiteral("INSERT INTO price_history (%1) VALUES ").arg(QString::fromUtf8(kHistoryColumns));
  for (std::size_t i = 0; i < rows; ++i)
    sql += (i == 0 ? QStringLiteral("(") : QStringLiteral(", (")) + Marks(kHistoryColumnCount) + ')';
  return sql;
}

}  // namespace tagwright
