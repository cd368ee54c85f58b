#include "items/ItemStore.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <unordered_map>

#include "common/Cp1252.h"
#include "items/ItemImport.h"

namespace tagwright {
namespace {

namespace fs = std::filesystem;

constexpr const char* kColumns =
    "id, barcode, name, stock_no, script, normal_price_excl, normal_price_incl, special_price_excl, "
    "special_price_incl, symbology, quantity, changed_at, printed_at";

// A search: the three bound patterns of Containing.
constexpr const char* kSearched = "name LIKE ? ESCAPE '\\' OR stock_no LIKE ? ESCAPE '\\' OR barcode LIKE ? ESCAPE '\\'";
// The items that "changed since last printed" selects.
constexpr const char* kChangedSincePrinted = "printed_at IS NULL OR changed_at > printed_at";

// The first schema: the item texts and when they changed.
constexpr const char* kSchema1[] = {
    "CREATE TABLE schema_version (version INTEGER NOT NULL)",
    "INSERT INTO schema_version (version) VALUES (1)",
    "CREATE TABLE items ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " barcode TEXT NOT NULL DEFAULT '', name TEXT NOT NULL DEFAULT '',"
    " stock_no TEXT NOT NULL DEFAULT '', script TEXT NOT NULL DEFAULT '',"
    " normal_price_excl TEXT NOT NULL DEFAULT '', normal_price_incl TEXT NOT NULL DEFAULT '',"
    " special_price_excl TEXT NOT NULL DEFAULT '', special_price_incl TEXT NOT NULL DEFAULT '',"
    " quantity INTEGER NOT NULL DEFAULT 1 CHECK (quantity >= 1),"
    " changed_at INTEGER NOT NULL DEFAULT 0)",
};
// The second: each item's own symbology, when it was last printed, and the indexes that
// import matching and search use.
constexpr const char* kSchema2[] = {
    "ALTER TABLE items ADD COLUMN symbology TEXT NOT NULL DEFAULT ''",
    "ALTER TABLE items ADD COLUMN printed_at INTEGER",
    "CREATE INDEX items_stock_no ON items (stock_no)",
    "CREATE INDEX items_barcode ON items (barcode)",
    "CREATE INDEX items_name ON items (name)",
    "UPDATE schema_version SET version = 2",
};

Timestamp SystemNow() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Item texts are Windows-1252 in the program and UTF-8 in the database, so that other programs
// (and another database server) read them as text. Never a null string: the columns are NOT NULL.
QString ToDb(const std::string& bytes) {
  QString text = QString::fromStdString(Cp1252ToUtf8(bytes));
  return text.isNull() ? QStringLiteral("") : text;
}

// A letter Windows-1252 lacks (written by another program) becomes "?".
std::string FromDb(const QVariant& value) {
  const QString text = value.toString();
  if (std::optional<std::string> bytes = Utf8ToCp1252(text.toStdString())) return std::move(*bytes);
  std::string out;
  for (QChar c : text) {
    const std::optional<std::string> one = Utf8ToCp1252(QString(c).toStdString());
    out += one ? *one : "?";
  }
  return out;
}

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
  return item;
}

// The item's texts and quantity, in the order of kColumns after the id.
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

constexpr const char* kInsert =
    "INSERT INTO items (barcode, name, stock_no, script, normal_price_excl, normal_price_incl,"
    " special_price_excl, special_price_incl, symbology, quantity, changed_at)"
    " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
constexpr const char* kUpdate =
    "UPDATE items SET barcode = ?, name = ?, stock_no = ?, script = ?, normal_price_excl = ?,"
    " normal_price_incl = ?, special_price_excl = ?, special_price_incl = ?, symbology = ?,"
    " quantity = ?, changed_at = ? WHERE id = ?";

// A LIKE pattern that finds the text anywhere, its own wildcards taken literally.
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

std::atomic<int> connectionCount{0};

// "items.sqlite: the item list could not be written: disk I/O error"
Problem Refused(const std::string& path, const char* what, const std::string& why) {
  return Problem{Problem::Reason::Database, path + ": the item list could not be " + what + ": " + why};
}

Problem NotListed(std::int64_t id) {
  return Problem{Problem::Reason::Database, "item " + std::to_string(id) + " is not in the item list"};
}

MaybeProblem CheckQuantity(const Item& item) {
  if (ReadQuantity(std::to_string(item.quantity))) return std::nullopt;
  return Problem{Problem::Reason::Input, BadQuantity(std::to_string(item.quantity))};
}

}  // namespace

