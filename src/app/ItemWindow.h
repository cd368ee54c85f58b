#pragma once
// ItemWindow, the item window: the shop's item list in a table that fetches its rows as they
// scroll into view, a search over name, stock number and barcode, editing in place, adding,
// deleting with an undo of the last delete, importing a till's list file and exporting the
// selection, and the selection that the main window's < and > and a sheet's auto-count step
// through.
#include <QAbstractTableModel>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "common/Problem.h"
#include "items/Item.h"
#include "items/ItemStore.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;

namespace tagwright {

class ItemImportDialog;

// The caption of a field's column in the item window ("Item Name").
QString ItemFieldCaption(ItemField field);

// The rows of the table: every item page by page in name order, or the items a search found.
class ItemTableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit ItemTableModel(ItemStore& store, QObject* parent = nullptr);

  // Starts again from the first page, or from the search's items (text: UTF-8; empty:
  // every item). The problem where the list cannot be read; the table is then empty.
  MaybeProblem Reload(const std::string& search);
  const std::string& SearchText() const { return search_; }
  const std::vector<Item>& Rows() const { return rows_; }
  const std::set<std::int64_t>& Ticked() const { return ticked_; }
  void Untick(std::int64_t id) { ticked_.erase(id); }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  bool canFetchMore(const QModelIndex& parent) const override;
  void fetchMore(const QModelIndex& parent) override;

  // Rows fetched at a time while browsing.
  static constexpr int kPageRows = 200;

 signals:
  // A write that failed or a value refused: what the operator reads.
  void ProblemRaised(const QString& text);
  void TicksChanged();
  void ItemEdited();

 private:
  ItemStore& store_;
  std::string search_;
  std::vector<Item> rows_;
  std::int64_t total_ = 0;  // while browsing: the items in the list
  std::set<std::int64_t> ticked_;
};

class ItemWindow : public QWidget {
  Q_OBJECT

 public:
  // What the selection is.
  enum class Choice { Ticked, Found, ChangedSincePrinted };

  explicit ItemWindow(QWidget* parent = nullptr);
  ~ItemWindow() override;

  // Opens the item list at path; the problem where it cannot be opened or read.
  MaybeProblem Open(const std::string& path);

  // The items the selection holds now; empty where the list cannot be read (the operator is
  // told).
  std::vector<Item> Selection();
  // The same as ids, which is what the main window steps through.
  std::vector<std::int64_t> SelectionIds();
  // Marks the items printed now; the operator is told where that fails.
  void MarkPrinted(const std::vector<std::int64_t>& ids);

  ItemTableModel* Model() const { return model_; }
  ItemStore& Store() { return store_; }
  void SetChoice(Choice choice);
  void SetSearch(const QString& text);

  // The operator's buttons.
  void AddItem();
  void DeleteCurrent();
  void UndoDelete();
  // Import... and Export... after their file dialogs. ImportFile opens the import dialog on the
  // file (not waiting for it) and gives it, or tells the operator why the file cannot be
  // imported and gives nullptr. ExportTo writes the selection; the operator is told where that
  // fails.
  ItemImportDialog* ImportFile(const std::string& path);
  void ExportTo(const std::string& path);
  // The symbology that prints the items naming none, as the main window has it now: the import
  // rejects a whole code of it with a wrong check digit.
  void SetWindowSymbology(std::function<std::string()> symbology) { windowSymbology_ = std::move(symbology); }

 signals:
  // The selection holds other items, or an item of it changed.
  void SelectionChanged();
  // The window closed: the main window stands alone again.
  void Closed();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  bool Reload();  // false where the list could not be read (said in a box)
  // The items the selection holds now, or why they cannot be read.
  MaybeProblem ReadSelection(std::vector<Item>& items);
  MaybeProblem ReadSelectionIds(std::vector<std::int64_t>& ids);
  void ShowProblem(const QString& text);

  ItemStore store_;
  ItemTableModel* model_ = nullptr;
  QLineEdit* search_ = nullptr;
  QComboBox* choice_ = nullptr;
  QTableView* table_ = nullptr;
  QPushButton* undo_ = nullptr;
  bool haveDeleted_ = false;
  Item deleted_;
  std::function<std::string()> windowSymbology_;
};

}  // namespace tagwright
