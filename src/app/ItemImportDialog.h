#pragma once
// ItemImportDialog: an item list file brought into the item window in two steps. Where the
// file's header has columns that the list's own names and the choices of earlier imports leave
// open, the operator first says what each column holds, its box at the field that its header's
// words suggest (and, where the guess was wrong, the separator and the encoding); then the
// operator sees what each line would do, each changed field as old -> new, before anything
// changes, and imports the plan as a whole or cancels. An import kept is remembered: the same
// header maps itself next time (HeaderMemoryFile.h).
#include <QAbstractTableModel>
#include <QDialog>
#include <string>
#include <vector>

#include "common/Problem.h"
#include "items/ColumnNames.h"
#include "items/ItemImport.h"
#include "items/ItemStore.h"

class QComboBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTableView;
class QTableWidget;

namespace tagwright {

// The lines of a plan, read only as the table shows them: a plan of 100,000 lines opens at once.
class ImportPlanModel : public QAbstractTableModel {
 public:
  using QAbstractTableModel::QAbstractTableModel;

  // The plan outlives the model's use of it (the dialog owns both).
  void SetPlan(const ImportPlan* plan);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  const ImportPlan* plan_ = nullptr;
};

class ItemImportDialog : public QDialog {
  Q_OBJECT

 public:
  enum class Step { Columns, Plan };

  // windowSymbology: the main window's, which prints the items that name none (empty: not known).
  explicit ItemImportDialog(ItemStore& store, const std::string& windowSymbology = {}, QWidget* parent = nullptr);
  ~ItemImportDialog() override;

  // Reads the file and plans its import against the stored items. The problem where the file
  // cannot be read or planned at all (missing, empty, a quote left open) or the list cannot be
  // read. A file whose every column the list's own names or an earlier import's choices map
  // starts at the plan; any other at the columns step.
  MaybeProblem Load(const std::string& path);

  Step CurrentStep() const;
  // The columns step: the separator and the encoding (the first entry: as detected), and one row
  // per column of the file, whose box says which field it fills (data: the ItemField as int,
  // -1 for none) and, in its tool tip, how it came by it.
  QComboBox* Separator() const { return separator_; }
  QComboBox* Encoding() const { return encoding_; }
  int FileColumns() const;
  QString FileColumnHeader(int column) const;
  QComboBox* FileColumnField(int column) const;
  // Planning again with the choices made: why it fails, or the summary of the plan.
  QString Status() const;

  // The plan step.
  const ImportPlan& Plan() const { return plan_; }
  const ImportOptions& Options() const { return options_; }
  const ImportPlanModel& PlanModel() const { return *planModel_; }
  QString Summary() const;

  // Columns step: on to the plan. Plan step: back to the columns, Import, Cancel.
  QPushButton* NextButton() const { return next_; }
  QPushButton* BackButton() const { return back_; }
  QPushButton* ImportButton() const { return import_; }
  QPushButton* CancelButton() const { return cancel_; }

 signals:
  // The plan was applied: the item list holds other items.
  void Imported();

 private:
  MaybeProblem Read(const std::string& path);
  void ReadColumns();
  void ColumnChosen(int column);
  void UseChoices();
  void Replan();
  void ShowStep(Step step);
  void Import();

  ItemStore& store_;
  std::string path_;
  std::vector<Item> stored_;
  ImportOptions options_;
  CsvTable table_;                   // the file as the current separator and encoding split it
  std::vector<std::string> header_;  // its header as the operator reads it
  HeaderFields told_;                // the operator's choices in this dialog
  HeaderFields remembered_;          // those of earlier imports
  std::vector<ColumnChoice> choices_;
  ImportPlan plan_;
  MaybeProblem problem_;  // why the choices made give no plan
  bool planned_ = false;

  QStackedWidget* steps_ = nullptr;
  QComboBox* separator_ = nullptr;
  QComboBox* encoding_ = nullptr;
  QTableWidget* columns_ = nullptr;
  QLabel* status_ = nullptr;
  QLabel* summary_ = nullptr;
  QTableView* lines_ = nullptr;
  ImportPlanModel* planModel_ = nullptr;
  QPushButton* next_ = nullptr;
  QPushButton* back_ = nullptr;
  QPushButton* import_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

}  // namespace tagwright
