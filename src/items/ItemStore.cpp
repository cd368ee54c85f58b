#include "items/ItemStore.h"

#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <filesystem>
#include <unordered_map>

#include "items/ItemColumns.h"
#include "items/ItemImport.h"
#include "items/PriceRows.h"
#include "items/StockNoHolders.h"
#include "items/StoreConnection.h"
#include "items/StoreProblems.h"
#include "pricing/TicketChanges.h"

namespace tagwright {
namespace {

namespace fs = std::filesystem;

// Gives the items their price histories: the rows of the items of ids (in batches), or every
// row where ids are all the list's.
MaybeProblem AttachHistories(StoreConnection& store, std::vector<Item>& items, bool everyItem) {
  if (items.empty()) return std::nullopt;
  std::unordered_map<std::int64_t, Item*> byId;
  for (Item& item : items) {
    item.history.clear();
    byId.emplace(item.id, &item);
  }
  const auto attach = [&](const QString& where, const QVariantList& values) -> MaybeProblem {
    std::vector<std::pair<std::int64_t, PriceRow>> rows;
    if (MaybeProblem problem = store.Rows(
            QStringLiteral("SELECT %1 FROM price_history%2 ORDER BY id").arg(QString::fromUtf8(kHistoryColumns), where),
            values, rows, ReadPriceRow))
      return problem;
    for (auto& [id, row] : rows)
      if (const auto it = byId.find(id); it != byId.end()) it->second->history.push_back(std::move(row));
    return std::nullopt;
  };
  if (everyItem) return attach({}, {});
  for (std::size_t from = 0; from < items.size(); from += kBatchRows) {
    const std::size_t n = std::min(kBatchRows, items.size() - from);
    QVariantList ids;
    for (std::size_t i = from; i < from + n; ++i) ids.push_back(qlonglong(items[i].id));
    if (MaybeProblem problem = attach(QStringLiteral(" WHERE item_id IN (%1)").arg(Marks(n)), ids)) return problem;
  }
  return std::nullopt;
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
  return store_->Select(
      QStringLiteral("SELECT %1 FROM items%2 LIMIT ? OFFSET ?").arg(ReadColumns(), QString::fromUtf8(OrderBy(order))),
      {limit, qlonglong(offset)}, items);
}

MaybeProblem ItemStore::Search(std::string_view text, int limit, std::vector<Item>& items) const {
  const QString pattern = Containing(text);
  return store_->Select(QStringLiteral("SELECT %1 FROM items WHERE %2 ORDER BY name, id LIMIT ?")
                            .arg(ReadColumns(), QString::fromUtf8(Searched(store_->engine))),
                        {pattern, pattern, pattern, limit}, items);
}

MaybeProblem ItemStore::All(std::vector<Item>& items) const {
  // Room for every item at once: a list of a million items grown by doubling held half as
  // much again for a moment.
  std::int64_t count = 0;
  if (MaybeProblem problem = Count(count)) return problem;
  items.clear();
  items.reserve(static_cast<std::size_t>(count));
  if (MaybeProblem problem =
          store_->Select(QStringLiteral("SELECT %1 FROM items ORDER BY id").arg(ReadColumns()), {}, items))
    return problem;
  return AttachHistories(*store_, items, true);
}

MaybeProblem ItemStore::Get(std::int64_t id, Item& item) const {
  std::vector<Item> found;
  if (MaybeProblem problem = store_->Select(QStringLiteral("SELECT %1 FROM items WHERE id = ?").arg(ReadColumns()),
                                            {qlonglong(id)}, found))
    return problem;
  if (found.empty()) return NotListed(id);
  if (MaybeProblem problem = AttachHistories(*store_, found, false)) return problem;
  item = std::move(found.front());
  return std::nullopt;
}

MaybeProblem ItemStore::GetByStockNo(std::string_view stockNo, Item& item) const {
  std::vector<Item> found;
  if (!stockNo.empty())
    if (MaybeProblem problem =
            store_->Select(QStringLiteral("SELECT %1 FROM items WHERE stock_no = ?").arg(ReadColumns()),
                           {ToDb(std::string(stockNo))}, found))
      return problem;
  if (found.empty())
    return Problem{Problem::Reason::Database,
                   "no item of the stock number \"" + std::string(stockNo) + "\" is in the item list"};
  if (MaybeProblem problem = AttachHistories(*store_, found, false)) return problem;
  item = std::move(found.front());
  return std::nullopt;
}

MaybeProblem ItemStore::Add(Item& item) {
  if (MaybeProblem problem = CheckItem(item)) return problem;
  const Timestamp now = store_->now();
  std::vector<PriceRow> history = item.history;
  if (history.empty()) history = FirstRowsOf(item, LocalDay(now), now);
  for (PriceRow& row : history) row.recordedAt = now;
  Item stored = item;
  stored.history = history;
  SetLatestPrices(stored);
  std::int64_t id = 0;
  bool taken = false;
  MaybeProblem problem = store_->Write([&](QSqlDatabase& db) -> MaybeProblem {
    QSqlQuery q(db);
    q.prepare(InsertOf(1) + QStringLiteral(" RETURNING id"));
    BindContent(q, stored);
    q.addBindValue(qlonglong(now));
    if (!q.exec() || !q.next()) {
      taken = IsStockNoTaken(q.lastError());
      return store_->Failed("written", q);
    }
    id = q.value(0).toLongLong();
    std::vector<std::pair<std::int64_t, const PriceRow*>> rows;
    for (const PriceRow& row : history) rows.emplace_back(id, &row);
    return store_->InsertPriceRows(db, rows);
  });
  if (taken) return StockNoTaken("The item was not stored", item.stockNo, HolderOf(*store_, item.stockNo));
  if (!problem) {
    item = std::move(stored);
    item.id = id;
    item.changedAt = now;
    item.version = 0;
  }
  return problem;
}

MaybeProblem ItemStore::Update(Item& item, Item* stored) {
  if (MaybeProblem problem = CheckItem(item)) return problem;
  const Timestamp now = store_->now();
  const Day today = LocalDay(now);
  bool taken = false;
  std::vector<PriceRow> history;
  MaybeProblem problem = store_->Write([&](QSqlDatabase& db) -> MaybeProblem {
    Item current;
    if (MaybeProblem missing = Get(item.id, current)) return missing;
    QSqlQuery q(db);
    q.prepare(UpdateStatement());
    BindContent(q, item);
    q.addBindValue(qlonglong(now));
    q.addBindValue(qlonglong(item.id));
    q.addBindValue(qlonglong(item.version));
    if (!q.exec()) {
      taken = IsStockNoTaken(q.lastError());
      return store_->Failed("written", q);
    }
    if (q.numRowsAffected() != 1) {
      Problem changed = ChangedElsewhere(item, current);
      if (stored != nullptr) *stored = std::move(current);
      return changed;
    }
    // A price changed is kept from today, or from the day of the change planned last, which
    // the window shows and the operator changed.
    history = RowsOf(current, today);
    std::vector<PriceRow> changed;
    for (const PriceKind kind : {PriceKind::Normal, PriceKind::Special}) {
      const PriceRow* latest = Latest(history, kind);
      PriceRow row = RowOfItem(item, kind, latest != nullptr ? std::max(today, latest->from) : today, now);
      if (latest != nullptr ? !SamePrices(*latest, row) : !IsBlank(row)) changed.push_back(std::move(row));
    }
    // An item without a history yet (stored by another program) begins one with its prices as
    // they were.
    std::vector<PriceRow> added = current.history.empty() && !changed.empty() ? history : std::vector<PriceRow>();
    if (current.history.empty()) history.clear();
    added.insert(added.end(), changed.begin(), changed.end());
    history.insert(history.end(), added.begin(), added.end());
    std::vector<std::pair<std::int64_t, const PriceRow*>> rows;
    for (const PriceRow& row : added) rows.emplace_back(item.id, &row);
    return store_->InsertPriceRows(db, rows);
  });
  if (taken)
    return StockNoTaken("Item " + std::to_string(item.id) + " was not stored", item.stockNo,
                        HolderOf(*store_, item.stockNo));
  if (!problem) {
    item.changedAt = now;
    item.history = std::move(history);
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
    q.prepare(QStringLiteral("INSERT INTO items (%1) VALUES (%2)").arg(StoredColumns(), Marks(StoredColumnCount())));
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

MaybeProblem ItemStore::ChangedSincePrinted(std::vector<Item>& items, const TicketDay& tickets) const {
  std::vector<std::int64_t> ids;
  if (MaybeProblem problem = ChangedSincePrintedIds(ids, tickets)) return problem;
  return FetchByIds(ids, items);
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

MaybeProblem ItemStore::ChangedSincePrintedIds(std::vector<std::int64_t>& ids, const TicketDay& tickets) const {
  if (MaybeProblem problem = store_->SelectIds(
          QStringLiteral("SELECT id FROM items WHERE %1 ORDER BY id").arg(QString::fromUtf8(kChangedSincePrinted)),
          {store_->Till()}, ids))
    return problem;
  // The items printed since they last changed whose history turns after the day their tickets
  // were printed for (days as the list writes them compare as text; a print of an older list
  // knows only when it was), and then those whose ticket turns with it.
  const QString runDay = QString::fromStdString(DayText(tickets.day));
  struct Printed {
    std::int64_t id;
    std::string ticketDay;
    Timestamp at;
  };
  std::vector<Printed> printed;
  if (MaybeProblem problem = store_->Rows(
          QStringLiteral(
              "SELECT items.id, p.ticket_day, p.printed_at FROM items JOIN printed p ON p.item_id = items.id AND"
              " p.till = ? WHERE p.printed_at >= items.changed_at AND p.ticket_day < ? AND (items.special_from >"
              " p.ticket_day OR items.special_to >= p.ticket_day OR EXISTS (SELECT 1 FROM price_history h WHERE"
              " h.item_id = items.id AND (h.valid_from > p.ticket_day OR h.special_from > p.ticket_day"
              " OR h.special_to >= p.ticket_day))) ORDER BY items.id"),
          {store_->Till(), runDay}, printed, [](const QSqlQuery& q) {
            return Printed{q.value(0).toLongLong(), FromDb(q.value(1)), q.value(2).toLongLong()};
          }))
    return problem;
  std::unordered_map<std::int64_t, Day> printedFor;
  std::vector<std::int64_t> candidates;
  for (const Printed& p : printed) {
    Day day;
    if (!ReadDay(p.ticketDay, day).empty()) day = LocalDay(p.at);
    if (day >= tickets.day) continue;
    printedFor.emplace(p.id, day);
    candidates.push_back(p.id);
  }
  const std::size_t changedCount = ids.size();
  if (MaybeProblem problem = ForEach(candidates, [&](const Item& item) {
        PriceHistory history;
        if (PriceHistoryOf(RowsOf(item, tickets.day), item.perishable, history)) {
          ids.push_back(item.id);  // a history the rules cannot read: its ticket says why
        } else if (!TicketChangeDays(history, printedFor.at(item.id), tickets.day, tickets.Rule()).empty()) {
          ids.push_back(item.id);
        }
        return true;
      }))
    return problem;
  std::inplace_merge(ids.begin(), ids.begin() + static_cast<std::ptrdiff_t>(changedCount), ids.end());
  return std::nullopt;
}

MaybeProblem ItemStore::Names(std::vector<std::pair<std::int64_t, std::string>>& names) const {
  return store_->Rows(QStringLiteral("SELECT id, name FROM items"), {}, names, [](const QSqlQuery& q) {
    return std::pair<std::int64_t, std::string>(q.value(0).toLongLong(), q.value(1).toString().toStdString());
  });
}

MaybeProblem ItemStore::FetchByIds(std::span<const std::int64_t> ids, std::vector<Item>& items) const {
  items.clear();
  if (ids.empty()) return std::nullopt;
  QVariantList values;
  for (const std::int64_t id : ids) values.push_back(qlonglong(id));
  std::vector<Item> found;
  if (MaybeProblem problem = store_->Select(
          QStringLiteral("SELECT %1 FROM items WHERE id IN (%2)").arg(ReadColumns(), Marks(ids.size())), values, found))
    return problem;
  if (MaybeProblem problem = AttachHistories(*store_, found, false)) return problem;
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

MaybeProblem ItemStore::MarkPrinted(const std::vector<std::int64_t>& ids, Day ticketDay) {
  const Timestamp now = store_->now();
  const QString day = QString::fromStdString(DayText(ticketDay));
  return store_->Write([&](QSqlDatabase& db) -> MaybeProblem {
    // Items deleted meanwhile are left out; a till's print of an item is kept once, the last.
    for (std::size_t from = 0; from < ids.size(); from += kBatchRows) {
      const std::size_t n = std::min(kBatchRows, ids.size() - from);
      QSqlQuery q(db);
      q.prepare(
          QStringLiteral("INSERT INTO printed (item_id, till, printed_at, ticket_day) SELECT id, ?, ?, ? FROM items"
                         " WHERE id IN (%1) ON CONFLICT (item_id, till) DO UPDATE SET printed_at ="
                         " excluded.printed_at, ticket_day = excluded.ticket_day")
              .arg(Marks(n)));
      q.addBindValue(store_->Till());
      q.addBindValue(qlonglong(now));
      q.addBindValue(day);
      for (std::size_t i = from; i < from + n; ++i) q.addBindValue(qlonglong(ids[i]));
      if (!q.exec()) return store_->Failed("written", q);
    }
    return std::nullopt;
  });
}

}  // namespace tagwright
