// Several tills on one item list: each with a connection of its own, on a file and on the
// tests' server alike.
#include <QThread>

#include <latch>
#include <memory>

#include "ItemsTestFolder.h"
#include "items/ItemImport.h"

namespace tagwright {
namespace {

class TillsTest : public ItemListTest {
 protected:
  // A till on the list at location, by its name.
  std::unique_ptr<ItemStore> Till(const std::string& location, const std::string& name) {
    auto store = std::make_unique<ItemStore>(Clock());
    store->SetTill(name);
    EXPECT_EQ(store->Open(location), std::nullopt);
    return store;
  }
};

Item Priced(const std::string& name, const std::string& price) {
  Item item;
  item.name = name;
  item.normalPriceIncl = price;
  return item;
}

// The later of two saves of one item is refused, not stored over the earlier: its till is told
// what the other stored, and may store its change over that.
TEST_P(TillsTest, TheLaterOfTwoEditsIsToldAndNotStored) {
  const std::string location = Location("items");
  auto one = Till(location, "Till 1"), two = Till(location, "Till 2");
  Item tea = Priced("Tea", "1,99");
  tea.stockNo = "T1";
  ASSERT_EQ(one->Add(tea), std::nullopt);
  Item onTwo;
  ASSERT_EQ(two->Get(tea.id, onTwo), std::nullopt);

  tea.normalPriceIncl = "2,49";
  ASSERT_EQ(one->Update(tea), std::nullopt);
  onTwo.normalPriceIncl = "2,29";
  Item stored;
  const MaybeProblem refused = two->Update(onTwo, &stored);
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->reason, Problem::Reason::Database);
  EXPECT_EQ(refused->text, "Item " + std::to_string(tea.id) +
                               " was changed on another till meanwhile, so your change was not stored: "
                               "normal_price_incl is now \"2,49\" (yours: \"2,29\").");
  EXPECT_TRUE(stored.SameContent(tea));
  Item now;
  ASSERT_EQ(one->Get(tea.id, now), std::nullopt);
  EXPECT_EQ(now.normalPriceIncl, "2,49");

