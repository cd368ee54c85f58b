// An import plan written to the item list: the whole plan in one transaction, or nothing.
#include <sqlite3.h>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QVariant>

#include <memory>
#include <unordered_map>

#include "items/Csv.h"
#include "items/ItemColumns.h"
#include "items/ItemImport.h"
#include "items/ItemStore.h"
#include "items/StockNoHolders.h"
#include "items/StoreConnection.h"
#include "items/StoreProblems.h"

namespace tagwright {
namespace {

// An import line that the list no longer fits: "line 5 adds ..., which another till stored
// since the import was planned: plan the import again".
Problem PlanAgain(int line, const std::string& what) {
  return Problem{Problem::Reason::Database,
                 "line " + std::to_string(line) + " " + what + " since the import was planned: plan the import again"};
}

// SQLite's own handle of a file's connection; null for a server.
sqlite3* FileHandle(const QSqlDatabase& db) {
  const QVariant handle = db.driver()->handle();
  if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0) return nullptr;
  return *static_cast<sqlite3* const*>(handle.data());
}

// An insert of one row into a file, prepared once and written through SQLite itself for each
// row of an import: Qt's bookkeeping of each bound value costs more than SQLite's writing the
// row, and a file, unlike a server, has no round trips to save by many rows a statement.
class FileRows : public RowValues {
 public:
  FileRows(sqlite3* file, const QString& sql) : file_(file) {
    if (sqlite3_prepare_v2(file_, sql.toUtf8().constData(), -1, &statement_, nullptr) != SQLITE_OK) {
      error_ = Error(sqlite3_errcode(file_));
      sqlite3_finalize(statement_);
      statement_ = nullptr;
    }
  }
  ~FileRows() override { sqlite3_finalize(statement_); }
  FileRows(const FileRows&) = delete;
  FileRows& operator=(const FileRows&) = delete;

