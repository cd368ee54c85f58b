#include "items/StoreProblems.h"

#include <QSqlError>
#include <QString>

namespace tagwright {

Problem Refused(const std::string& location, const char* what, const std::string& why) {
  return Problem{Problem::Reason::Database, location + ": the item list could not be " + what + ": " + why};
}

Problem NotListed(std::int64_t id) {
  return Problem{Problem::Reason::Database, "item " + std::to_string(id) + " is not in the item list"};
}

Problem ChangedElsewhere(const Item& mine, const Item& stored) {
  std::string fields;
  const auto add = [&fields](std::string_view name, const std::string& now, const std::string& yours) {
    fields += (fields.empty() ? "" : ", ") + std::string(name) + " is now \"" + now + "\" (yours: \"" + yours + "\")";
  };
  for (std::size_t f = 0; f < kItemFieldCount; ++f) {
    const auto field = static_cast<ItemField>(f);
    if (field == ItemField::ValidFrom) continue;
    if (const std::string now = FieldText(stored, field), yours = FieldText(mine, field); now != yours)
      add(kItemHeader[f], now, yours);
  }
  return Problem{Problem::Reason::Database,
                 "Item " + std::to_string(stored.id) +
                     " was changed on another till meanwhile, so your change was not stored" +
                     (fields.empty() ? std::string(".") : ": " + fields + ".")};
}

Problem StockNoTaken(const std::string& what, const std::string& stockNo, std::int64_t holder) {
  return Problem{Problem::Reason::Database,
                 what + ": the stock number \"" + stockNo + "\" belongs to " +
                     (holder > 0 ? "item " + std::to_string(holder) : std::string("another item")) + "."};
}

bool IsStockNoTaken(const QSqlError& error) {
  // SQLite names the column ("UNIQUE constraint failed: items.stock_no"), PostgreSQL the index.
  const QString text = error.databaseText();
  return text.contains(QStringLiteral("items.stock_no")) || text.contains(QStringLiteral("items_stock_no_unique"));
}

MaybeProblem CheckItem(const Item& item) {
  if (!ReadQuantity(std::to_string(item.quantity)))
    return Problem{Problem::Reason::Input, BadQuantity(std::to_string(item.quantity))};
  if (std::string why = ItemProblem(item); !why.empty()) return Problem{Problem::Reason::Input, std::move(why)};
  return std::nullopt;
}

std::string Why(const QSqlError& error) {
  QString why = error.databaseText().simplified();
  if (why.isEmpty()) why = error.text().simplified();
  if (why.endsWith(QStringLiteral(" ()"))) why.chop(3);
  return why.toStdString();
}

}  // namespace tagwright