class ItemStore::Impl {
 public:
  explicit Impl(Clock clock) : now(clock ? std::move(clock) : Clock(SystemNow)) {}

  QSqlDatabase Db() const { return QSqlDatabase::database(name, false); }

  Problem Failed(const char* what, const QString& why) const { return Refused(path, what, why.toStdString()); }
  Problem Failed(const char* what, const QSqlQuery& q) const { return Failed(what, q.lastError().text()); }

  // Runs a read; rows gets what read makes of each row.
  template <typename Row, typename Read>
  MaybeProblem Rows(const QString& sql, const QVariantList& values, std::vector<Row>& rows, Read read) const {
    rows.clear();
    QSqlQuery q(Db());
    q.setForwardOnly(true);
    if (!q.prepare(sql)) return Failed("read", q);
    for (const QVariant& v : values) q.addBindValue(v);
    if (!q.exec()) return Failed("read", q);
    while (q.next()) rows.push_back(read(q));
    if (q.lastError().isValid()) return Failed("read", q);
    return std::nullopt;
  }
  MaybeProblem Select(const QString& sql, const QVariantList& values, std::vector<Item>& items) const {
    return Rows(sql, values, items, ReadItem);
  }
  MaybeProblem SelectIds(const QString& sql, const QVariantList& values, std::vector<std::int64_t>& ids) const {
    return Rows(sql, values, ids, [](const QSqlQuery& q) { return std::int64_t{q.value(0).toLongLong()}; });
  }

  // Runs body in one transaction: committed where it gives no problem, rolled back where it
  // does or the commit fails.
  template <typename Body>
  MaybeProblem Write(Body body) {
    QSqlDatabase db = Db();
    if (!db.isOpen()) return Problem{Problem::Reason::Database, "the item list is not open"};
    if (!db.transaction()) return Failed("written", db.lastError().text());
    MaybeProblem problem = body(db);
    if (!problem && !db.commit()) problem = Failed("written", db.lastError().text());
    if (problem) db.rollback();
    return problem;
  }

  MaybeProblem Exec(QSqlDatabase& db, const char* sql) const {
    QSqlQuery q(db);
    if (!q.exec(QString::fromUtf8(sql))) return Failed("written", q);
    return std::nullopt;
  }

  // Creates the schema, or brings an older one up, in one transaction. BEGIN IMMEDIATE takes
  // the write lock even where nothing is to be done, so that a file that cannot be written is
  // told at once.
  MaybeProblem Prepare(QSqlDatabase& db, int version) {
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE"))) return Failed("written", q);
    MaybeProblem problem;
    if (version < 1)
      for (const char* sql : kSchema1)
        if (!problem) problem = Exec(db, sql);
    if (version < 2)
      for (const char* sql : kSchema2)
        if (!problem) problem = Exec(db, sql);
    if (!problem) problem = Exec(db, "COMMIT");
    if (problem) q.exec(QStringLiteral("ROLLBACK"));
    return problem;
  }

  MaybeProblem Open() {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    if (!db.isValid())
      return Problem{Problem::Reason::Database,
                     "the item list cannot be opened: Qt's SQLite driver is missing (package libqt6sql6-sqlite)"};
    db.setDatabaseName(QString::fromStdString(path));
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open()) return Failed("opened", db.lastError().text());

