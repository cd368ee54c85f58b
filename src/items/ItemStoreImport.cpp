// An import plan written to the item list: the whole plan in one transaction, or nothing.
#include <QSqlQuery>
#include <QVariant>

#include <unordered_map>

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
    for (const PlanLine& line : plan.lines) {
      if (line.kind == LineKind::New) {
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
    return store_->InsertPriceRows(db, rows, now);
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
