#pragma once
// The shop's item list, kept in a database through Qt SQL: an SQLite file by default (the
// QSQLITE driver), written so that another driver (PostgreSQL's QPSQL) can serve later. Each
// store has a connection of its own. Every write is one transaction; every value goes in as a
// bound parameter. A database that cannot be opened, read or written gives a problem (reason
// Database) and is left as it was.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/Problem.h"
#include "items/Item.h"

namespace tagwright {

struct ImportPlan;

// The order of the rows the window fetches page by page; the id settles ties.
enum class ItemOrder { Id, Name, StockNo, Barcode };

class ItemStore {
 public:
  // The schema this program writes; older files are brought up to it when opened.
  static constexpr int kSchemaVersion = 2;

  using Clock = std::function<Timestamp()>;
  // now: the time stamped on changed and printed items (the system clock by default).
  explicit ItemStore(Clock now = {});
  ~ItemStore();
  ItemStore(const ItemStore&) = delete;
  ItemStore& operator=(const ItemStore&) = delete;

  // $XDG_DATA_HOME/Tagwright/items.sqlite ($HOME/.local/share/... where XDG_DATA_HOME is unset
  // or not absolute); empty where no folder can be named.
  static std::string DefaultPath();

  // Opens (creating where missing, with its folder) the SQLite file, sets write-ahead logging,
  // and creates or brings up the schema. A file of a newer schema is refused.
  MaybeProblem Open(const std::string& path = DefaultPath());
  void Close();
  bool IsOpen() const;
  const std::string& Path() const { return path_; }

  MaybeProblem Count(std::int64_t& count) const;
  // Up to limit items from the offset-th on, in the order given.
  MaybeProblem FetchPage(std::int64_t offset, int limit, ItemOrder order, std::vector<Item>& items) const;
  // Up to limit items whose name, stock number or barcode holds text (Windows-1252, as the
  // boxes have it; no wildcards), in name order.
  MaybeProblem Search(std::string_view text, int limit, std::vector<Item>& items) const;
  // Every item, by id: what an import is planned against.
  MaybeProblem All(std::vector<Item>& items) const;
  MaybeProblem Get(std::int64_t id, Item& item) const;

  // Stores a new item: sets its id and when it changed.
  MaybeProblem Add(Item& item);
  // Stores the item of item.id: sets when it changed. An id not stored is a problem.
  MaybeProblem Update(Item& item);
  // Removes the item, giving it as it was so that Restore can undo.
  MaybeProblem Delete(std::int64_t id, Item& deleted);
  // Puts a deleted item back as it was, its id and timestamps too.
  MaybeProblem Restore(const Item& deleted);

  // The items never printed, or changed since they last were, by id.
  MaybeProblem ChangedSincePrinted(std::vector<Item>& items) const;

  // The same choices as ids alone, for a selection that is stepped through: every item in an
  // order, the items a search finds (as Search), and those changed since they were printed.
  MaybeProblem AllIds(ItemOrder order, std::vector<std::int64_t>& ids) const;
  MaybeProblem SearchIds(std::string_view text, int limit, std::vector<std::int64_t>& ids) const;
  MaybeProblem ChangedSincePrintedIds(std::vector<std::int64_t>& ids) const;
  // The stored items of those ids, in the order of ids; an id no longer stored is left out.
  MaybeProblem FetchByIds(std::span<const std::int64_t> ids, std::vector<Item>& items) const;
  // Stamps the items as printed now, all in one transaction.
  MaybeProblem MarkPrinted(const std::vector<std::int64_t>& ids);

  // Adds the plan's new items and stores its changed ones, in one transaction: a failure part
  // way leaves the list as it was. A changed item no longer stored is a problem too.
  MaybeProblem Apply(const ImportPlan& plan);

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
  std::string path_;
};

}  // namespace tagwright
