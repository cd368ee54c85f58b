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

INSTANTIATE_TEST_SUITE_P(Engines, TillsTest, ::testing::Values(ItemEngine::SQLite, ItemEngine::PostgreSQL),
                         EngineName);

}  // namespace
}  // namespace tagwright