  void Number(std::int64_t value) override {
    if (statement_ != nullptr) sqlite3_bind_int64(statement_, ++bound_, value);
  }
  // As Qt binds a text: a byte that is no UTF-8 is the replacement character.
  void Text(const std::string& value) override {
    if (statement_ == nullptr) return;
    if (!IsUtf8(value)) return Text(QString::fromStdString(value).toStdString());
    sqlite3_bind_text(statement_, ++bound_, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
  }
  // Writes the row bound. Gives the file's error where it was not written.
  std::optional<QSqlError> Write() {
    if (statement_ == nullptr) return error_;
    const int result = sqlite3_step(statement_);
    std::optional<QSqlError> failed;
    if (result != SQLITE_DONE) failed = Error(result);
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
    bound_ = 0;
    return failed;
  }
  std::int64_t LastId() const { return sqlite3_last_insert_rowid(file_); }

 private:
  QSqlError Error(int code) const {
    return QSqlError(QStringLiteral("Unable to execute statement"), QString::fromUtf8(sqlite3_errmsg(file_)),
                     QSqlError::StatementError, QString::number(code));
  }

  sqlite3* file_;
  sqlite3_stmt* statement_ = nullptr;
  int bound_ = 0;
  QSqlError error_;
};

}  // namespace

MaybeProblem ItemStore::Apply(const ImportPlan& plan) {
  const Timestamp now = store_->now();
  bool taken = false;
  MaybeProblem problem = store_->Write([&](QSqlDatabase& db) -> MaybeProblem {
    // New items go in kBatchRows to a statement: few round trips to a server. Each gives back
    // its id, known by its stock number, or by its barcode where it has none (the plan lets
    // no two new items share either), so that its history follows it.
    std::vector<const PlanLine*> added;
    QSqlQuery insert(db), update(db);
    insert.prepare(InsertOf(kBatchRows) + QStringLiteral(" RETURNING id, stock_no, barcode"));
    update.prepare(UpdateStatement());
    std::unordered_map<std::string, std::int64_t> newIds;
    const auto keyOf = [](const std::string& stockNo, const std::string& barcode) {
      return stockNo.empty() ? "B" + barcode : "S" + stockNo;
    };
    const auto flush = [&]() -> MaybeProblem {
      if (added.empty()) return std::nullopt;
      QSqlQuery rest(db);
      QSqlQuery& q = added.size() == kBatchRows ? insert : rest;
      if (&q == &rest) rest.prepare(InsertOf(added.size()) + QStringLiteral(" RETURNING id, stock_no, barcode"));
      for (const PlanLine* line : added) {
        BindContent(q, *line->item);
        q.addBindValue(qlonglong(now));
      }
      added.clear();
      if (!q.exec()) {
        taken = IsStockNoTaken(q.lastError());
        return store_->Failed("written", q);
      }
      while (q.next()) newIds[keyOf(FromDb(q.value(1)), FromDb(q.value(2)))] = q.value(0).toLongLong();
      if (q.lastError().isValid()) return store_->Failed("written", q);
      return std::nullopt;
    };
    sqlite3* const file = FileHandle(db);
    std::unique_ptr<FileRows> fileItems;
    if (file != nullptr) fileItems = std::make_unique<FileRows>(file, InsertOf(1));
    for (const PlanLine& line : plan.lines) {
      if (line.kind == LineKind::New && fileItems) {
        BindContent(*fileItems, *line.item);
        fileItems->Number(now);
        if (const std::optional<QSqlError> failed = fileItems->Write()) {
          taken = IsStockNoTaken(*failed);
          return store_->Failed("written", *failed);
        }
        newIds[keyOf(line.item->stockNo, line.item->barcode)] = fileItems->LastId();
      } else if (line.kind == LineKind::New) {
        added.push_back(&line);
        if (added.size() == kBatchRows)
          if (MaybeProblem failed = flush()) return failed;
      } else if (line.kind == LineKind::Changed) {
        BindContent(update, *line.item);
        update.addBindValue(qlonglong(now));
        update.addBindValue(qlonglong(line.item->id));
        update.addBindValue(qlonglong(line.item->version));
        if (!update.exec()) return store_->Failed("written", update);
        if (update.numRowsAffected() != 1) return PlanAgain(line.line, "changes an item that was changed or removed");
      }
    }
    if (MaybeProblem failed = flush()) return failed;
    // The history of each new item, and the rows each changed line adds, stamped now.
    std::vector<std::pair<std::int64_t, const PriceRow*>> rows;
    for (const PlanLine& line : plan.lines) {
      if (line.kind == LineKind::New) {
        const std::int64_t id = newIds[keyOf(line.item->stockNo, line.item->barcode)];
        for (const PriceRow& row : line.item->history) rows.emplace_back(id, &row);
      } else if (line.kind == LineKind::Changed) {
        for (const PriceRow& row : line.added) rows.emplace_back(line.item->id, &row);
      }
    }
    if (file == nullptr) return store_->InsertPriceRows(db, rows, now);
    FileRows fileRows(file, InsertPriceRowsOf(1));
    for (const auto& [id, row] : rows) {
      BindPriceRow(fileRows, id, *row, now);
      if (const std::optional<QSqlError> failed = fileRows.Write()) return store_->Failed("written", *failed);
    }
    return std::nullopt;
  });
  if (!taken) return problem;
  // Another till stored an item of a new line's stock number after the plan was made: the
  // first such line is named.
  std::vector<std::string> stockNos;
  for (const PlanLine& line : plan.lines)
    if (line.kind == LineKind::New && !line.item->stockNo.empty()) stockNos.push_back(line.item->stockNo);
  const auto holders = HoldersOf(*store_, stockNos);
  for (const PlanLine& line : plan.lines)
    if (line.kind == LineKind::New && holders.count(line.item->stockNo))
      return PlanAgain(line.line, "adds the stock number \"" + line.item->stockNo + "\", which another till stored");
  return problem;
}

}  // namespace tagwright