  stored.normalPriceIncl = "2,29";
  ASSERT_EQ(two->Update(stored), std::nullopt);
  ASSERT_EQ(one->Get(tea.id, now), std::nullopt);
  EXPECT_EQ(now.normalPriceIncl, "2,29");
  // An import planned before that change finds its line stale.
  ImportPlan plan;
  std::vector<Item> all{tea};
  ASSERT_EQ(PlanImport("stock_no;normal_price_incl\nT1;3,00\n", "shop.csv", all, {}, plan), std::nullopt);
  ASSERT_EQ(plan.Summary(), "0 new, 1 changed, 0 unchanged, 0 rejected");
  const MaybeProblem stale = one->Apply(plan);
  ASSERT_TRUE(stale);
  EXPECT_NE(stale->text.find("changed or removed since the import was planned"), std::string::npos);
}

// "Changed since last printed" is each till's own.
TEST_P(TillsTest, EachTillHasItsOwnPrints) {
  const std::string location = Location("items");
  auto one = Till(location, "Till 1"), two = Till(location, "Till 2");
  Item a = Priced("a", "1"), b = Priced("b", "2");
  for (Item* item : {&a, &b}) ASSERT_EQ(one->Add(*item), std::nullopt);
  ASSERT_EQ(one->MarkPrinted({a.id, b.id, a.id}), std::nullopt);
  std::vector<std::int64_t> changed;
  ASSERT_EQ(one->ChangedSincePrintedIds(changed), std::nullopt);
  EXPECT_TRUE(changed.empty());
  ASSERT_EQ(two->ChangedSincePrintedIds(changed), std::nullopt);
  EXPECT_EQ(changed, (std::vector<std::int64_t>{a.id, b.id}));
  ASSERT_EQ(two->MarkPrinted({b.id}), std::nullopt);
  ASSERT_EQ(two->ChangedSincePrintedIds(changed), std::nullopt);
  EXPECT_EQ(changed, (std::vector<std::int64_t>{a.id}));
  Item read;
  ASSERT_EQ(two->Get(a.id, read), std::nullopt);
  EXPECT_EQ(read.printedAt, std::nullopt);
  ASSERT_EQ(one->Get(a.id, read), std::nullopt);
  EXPECT_TRUE(read.printedAt);
}

// Four tills opening a new, empty list at the same moment make its schema once.
TEST_P(TillsTest, TillsStartingAtOnceMakeTheSchemaOnce) {
  const std::string location = Location("items");
  constexpr int kTills = 4;
  std::latch start(kTills);
  std::vector<MaybeProblem> problems(kTills);
  // Qt's threads: Qt keeps data for each thread that uses it and frees it when its own thread ends.
  std::vector<std::unique_ptr<QThread>> tills;
  for (int i = 0; i < kTills; ++i)
    tills.emplace_back(QThread::create([&, i] {
      ItemStore store;
      start.arrive_and_wait();
      problems[static_cast<std::size_t>(i)] = store.Open(location);
      Item item = Priced("Till " + std::to_string(i), "1");
      if (!problems[static_cast<std::size_t>(i)]) problems[static_cast<std::size_t>(i)] = store.Add(item);
    }));
  for (const auto& till : tills) till->start();
  for (const auto& till : tills) till->wait();
  for (const MaybeProblem& problem : problems) EXPECT_EQ(problem, std::nullopt) << problem->text;
  EXPECT_EQ(RunSqlAt(location, {"SELECT count(*) FROM schema_version"}).toInt(), 1);
  EXPECT_EQ(RunSqlAt(location, {"SELECT version FROM schema_version"}).toInt(), ItemStore::kSchemaVersion);
  EXPECT_EQ(RunSqlAt(location, {"SELECT count(*) FROM items"}).toInt(), kTills);
}

// An import on one till while another steps through a run: the run sees the list as it was
// when it began, every item of it, never part of the import.
TEST_P(TillsTest, ARunSeesTheListBeforeAnImportNeverHalf) {
  const std::string location = Location("items");
  auto printing = Till(location, "Till 1"), importing = Till(location, "Till 2");
  std::string file = "stock_no;item_name;normal_price_incl\n";
  for (int i = 0; i < 500; ++i) file += "S" + std::to_string(i) + ";Item " + std::to_string(i) + ";1,00\n";
  ImportPlan plan;
  ASSERT_EQ(PlanImport(file, "shop.csv", {}, {}, plan), std::nullopt);
  ASSERT_EQ(importing->Apply(plan), std::nullopt);

  ASSERT_EQ(printing->BeginReading(), std::nullopt);
  std::vector<std::int64_t> ids;
  ASSERT_EQ(printing->AllIds(ItemOrder::Id, ids), std::nullopt);
  ASSERT_EQ(ids.size(), 500u);
  std::vector<Item> first, rest;
  ASSERT_EQ(printing->FetchByIds(std::span(ids).first(200), first), std::nullopt);

  std::vector<Item> stored;
  ASSERT_EQ(importing->All(stored), std::nullopt);
  std::string changed = "stock_no;item_name;normal_price_incl\n";
  for (int i = 0; i < 500; ++i) changed += "S" + std::to_string(i) + ";Item " + std::to_string(i) + ";2,00\n";
  ImportPlan second;
  ASSERT_EQ(PlanImport(changed, "shop.csv", stored, {}, second), std::nullopt);
  ASSERT_EQ(second.Summary(), "0 new, 500 changed, 0 unchanged, 0 rejected");
  ASSERT_EQ(importing->Apply(second), std::nullopt);

  ASSERT_EQ(printing->FetchByIds(std::span(ids).subspan(200), rest), std::nullopt);
  ASSERT_EQ(rest.size(), 300u);
  for (const std::vector<Item>* part : {&first, &rest})
    for (const Item& item : *part) ASSERT_EQ(item.normalPriceIncl, "1,00") << item.name;
  printing->EndReading();
  ASSERT_EQ(printing->FetchByIds(std::span(ids).subspan(200), rest), std::nullopt);
  for (const Item& item : rest) ASSERT_EQ(item.normalPriceIncl, "2,00") << item.name;
}

// Two tills importing one file at once: every stock number is stored once, and the till that
// came second is told to plan again (both said "stored", and 40,006 items came of 20,006).
TEST_P(TillsTest, TwoImportsOfOneFileAtOnceStoreEachStockNumberOnce) {
  const std::string location = Location("items");
  std::string file = "stock_no;item_name;normal_price_incl\n";
  for (int i = 0; i < 2000; ++i) file += "S" + std::to_string(i) + ";Item " + std::to_string(i) + ";1,00\n";
  constexpr int kTills = 2;
  std::latch start(kTills);
  std::vector<MaybeProblem> problems(kTills);
  std::vector<std::unique_ptr<QThread>> tills;
  for (int i = 0; i < kTills; ++i)
    tills.emplace_back(QThread::create([&, i] {
      ItemStore store;
      MaybeProblem& problem = problems[static_cast<std::size_t>(i)];
      problem = store.Open(location);
      std::vector<Item> stored;
      if (!problem) problem = store.All(stored);
      ImportPlan plan;
      if (!problem) problem = PlanImport(file, "shop.csv", stored, {}, plan);
      start.arrive_and_wait();  // both planned against the empty list
      if (!problem) problem = store.Apply(plan);
    }));
  for (const auto& till : tills) till->start();
  for (const auto& till : tills) till->wait();
  const int stored = problems[0] ? 1 : 0;
  ASSERT_TRUE(problems[0].has_value() != problems[1].has_value());
  const MaybeProblem& told = problems[1 - stored];
  EXPECT_EQ(told->text.substr(0, 7), "line 2 ") << told->text;
  EXPECT_NE(told->text.find("adds the stock number \"S0\", which another till stored since the import was "
                            "planned: plan the import again"),
            std::string::npos)
      << told->text;
  EXPECT_EQ(RunSqlAt(location, {"SELECT count(*) FROM items"}).toInt(), 2000);
  EXPECT_EQ(RunSqlAt(location, {"SELECT count(DISTINCT stock_no) FROM items"}).toInt(), 2000);
}

// The window's Add and edits, and Undo delete after another till imported the item again: a
// stock number another item has is refused with whose it is.
TEST_P(TillsTest, AStockNumberAnotherItemHasIsRefused) {
  const std::string location = Location("items");
  auto one = Till(location, "Till 1"), two = Till(location, "Till 2");
  Item tea = Priced("Tea", "1,99"), coffee = Priced("Coffee", "4,99");
  tea.stockNo = "T1";
  coffee.stockNo = "C1";
  ASSERT_EQ(one->Add(tea), std::nullopt);
  ASSERT_EQ(one->Add(coffee), std::nullopt);
  const std::string teaId = std::to_string(tea.id);

  Item again = Priced("Tea again", "2,49");
  again.stockNo = "T1";
  EXPECT_EQ(two->Add(again)->text, "The item was not stored: the stock number \"T1\" belongs to item " + teaId + ".");
  coffee.stockNo = "T1";
  EXPECT_EQ(two->Update(coffee)->text, "Item " + std::to_string(coffee.id) +
                                           " was not stored: the stock number \"T1\" belongs to item " + teaId + ".");
  // Items without a stock number are many.
  Item a = Priced("a", "1"), b = Priced("b", "1");
  ASSERT_EQ(two->Add(a), std::nullopt);
  ASSERT_EQ(two->Add(b), std::nullopt);

  Item deleted;
  ASSERT_EQ(one->Delete(tea.id, deleted), std::nullopt);
  ImportPlan plan;
  ASSERT_EQ(PlanImport("stock_no;item_name\nT1;Tea\n", "shop.csv", {}, {}, plan), std::nullopt);
  ASSERT_EQ(two->Apply(plan), std::nullopt);
  const MaybeProblem undo = one->Restore(deleted);
  ASSERT_TRUE(undo);
  EXPECT_EQ(undo->text.substr(0, undo->text.find(" belongs")),
            "Item " + teaId + " cannot be put back: the stock number \"T1\"");
  EXPECT_EQ(RunSqlAt(location, {"SELECT count(*) FROM items WHERE stock_no = 'T1'"}).toInt(), 1);
}

// A list that came to hold one stock number several times: bringing it up keeps one item of
// each content, and copies that differ under a stock number of their own, so nothing is lost.
TEST_P(TillsTest, CopiesOfAStockNumberAreSettledWhenTheListIsBroughtUp) {
  const std::string location = Location("items");
  {
    auto till = Till(location, "Till 1");
    for (const char* name : {"first", "other"}) {
      Item item = Priced(name, "1");
      ASSERT_EQ(till->Add(item), std::nullopt);
    }
  }
  // As the third schema held them: no unique stock number.
  std::vector<std::string> third = BackToSchema4();
  for (const char* sql : {"DROP INDEX items_stock_no_unique", "UPDATE schema_version SET version = 3",
                          "INSERT INTO items (barcode, name, stock_no) VALUES ('1', 'Tea', 'T1'), ('1', 'Tea', 'T1'),"
                          " ('1', 'Tea green', 'T1'), ('1', 'Tea', 'T1')",
                          "INSERT INTO printed (item_id, till, printed_at) SELECT id, 'Till 1', 5 FROM items"})
    third.emplace_back(sql);
  RunSqlAt(location, third);
  auto till = Till(location, "Till 1");
  std::vector<Item> items;
  ASSERT_EQ(till->All(items), std::nullopt);
  std::vector<std::pair<std::string, std::string>> kept;
  for (const Item& item : items) kept.emplace_back(item.name, item.stockNo);
  const std::string green = std::to_string(items.back().id);
  EXPECT_EQ(kept, (std::vector<std::pair<std::string, std::string>>{
                      {"first", ""}, {"other", ""}, {"Tea", "T1"}, {"Tea green", "T1 (item " + green + ")"}}));
  EXPECT_EQ(RunSqlAt(location, {"SELECT count(*) FROM printed"}).toInt(), 4);
  EXPECT_EQ(RunSqlAt(location, {"SELECT version FROM schema_version"}).toInt(), ItemStore::kSchemaVersion);
}

INSTANTIATE_TEST_SUITE_P(Engines, TillsTest, ::testing::Values(ItemEngine::SQLite, ItemEngine::PostgreSQL), EngineName);

}  // namespace
}  // namespace tagwright
