#pragma once
// What the item tests share. Each test has a folder of its own, its home (HOME, XDG_DATA_HOME,
// XDG_CONFIG_HOME), so that the default item list and the configuration are never the user's;
// its clock moves one second on each reading, so that "changed since printed" never hangs on a
// tie.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TestFolder.h"
#include "items/ItemImport.h"
#include "items/ItemStore.h"

namespace tagwright {

// A problem as the operator reads it, where a test shows one.
inline void PrintTo(const Problem& problem, std::ostream* out) { *out << problem.text; }
// A price history's row as items history writes it.
inline void PrintTo(const PriceRow& row, std::ostream* out) {
  *out << (row.kind == PriceKind::Normal ? "normal " : "special ") << row.excl << "/" << row.incl << " from "
       << DayText(row.from) << " (" << (row.first ? DayText(*row.first) : "") << " to "
       << (row.last ? DayText(*row.last) : "") << ") at " << row.recordedAt;
}

// A test's name made of a fixture's description: its letters and digits.
inline std::string CaseName(const char* what) {
  std::string name;
  for (; *what; ++what)
    if (std::isalnum(static_cast<unsigned char>(*what))) name += *what;
  return name;
}

// An item with every field set, the prices written as shops write them.
inline Item FullItem() {
  Item item;
  item.barcode = "4006381333931";
  item.name = "Café € £ Łódź Ελιές \"best\"";
  item.stockNo = "C-17";
  item.script = "line 1\nline 2";
  item.normalPriceExcl = "1,66";
  item.normalPriceIncl = "1,99";
  item.specialPriceExcl = "";
  item.specialPriceIncl = "1.49";
  item.symbology = "EAN-13";
  item.quantity = 3;
  item.specialFrom = "2025-03-01";
  item.specialTo = "2025-03-07";
  item.netQuantity = "250";
  item.unit = "g";
  item.perishable = true;
  item.batch = "LOT-7";
  item.expiry = "2027-01-31";
  item.bestBefore = "2026-12-31";
  return item;
}

// Stores n items, stock numbers "S0" on and names "Item 0" on, as a till's list imports them.
inline void StockItems(ItemStore& store, int n) {
  std::string file = "stock_no,item_name\n";
  for (int i = 0; i < n; ++i) file += "S" + std::to_string(i) + ",Item " + std::to_string(i) + "\n";
  ImportPlan plan;
  EXPECT_EQ(PlanImport(file, "shop.csv", {}, {}, plan), std::nullopt);
  EXPECT_EQ(store.Apply(plan), std::nullopt);
}

class ItemsTest : public ::testing::Test {
 protected:
  ItemsTest() { dir_.BecomeHome(); }

  ItemStore::Clock Clock() {
    return [this] { return time_ += 1000; };
  }

  testing::TestFolder dir_{"items"};
  Timestamp time_ = 1'700'000'000'000;
};

// The two places an item list is kept: a file, and a database of the tests' own PostgreSQL
// server (started for the tests by test-postgres.sh; its URI in the file "location").
enum class ItemEngine { SQLite, PostgreSQL };

inline std::string EngineName(const ::testing::TestParamInfo<ItemEngine>& info) {
  return info.param == ItemEngine::SQLite ? "SQLite" : "PostgreSQL";
}

// The tests' server: the URI of its maintenance database.
inline std::string TestServer() {
  std::ifstream in(std::string(TAGWRIGHT_TEST_PG_DIR) + "/location");
  std::string uri;
  std::getline(in, uri);
  return uri;
}

// Runs statements on a connection of the test's own, as another program would; gives the first
// column of the last one's first row.
inline QVariant RunSqlAt(const std::string& location, const std::vector<std::string>& statements) {
  const bool server = ItemStore::IsServer(location);
  QVariant last;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(server ? "QPSQL" : "QSQLITE", "test-own");
    if (server) {
      // "postgresql://tagwright@HOST:PORT/DB": the tests' server trusts its one role.
      const std::string rest = location.substr(location.find('@') + 1);
      db.setHostName(QString::fromStdString(rest.substr(0, rest.find(':'))));
      db.setPort(std::stoi(rest.substr(rest.find(':') + 1)));
      db.setUserName("tagwright");
      db.setDatabaseName(QString::fromStdString(rest.substr(rest.find('/') + 1)));
    } else {
      db.setDatabaseName(QString::fromStdString(location));
    }
    EXPECT_TRUE(db.open()) << db.lastError().text().toStdString();
    QSqlQuery q(db);
    for (const std::string& sql : statements)
      EXPECT_TRUE(q.exec(QString::fromStdString(sql))) << sql << ": " << q.lastError().text().toStdString();
    if (q.isSelect() && q.next()) last = q.value(0);
    q.finish();
    db.close();
  }
  QSqlDatabase::removeDatabase("test-own");
  return last;
}

#ifdef TAGWRIGHT_TEST_PG_SCRIPT
// Stops the tests' server at once ("crash", as a power cut would) or starts it again ("restart").
inline void TestServerAction(const char* action) {
  const std::string command =
      std::string("bash ") + TAGWRIGHT_TEST_PG_SCRIPT + " " + action + " " + TAGWRIGHT_TEST_PG_DIR;
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
}
#endif

// A new, empty database of the test's own on the tests' server (an older one of that name
// dropped first); its URI.
inline std::string NewServerDatabase(const std::string& name) {
  const std::string server = TestServer();
  EXPECT_FALSE(server.empty()) << "the tests' PostgreSQL server is not running";
  const std::string database = name + "_" + std::to_string(::getpid());
  RunSqlAt(server, {"DROP DATABASE IF EXISTS " + database + " WITH (FORCE)", "CREATE DATABASE " + database});
  return server.substr(0, server.rfind('/') + 1) + database;
}

inline void DropServerDatabase(const std::string& uri) {
  RunSqlAt(TestServer(), {"DROP DATABASE IF EXISTS " + uri.substr(uri.rfind('/') + 1) + " WITH (FORCE)"});
}

// Takes a list of this program's schema back to the fourth's tables, as an older Tagwright left
// it: the statements for RunSqlAt, ahead of any of the test's own.
inline std::vector<std::string> BackToSchema4() {
  std::vector<std::string> statements = {"DROP TABLE price_history", "ALTER TABLE printed DROP COLUMN ticket_day"};
  for (const char* column :
       {"special_from", "special_to", "net_quantity", "unit", "perishable", "batch", "expiry", "best_before"})
    statements.push_back(std::string("ALTER TABLE items DROP COLUMN ") + column);
  statements.push_back("UPDATE schema_version SET version = 4");
  return statements;
}

// A test run once on each engine: Location gives a new, empty item list of its engine (on the
// server a database of its own, dropped when the test ends).
class ItemListTest : public ItemsTest, public ::testing::WithParamInterface<ItemEngine> {
 protected:
  void TearDown() override {
    for (const std::string& uri : databases_) DropServerDatabase(uri);
    ItemsTest::TearDown();
  }

  std::string Location(const std::string& name) {
    if (GetParam() == ItemEngine::SQLite) return dir_.Path(name + ".sqlite");
    databases_.push_back(NewServerDatabase("items_" + name));
    return databases_.back();
  }

  std::vector<std::string> databases_;
};

}  // namespace tagwright
