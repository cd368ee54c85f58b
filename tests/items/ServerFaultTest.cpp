// An item server that goes away: stopped at once (as by a power cut) before a run, during an
// import and during a run, and a server that takes connections and never answers. Each is told
// within seconds, nothing is half-written, and the next action after a restart works again.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <QThread>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

#include "ItemsTestFolder.h"
#include "items/ItemImport.h"

namespace tagwright {
namespace {

using Seconds = std::chrono::duration<double>;

// What the server is bounded by: a connect of 5 s, and the kernel's word on a closed socket.
constexpr double kBound = 12;

class ServerFaultTest : public ItemListTest {
 protected:
  void TearDown() override {
    TestServerAction("restart");
    ItemListTest::TearDown();
  }

  // Times an action on the store.
  template <typename Action>
  MaybeProblem Timed(Action action) {
    const auto start = std::chrono::steady_clock::now();
    MaybeProblem problem = action();
    const double took = Seconds(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(took, kBound) << (problem ? problem->text : "no problem");
    return problem;
  }

  // A list of n items on the server.
  std::string Stocked(int n, ItemStore& store) {
    const std::string location = Location("items");
    EXPECT_EQ(store.Open(location), std::nullopt);
    StockItems(store, n);
    return location;
  }
};

TEST_P(ServerFaultTest, StoppedBeforeARun) {
  ItemStore store;
  Stocked(10, store);
  TestServerAction("crash");
  std::vector<std::int64_t> ids;
  const MaybeProblem lost = Timed([&] { return store.AllIds(ItemOrder::Id, ids); });
  ASSERT_TRUE(lost);
  EXPECT_EQ(lost->reason, Problem::Reason::Database);
  // Still down: the next action tries again and says the server cannot be reached.
  const MaybeProblem down = Timed([&] { return store.AllIds(ItemOrder::Id, ids); });
  ASSERT_TRUE(down);
  EXPECT_NE(down->text.find("the item server cannot be reached"), std::string::npos) << down->text;

  TestServerAction("restart");
  ASSERT_EQ(store.AllIds(ItemOrder::Id, ids), std::nullopt);
  EXPECT_EQ(ids.size(), 10u);
}

// The server goes while an import is part way (held by the test in the middle of its rows): the
// import is told, and once the server is back the list is as it was before the import.
TEST_P(ServerFaultTest, LostDuringAnImportKeepsNothingOfIt) {
  ItemStore store;
  const std::string location = Stocked(10, store);
  RunSqlAt(location, {"CREATE FUNCTION hold() RETURNS trigger AS $$ BEGIN IF NEW.barcode = 'HOLD' THEN"
                      " PERFORM pg_sleep(30); END IF; RETURN NEW; END $$ LANGUAGE plpgsql",
                      "CREATE TRIGGER hold BEFORE INSERT ON items FOR EACH ROW EXECUTE FUNCTION hold()"});
  std::string file = "barcode,item_name\n";
  for (int i = 0; i < 1000; ++i) file += (i == 600 ? std::string("HOLD") : "B" + std::to_string(i)) + ",New\n";
  std::vector<Item> stored;
  ASSERT_EQ(store.All(stored), std::nullopt);
  ImportPlan plan;
  ASSERT_EQ(PlanImport(file, "shop.csv", stored, {}, plan), std::nullopt);

  // A Qt thread: its connection's data is freed when it ends.
  const std::unique_ptr<QThread> cut(QThread::create([&] {
    // Once the import is held at its 601st row, the first 500 rows are written.
    for (int i = 0; i < 200; ++i) {
      if (RunSqlAt(TestServer(), {"SELECT count(*) FROM pg_stat_activity WHERE wait_event = 'PgSleep'"}).toInt() > 0)
        break;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    TestServerAction("crash");
  }));
  cut->start();
  const MaybeProblem lost = Timed([&] { return store.Apply(plan); });
  cut->wait();
  ASSERT_TRUE(lost);
  EXPECT_NE(lost->text.find("the next action connects again"), std::string::npos) << lost->text;

  TestServerAction("restart");
  std::int64_t count = 0;
  ASSERT_EQ(store.Count(count), std::nullopt);
  EXPECT_EQ(count, 10);
}

// The server goes between two pages of a run: the run is told at its next page, what it read
// stays read, and the next run after the restart reads again.
TEST_P(ServerFaultTest, LostDuringARun) {
  ItemStore store;
  Stocked(500, store);
  ASSERT_EQ(store.BeginReading(), std::nullopt);
  std::vector<std::int64_t> ids;
  ASSERT_EQ(store.AllIds(ItemOrder::Id, ids), std::nullopt);
  std::vector<Item> page;
  ASSERT_EQ(store.FetchByIds(std::span(ids).first(200), page), std::nullopt);
  TestServerAction("crash");
  std::vector<Item> next;
  const MaybeProblem lost = Timed([&] { return store.FetchByIds(std::span(ids).subspan(200, 200), next); });
  ASSERT_TRUE(lost);
  EXPECT_EQ(page.size(), 200u);
  store.EndReading();

  TestServerAction("restart");
  ASSERT_EQ(store.BeginReading(), std::nullopt);
  ASSERT_EQ(store.FetchByIds(std::span(ids).subspan(200, 200), next), std::nullopt);
  EXPECT_EQ(next.size(), 200u);
  store.EndReading();
}

// A server that takes the connection and never answers: opening is given up within the bound.
TEST_P(ServerFaultTest, ASilentServerIsToldWithinSeconds) {
  const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(listener, 8), 0);
  socklen_t size = sizeof address;
  ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size), 0);
  const std::string location = "postgresql://tagwright@127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/items";

  ItemStore store;
  const MaybeProblem silent = Timed([&] { return store.Open(location); });
  ::close(listener);
  ASSERT_TRUE(silent);
  EXPECT_EQ(silent->text.rfind(location + ": the item server cannot be reached: ", 0), 0u) << silent->text;
  EXPECT_FALSE(store.IsOpen());
}

INSTANTIATE_TEST_SUITE_P(Server, ServerFaultTest, ::testing::Values(ItemEngine::PostgreSQL), EngineName);

}  // namespace
}  // namespace tagwright
