#pragma once
// ItemWindow, the item window: the selection that the main window's < and > and a sheet's
// auto-count step through, shown as it will print: a table of its items in name order that reads
// its rows as they scroll into view, the main window's current item marked; a search over name,
// stock number and barcode, editing in place, adding, deleting with an undo of the last delete,
// importing a till's list file and exporting the selection.
#include <QAbstractTableModel>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/ItemNameOrder.h"
#include "common/Problem.h"
#include "items/Item.h"
#include "items/ItemStore.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace tagwright {

class ItemImportDialog;

// The caption of a field's column in the item window ("Item Name").
QString ItemFieldCaption(ItemField field);
// The item window's columns, left to right, as fields.
int ItemColumnCount();
ItemField ItemColumnField(int column);
// The operator's text into the item's field, as a cell or the new item's box takes it (a day,
// a unit and a price checked as an import checks them). Why it was not taken, or empty.
std::string PutItemField(Item& item, ItemField field, const QString& text);

// The rows of the table: the window's selection, in its order. The rows' items are read a page
// at a time as they are shown, and only a few pages are held, so that a list of any length opens
// at once and costs little. Where a page cannot be read its rows stay empty until the table is
// filled again, and the window says why under the table: a list gone away is not asked again at
// every paint, nor told in a box on top of the one that the step which met it showed.
class ItemTableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit ItemTableModel(ItemStore& store, QObject* parent = nullptr);

  // The items of these ids, in this order.
  void Show(std::vector<std::int64_t> ids);
  const std::vector<std::int64_t>& Ids() const { return ids_; }
  // The row's item, read with its page where it is not at hand; null where it cannot be read or
  // was deleted since the table was filled.
  const Item* ItemAt(int row) const;
  // The row of an item; -1 where the table does not hold it.
  int RowOf(std::int64_t id) const;
  // The rows whose items are held now.
  std::size_t RowsHeld() const;

  const std::set<std::int64_t>& Ticked() const { return ticked_; }
  void Tick(std::int64_t id) { ticked_.insert(id); }
  void Untick(std::int64_t id) { ticked_.erase(id); }
  // Whether the table shows the ticked items only: an item unticked there leaves it.
  void SetTickedOnly(bool tickedOnly) { tickedOnly_ = tickedOnly; }

  // The item the main window shows now: its row is bold and marked in the row header.
  void SetCurrent(std::int64_t id);
  std::int64_t Current() const { return current_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

  // Rows read at a time, and the most pages held.
  static constexpr int kPageRows = 200;
  static constexpr std::size_t kPagesHeld = 8;

 signals:
  // A write that failed or a value refused: what the operator reads.
  void ProblemRaised(const QString& text);
  // Rows could not be read: why (after the painting that asked for them).
  void RowsUnread(const QString& text);
  void TicksChanged();
  // An item's content was stored; renamed: its name changed.
  void ItemEdited(bool renamed);

 private:
  // The row's item where its page is held, else null; Fetch reads its page first.
  Item* Held(int row) const;
  Item* Fetch(int row) const;
  void RowChanged(int row);

  ItemStore& store_;
  std::vector<std::int64_t> ids_;
  // Pages by number, each its rows' items in order (id 0: no longer stored), held as shown.
  mutable std::map<std::size_t, std::vector<Item>> pages_;
  mutable bool told_ = false;  // of rows that could not be read, since the table was filled
  std::set<std::int64_t> ticked_;
  bool tickedOnly_ = false;
  std::int64_t current_ = 0;
};

class NewItemDialog;

class ItemWindow : public QWidget {
  Q_OBJECT

 public:
  // What the selection is: the table shows exactly its items, narrowed by the search where one
  // is typed.
  enum class Choice { Ticked, Found, ChangedSincePrinted };

  // A tool window of parent: above it, minimised and restored with it; where the operator last
  // closed it.
  explicit ItemWindow(QWidget* parent = nullptr);
  ~ItemWindow() override;

  // Opens the item list at path; the problem where it cannot be opened or read.
  MaybeProblem Open(const std::string& path);

  // The items the selection holds now, in the table's order; empty where the list cannot be
  // read (the operator is told).
  std::vector<Item> Selection();
  // The same as ids, which is what the main window steps through: the table's rows.
  std::vector<std::int64_t> SelectionIds() const { return model_->Ids(); }
  // Marks the items printed now; the operator is told where that fails.
  void MarkPrinted(const std::vector<std::int64_t>& ids);
  // The main window's current item: marked in the table, which shows it.
  void ShowCurrent(std::int64_t id);
  // Shown in front and given the keyboard, restored where it was minimised.
  void Present();

  ItemTableModel* Model() const { return model_; }
  QTableView* Table() const { return table_; }
  ItemStore& Store() { return store_; }
  void SetChoice(Choice choice);
  void SetSearch(const QString& text);
  // Fills the table with the selection as the list holds it now, and says the selection changed;
  // false where the list could not be read (said in a box, and the table and the selection stay
  // as they were).
  bool Reload();

  // The operator's buttons. Add opens the new item's dialog (not waiting for it), which stores
  // the item only once it can be stored, and gives it.
  NewItemDialog* AddItem();
  void DeleteCurrent();
  void UndoDelete();
  // Import... and Export... after their file dialogs. ImportFile opens the import dialog on the
  // file (not waiting for it) and gives it, or tells the operator why the file cannot be
  // imported and gives nullptr. ExportTo writes the selection as the list holds it now (the table
  // shows it too); the operator is told where that fails.
  ItemImportDialog* ImportFile(const std::string& path);
  void ExportTo(const std::string& path);
  // The symbology that prints the items naming none, as the main window has it now: the import
  // rejects a whole code of it with a wrong check digit.
  void SetWindowSymbology(std::function<std::string()> symbology) { windowSymbology_ = std::move(symbology); }

 signals:
  // The selection holds other items, or an item of it changed.
  void SelectionChanged();
  // The operator chose the item at this place of the selection: a double-click on its row, or
  // Home or End in the table for the first or the last.
  void ItemChosen(std::size_t position);
  // The window closed: the main window stands alone again.
  void Closed();

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The table filled with the selection, or why the list could not be read (the table and the
  // selection stay as they were).
  MaybeProblem Fill();
  MaybeProblem ReadSelectionIds(std::vector<std::int64_t>& ids);
  Choice CurrentChoice() const;
  // The row chosen: shown, and its item made the main window's.
  void Choose(int row);
  void ShowProblem(const QString& text);

  ItemStore store_;
  ItemNameOrder order_;
  ItemTableModel* model_ = nullptr;
  QLineEdit* search_ = nullptr;
  QComboBox* choice_ = nullptr;
  QTableView* table_ = nullptr;
  QLabel* unread_ = nullptr;  // why rows of the table could not be read
  QPushButton* undo_ = nullptr;
  bool haveDeleted_ = false;
  Item deleted_;
  std::function<std::string()> windowSymbology_;
};

}  // namespace tagwright
