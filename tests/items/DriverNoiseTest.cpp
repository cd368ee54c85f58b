// Failures of the item list say so through their problem alone: nothing of the database driver
// ("Unable to free statement: ...", which Qt's PostgreSQL driver writes where a failed statement
// left the transaction aborted) nor of the server's notices reaches standard error, where the
// command line's operator would read it.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

#include "ItemsTestFolder.h"
#include "items/ItemImport.h"

namespace tagwright {
namespace {

class DriverNoiseTest : public ItemListTest {
 protected:
  void SetUp() override {
    ItemListTest::SetUp();
    location_ = Location("items");
    ASSERT_EQ(store_.Open(location_), std::nullopt);
    ASSERT_EQ(store_.Apply(Plan("stock_no,item_name\nT1,Tea\nC1,Cola\n")), std::nullopt);
  }

  ImportPlan Plan(const std::string& bytes) {
    std::vector<Item> stored;
    EXPECT_EQ(store_.All(stored), std::nullopt);
    ImportPlan plan;
    EXPECT_EQ(PlanImport(bytes, "shop.csv", stored, {}, plan), std::nullopt);
    return plan;
  }

  // What the program wrote to standard error while action ran: the descriptor itself goes to a
  // file of the test's folder meanwhile, as the driver writes to it.
  std::string StandardError(const std::function<void()>& action) {
    const std::string file = dir_.Path("stderr.txt");
    std::fflush(stderr);
    const int saved = ::dup(2);
    const int into = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    EXPECT_GE(into, 0);
    ::dup2(into, 2);
    ::close(into);
    action();
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    return dir_.Read(file);
  }

  std::string location_;
  ItemStore store_{Clock()};
};

// Writes that the list refuses part way (a trigger of the test's own refuses an item named
// "Refused"): each is told, and standard error stays empty.
TEST_P(DriverNoiseTest, RefusedWritesWriteNothingToStandardError) {
  if (GetParam() == ItemEngine::SQLite) {
    RunSqlAt(location_, {"CREATE TRIGGER refuse_new BEFORE INSERT ON items WHEN NEW.name = 'Refused'"
                         " BEGIN SELECT RAISE(ABORT, 'refused by the test'); END",
                         "CREATE TRIGGER refuse_change BEFORE UPDATE ON items WHEN NEW.name = 'Refused'"
                         " BEGIN SELECT RAISE(ABORT, 'refused by the test'); END"});
  } else {
    RunSqlAt(location_,
             {"CREATE FUNCTION refuse() RETURNS trigger AS $$ BEGIN IF NEW.name = 'Refused' THEN"
              " RAISE EXCEPTION 'refused by the test'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql",
              "CREATE TRIGGER refuse BEFORE INSERT OR UPDATE ON items FOR EACH ROW EXECUTE FUNCTION refuse()"});
  }
  const ImportPlan import = Plan("stock_no,item_name\nN1,New\nR1,Refused\nT1,Green tea\n");
  std::vector<Item> items;
  ASSERT_EQ(store_.All(items), std::nullopt);
  const std::pair<const char*, std::function<MaybeProblem()>> kWrites[] = {
      {"an import", [&] { return store_.Apply(import); }},
      {"a change",
       [&] {
         Item tea = items[0];
         tea.name = "Refused";
         return store_.Update(tea);
       }},
      {"a new item",
       [&] {
         Item item;
         item.name = "Refused";
         return store_.Add(item);
       }},
  };
  for (const auto& [what, write] : kWrites) {
    MaybeProblem refused;
    const std::function<MaybeProblem()>& action = write;
    const std::string said = StandardError([&] { refused = action(); });
    ASSERT_TRUE(refused) << what;
    EXPECT_NE(refused->text.find("refused by the test"), std::string::npos) << what << ": " << refused->text;
    EXPECT_EQ(said, "") << what;
  }
  // The list is as it was, and the connection goes on.
  std::int64_t count = 0;
  ASSERT_EQ(store_.Count(count), std::nullopt);
  EXPECT_EQ(count, 2);
}

// A run's read that the server fails as it runs (the list's items, a view of the test's own now,
// divide by zero): the run is told, and ending it writes nothing either.
TEST_P(DriverNoiseTest, AFailedReadOfARunWritesNothingToStandardError) {
  if (GetParam() == ItemEngine::SQLite) GTEST_SKIP() << "a file's reads leave no transaction aborted";
  RunSqlAt(location_, {"ALTER TABLE items RENAME TO items_kept",
                       "CREATE VIEW items AS SELECT * FROM items_kept WHERE 1 / (id - id) = 1"});
  MaybeProblem failed;
  const std::string said = StandardError([&] {
    EXPECT_EQ(store_.BeginReading(), std::nullopt);
    std::vector<std::int64_t> ids;
    failed = store_.AllIds(ItemOrder::Id, ids);
    store_.EndReading();
  });
  ASSERT_TRUE(failed);
  EXPECT_NE(failed->text.find("division by zero"), std::string::npos) << failed->text;
  EXPECT_EQ(said, "");
}

INSTANTIATE_TEST_SUITE_P(Engines, DriverNoiseTest, ::testing::Values(ItemEngine::SQLite, ItemEngine::PostgreSQL),
                         EngineName);

}  // namespace
}  // namespace tagwright
