// The item list's database: real SQLite files in a folder of the build tree.
#include <unistd.h>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <functional>

#include "ItemsTestFolder.h"
#include "items/ItemDays.h"
#include "items/PriceRows.h"

namespace tagwright {
namespace {

namespace fs = std::filesystem;

Item Named(std::string name, std::string stockNo, std::string barcode) {
  Item item;
  item.name = std::move(name);
  item.stockNo = std::move(stockNo);
  item.barcode = std::move(barcode);
  return item;
}

std::vector<std::string> Names(const std::vector<Item>& items) {
  std::vector<std::string> names;
  for (const Item& item : items) names.push_back(item.name);
  return names;
}

class ItemStoreTest : public ItemsTest {};

TEST_P(ItemListTest, KeepsEveryFieldAcrossOpenings) {
  const std::string path = Location("items");
  Item item = FullItem();
  {
    ItemStore store(Clock());
    ASSERT_EQ(store.Open(path), std::nullopt);
    ASSERT_EQ(store.Add(item), std::nullopt);
    EXPECT_EQ(item.changedAt, time_);
    Item empty = Named("", "", "0");
    ASSERT_EQ(store.Add(empty), std::nullopt);
  }
  EXPECT_GT(item.id, 0);
  ItemStore store(Clock());
  ASSERT_EQ(store.Open(path), std::nullopt);
  std::int64_t count = 0;
  ASSERT_EQ(store.Count(count), std::nullopt);
  EXPECT_EQ(count, 2);
  Item back;
  ASSERT_EQ(store.Get(item.id, back), std::nullopt);
  EXPECT_TRUE(back.SameContent(item));
  EXPECT_EQ(back.id, item.id);
  EXPECT_EQ(back.changedAt, item.changedAt);
  EXPECT_EQ(back.printedAt, std::nullopt);

  back.quantity = 7;
  back.normalPriceIncl = "2,49";
  ASSERT_EQ(store.Update(back), std::nullopt);
  Item again;
  ASSERT_EQ(store.Get(item.id, again), std::nullopt);
  EXPECT_TRUE(again.SameContent(back));
  EXPECT_GT(again.changedAt, item.changedAt);

  Item bad = back;
  bad.quantity = 0;
  EXPECT_EQ(store.Update(bad)->reason, Problem::Reason::Input);
  // What no ticket could print is refused as an import refuses it, the window's edits too.
  const std::pair<std::function<void(Item&)>, std::string> refused[] = {
      {[](Item& i) { i.name = std::string(300, 'n'); }, "the item name is 300 characters long; it holds at most 256"},
      {[](Item& i) { i.script = std::string("a\0b", 3); }, "the script holds a NUL byte"},
      {[](Item& i) { i.symbology = "NoSuch"; }, "the symbology \"NoSuch\" is none of the window's list"},
      {[](Item& i) { i.barcode = "ABC"; }, "EAN-13 refuses the barcode \"ABC\": Incorrect number of digits"},
  };
  for (const auto& [spoil, why] : refused) {
    bad = back;
    spoil(bad);
    const MaybeProblem problem = store.Update(bad);
    ASSERT_TRUE(problem) << why;
    EXPECT_EQ(problem->reason, Problem::Reason::Input);
    EXPECT_EQ(problem->text, why);
    Item added = bad;
    EXPECT_EQ(store.Add(added)->text, why);
  }
  bad = back;
  bad.id = 999;
  EXPECT_EQ(store.Update(bad)->reason, Problem::Reason::Database);
}

TEST_P(ItemListTest, PagesInTheOrderAsked) {
  ItemStore store(Clock());
  ASSERT_EQ(store.Open(Location("items")), std::nullopt);
  for (const char* name : {"d", "b", "e", "a", "c"}) {
    Item item = Named(name, std::string("S") + name, "");
    ASSERT_EQ(store.Add(item), std::nullopt);
  }
  std::vector<Item> page;
  ASSERT_EQ(store.FetchPage(1, 2, ItemOrder::Name, page), std::nullopt);
  EXPECT_EQ(Names(page), (std::vector<std::string>{"b", "c"}));
  ASSERT_EQ(store.FetchPage(3, 10, ItemOrder::Id, page), std::nullopt);
  EXPECT_EQ(Names(page), (std::vector<std::string>{"a", "c"}));
}

TEST_F(ItemStoreTest, DefaultFileIsInTheDataFolder) {
  EXPECT_EQ(ItemStore::DefaultPath(), dir_.Path("data/Tagwright/items.sqlite"));
  ItemStore store;
  ASSERT_EQ(store.Open(), std::nullopt);
  EXPECT_TRUE(fs::exists(dir_.Path("data/Tagwright/items.sqlite")));
}

// A password belongs in ~/.pgpass: a server's location that holds one is refused, and the
// refusal does not show it.
TEST_F(ItemStoreTest, AServerLocationWithAPasswordIsRefusedUnshown) {
  for (const std::string location : {"postgresql://till:s3cret@127.0.0.1:1/items?sslmode=require",
                                     "postgres://till@127.0.0.1:1/items?sslmode=require&password=s3cret",
                                     "postgresql://till:s3cret@127.0.0.1:1/items?password=s3cret"}) {
    ItemStore store;
    const MaybeProblem refused = store.Open(location);
    ASSERT_TRUE(refused) << location;
    EXPECT_EQ(refused->text.find("s3cret"), std::string::npos) << refused->text;
    EXPECT_NE(refused->text.find("***"), std::string::npos) << refused->text;
    EXPECT_NE(refused->text.find("it holds a password; keep the password in ~/.pgpass"), std::string::npos)
        << refused->text;
    EXPECT_FALSE(store.IsOpen());
  }
  ItemStore store;
  const MaybeProblem unparsable = store.Open("postgresql://till:s3cret@[::1/items");
  ASSERT_TRUE(unparsable);
  EXPECT_EQ(unparsable->text.find("s3cret"), std::string::npos) << unparsable->text;
}

// Where the list is and which till this is come from the program's configuration.
TEST_F(ItemStoreTest, TheConfigurationNamesTheListAndTheTill) {
  dir_.Environment().Set("XDG_CONFIG_HOME", dir_.Path("none"));
  EXPECT_EQ(ItemStore::ConfiguredLocation(), ItemStore::DefaultPath());
  EXPECT_FALSE(ItemStore::ConfiguredTill().empty());  // the host name
  dir_.Environment().Set("XDG_CONFIG_HOME", dir_.Path("config"));
  dir_.Write("config/Tagwright/Tagwright.conf", "[Items]\nLocation=postgresql://till@shop-server/items\nTill=Till 2\n");
  EXPECT_EQ(ItemStore::ConfiguredLocation(), "postgresql://till@shop-server/items");
  EXPECT_EQ(ItemStore::ConfiguredTill(), "Till 2");
  EXPECT_EQ(ItemStore().Till(), "Till 2");
}

// A list of the second schema kept one print time per item: the till that brings it up takes
// those prints as its own, and other tills have printed nothing yet.
TEST_F(ItemStoreTest, BringsUpTheSecondSchemaKeepingWhatWasPrinted) {
  const std::string path = dir_.Path("second.sqlite");
  RunSqlAt(path, {"CREATE TABLE schema_version (version INTEGER NOT NULL)", "INSERT INTO schema_version VALUES (2)",
                  "CREATE TABLE items (id INTEGER PRIMARY KEY AUTOINCREMENT, barcode TEXT NOT NULL DEFAULT '',"
                  " name TEXT NOT NULL DEFAULT '', stock_no TEXT NOT NULL DEFAULT '', script TEXT NOT NULL DEFAULT '',"
                  " normal_price_excl TEXT NOT NULL DEFAULT '', normal_price_incl TEXT NOT NULL DEFAULT '',"
                  " special_price_excl TEXT NOT NULL DEFAULT '', special_price_incl TEXT NOT NULL DEFAULT '',"
                  " quantity INTEGER NOT NULL DEFAULT 1 CHECK (quantity >= 1), changed_at INTEGER NOT NULL DEFAULT 0,"
                  " symbology TEXT NOT NULL DEFAULT '', printed_at INTEGER)",
                  "INSERT INTO items (name, changed_at, printed_at) VALUES ('printed', 5, 9), ('changed', 9, 5),"
                  " ('never', 5, NULL)"});
  ItemStore first;
  first.SetTill("Till 1");
  ASSERT_EQ(first.Open(path), std::nullopt);
  std::vector<Item> changed;
  ASSERT_EQ(first.ChangedSincePrinted(changed), std::nullopt);
  EXPECT_EQ(Names(changed), (std::vector<std::string>{"changed", "never"}));
  EXPECT_EQ(changed[0].printedAt, 5);
  ItemStore second;
  second.SetTill("Till 2");
  ASSERT_EQ(second.Open(path), std::nullopt);
  ASSERT_EQ(second.ChangedSincePrinted(changed), std::nullopt);
  EXPECT_EQ(changed.size(), 3u);
  EXPECT_EQ(RunSqlAt(path, {"SELECT version FROM schema_version"}).toInt(), ItemStore::kSchemaVersion);
}

TEST_F(ItemStoreTest, BringsUpTheFirstSchema) {
  const std::string path = dir_.Path("old.sqlite");
  RunSqlAt(path, {"CREATE TABLE schema_version (version INTEGER NOT NULL)", "INSERT INTO schema_version VALUES (1)",
                  "CREATE TABLE items (id INTEGER PRIMARY KEY AUTOINCREMENT, barcode TEXT NOT NULL DEFAULT '',"
                  " name TEXT NOT NULL DEFAULT '', stock_no TEXT NOT NULL DEFAULT '', script TEXT NOT NULL DEFAULT '',"
                  " normal_price_excl TEXT NOT NULL DEFAULT '', normal_price_incl TEXT NOT NULL DEFAULT '',"
                  " special_price_excl TEXT NOT NULL DEFAULT '', special_price_incl TEXT NOT NULL DEFAULT '',"
                  " quantity INTEGER NOT NULL DEFAULT 1 CHECK (quantity >= 1), changed_at INTEGER NOT NULL DEFAULT 0)",
                  "INSERT INTO items (barcode, name, stock_no, normal_price_incl, quantity, changed_at)"
                  " VALUES ('123', 'Caf\xC3\xA9', 'K1', '0,99', 2, 5)"});
  ItemStore store(Clock());
  ASSERT_EQ(store.Open(path), std::nullopt);
  std::vector<Item> items;
  ASSERT_EQ(store.All(items), std::nullopt);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].name, "Café");
  EXPECT_EQ(items[0].normalPriceIncl, "0,99");
  EXPECT_EQ(items[0].quantity, 2);
  EXPECT_EQ(items[0].changedAt, 5);
  EXPECT_EQ(items[0].symbology, "");
  EXPECT_EQ(items[0].printedAt, std::nullopt);
  Item added = FullItem();
  ASSERT_EQ(store.Add(added), std::nullopt);
  ASSERT_EQ(store.MarkPrinted({added.id}), std::nullopt);
  store.Close();
  RunSqlAt(path, {"SELECT 1 FROM schema_version WHERE version = 3"});
  ASSERT_EQ(store.Open(path), std::nullopt);
  Item back;
  ASSERT_EQ(store.Get(added.id, back), std::nullopt);
  EXPECT_EQ(back.symbology, "EAN-13");
  EXPECT_TRUE(back.printedAt);
}