    QSqlQuery q(db);
    // Reads the file's header: a file that is no SQLite database fails here, before any write.
    if (!q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) return Failed("opened", q);
    const QStringList tables = db.tables();
    int version = 0;
    if (tables.contains(QStringLiteral("schema_version"))) {
      if (!q.exec(QStringLiteral("SELECT version FROM schema_version")) || !q.next())
        return Failed("read", q);
      version = q.value(0).toInt();
    } else if (!tables.isEmpty()) {
      return Problem{Problem::Reason::Database, path + " is a database of something else than an item list"};
    }
    if (version > kSchemaVersion)
      return Problem{Problem::Reason::Database,
                     path + ": the item list was written by a newer Tagwright (schema " +
                         std::to_string(version) + "; this one knows up to " +
                         std::to_string(kSchemaVersion) + ")"};
    // Write-ahead logging: the window reads while an import writes.
    if (!q.exec(QStringLiteral("PRAGMA journal_mode")) || !q.next()) return Failed("opened", q);
    if (q.value(0).toString() != QStringLiteral("wal") &&
        (!q.exec(QStringLiteral("PRAGMA journal_mode = WAL")) || !q.next() ||
         q.value(0).toString() != QStringLiteral("wal")))
      return Failed("written", q.lastError().isValid() ? q.lastError().text()
                                                      : QStringLiteral("write-ahead logging refused"));
    q.finish();
    return Prepare(db, version);
  }

  void Close() {
    {
      QSqlDatabase db = Db();
      if (db.isValid()) db.close();
    }
    QSqlDatabase::removeDatabase(name);
  }

  Clock now;
  QString name = QStringLiteral("tagwright-items-%1").arg(++connectionCount);
  std::string path;
};

ItemStore::ItemStore(Clock now) : impl_(std::make_unique<Impl>(std::move(now))) {}

ItemStore::~ItemStore() { Close(); }

std::string ItemStore::DefaultPath() {
  fs::path base;
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && fs::path(data).is_absolute()) {
    base = data;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    base = fs::path(home) / ".local" / "share";
  } else {
    return {};
  }
  return (base / "Tagwright" / "items.sqlite").string();
}

MaybeProblem ItemStore::Open(const std::string& path) {
  Close();
  path_ = path;
  impl_->path = path;
  if (path.empty())
    return Problem{Problem::Reason::Database, "the item list has no place: neither XDG_DATA_HOME nor HOME is set"};
  std::error_code ec;
  if (fs::is_directory(path, ec))
    return Refused(path, "opened", "it is a folder");
  const bool existed = fs::exists(path, ec);
  const fs::path folder = fs::path(path).parent_path();
  if (!existed && !folder.empty() && !fs::is_directory(folder, ec) && !fs::create_directories(folder, ec))
    return Refused(path, "opened", "its folder could not be made: " + ec.message());
  MaybeProblem problem = impl_->Open();
  if (problem) {
    Close();
    // A file made by this failed attempt is taken away again.
    if (!existed)
      for (const char* end : {"", "-wal", "-shm", "-journal"}) fs::remove(path + end, ec);
  }
  return problem;
}

void ItemStore::Close() { impl_->Close(); }

bool ItemStore::IsOpen() const { return impl_->Db().isOpen(); }

MaybeProblem ItemStore::Count(std::int64_t& count) const {
  count = 0;
  QSqlQuery q(impl_->Db());
  if (!q.exec(QStringLiteral("SELECT count(*) FROM items")) || !q.next()) return impl_->Failed("read", q);
  count = q.value(0).toLongLong();
  return std::nullopt;
}

MaybeProblem ItemStore::FetchPage(std::int64_t offset, int limit, ItemOrder order, std::vector<Item>& items) const {
  return impl_->Select(QStringLiteral("SELECT %1 FROM items%2 LIMIT ? OFFSET ?")
                           .arg(QString::fromUtf8(kColumns), QString::fromUtf8(OrderBy(order))),
                       {limit, qlonglong(offset)}, items);
}

