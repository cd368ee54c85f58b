// A server's address: a password never shown, however the URI spells it; the URI's own bounds
// on the server's side hold over the program's (read back from the tests' server); and the
// statement_timeout the program's own watch waits on.
#include "ItemsTestFolder.h"
#include "items/ServerAddress.h"

namespace tagwright {
namespace {

using ServerAddressTest = ItemsTest;

// Every spelling of a password that libpq takes or refuses: a key percent-encoded or in another
// case, the key file's password, one that libpq quotes alone where it cannot decode it, and the
// user's part with characters that end a host.
TEST_F(ServerAddressTest, NoRefusalShowsThePassword) {
  const char* const kLocations[] = {
      "postgresql://till@127.0.0.1:1/items?pass%77ord=SECRET1",
      "postgresql://till@127.0.0.1:1/items?%70%61%73%73%77%6F%72%64=SECRET1",
      "postgresql://till@127.0.0.1:1/items?PASSWORD=SECRET1",
      "postgresql://till@127.0.0.1:1/items?sslmode=prefer&Pass%57ord=SECRET1",
      "postgresql://till@127.0.0.1:1/items?sslpassword=SECRET1",
      "postgresql://till@127.0.0.1:1/items?password=SECRET1%zz",
      "postgresql://till@127.0.0.1:1/items?password=SECRET1&password=SECRET1",
      "postgres://till@127.0.0.1:1/items?application_name=a&password=SECRET1&sslmode=prefer",
      "postgresql://till:SECRET1@127.0.0.1:1/items",
      "postgresql://till:SECRET1%zz@127.0.0.1:1/items",
      "postgresql://till:SECRET1?x@127.0.0.1:1/items",
      "postgresql://till:SECRET1@[::1/items?password=SECRET1",
  };
  for (const char* location : kLocations) {
    ItemStore store;
    const MaybeProblem refused = store.Open(location);
    ASSERT_TRUE(refused) << location;
    EXPECT_EQ(refused->reason, Problem::Reason::Database) << refused->text;
    EXPECT_EQ(refused->text.find("SECRET1"), std::string::npos) << location << ": " << refused->text;
    EXPECT_NE(refused->text.find("***"), std::string::npos) << location << ": " << refused->text;
    EXPECT_FALSE(store.IsOpen()) << location;
  }
}

// What the masking leaves: everything but the password.
TEST_F(ServerAddressTest, MaskingKeepsTheRest) {
  const std::pair<const char*, const char*> kCases[] = {
      {"postgresql://till@shop/items?sslmode=require", "postgresql://till@shop/items?sslmode=require"},
      {"postgresql://till:pw@shop/items", "postgresql://till:***@shop/items"},
      {"postgresql://shop/items?pass%77ord=pw&sslmode=require",
       "postgresql://shop/items?pass%77ord=***&sslmode=require"},
      {"postgresql://[::1]:5432/items?PassWord=pw", "postgresql://[::1]:5432/items?PassWord=***"},
      {"postgresql://shop/items?passfile=/home/till/.pgpass", "postgresql://shop/items?passfile=/home/till/.pgpass"},
  };
  for (const auto& [uri, shown] : kCases) EXPECT_EQ(MaskedAddress(uri), shown) << uri;
}

// The URI's own options set a bound the program also sets: the URI's holds, whichever way the
// server takes the setting; without it the program's holds.
TEST_F(ServerAddressTest, TheURIsOwnBoundsHoldOnTheServer) {
  const std::string server = TestServer();
  ASSERT_FALSE(server.empty()) << "the tests' PostgreSQL server is not running";
  struct Case {
    const char* query;
    const char* lockTimeout;
    const char* statementTimeout;
  };
  const Case kCases[] = {
      {"", "10s", "15s"},
      {"?options=-c%20lock_timeout%3D1000", "1s", "15s"},
      {"?options=-c%20statement_timeout%3D3s", "10s", "3s"},
      {"?options=--lock-timeout%3D2000%20-cstatement_timeout%3D1min", "2s", "1min"},
      {"?options=-c%20LOCK_TIMEOUT%3D4000", "4s", "15s"},
      {"?options=-c%20application_name%3Da%5C%20b", "10s", "15s"},
  };
  for (const Case& c : kCases) {
    std::string connection;
    ASSERT_EQ(ServerConnection(server + c.query, connection), std::nullopt) << c.query;
    {
      QSqlDatabase db = QSqlDatabase::addDatabase("QPSQL", "bounds");
      db.setConnectOptions(QString::fromStdString(connection));
      ASSERT_TRUE(db.open()) << c.query << ": " << db.lastError().text().toStdString();
      QSqlQuery q(db);
      ASSERT_TRUE(q.exec("SHOW lock_timeout") && q.next()) << q.lastError().text().toStdString();
      EXPECT_EQ(q.value(0).toString().toStdString(), c.lockTimeout) << c.query;
      ASSERT_TRUE(q.exec("SHOW statement_timeout") && q.next()) << q.lastError().text().toStdString();
      EXPECT_EQ(q.value(0).toString().toStdString(), c.statementTimeout) << c.query;
      q.finish();
      db.close();
    }
    QSqlDatabase::removeDatabase("bounds");
  }
}

TEST_F(ServerAddressTest, TheStatementTimeoutTheProgramWaitsOn) {
  const std::pair<const char*, long long> kCases[] = {
      {"", 15000},
      {"?sslmode=prefer", 15000},
      {"?options=-c%20lock_timeout%3D1000", 15000},
      {"?options=-c%20statement_timeout%3D3000", 3000},
      {"?options=-cstatement_timeout%3D2.5s", 2500},
      {"?options=--statement-timeout%3D1min", 60000},
      {"?options=-c%20STATEMENT_TIMEOUT%3D%20200%20ms", 15000},  // "-c STATEMENT_TIMEOUT= 200 ms": no value
      {"?options=-c%20statement_timeout%3D200%5C%20ms", 200},
      {"?options=-c%20statement_timeout%3D0", 0},
      {"?options=-c%20statement_timeout%3D500ms%20-c%20statement_timeout%3D4s", 4000},
      {"?options=-c%20statement_timeout%3Dsoon", 15000},
  };
  for (const auto& [query, ms] : kCases)
    EXPECT_EQ(ServerStatementTimeout(std::string("postgresql://till@shop/items") + query).count(), ms) << query;
}

}  // namespace
}  // namespace tagwright