// A file that cannot serve as the item list is refused and left byte for byte as it was.
TEST_F(ItemStoreTest, RefusesAFileItCannotUseAndLeavesIt) {
  const std::string newer = dir_.Path("newer.sqlite");
  const std::string newerVersion = std::to_string(ItemStore::kSchemaVersion + 1);
  RunSqlAt(newer, {"CREATE TABLE schema_version (version INTEGER NOT NULL)",
                   "INSERT INTO schema_version VALUES (" + newerVersion + ")"});
  const std::string other = dir_.Path("other.sqlite");
  RunSqlAt(other, {"CREATE TABLE orders (id INTEGER)"});
  // Another program's files that happen to have a table schema_version.
  const std::string foreign = dir_.Path("foreign.sqlite");
  RunSqlAt(foreign, {"CREATE TABLE schema_version (version INTEGER NOT NULL)", "INSERT INTO schema_version VALUES (1)",
                     "CREATE TABLE orders (id INTEGER)"});
  const std::string lacking = dir_.Path("lacking.sqlite");
  RunSqlAt(lacking, {"CREATE TABLE schema_version (version INTEGER NOT NULL)", "INSERT INTO schema_version VALUES (3)",
                     "CREATE TABLE items (id INTEGER PRIMARY KEY, name TEXT)"});
  const std::string noVersion = dir_.Path("no-version.sqlite");
  RunSqlAt(noVersion, {"CREATE TABLE schema_version (version INTEGER NOT NULL)"});
  const std::string junk = dir_.Path("junk.sqlite");
  dir_.Write(junk, std::string(4096, 'x'));
  const std::string readOnly = dir_.Path("read-only.sqlite");
  {
    ItemStore store;
    ASSERT_EQ(store.Open(readOnly), std::nullopt);
  }
  fs::permissions(readOnly, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fs::permissions(dir_.Root(), fs::perms::owner_read | fs::perms::owner_exec, fs::perm_options::replace);
  const bool root = ::geteuid() == 0;  // root writes whatever the permissions say

  const std::pair<std::string, std::string> cases[] = {
      {newer, newer + ": the item list was written by a newer Tagwright (schema " + newerVersion +
                  "; this one knows up to " + std::to_string(ItemStore::kSchemaVersion) + ")"},
      {other, other + " is a database of something else than an item list"},
      {foreign, foreign + " is a database of something else than an item list (it has no table items)"},
      {lacking, lacking + " is a database of something else than an item list (its table items has no column barcode)"},
      {noVersion,
       noVersion + " is a database of something else than an item list (its table schema_version holds no version)"},
      {junk, junk + ": the item list could not be opened: file is not a database"},
      {readOnly, root ? "" : readOnly + ": the item list could not be "},
  };
  for (const auto& [path, text] : cases) {
    if (text.empty()) continue;
    const std::string before = dir_.Read(path);
    const std::set<std::string> filesBefore = dir_.Listing();
    ItemStore store;
    const MaybeProblem problem = store.Open(path);
    ASSERT_TRUE(problem) << path;
    EXPECT_EQ(problem->reason, Problem::Reason::Database);
    EXPECT_EQ(problem->text.substr(0, text.size()), text);
    EXPECT_FALSE(store.IsOpen());
    EXPECT_EQ(dir_.Read(path), before) << path;
    EXPECT_EQ(dir_.Listing(), filesBefore);
  }
  fs::permissions(dir_.Root(), fs::perms::owner_all);

  ItemStore store;
  const MaybeProblem folder = store.Open(dir_.Root().string());
  ASSERT_TRUE(folder);
  EXPECT_EQ(folder->text, dir_.Root().string() + ": the item list could not be opened: it is a folder");
}

// Names that are no file of a list are refused at once, before SQLite makes anything of them:
// a list in memory (which spun for ever), a URI, a device (which got a journal beside it).
TEST_F(ItemStoreTest, RefusesLocationsThatAreNoFile) {
  const bool journalBefore = fs::exists("/dev/null-journal");
  const std::pair<std::string, std::string> cases[] = {
      {":memory:", ":memory:: the item list could not be opened: it names no file; name the item list's file itself"},
      {"file:items?mode=memory",
       "file:items?mode=memory: the item list could not be opened: it names no file; name "
       "the item list's file itself"},
      {"/dev/null", "/dev/null: the item list could not be opened: it is not a file"},
      {"", "the item list has no place: its location is empty"},
  };
  for (const auto& [location, text] : cases) {
    ItemStore store;
    const MaybeProblem problem = store.Open(location);
    ASSERT_TRUE(problem) << location;
    EXPECT_EQ(problem->text, text);
    EXPECT_FALSE(store.IsOpen());
  }
  EXPECT_EQ(fs::exists("/dev/null-journal"), journalBefore);
  EXPECT_FALSE(fs::exists("file:items?mode=memory"));
  dir_.Environment().Unset("XDG_DATA_HOME");
  dir_.Environment().Unset("HOME");
  ItemStore store;
  EXPECT_EQ(store.Open("")->text, "the item list has no place: neither XDG_DATA_HOME nor HOME is set");
}

TEST_P(ItemListTest, DeleteGivesTheItemBackForUndo) {
  ItemStore store(Clock());
  ASSERT_EQ(store.Open(Location("items")), std::nullopt);
  Item a = Named("a", "", "1"), b = FullItem(), c = Named("c", "", "3");
  for (Item* item : {&a, &b, &c}) ASSERT_EQ(store.Add(*item), std::nullopt);
  ASSERT_EQ(store.MarkPrinted({b.id}), std::nullopt);
  ASSERT_EQ(store.Get(b.id, b), std::nullopt);

  Item deleted;
  ASSERT_EQ(store.Delete(b.id, deleted), std::nullopt);
  EXPECT_TRUE(deleted.SameContent(b));
  std::int64_t count = 0;
  ASSERT_EQ(store.Count(count), std::nullopt);
  EXPECT_EQ(count, 2);
  EXPECT_TRUE(store.Delete(b.id, deleted));

  ASSERT_EQ(store.Restore(deleted), std::nullopt);
  Item back;
  ASSERT_EQ(store.Get(b.id, back), std::nullopt);
  EXPECT_TRUE(back.SameContent(b));
  EXPECT_EQ(back.changedAt, b.changedAt);
  EXPECT_EQ(back.printedAt, b.printedAt);

  // An id once given is never given again, so that an undo cannot meet a newer item.
  ASSERT_EQ(store.Delete(c.id, deleted), std::nullopt);
  Item d = Named("d", "", "4");
  ASSERT_EQ(store.Add(d), std::nullopt);
  EXPECT_GT(d.id, c.id);
  EXPECT_EQ(store.Restore(deleted), std::nullopt);
}

TEST_P(ItemListTest, SearchFindsNameStockNumberAndBarcode) {
  ItemStore store(Clock());
  ASSERT_EQ(store.Open(Location("items")), std::nullopt);
  for (Item item : {Named("Green Apple", "F-100", "4000001"), Named("Pear", "F-200", "4000002"),
                    Named("100% Juice", "D_1", "5000003"), Named("Café crème", "X", "123"), Named("Сыр", "Ł-1", "124")})
    ASSERT_EQ(store.Add(item), std::nullopt);
  const std::pair<std::string, std::vector<std::string>> cases[] = {
      {"apple", {"Green Apple"}},
      {"F-", {"Green Apple", "Pear"}},
      {"0002", {"Pear"}},
      {"100", {"100% Juice", "Green Apple"}},
      {"0%", {"100% Juice"}},
      {"D_", {"100% Juice"}},
      {"_", {"100% Juice"}},
      {"crè", {"Café crème"}},
      {"Сы", {"Сыр"}},
      {"Ł-", {"Сыр"}},
      {"'; DROP TABLE items; --", {}},
  };
  for (const auto& [text, names] : cases) {
    std::vector<Item> found;
    ASSERT_EQ(store.Search(text, 50, found), std::nullopt);
    EXPECT_EQ(Names(found), names) << text;
  }
}

TEST_P(ItemListTest, ChangedSinceLastPrinted) {
  ItemStore store(Clock());
  ASSERT_EQ(store.Open(Location("items")), std::nullopt);
  Item a = Named("a", "", "1"), b = Named("b", "", "2");
  for (Item* item : {&a, &b}) ASSERT_EQ(store.Add(*item), std::nullopt);
  std::vector<Item> changed;
  ASSERT_EQ(store.ChangedSincePrinted(changed), std::nullopt);
  EXPECT_EQ(Names(changed), (std::vector<std::string>{"a", "b"}));
  ASSERT_EQ(store.MarkPrinted({a.id, b.id}), std::nullopt);
  ASSERT_EQ(store.ChangedSincePrinted(changed), std::nullopt);
  EXPECT_TRUE(changed.empty());
  a.name = "A";
  ASSERT_EQ(store.Update(a), std::nullopt);
  ASSERT_EQ(store.ChangedSincePrinted(changed), std::nullopt);
  EXPECT_EQ(Names(changed), (std::vector<std::string>{"A"}));
}

// A list of the fourth schema comes up to the fifth: every item's prices become the first rows
// of its history, in force from the day it last changed; what was printed stays printed.
TEST_P(ItemListTest, BringsUpTheFourthSchemaKeepingThePricesAsHistory) {
  const std::string location = Location("items");
  Item tea = FullItem(), bare = Named("bare", "B1", "");
  {
    ItemStore store(Clock());
    ASSERT_EQ(store.Open(location), std::nullopt);
    for (Item* item : {&tea, &bare}) ASSERT_EQ(store.Add(*item), std::nullopt);
    ASSERT_EQ(store.MarkPrinted({tea.id, bare.id}), std::nullopt);
  }
  std::vector<std::string> back = BackToSchema4();
  // An item a day older than it was stored: its day is the one it last changed.
  back.push_back("UPDATE items SET changed_at = changed_at - 86400000 WHERE stock_no = 'C-17'");
  RunSqlAt(location, back);
  ItemStore store(Clock());
  ASSERT_EQ(store.Open(location), std::nullopt);
  EXPECT_EQ(RunSqlAt(location, {"SELECT version FROM schema_version"}).toInt(), ItemStore::kSchemaVersion);
  Item up;
  ASSERT_EQ(store.Get(tea.id, up), std::nullopt);
  const Day changed = LocalDay(up.changedAt);
  EXPECT_EQ(changed, LocalDay(tea.changedAt) - std::chrono::days{1});
  ASSERT_EQ(up.history.size(), 2u);
  const Timestamp broughtUp = up.history[0].recordedAt;
  EXPECT_GT(broughtUp, up.changedAt);
  EXPECT_EQ(up.history[0], (PriceRow{PriceKind::Normal, "1,66", "1,99", changed, {}, {}, broughtUp}));
  EXPECT_EQ(up.history[1], (PriceRow{PriceKind::Special, "", "1.49", changed, {}, {}, broughtUp}));
  // The promotion's days and the pack's data are the fifth schema's: an older list had none.
  EXPECT_EQ(up.specialFrom, "");
  EXPECT_EQ(up.unit, "");
  ASSERT_EQ(store.Get(bare.id, up), std::nullopt);
  EXPECT_TRUE(up.history.empty());
  std::vector<Item> changedSince;
  ASSERT_EQ(store.ChangedSincePrinted(changedSince), std::nullopt);
  EXPECT_TRUE(changedSince.empty());
}

// The window's edits: a price changed is kept from today, the price before it stays in the
// history; with a change planned for a later day, the edit changes that plan, the price of
// today staying as it was.
TEST_P(ItemListTest, EditsKeepThePriceHistory) {
  ItemStore store(Clock());
  ASSERT_EQ(store.Open(Location("items")), std::nullopt);
  const Day today = LocalDay(time_);
  Item item = Named("Tea", "T1", "");
  item.normalPriceIncl = "1,99";
  ASSERT_EQ(store.Add(item), std::nullopt);
  ASSERT_EQ(item.history.size(), 1u);
  EXPECT_EQ(item.history[0].from, today);
  item.normalPriceIncl = "2,19";
  ASSERT_EQ(store.Update(item), std::nullopt);
  item.name = "Green tea";  // no price: no row
  ASSERT_EQ(store.Update(item), std::nullopt);
  Item back;
  ASSERT_EQ(store.Get(item.id, back), std::nullopt);
  ASSERT_EQ(back.history.size(), 2u);
  EXPECT_EQ(back.history[1].incl, "2,19");
  EXPECT_EQ(back.history[1].from, today);

  const Day later = today + std::chrono::days{30};
  ImportPlan plan;
  ImportOptions options;
  options.today = today;
  std::vector<Item> stored = {back};
  ASSERT_EQ(
      PlanImport("stock_no;normal_price_incl;valid_from\nT1;2,49;" + DayText(later) + "\n", "f", stored, options, plan),
      std::nullopt);
  ASSERT_EQ(store.Apply(plan), std::nullopt);
  ASSERT_EQ(store.Get(item.id, back), std::nullopt);
  EXPECT_EQ(back.normalPriceIncl, "2,49") << "the prices as last set";
  back.normalPriceIncl = "2,59";
  ASSERT_EQ(store.Update(back), std::nullopt);
  ASSERT_EQ(store.Get(item.id, back), std::nullopt);
  ASSERT_EQ(back.history.size(), 4u);
  EXPECT_EQ(back.history[3].incl, "2,59");
  EXPECT_EQ(back.history[3].from, later);
  EXPECT_EQ(InForce(back.history, PriceKind::Normal, today)->incl, "2,19");
  EXPECT_EQ(InForce(back.history, PriceKind::Normal, later)->incl, "2,59");

  // Deleted and put back, the item has its history again.
  Item deleted;
  ASSERT_EQ(store.Delete(item.id, deleted), std::nullopt);
  ASSERT_EQ(store.Restore(deleted), std::nullopt);
  ASSERT_EQ(store.Get(item.id, back), std::nullopt);
  EXPECT_EQ(back.history.size(), 4u);
}

INSTANTIATE_TEST_SUITE_P(Engines, ItemListTest, ::testing::Values(ItemEngine::SQLite, ItemEngine::PostgreSQL),
                         EngineName);

}  // namespace
}  // namespace tagwright