MaybeProblem ItemStore::Search(std::string_view text, int limit, std::vector<Item>& items) const {
  const QString pattern = Containing(text);
  return impl_->Select(QStringLiteral("SELECT %1 FROM items WHERE %2 ORDER BY name, id LIMIT ?")
                           .arg(QString::fromUtf8(kColumns), QString::fromUtf8(kSearched)),
                       {pattern, pattern, pattern, limit}, items);
}

MaybeProblem ItemStore::All(std::vector<Item>& items) const {
  return impl_->Select(QStringLiteral("SELECT %1 FROM items ORDER BY id").arg(QString::fromUtf8(kColumns)), {},
                       items);
}

MaybeProblem ItemStore::Get(std::int64_t id, Item& item) const {
  std::vector<Item> found;
  if (MaybeProblem problem = impl_->Select(
          QStringLiteral("SELECT %1 FROM items WHERE id = ?").arg(QString::fromUtf8(kColumns)), {qlonglong(id)},
          found))
    return problem;
  if (found.empty())
    return NotListed(id);
  item = std::move(found.front());
  return std::nullopt;
}

MaybeProblem ItemStore::Add(Item& item) {
  if (MaybeProblem problem = CheckQuantity(item)) return problem;
  const Timestamp now = impl_->now();
  std::int64_t id = 0;
  MaybeProblem problem = impl_->Write([&](QSqlDatabase& db) -> MaybeProblem {
    QSqlQuery q(db);
    q.prepare(QString::fromUtf8(kInsert));
    BindContent(q, item);
    q.addBindValue(qlonglong(now));
    if (!q.exec()) return impl_->Failed("written", q);
    id = q.lastInsertId().toLongLong();
    return std::nullopt;
  });
  if (!problem) {
    item.id = id;
    item.changedAt = now;
  }
  return problem;
}

MaybeProblem ItemStore::Update(Item& item) {
  if (MaybeProblem problem = CheckQuantity(item)) return problem;
  const Timestamp now = impl_->now();
  MaybeProblem problem = impl_->Write([&](QSqlDatabase& db) -> MaybeProblem {
    QSqlQuery q(db);
    q.prepare(QString::fromUtf8(kUpdate));
    BindContent(q, item);
    q.addBindValue(qlonglong(now));
    q.addBindValue(qlonglong(item.id));
    if (!q.exec()) return impl_->Failed("written", q);
    if (q.numRowsAffected() != 1)
      return NotListed(item.id);
    return std::nullopt;
  });
  if (!problem) item.changedAt = now;
  return problem;
}

MaybeProblem ItemStore::Delete(std::int64_t id, Item& deleted) {
  return impl_->Write([&](QSqlDatabase& db) -> MaybeProblem {
    if (MaybeProblem problem = Get(id, deleted)) return problem;
    QSqlQuery q(db);
    q.prepare(QStringLiteral("DELETE FROM items WHERE id = ?"));
    q.addBindValue(qlonglong(id));
    if (!q.exec()) return impl_->Failed("written", q);
    return std::nullopt;
  });
}

