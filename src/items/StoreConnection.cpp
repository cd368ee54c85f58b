#include "items/StoreConnection.h"

#include <libpq-fe.h>
#include <QSqlDriver>

#include <atomic>
#include <chrono>
#include <string_view>
#include <thread>

#include "items/ItemSchema.h"
#include "items/ServerAddress.h"
#include "items/StoreProblems.h"

namespace tagwright {
namespace {

std::atomic<int> connectionCount{0};

// Tries of a file's switch to write-ahead logging while another connection holds it, 50 ms apart.
constexpr int kBusyAttempts = 100;

Timestamp SystemNow() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

StoreConnection::StoreConnection(ItemStore::Clock clock)
    : now(clock ? std::move(clock) : ItemStore::Clock(SystemNow)),
      name(QStringLiteral("tagwright-items-%1").arg(++connectionCount)) {}

MaybeProblem StoreConnection::OpenFile() {
  engine = Engine::SQLite;
  QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
  if (!db.isValid())
    return Problem{Problem::Reason::Database,
                   "the item list cannot be opened: Qt's SQLite driver is missing (package libqt6sql6-sqlite)"};
  db.setDatabaseName(QString::fromStdString(path));
  db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
  if (!db.open()) return Failed("opened", db.lastError());

  QSqlQuery q(db);
  // Reads the file's header: a file that is no SQLite database fails here, before any write.
  if (!q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) return Failed("opened", q);
  // A file this program cannot use is refused before anything in it changes.
  int version = 0;
  if (MaybeProblem problem = KnownVersion(*this, db, version)) return problem;
  // Write-ahead logging: the window reads while an import writes. Switching to it waits for no
  // other connection, so tills opening a new file at once try again for a while.
  // Only a busy file is tried again: any other answer than "wal" is SQLite's last word.
  for (int attempt = 0;; ++attempt) {
    if (q.exec(QStringLiteral("PRAGMA journal_mode = WAL")) && q.next()) {
      const QString mode = q.value(0).toString();
      if (mode == QStringLiteral("wal")) break;
      return Refused(path, "opened",
                     "it cannot use write-ahead logging (its journal stays \"" + mode.toStdString() + "\")");
    }
    if (q.lastError().nativeErrorCode() != QStringLiteral("5") || attempt == kBusyAttempts)
      return Refused(path, "written",
                     q.lastError().isValid() ? Why(q.lastError()) : std::string("write-ahead logging refused"));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  q.finish();
  opened = true;
  return PrepareSchema(*this, db);
}

MaybeProblem StoreConnection::OpenServer() {
  engine = Engine::PostgreSQL;
  std::string connection;
  if (MaybeProblem problem = ServerConnection(path, connection)) return problem;
  QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
  if (!db.isValid())
    return Problem{Problem::Reason::Database,
                   "the item list cannot be opened: Qt's PostgreSQL driver is missing (package libqt6sql6-psql)"};
  db.setConnectOptions(QString::fromStdString(connection));
  watch.Bound(ServerStatementTimeout(path));
  bool made = false;
  {
    StatementWatch::Armed armed(watch, db, true);
    made = db.open();
  }
  // Qt's driver counts a connection whose first questions the watch stopped as made.
  if (!made || watch.Stopped()) return Unreachable(db.lastError());
  opened = true;
  StatementWatch::Armed armed(watch, db);
  return PrepareSchema(*this, db);
}

void StoreConnection::Close() {
  opened = reading = readingBegun = false;
  {
    QSqlDatabase db = Db();
    if (db.isValid()) db.close();
  }
  QSqlDatabase::removeDatabase(name);
}

Problem StoreConnection::Failed(const char* what, const QSqlError& error) const {
  std::string why = Why(error);
  if (Lost()) why += " (the connection to the item server was lost; the next action connects again)";
  Problem problem = watch.Stopped() ? watch.Unanswered(path) : Refused(path, what, why);
  // A failed statement leaves a server's transaction aborted, where Qt's driver cannot free the
  // prepared statements of the queries as they go (it says so on standard error): the transaction
  // is rolled back now, while the failed query still stands.
  if (QSqlDatabase db = Db(); SettledTransaction(db) == ServerTransaction::Aborted) {
    StatementWatch::Armed armed(watch, db);
    db.rollback();
  }
  return problem;
}

bool StoreConnection::Lost() const {
  if (engine != Engine::PostgreSQL || !opened) return false;
  const QSqlDatabase db = Db();
  // Qt's driver counts a connection the server dropped as closed.
  if (!db.isOpen()) return true;
  const QVariant handle = db.driver()->handle();
  if (!handle.isValid() || qstrcmp(handle.typeName(), "pg_conn*") != 0) return false;
  const PGconn* connection = *static_cast<PGconn* const*>(handle.data());
  return connection == nullptr || PQstatus(connection) != CONNECTION_OK;
}

MaybeProblem StoreConnection::Ready() {
  QSqlDatabase db = Db();
  if (!opened) return Problem{Problem::Reason::Database, "the item list is not open"};
  if (!Lost()) return std::nullopt;
  // Not inside a watched action (a write's transaction): what it did went with the connection.
  if (watch.Watching()) return Failed("read", db.lastError());
  reading = false;
  db.close();
  bool made = false;
  {
    StatementWatch::Armed armed(watch, db, true);
    made = db.open();
  }
  if (!made || watch.Stopped()) return Unreachable(db.lastError());
  return std::nullopt;
}

Problem StoreConnection::Unreachable(const QSqlError& error) const {
  if (watch.Stopped()) return watch.Unanswered(path);
  return Problem{Problem::Reason::Database, path + ": the item server cannot be reached: " + Why(error)};
}

void StoreConnection::EndReading() {
  // A reading holds nothing to keep: one that cannot be ended is given up, and the next
  // statement finds the connection's state for itself.
  if (readingBegun) static_cast<void>(Run(Db(), "COMMIT"));
  reading = readingBegun = false;
}

MaybeProblem StoreConnection::Run(const QSqlDatabase& db, const char* sql) const {
  StatementWatch::Armed armed(watch, db);
  QSqlQuery q(db);
  // A server prepares queries alone: a transaction's or the schema's statements run as they are.
  const bool bound = std::string_view(sql).find('?') != std::string_view::npos;
  if (!bound) {
    if (!q.exec(QString::fromUtf8(sql))) return Failed("written", q);
    return std::nullopt;
  }
  if (!q.prepare(QString::fromUtf8(sql))) return Failed("written", q);
  q.addBindValue(Till());
  if (!q.exec()) return Failed("written", q);
  return std::nullopt;
}

MaybeProblem StoreConnection::InsertPriceRows(const QSqlDatabase& db,
                                              const std::vector<std::pair<std::int64_t, const PriceRow*>>& rows,
                                              std::optional<Timestamp> recordedAt) const {
  // The statement of a whole batch is prepared once: parsing it again for each batch would cost
  // more than writing the rows.
  QSqlQuery whole(db);
  if (rows.size() >= kBatchRows) whole.prepare(InsertPriceRowsOf(kBatchRows));
  for (std::size_t from = 0; from < rows.size(); from += kBatchRows) {
    const std::size_t n = std::min(kBatchRows, rows.size() - from);
    QSqlQuery rest(db);
    QSqlQuery& q = n == kBatchRows ? whole : rest;
    if (&q == &rest) rest.prepare(InsertPriceRowsOf(n));
    for (std::size_t i = from; i < from + n; ++i)
      BindPriceRow(q, rows[i].first, *rows[i].second, recordedAt.value_or(rows[i].second->recordedAt));
    if (!q.exec()) return Failed("written", q);
  }
  return std::nullopt;
}

}  // namespace tagwright
