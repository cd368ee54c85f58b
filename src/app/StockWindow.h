#pragma once
// StockWindow, the label stock window: finds a sheet or roll of labels by product number,
// size, labels per sheet or words as the operator types, shows it, and puts its grid into the
// main window's six grid fields, measured from the chosen printer's printable area. The
// grid in the fields can be kept as the user's own stock too.
#include <QAbstractTableModel>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/SettingsModel.h"
#include "common/Problem.h"
#include "print/CupsPrinter.h"
#include "stock/Grid.h"
#include "stock/StockCatalogue.h"
#include "stock/StockSearch.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace tagwright {

// The paper the chosen printer prints on, asked for when it is needed; nothing where it is not
// known (no printer, no answer).
using PrinterPageSource = std::function<std::optional<PrinterPage>()>;

// The products a search found, one a row.
class StockTableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Column { Brand, Part, Description, Labels, LabelSize, Paper, kColumns };

  using QAbstractTableModel::QAbstractTableModel;
  void SetHits(std::vector<StockHit> hits);
  const std::vector<StockHit>& Hits() const { return hits_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  std::vector<StockHit> hits_;
};

// A product drawn to scale: its paper, every label of its first layout in its shape, the first
// label marked.
class StockPicture : public QWidget {
 public:
  using QWidget::QWidget;
  void SetProduct(const Product* product);
  QSize sizeHint() const override { return {180, 240}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const Product* product_ = nullptr;
};

class StockWindow : public QWidget {
  Q_OBJECT

 public:
  // The catalogue is read once, from catalogueFile; the user's templates are added to it.
  StockWindow(SettingsModel& settings, PrinterPageSource printerPage, QWidget* parent = nullptr,
              const std::string& catalogueFile = FindCatalogueFile());

  // Searches as the operator's typing does.
  void SetSearch(const QString& text);
  // The products found, as the table shows them.
  const std::vector<StockHit>& Results() const { return model_->Hits(); }
  // Chooses the result of that row, as a click does; a row beyond the results chooses nothing.
  void Choose(int row);
  // The chosen product, or null.
  const Product* Chosen() const;
  // "Use this stock": the chosen product's grid into the six fields (and "Roll" for a roll).
  void UseChosen();
  // "Save as stock…" with the name given: the grid in the fields on the printer's paper, kept
  // as the user's stock under that name, then found by the search. The problem where it cannot
  // be.
  MaybeProblem SaveAsStock(const QString& name);

  // What the window says, for the tests: about the catalogue, about the chosen stock, about
  // the margins, and the warning (empty when there is none).
  QString CatalogueText() const;
  QString StockText() const;
  QString MarginsText() const;
  QString WarningText() const;

 protected:
  void showEvent(QShowEvent* event) override;

 signals:
  // The chosen stock was put into the fields.
  void StockChosen(const QString& brand, const QString& part);

 private:
  void AskPrinter();
  bool IsChosen(int row) const;
  void LoadStock();
  void Search();
  void ShowChosen();
  void AskAndSave();

  SettingsModel& settings_;
  PrinterPageSource printerPage_;
  std::optional<PrinterPage> page_;  // as last asked: when the window shows, and on Use and Save
  std::string catalogueFile_;
  StockCatalogue catalogue_;
  std::string chosenBrand_, chosenPart_;
  StockTableModel* model_ = nullptr;
  QLineEdit* search_ = nullptr;
  QTableView* table_ = nullptr;
  QLabel* catalogueLine_ = nullptr;
  StockPicture* picture_ = nullptr;
  QLabel* stockLine_ = nullptr;
  QLabel* marginsLine_ = nullptr;
  QLabel* warningLine_ = nullptr;
  QPushButton* use_ = nullptr;
};

}  // namespace tagwright