MaybeProblem ItemStore::Restore(const Item& deleted) {
  return impl_->Write([&](QSqlDatabase& db) -> MaybeProblem {
    QSqlQuery q(db);
    q.prepare(QStringLiteral("INSERT INTO items (%1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                  .arg(QString::fromUtf8(kColumns)));
    q.addBindValue(qlonglong(deleted.id));
    BindContent(q, deleted);
    q.addBindValue(qlonglong(deleted.changedAt));
    q.addBindValue(deleted.printedAt ? QVariant(qlonglong(*deleted.printedAt)) : QVariant(QMetaType(QMetaType::LongLong)));
    if (!q.exec()) return impl_->Failed("written", q);
    return std::nullopt;
  });
}

MaybeProblem ItemStore::ChangedSincePrinted(std::vector<Item>& items) const {
  return impl_->Select(QStringLiteral("SELECT %1 FROM items WHERE %2 ORDER BY id")
                           .arg(QString::fromUtf8(kColumns), QString::fromUtf8(kChangedSincePrinted)),
                       {}, items);
}

MaybeProblem ItemStore::AllIds(ItemOrder order, std::vector<std::int64_t>& ids) const {
  return impl_->SelectIds(QStringLiteral("SELECT id FROM items%1").arg(QString::fromUtf8(OrderBy(order))), {}, ids);
}

MaybeProblem ItemStore::SearchIds(std::string_view text, int limit, std::vector<std::int64_t>& ids) const {
  const QString pattern = Containing(text);
  return impl_->SelectIds(QStringLiteral("SELECT id FROM items WHERE %1 ORDER BY name, id LIMIT ?")
                              .arg(QString::fromUtf8(kSearched)),
                          {pattern, pattern, pattern, limit}, ids);
}

MaybeProblem ItemStore::ChangedSincePrintedIds(std::vector<std::int64_t>& ids) const {
  return impl_->SelectIds(
      QStringLiteral("SELECT id FROM items WHERE %1 ORDER BY id").arg(QString::fromUtf8(kChangedSincePrinted)), {},
      ids);
}

MaybeProblem ItemStore::FetchByIds(std::span<const std::int64_t> ids, std::vector<Item>& items) const {
  items.clear();
  if (ids.empty()) return std::nullopt;
  QString marks = QStringLiteral("?");
  QVariantList values{qlonglong(ids.front())};
  for (std::size_t i = 1; i < ids.size(); ++i) {
    marks += QStringLiteral(", ?");
    values.push_back(qlonglong(ids[i]));
  }
  std::vector<Item> found;
  if (MaybeProblem problem = impl_->Select(
          QStringLiteral("SELECT %1 FROM items WHERE id IN (%2)").arg(QString::fromUtf8(kColumns), marks), values,
          found))
    return problem;
  std::unordered_map<std::int64_t, Item*> byId;
  for (Item& item : found) byId.emplace(item.id, &item);
  items.reserve(found.size());
  for (const std::int64_t id : ids)
    if (const auto it = byId.find(id); it != byId.end()) items.push_back(*it->second);
  return std::nullopt;
}

MaybeProblem ItemStore::MarkPrinted(const std::vector<std::int64_t>& ids) {
  const Timestamp now = impl_->now();
  return impl_->Write([&](QSqlDatabase& db) -> MaybeProblem {
    QSqlQuery q(db);
    q.prepare(QStringLiteral("UPDATE items SET printed_at = ? WHERE id = ?"));
    for (std::int64_t id : ids) {
      q.addBindValue(qlonglong(now));
      q.addBindValue(qlonglong(id));
      if (!q.exec()) return impl_->Failed("written", q);
    }
    return std::nullopt;
  });
}

MaybeProblem ItemStore::Apply(const ImportPlan& plan) {
  const Timestamp now = impl_->now();
  return impl_->Write([&](QSqlDatabase& db) -> MaybeProblem {
    QSqlQuery insert(db), update(db);
    insert.prepare(QString::fromUtf8(kInsert));
    update.prepare(QString::fromUtf8(kUpdate));
    for (const PlanLine& line : plan.lines) {
      if (line.kind == LineKind::New) {
        BindContent(insert, line.item);
        insert.addBindValue(qlonglong(now));
        if (!insert.exec()) return impl_->Failed("written", insert);
      } else if (line.kind == LineKind::Changed) {
        BindContent(update, line.item);
        update.addBindValue(qlonglong(now));
        update.addBindValue(qlonglong(line.item.id));
        if (!update.exec()) return impl_->Failed("written", update);
        if (update.numRowsAffected() != 1)
          return Problem{Problem::Reason::Database,
                         "line " + std::to_string(line.line) +
                             " changes an item that is no longer in the item list: plan the import again"};
      }
    }
    return std::nullopt;
  });
}

}  // namespace tagwright
