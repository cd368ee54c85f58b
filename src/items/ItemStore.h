#pragma once
// The shop's item list, kept in a database through Qt SQL: an SQLite file on one machine (the
// QSQLITE driver), or a PostgreSQL database that several tills share (QPSQL), named by a libpq
// URI "postgresql://user@host:port/dbname?sslmode=...". Both hold the same schema and give the
// same results. Each store has a connection of its own. Every write is one transaction; every
// value goes in as a bound parameter. A database that cannot be opened, read or written gives a
// problem (reason Database) and is left as it was.
//
// On a server every connect and statement is bounded in time, and a connection the server
// dropped is made again by the next operation. Passwords come from libpq's own places
// (~/.pgpass, PGPASSWORD, a service file): a location that holds one is refused.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/Problem.h"
#include "items/Item.h"
#include "items/ItemDays.h"
#include "items/TicketDay.h"

namespace tagwright {

struct ImportPlan;
class StoreConnection;

// The order of the rows the window fetches page by page; the id settles ties.
enum class ItemOrder { Id, Name, StockNo, Barcode };

class ItemStore {
 public:
  // The schema this program writes; older files are brought up to it when opened.
  static constexpr int kSchemaVersion = 5;

  using Clock = std::function<Timestamp()>;
  // now: the time stamped on changed and printed items (the system clock by default).
  explicit ItemStore(Clock now = {});
  ~ItemStore();
  ItemStore(const ItemStore&) = delete;
  ItemStore& operator=(const ItemStore&) = delete;

  // $XDG_DATA_HOME/Tagwright/items.sqlite ($HOME/.local/share/... where XDG_DATA_HOME is unset
  // or not absolute); empty where no folder can be named.
  static std::string DefaultPath();
  // The item list the configuration names ("Items/Location" in Tagwright.conf): a file or a
  // server's URI; DefaultPath() where it names none.
  static std::string ConfiguredLocation();
  // This till's name, under which it records what it printed: "Items/Till" in the
  // configuration, else the host name.
  static std::string ConfiguredTill();
  // Whether a location names a server rather than a file.
  static bool IsServer(std::string_view location);

  // Opens the item list and creates or brings up its schema, once, under a lock, however many
  // tills open it at once. A file is created where missing (with its folder) and set to
  // write-ahead logging. A list of a newer schema is refused.
  MaybeProblem Open(const std::string& location = ConfiguredLocation());
  void Close();
  bool IsOpen() const;
  const std::string& Path() const { return path_; }
  // The till whose prints are recorded and read; ConfiguredTill() unless set.
  void SetTill(std::string till);
  const std::string& Till() const;

  // Reads of a run see one state of the list from the first read on, whatever other tills
  // store meanwhile, until EndReading or the next write of this store.
  MaybeProblem BeginReading() const;
  void EndReading() const;

  MaybeProblem Count(std::int64_t& count) const;
  // Up to limit items from the offset-th on, in the order given.
  MaybeProblem FetchPage(std::int64_t offset, int limit, ItemOrder order, std::vector<Item>& items) const;
  // Up to limit items whose name, stock number or barcode holds text (UTF-8, as the boxes have
  // it; no wildcards), in name order.
  MaybeProblem Search(std::string_view text, int limit, std::vector<Item>& items) const;
  // Every item, by id, with its price history: what an import is planned against.
  MaybeProblem All(std::vector<Item>& items) const;
  MaybeProblem Get(std::int64_t id, Item& item) const;
  // The item of a stock number, with its price history; a stock number no item has is a problem.
  MaybeProblem GetByStockNo(std::string_view stockNo, Item& item) const;

  // Stores a new item: sets its id and when it changed. Its history is kept as given, else its
  // prices are kept as in force from today.
  MaybeProblem Add(Item& item);
  // Stores the item of item.id over the version it has: sets when it changed and its new
  // version. A price or promotion day changed is kept in the price history from today, or from
  // the day of a change planned for later, which it then changes. An id not stored is a
  // problem; so is an item another till changed since this version was read: nothing is
  // stored, and stored (where given) gets the item as it is now.
  MaybeProblem Update(Item& item, Item* stored = nullptr);
  // Removes the item, giving it as it was so that Restore can undo; its price history stays.
  MaybeProblem Delete(std::int64_t id, Item& deleted);
  // Puts a deleted item back as it was, its id and timestamps too.
  MaybeProblem Restore(const Item& deleted);

  // The items this till never printed, or changed since it last did, and those whose ticket
  // changes between the day it was last printed for and the run's day (a promotion begins or
  // ends, a planned price takes effect: pricing/TicketChanges.h), by id.
  MaybeProblem ChangedSincePrinted(std::vector<Item>& items, const TicketDay& tickets = TodaysTickets()) const;

  // The same choices as ids alone, for a selection that is stepped through: every item in an
  // order, the items a search finds (as Search), and those changed since they were printed.
  MaybeProblem AllIds(ItemOrder order, std::vector<std::int64_t>& ids) const;
  MaybeProblem SearchIds(std::string_view text, int limit, std::vector<std::int64_t>& ids) const;
  MaybeProblem ChangedSincePrintedIds(std::vector<std::int64_t>& ids, const TicketDay& tickets = TodaysTickets()) const;
  // Every item's id and name (UTF-8), in no order: what the item window sorts as the operator's
  // language sorts names, which neither database's order of texts knows.
  MaybeProblem Names(std::vector<std::pair<std::int64_t, std::string>>& names) const;
  // The stored items of those ids with their price histories, in the order of ids; an id no
  // longer stored is left out.
  MaybeProblem FetchByIds(std::span<const std::int64_t> ids, std::vector<Item>& items) const;
  // Gives each stored item of ids to each, read a page at a time, in the order of ids (an id no
  // longer stored is left out), until each gives false: a list or an export of any length
  // holds one page of it.
  MaybeProblem ForEach(std::span<const std::int64_t> ids, const std::function<bool(const Item&)>& each) const;
  // Stamps the items as printed now by this till, their tickets for ticketDay, all in one
  // transaction.
  MaybeProblem MarkPrinted(const std::vector<std::int64_t>& ids, Day ticketDay = Today());

  // Adds the plan's new items and stores its changed ones, with the price history their lines
  // add, in one transaction: a failure part way leaves the list as it was, and other tills see
  // the list before or after, never half.
  // A changed item no longer stored, or changed since the plan was made, is a problem too.
  MaybeProblem Apply(const ImportPlan& plan);

 private:
  std::unique_ptr<StoreConnection> store_;
  std::string path_;
};

}  // namespace tagwright
