#include "items/ItemColumns.h"

namespace tagwright {

// SQLite's LIKE ignores the case of ASCII letters; PostgreSQL's ILIKE does the same.
const char* Searched(Engine engine) {
  return engine == Engine::SQLite
             ? "name LIKE ? ESCAPE '\\' OR stock_no LIKE ? ESCAPE '\\' OR barcode LIKE ? ESCAPE '\\'"
             : "name ILIKE ? ESCAPE '\\' OR stock_no ILIKE ? ESCAPE '\\' OR barcode ILIKE ? ESCAPE '\\'";
}

QString ToDb(const std::string& text) {
  QString value = QString::fromStdString(text);
  return value.isNull() ? QStringLiteral("") : value;
}

std::string FromDb(const QVariant& value) { return value.toString().toStdString(); }

Item ReadItem(const QSqlQuery& q) {
  Item item;
  item.id = q.value(0).toLongLong();
  item.barcode = FromDb(q.value(1));
  item.name = FromDb(q.value(2));
  item.stockNo = FromDb(q.value(3));
  item.script = FromDb(q.value(4));
  item.normalPriceExcl = FromDb(q.value(5));
  item.normalPriceIncl = FromDb(q.value(6));
  item.specialPriceExcl = FromDb(q.value(7));
  item.specialPriceIncl = FromDb(q.value(8));
  item.symbology = FromDb(q.value(9));
  item.quantity = q.value(10).toInt();
  item.changedAt = q.value(11).toLongLong();
  if (!q.value(12).isNull()) item.printedAt = q.value(12).toLongLong();
  item.version = q.value(13).toLongLong();
  return item;
}

void BindContent(QSqlQuery& q, const Item& item) {
  q.addBindValue(ToDb(item.barcode));
  q.addBindValue(ToDb(item.name));
  q.addBindValue(ToDb(item.stockNo));
  q.addBindValue(ToDb(item.script));
  q.addBindValue(ToDb(item.normalPriceExcl));
  q.addBindValue(ToDb(item.normalPriceIncl));
  q.addBindValue(ToDb(item.specialPriceExcl));
  q.addBindValue(ToDb(item.specialPriceIncl));
  q.addBindValue(ToDb(item.symbology));
  q.addBindValue(item.quantity);
}

QString Marks(std::size_t n) {
  QString marks;
  for (std::size_t i = 0; i < n; ++i) marks += i == 0 ? QStringLiteral("?") : QStringLiteral(", ?");
  return marks;
}

QString InsertOf(std::size_t rows) {
  QString sql = QStringLiteral(
      "INSERT INTO items (barcode, name, stock_no, script, normal_price_excl, normal_price_incl,"
      " special_price_excl, special_price_incl, symbology, quantity, changed_at) VALUES ");
  for (std::size_t i = 0; i < rows; ++i)
    sql += (i == 0 ? QStringLiteral("(") : QStringLiteral(", (")) + Marks(11) + ')';
  return sql;
}

QString Containing(std::string_view text) {
  std::string pattern = "%";
  for (char c : text) {
    if (c == '%' || c == '_' || c == '\\') pattern.push_back('\\');
    pattern.push_back(c);
  }
  pattern.push_back('%');
  return ToDb(pattern);
}

const char* OrderBy(ItemOrder order) {
  switch (order) {
    case ItemOrder::Id: return " ORDER BY id";
    case ItemOrder::Name: return " ORDER BY name, id";
    case ItemOrder::StockNo: return " ORDER BY stock_no, id";
    case ItemOrder::Barcode: return " ORDER BY barcode, id";
  }
  return " ORDER BY id";
}

}  // namespace tagwright
