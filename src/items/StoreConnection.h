#pragma once
// The item list's connection of one store (Qt SQL, a connection name of its own): opening a
// file or a server, making a dropped server connection again, a run's reads in one state of the
// list, and each write as one transaction.
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <optional>
#include <string>
#include <vector>

#include "common/Problem.h"
#include "items/ItemColumns.h"
#include "items/ItemStore.h"
#include "items/StatementWatch.h"

namespace tagwright {

// Rows written (or items read by id) by one statement of an import or a print: few round trips
// to a server, and statements a database parses quickly.
inline constexpr std::size_t kBatchRows = 250;

class StoreConnection {
 public:
  explicit StoreConnection(ItemStore::Clock clock);

  QSqlDatabase Db() const { return QSqlDatabase::database(name, false); }

  MaybeProblem OpenFile();
  MaybeProblem OpenServer();
  void Close();

  // The store's refusal of an action ("read", "written") for what the driver said.
  Problem Failed(const char* what, const QSqlError& error) const;
  Problem Failed(const char* what, const QSqlQuery& q) const { return Failed(what, q.lastError()); }
  // Whether the server dropped the connection (a file never does).
  bool Lost() const;
  // Before each operation: a connection the server dropped is made again.
  MaybeProblem Ready();
  Problem Unreachable(const QSqlError& error) const;

  // Runs a read; rows gets what read makes of each row.
  template <typename Row, typename Read>
  MaybeProblem Rows(const QString& sql, const QVariantList& values, std::vector<Row>& rows, Read read) {
    rows.clear();
    if (MaybeProblem problem = Ready()) return problem;
    StatementWatch::Armed armed(watch, Db());
    if (reading && !readingBegun) {
      if (MaybeProblem problem =
              Run(Db(), engine == Engine::SQLite ? "BEGIN" : "BEGIN ISOLATION LEVEL REPEATABLE READ"))
        return problem;
      readingBegun = true;
    }
    QSqlQuery q(Db());
    q.setForwardOnly(true);
    if (!q.prepare(sql)) return Failed("read", q);
    for (const QVariant& v : values) q.addBindValue(v);
    if (!q.exec()) return Failed("read", q);
    while (q.next()) rows.push_back(read(q));
    if (q.lastError().isValid()) return Failed("read", q);
    return std::nullopt;
  }
  // Items, their columns first in sql: this till's prints are bound ahead of values.
  MaybeProblem Select(const QString& sql, QVariantList values, std::vector<Item>& items) {
    values.prepend(Till());
    return Rows(sql, values, items, ReadItem);
  }
  MaybeProblem SelectIds(const QString& sql, const QVariantList& values, std::vector<std::int64_t>& ids) {
    return Rows(sql, values, ids, [](const QSqlQuery& q) { return std::int64_t{q.value(0).toLongLong()}; });
  }

  // Ends the reads of a run together (a read-only transaction: nothing to keep).
  void EndReading();

  // Runs body in one transaction: committed where it gives no problem, rolled back where it
  // does or the commit fails.
  template <typename Body>
  MaybeProblem Write(Body body) {
    EndReading();
    if (MaybeProblem problem = Ready()) return problem;
    QSqlDatabase db = Db();
    StatementWatch::Armed armed(watch, db);
    if (!db.transaction()) return Failed("written", db.lastError());
    MaybeProblem problem = body(db);
    if (!problem && !db.commit()) problem = Failed("written", db.lastError());
    // A server's transaction that Failed rolled back already is not rolled back again.
    if (problem && SettledTransaction(db) != ServerTransaction::Idle) db.rollback();
    return problem;
  }

  // Writes price history rows, each with its item's id, a batch of them to a statement; stored
  // at recordedAt where given, else at each row's own.
  MaybeProblem InsertPriceRows(const QSqlDatabase& db,
                               const std::vector<std::pair<std::int64_t, const PriceRow*>>& rows,
                               std::optional<Timestamp> recordedAt = {}) const;

  // Runs one statement; a "?" in it is this till's name.
  MaybeProblem Run(const QSqlDatabase& db, const char* sql) const;

  QString Till() const { return ToDb(till); }

  ItemStore::Clock now;
  QString name;
  std::string path;
  std::string till = ItemStore::ConfiguredTill();
  Engine engine = Engine::SQLite;
  bool opened = false;
  // A run's reads together: asked for, and begun with the first read.
  bool reading = false;
  bool readingBegun = false;
  // Bounds each action on a server on the program's side too (Run and Failed are const).
  mutable StatementWatch watch;
};

}  // namespace tagwright
