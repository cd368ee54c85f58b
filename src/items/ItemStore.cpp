#include "items/ItemStore.h"

#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <filesystem>
#include <unordered_map>

#include "items/ItemColumns.h"
#include "items/ItemImport.h"
#include "items/StoreConnection.h"
#include "items/StoreProblems.h"

namespace tagwright {
namespace {

namespace fs = std::filesystem;

// Rows written by one statement of an import or a print.
constexpr std::size_t kBatchRows = 250;

// The items that have these stock numbers now, by stock number: who took a stock number that
// a refused write wanted.
std::unordered_map<std::string, std::int64_t> HoldersOf(StoreConnection& store,
                                                        const std::vector<std::string>& stockNos) {
  std::unordered_map<std::string, std::int64_t> holders;
  for (std::size_t from = 0; from < stockNos.size(); from += kBatchRows) {
    const std::size_t n = std::min(kBatchRows, stockNos.size() - from);
    QVariantList values;
    for (std::size_t i = from; i < from + n; ++i) values.push_back(ToDb(stockNos[i]));
    std::vector<Item> items;
    if (store.Select(
            QStringLiteral("SELECT %1 FROM items WHERE stock_no IN (%2)").arg(QString::fromUtf8(kColumns), Marks(n)),
            values, items))
      break;
    for (const Item& item : items) holders.emplace(item.stockNo, item.id);
  }
  return holders;
}

// An import line that the list no longer fits: "line 5 adds ..., which another till stored
// since the import was planned: plan the import again".
Problem PlanAgain(int line, const std::string& what) {
  return Problem{Problem::Reason::Database,
                 "line " + std::to_string(line) + " " + what + " since the import was planned: plan the import again"};
}

std::int64_t HolderOf(StoreConnection& store, const std::string& stockNo) {
  const auto holders = HoldersOf(store, {stockNo});
  return holders.empty() ? 0 : holders.begin()->second;
}

}  // namespace

ItemStore::ItemStore(Clock now) : store_(std::make_unique<StoreConnection>(std::move(now))) {}

ItemStore::~ItemStore() { Close(); }

MaybeProblem ItemStore::Open(const std::string& location) {
  Close();
  path_ = location;
  store_->path = location;
  if (location.empty())
    return Problem{Problem::Reason::Database, DefaultPath().empty()
                                                  ? "the item list has no place: neither XDG_DATA_HOME nor HOME is set"
                                                  : "the item list has no place: its location is empty"};
  if (IsServer(location)) {
    MaybeProblem problem = store_->OpenServer();
    if (problem) Close();
    return problem;
  }
  // SQLite takes these for a list in memory or for a URI: a list that would be gone when the
  // program ends, or a file named in a way the operator did not mean.
  if (location == ":memory:" || location.starts_with("file:"))
    return Refused(location, "opened", "it names no file; name the item list's file itself");
  std::error_code ec;
  if (fs::is_directory(location, ec)) return Refused(location, "opened", "it is a folder");
  const bool existed = fs::exists(location, ec);
  // A device, a pipe or a socket is no list; SQLite would write its journal beside it.
  if (existed && !fs::is_regular_file(location, ec)) return Refused(location, "opened", "it is not a file");
  const fs::path folder = fs::path(location).parent_path();
  if (!existed && !folder.empty() && !fs::is_directory(folder, ec) && !fs::create_directories(folder, ec))
    return Refused(location, "opened", "its folder could not be made: " + ec.message());
  MaybeProblem problem = store_->OpenFile();
  if (problem) {
    Close();
    // A file made by this failed attempt is taken away again; one that another till has begun
    // to write meanwhile is its own.
    if (!existed && fs::file_size(location, ec) == 0 && !ec)
      for (const char* end : {"", "-wal", "-shm", "-journal"}) fs::remove(location + end, ec);
  }
  return problem;
}

void ItemStore::Close() { store_->Close(); }

bool ItemStore::IsOpen() const { return store_->opened; }

void ItemStore::SetTill(std::string till) { store_->till = std::move(till); }

const std::string& ItemStore::Till() const { return store_->till; }

MaybeProblem ItemStore::BeginReading() const {
  store_->EndReading();
  store_->reading = true;
  return store_->Ready();
}

void ItemStore::EndReading() const { store_->EndReading(); }

MaybeProblem ItemStore::Count(std::int64_t& count) const {
  count = 0;
  std::vector<std::int64_t> counts;
  if (MaybeProblem problem = store_->SelectIds(QStringLiteral("SELECT count(*) FROM items"), {}, counts))
    return problem;
  if (!counts.empty()) count = counts.front();
  return std::nullopt;
}

MaybeProblem ItemStore::FetchPage(std::int64_t offset, int limit, ItemOrder order, std::vector<Item>& items) const {
  return store_->Select(QStringLiteral("SELECT %1 FROM items%2 LIMIT ? OFFSET ?")
                            .arg(QString::fromUtf8(kColumns), QString::fromUtf8(OrderBy(order))),
                        {limit, qlonglong(offset)}, items);
}

MaybeProblem ItemStore::Search(std::string_view text, int limit, std::vector<Item>& items) const {
  const QString pattern = Containing(text);
  return store_->Select(QStringLiteral("SELECT %1 FROM items WHERE %2 ORDER BY name, id LIMIT ?")
                            .arg(QString::fromUtf8(kColumns), QString::fromUtf8(Searched(store_->engine))),
                        {pattern, pattern, pattern, limit}, items);
}

MaybeProblem ItemStore::All(std::vector<Item>& items) const {
  // Room for every item at once: a list of a million items grown by doubling held half as
  // much again for a moment.
  std::int64_t count = 0;
  if (MaybeProblem problem = Count(count)) return problem;
  items.clear();
  items.reserve(static_cast<std::size_t>(count));
  return store_->Select(QStringLiteral("SELECT %1 FROM items ORDER BY id").arg(QString::fromUtf8(kColumns)), {}, items);
}

MaybeProblem ItemStore::Get(std::int64_t id, Item& item) const {
  std::vector<Item> found;
  if (MaybeProblem problem = store_->Select(
          QStringLiteral("SELECT %1 FROM items WHERE id = ?").arg(QString::fromUtf8(kColumns)), {qlonglong(id)}, found))
    return problem;
  if (found.empty()) return NotListed(id);
  item = std::move(found.front());
  return std::nullopt;
}

MaybeProblem ItemStore::Add(Item& item) {
  if (MaybeProblem problem = CheckItem(item)) return problem;
  const Timestamp now = store_->now();
  std::int64_t id = 0;
  bool taken = false;
  MaybeProblem problem = store_->Write([&](QSqlDatabase& db) -> MaybeProblem {
    QSqlQuery q(db);
    q.prepare(InsertOf(1) + QStringLiteral(" RETURNING id"));
    BindContent(q, item);
    q.addBindValue(qlonglong(now));
    if (!q.exec() || !q.next()) {
      taken = IsStockNoTaken(q.lastError());
      return store_->Failed("written", q);
    }
    id = q.value(0).toLongLong();
    return std::nullopt;
  });
  if (taken) return StockNoTaken("The item was not stored", item.stockNo, HolderOf(*store_, item.stockNo));
  if (!problem) {
    item.id = id;
    item.changedAt = now;
    item.version = 0;
  }
  return problem;
}

MaybeProblem ItemStore::Update(Item& item, Item* stored) {
  if (MaybeProblem problem = CheckItem(item)) return problem;
  const Timestamp now = store_->now();
  bool taken = false;
  MaybeProblem problem = store_->Write([&](QSqlDatabase& db) -> MaybeProblem {
    QSqlQuery q(db);
    q.prepare(QString::fromUtf8(kUpdate));
    BindContent(q, item);
    q.addBindValue(qlonglong(now));
    q.addBindValue(qlonglong(item.id));
    q.addBindValue(qlonglong(item.version));
    if (!q.exec()) {
      taken = IsStockNoTaken(q.lastError());
      return store_->Failed("written", q);
    }
    if (q.numRowsAffected() == 1) return std::nullopt;
    Item current;
    if (MaybeProblem missing = Get(item.id, current)) return missing;
    Problem changed = ChangedElsewhere(item, current);
    if (stored != nullptr) *stored = std::move(current);
    return changed;
  });
  if (taken)
    return StockNoTaken("Item " + std::to_string(item.id) + " was not stored", item.stockNo,
                        HolderOf(*store_, item.stockNo));
  if (!problem) {
    item.changedAt = now;
    ++item.version;
  }
  return problem;
}

MaybeProblem ItemStore::Delete(std::int64_t id, Item& deleted) {
  return store_->Write([&](QSqlDatabase& db) -> MaybeProblem {
    if (MaybeProblem problem = Get(id, deleted)) return problem;
    for (const char* sql : {"DELETE FROM printed WHERE item_id = ?", "DELETE FROM items WHERE id = ?"}) {
      QSqlQuery q(db);
      q.prepare(QString::fromUtf8(sql));
      q.addBindValue(qlonglong(id));
      if (!q.exec()) return store_->Failed("written", q);
    }
    return std::nullopt;
  });
}

MaybeProblem ItemStore::Restore(const Item& deleted) {
  bool taken = false;
  MaybeProblem problem = store_->Write([&](QSqlDatabase& db) -> MaybeProblem {
    QSqlQuery q(db);
    q.prepare(QStringLiteral("INSERT INTO items (%1) VALUES (%2)").arg(QString::fromUtf8(kStoredColumns), Marks(13)));
    q.addBindValue(qlonglong(deleted.id));
    BindContent(q, deleted);
    q.addBindValue(qlonglong(deleted.changedAt));
    q.addBindValue(qlonglong(deleted.version));
    if (!q.exec()) {
      taken = IsStockNoTaken(q.lastError());
      return store_->Failed("written", q);
    }
    if (!deleted.printedAt) return std::nullopt;
    QSqlQuery printed(db);
    printed.prepare(QStringLiteral("INSERT INTO printed (item_id, till, printed_at) VALUES (?, ?, ?)"));
    printed.addBindValue(qlonglong(deleted.id));
    printed.addBindValue(store_->Till());
    printed.addBindValue(qlonglong(*deleted.printedAt));
    if (!printed.exec()) return store_->Failed("written", printed);
    return std::nullopt;
  });
  if (taken)
    return StockNoTaken("Item " + std::to_string(deleted.id) + " cannot be put back", deleted.stockNo,
                        HolderOf(*store_, deleted.stockNo));
  return problem;
}

MaybeProblem ItemStore::ChangedSincePrinted(std::vector<Item>& items) const {
  return store_->Select(QStringLiteral("SELECT %1 FROM items WHERE %2 ORDER BY id")
                            .arg(QString::fromUtf8(kColumns), QString::fromUtf8(kChangedSincePrinted)),
                        {store_->Till()}, items);
}

MaybeProblem ItemStore::AllIds(ItemOrder order, std::vector<std::int64_t>& ids) const {
  return store_->SelectIds(QStringLiteral("SELECT id FROM items%1").arg(QString::fromUtf8(OrderBy(order))), {}, ids);
}

MaybeProblem ItemStore::SearchIds(std::string_view text, int limit, std::vector<std::int64_t>& ids) const {
  const QString pattern = Containing(text);
  return store_->SelectIds(QStringLiteral("SELECT id FROM items WHERE %1 ORDER BY name, id LIMIT ?")
                               .arg(QString::fromUtf8(Searched(store_->engine))),
                           {pattern, pattern, pattern, limit}, ids);
}

MaybeProblem ItemStore::ChangedSincePrintedIds(std::vector<std::int64_t>& ids) const {
  return store_->SelectIds(
      QStringLiteral("SELECT id FROM items WHERE %1 ORDER BY id").arg(QString::fromUtf8(kChangedSincePrinted)),
      {store_->Till()}, ids);
}

MaybeProblem ItemStore::FetchByIds(std::span<const std::int64_t> ids, std::vector<Item>& items) const {
  items.clear();
  if (ids.empty()) return std::nullopt;
  QVariantList values;
  for (const std::int64_t id : ids) values.push_back(qlonglong(id));
  std::vector<Item> found;
  if (MaybeProblem problem = store_->Select(
          QStringLiteral("SELECT %1 FROM items WHERE id IN (%2)").arg(QString::fromUtf8(kColumns), Marks(ids.size())),
          values, found))
    return problem;
  std::unordered_map<std::int64_t, Item*> byId;
  for (Item& item : found) byId.emplace(item.id, &item);
  items.reserve(found.size());
  for (const std::int64_t id : ids)
    if (const auto it = byId.find(id); it != byId.end()) items.push_back(*it->second);
  return std::nullopt;
}

MaybeProblem ItemStore::ForEach(std::span<const std::int64_t> ids, const std::function<bool(const Item&)>& each) const {
  std::vector<Item> page;
  for (std::size_t from = 0; from < ids.size(); from += kBatchRows) {
    if (MaybeProblem problem = FetchByIds(ids.subspan(from, std::min(kBatchRows, ids.size() - from)), page))
      return problem;
    for (const Item& item : page)
      if (!each(item)) return std::nullopt;
  }
  return std::nullopt;
}

MaybeProblem ItemStore::MarkPrinted(const std::vector<std::int64_t>& ids) {
  const Timestamp now = store_->now();
  return store_->Write([&](QSqlDatabase& db) -> MaybeProblem {
    // Items deleted meanwhile are left out; a till's print of an item is kept once, the last.
    for (std::size_t from = 0; from < ids.size(); from += kBatchRows) {
      const std::size_t n = std::min(kBatchRows, ids.size() - from);
      QSqlQuery q(db);
      q.prepare(
          QStringLiteral("INSERT INTO printed (item_id, till, printed_at) SELECT id, ?, ? FROM items"
                         " WHERE id IN (%1) ON CONFLICT (item_id, till) DO UPDATE SET printed_at = excluded.printed_at")
              .arg(Marks(n)));
      q.addBindValue(store_->Till());
      q.addBindValue(qlonglong(now));
      for (std::size_t i = from; i < from + n; ++i) q.addBindValue(qlonglong(ids[i]));
      if (!q.exec()) return store_->Failed("written", q);
    }
    return std::nullopt;
  });
}

MaybeProblem ItemStore::Apply(const ImportPlan& plan) {
  const Timestamp now = store_->now();
  bool taken = false;
  MaybeProblem problem = store_->Write([&](QSqlDatabase& db) -> MaybeProblem {
    // New items go in kBatchRows to a statement: few round trips to a server.
    std::vector<const Item*> added;
    QSqlQuery insert(db), update(db);
    insert.prepare(InsertOf(kBatchRows));
    update.prepare(QString::fromUtf8(kUpdate));
    const auto flush = [&]() -> MaybeProblem {
      if (added.empty()) return std::nullopt;
      QSqlQuery rest(db);
      QSqlQuery& q = added.size() == kBatchRows ? insert : rest;
      if (&q == &rest) rest.prepare(InsertOf(added.size()));
      for (const Item* item : added) {
        BindContent(q, *item);
        q.addBindValue(qlonglong(now));
      }
      added.clear();
      if (!q.exec()) {
        taken = IsStockNoTaken(q.lastError());
        return store_->Failed("written", q);
      }
      return std::nullopt;
    };
    for (const PlanLine& line : plan.lines) {
      if (line.kind == LineKind::New) {
        added.push_back(line.item.get());
        if (added.size() == kBatchRows)
          if (MaybeProblem failed = flush()) return failed;
      } else if (line.kind == LineKind::Changed) {
        BindContent(update, *line.item);
        update.addBindValue(qlonglong(now));
        update.addBindValue(qlonglong(line.item->id));
        update.addBindValue(qlonglong(line.item->version));
        if (!update.exec()) return store_->Failed("written", update);
        if (update.numRowsAffected() != 1) return PlanAgain(line.line, "changes an item that was changed or removed");
      }
    }
    return flush();
  });
  if (!taken) return problem;
  // Another till stored an item of a new line's stock number after the plan was made: the
  // first such line is named.
  std::vector<std::string> stockNos;
  for (const PlanLine& line : plan.lines)
    if (line.kind == LineKind::New && !line.item->stockNo.empty()) stockNos.push_back(line.item->stockNo);
  const auto holders = HoldersOf(*store_, stockNos);
  for (const PlanLine& line : plan.lines)
    if (line.kind == LineKind::New && holders.count(line.item->stockNo))
      return PlanAgain(line.line, "adds the stock number \"" + line.item->stockNo + "\", which another till stored");
  return problem;
}

}  // namespace tagwright