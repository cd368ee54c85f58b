#include "app/ItemWindow.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>
#include <limits>
#include <span>

#include "app/ItemFileDialog.h"
#include "app/ItemImportDialog.h"
#include "items/ItemExport.h"
#include "items/ItemImport.h"

namespace tagwright {
namespace {

// The table's columns, left to right: the name first, with the tick that selects an item. The
// day of a list's line has a caption (the import's choice of fields shows it) but no column: a
// stored item's prices are those last set.
struct Column {
  ItemField field;
  const char* caption;
};
constexpr Column kColumns[] = {
    {ItemField::Name, "Item Name"},
    {ItemField::StockNo, "Stock No"},
    {ItemField::Barcode, "Barcode"},
    {ItemField::Script, "Script"},
    {ItemField::NormalPriceExcl, "Normal Price Excl Tax"},
    {ItemField::NormalPriceIncl, "Normal Price Incl Tax"},
    {ItemField::SpecialPriceExcl, "Special Price Excl Tax"},
    {ItemField::SpecialPriceIncl, "Special Price Incl Tax"},
    {ItemField::Symbology, "Barcode Type"},
    {ItemField::Quantity, "Quantity"},
    {ItemField::SpecialFrom, "Special From"},
    {ItemField::SpecialTo, "Special To"},
    {ItemField::NetQuantity, "Net Quantity"},
    {ItemField::Unit, "Unit"},
    {ItemField::Perishable, "Perishable"},
    {ItemField::Batch, "Batch"},
    {ItemField::Expiry, "Expiry"},
    {ItemField::BestBefore, "Best Before"},
};
constexpr int kColumnCount = static_cast<int>(std::size(kColumns));
constexpr const char* kValidFromCaption = "Prices From";

// The most items a search shows and a selection holds.
constexpr int kMostFound = 1000000;

constexpr const char* kChoices[] = {"Items ticked", "All items found", "Changed since last printed"};

}  // namespace

QString ItemFieldCaption(ItemField field) {
  for (const Column& column : kColumns)
    if (column.field == field) return QString::fromLatin1(column.caption);
  return field == ItemField::ValidFrom ? QString::fromLatin1(kValidFromCaption) : QString();
}

ItemTableModel::ItemTableModel(ItemStore& store, QObject* parent) : QAbstractTableModel(parent), store_(store) {}

MaybeProblem ItemTableModel::Reload(const std::string& search) {
  beginResetModel();
  search_ = search;
  rows_.clear();
  total_ = 0;
  MaybeProblem problem = search_.empty() ? store_.Count(total_) : store_.Search(search_, kMostFound, rows_);
  if (problem) rows_.clear(), total_ = 0;
  endResetModel();
  // The first page at once: the view asks for the following ones as they scroll into view.
  if (canFetchMore({})) fetchMore({});
  return problem;
}

int ItemTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int ItemTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumnCount; }

QVariant ItemTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const Item& item = rows_[static_cast<std::size_t>(index.row())];
  const Column& column = kColumns[index.column()];
  if (role == Qt::CheckStateRole && index.column() == 0) return ticked_.count(item.id) ? Qt::Checked : Qt::Unchecked;
  if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
  if (column.field == ItemField::Quantity) return item.quantity;
  return QString::fromStdString(FieldText(item, column.field));
}

QVariant ItemTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Vertical) return section + 1;
  return QString::fromLatin1(kColumns[section].caption);
}

Qt::ItemFlags ItemTableModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
  if (index.column() == 0) f |= Qt::ItemIsUserCheckable;
  return f;
}

bool ItemTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || index.row() >= rowCount()) return false;
  Item& row = rows_[static_cast<std::size_t>(index.row())];
  if (role == Qt::CheckStateRole && index.column() == 0) {
    if (value.toInt() == Qt::Checked) {
      ticked_.insert(row.id);
    } else {
      ticked_.erase(row.id);
    }
    emit dataChanged(index, index, {Qt::CheckStateRole});
    emit TicksChanged();
    return true;
  }
  if (role != Qt::EditRole) return false;
  Item edited = row;
  const Column& column = kColumns[index.column()];
  const QString typed = value.toString();
  // A price, a name and a script as typed; a quantity without the blanks around it.
  if (const std::string why =
          SetField(edited, column.field, (column.field == ItemField::Quantity ? typed.trimmed() : typed).toStdString());
      !why.empty()) {
    emit ProblemRaised(QString::fromStdString(why));
    return false;
  }
  if (edited.SameContent(row)) return true;
  Item stored;
  if (const MaybeProblem problem = store_.Update(edited, &stored)) {
    // Another till changed the item meanwhile: the row shows what it stored.
    if (stored.id == row.id) {
      row = stored;
      emit dataChanged(this->index(index.row(), 0), this->index(index.row(), kColumnCount - 1));
    }
    emit ProblemRaised(QString::fromStdString(problem->text));
    return false;
  }
  row = edited;
  emit dataChanged(this->index(index.row(), 0), this->index(index.row(), kColumnCount - 1));
  emit ItemEdited();
  return true;
}

bool ItemTableModel::canFetchMore(const QModelIndex& parent) const {
  return !parent.isValid() && search_.empty() && static_cast<std::int64_t>(rows_.size()) < total_;
}

void ItemTableModel::fetchMore(const QModelIndex& parent) {
  if (!canFetchMore(parent)) return;
  std::vector<Item> page;
  if (const MaybeProblem problem =
          store_.FetchPage(static_cast<std::int64_t>(rows_.size()), kPageRows, ItemOrder::Name, page)) {
    total_ = static_cast<std::int64_t>(rows_.size());  // no more fetching after a failure
    emit ProblemRaised(QString::fromStdString(problem->text));
    return;
  }
  if (page.empty()) {
    total_ = static_cast<std::int64_t>(rows_.size());  // the list shrank meanwhile
    return;
  }
  const int first = rowCount();
  beginInsertRows({}, first, first + static_cast<int>(page.size()) - 1);
  rows_.insert(rows_.end(), std::make_move_iterator(page.begin()), std::make_move_iterator(page.end()));
  endInsertRows();
}

ItemWindow::ItemWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("ItemWindow"));
  setWindowTitle(QStringLiteral("Items"));
  model_ = new ItemTableModel(store_, this);

  search_ = new QLineEdit(this);
  search_->setObjectName(QStringLiteral("ItemSearch"));
  search_->setPlaceholderText(QStringLiteral("Name, stock number or barcode"));
  search_->setClearButtonEnabled(true);
  choice_ = new QComboBox(this);
  choice_->setObjectName(QStringLiteral("ItemChoice"));
  for (const char* text : kChoices) choice_->addItem(QString::fromLatin1(text));
  choice_->setCurrentIndex(static_cast<int>(Choice::Found));

  table_ = new QTableView(this);
  table_->setObjectName(QStringLiteral("ItemTable"));
  table_->setModel(model_);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::AnyKeyPressed);
  table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
  table_->horizontalHeader()->setStretchLastSection(true);
  // Each column as wide as its caption, the name wider: it holds the tick too.
  table_->resizeColumnsToContents();
  table_->setColumnWidth(0, 220);

  auto* add = new QPushButton(QStringLiteral("&Add"), this);
  add->setObjectName(QStringLiteral("AddItem"));
  auto* remove = new QPushButton(QStringLiteral("&Delete"), this);
  remove->setObjectName(QStringLiteral("DeleteItem"));
  undo_ = new QPushButton(QStringLiteral("&Undo delete"), this);
  undo_->setObjectName(QStringLiteral("UndoDelete"));
  undo_->setEnabled(false);
  auto* import = new QPushButton(QStringLiteral("&Import..."), this);
  import->setObjectName(QStringLiteral("ImportItems"));
  auto* exportButton = new QPushButton(QStringLiteral("E&xport..."), this);
  exportButton->setObjectName(QStringLiteral("ExportItems"));
  auto* close = new QPushButton(QStringLiteral("&Close"), this);
  close->setObjectName(QStringLiteral("CloseItems"));

  auto* top = new QHBoxLayout;
  auto* searchLabel = new QLabel(QStringLiteral("&Search"), this);
  searchLabel->setBuddy(search_);
  top->addWidget(searchLabel);
  top->addWidget(search_, 1);
  auto* choiceLabel = new QLabel(QStringLiteral("&Tickets for"), this);
  choiceLabel->setBuddy(choice_);
  top->addWidget(choiceLabel);
  top->addWidget(choice_);
  auto* bottom = new QHBoxLayout;
  for (QPushButton* b : {add, remove, undo_}) bottom->addWidget(b);
  bottom->addStretch(1);
  bottom->addWidget(import);
  bottom->addWidget(exportButton);
  bottom->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(table_, 1);
  layout->addLayout(bottom);
  resize(900, 500);

  connect(search_, &QLineEdit::textChanged, this, [this] {
    // A list that cannot be read was said once: the selection stays as it was.
    if (Reload() && choice_->currentIndex() == static_cast<int>(Choice::Found)) emit SelectionChanged();
  });
  connect(choice_, &QComboBox::currentIndexChanged, this, &ItemWindow::SelectionChanged);
  connect(model_, &ItemTableModel::ProblemRaised, this, &ItemWindow::ShowProblem);
  connect(model_, &ItemTableModel::ItemEdited, this, &ItemWindow::SelectionChanged);
  connect(model_, &ItemTableModel::TicksChanged, this, [this] {
    if (choice_->currentIndex() == static_cast<int>(Choice::Ticked)) emit SelectionChanged();
  });
  connect(add, &QPushButton::clicked, this, &ItemWindow::AddItem);
  connect(remove, &QPushButton::clicked, this, &ItemWindow::DeleteCurrent);
  connect(undo_, &QPushButton::clicked, this, &ItemWindow::UndoDelete);
  connect(import, &QPushButton::clicked, this, [this] {
    const QString path = AskItemFileToImport(this);
    if (!path.isEmpty()) ImportFile(path.toStdString());
  });
  connect(exportButton, &QPushButton::clicked, this, [this] {
    const QString path = AskItemFileToExport(this);
    if (!path.isEmpty()) ExportTo(path.toStdString());
  });
  connect(close, &QPushButton::clicked, this, &QWidget::close);
}

ItemWindow::~ItemWindow() = default;

MaybeProblem ItemWindow::Open(const std::string& path) {
  if (MaybeProblem problem = store_.Open(path)) return problem;
  if (MaybeProblem problem = model_->Reload({})) return problem;
  // The columns as wide as the first rows need.
  table_->resizeColumnsToContents();
  table_->setColumnWidth(0, std::max(table_->columnWidth(0), 220));
  return {};
}

void ItemWindow::SetChoice(Choice choice) { choice_->setCurrentIndex(static_cast<int>(choice)); }

void ItemWindow::SetSearch(const QString& text) { search_->setText(text); }

bool ItemWindow::Reload() {
  const MaybeProblem problem = model_->Reload(search_->text().toStdString());
  if (problem) ShowProblem(QString::fromStdString(problem->text));
  return !problem;
}

std::vector<Item> ItemWindow::Selection() {
  std::vector<Item> items;
  if (const MaybeProblem problem = ReadSelection(items)) {
    ShowProblem(QString::fromStdString(problem->text));
    items.clear();
  }
  return items;
}

std::vector<std::int64_t> ItemWindow::SelectionIds() {
  std::vector<std::int64_t> ids;
  if (const MaybeProblem problem = ReadSelectionIds(ids)) {
    ShowProblem(QString::fromStdString(problem->text));
    ids.clear();
  }
  return ids;
}

MaybeProblem ItemWindow::ReadSelectionIds(std::vector<std::int64_t>& ids) {
  ids.clear();
  switch (static_cast<Choice>(choice_->currentIndex())) {
    case Choice::Ticked: ids.assign(model_->Ticked().begin(), model_->Ticked().end()); return std::nullopt;
    case Choice::Found:
      if (!model_->SearchText().empty()) return store_.SearchIds(model_->SearchText(), kMostFound, ids);
      return store_.AllIds(ItemOrder::Name, ids);
    case Choice::ChangedSincePrinted: return store_.ChangedSincePrintedIds(ids);
  }
  return std::nullopt;
}

MaybeProblem ItemWindow::ReadSelection(std::vector<Item>& items) {
  items.clear();
  std::vector<std::int64_t> ids;
  if (MaybeProblem problem = ReadSelectionIds(ids)) return problem;
  constexpr std::size_t kAtATime = 500;
  std::vector<Item> some;
  for (std::size_t at = 0; at < ids.size(); at += kAtATime) {
    const auto part = std::span<const std::int64_t>(ids).subspan(at, std::min(kAtATime, ids.size() - at));
    if (MaybeProblem problem = store_.FetchByIds(part, some)) return problem;
    std::move(some.begin(), some.end(), std::back_inserter(items));
  }
  return std::nullopt;
}

void ItemWindow::MarkPrinted(const std::vector<std::int64_t>& ids) {
  if (ids.empty()) return;
  if (const MaybeProblem problem = store_.MarkPrinted(ids)) ShowProblem(QString::fromStdString(problem->text));
}

void ItemWindow::AddItem() {
  Item item;
  if (const MaybeProblem problem = store_.Add(item)) {
    ShowProblem(QString::fromStdString(problem->text));
    return;
  }
  // A new item has no name yet: it is the first row of every item, where its name is typed.
  {
    const QSignalBlocker quiet(search_);
    search_->clear();
  }
  Reload();
  const std::vector<Item>& rows = model_->Rows();
  const auto it = std::find_if(rows.begin(), rows.end(), [&](const Item& r) { return r.id == item.id; });
  if (it != rows.end()) {
    const QModelIndex cell = model_->index(static_cast<int>(it - rows.begin()), 0);
    table_->setCurrentIndex(cell);
    table_->edit(cell);
  }
  emit SelectionChanged();
}

void ItemWindow::DeleteCurrent() {
  const int row = table_->currentIndex().row();
  if (row < 0 || row >= model_->rowCount()) return;
  const std::int64_t id = model_->Rows()[static_cast<std::size_t>(row)].id;
  Item deleted;
  if (const MaybeProblem problem = store_.Delete(id, deleted)) {
    ShowProblem(QString::fromStdString(problem->text));
    return;
  }
  deleted_ = deleted;
  haveDeleted_ = true;
  undo_->setEnabled(true);
  model_->Untick(id);
  Reload();
  emit SelectionChanged();
}

void ItemWindow::UndoDelete() {
  if (!haveDeleted_) return;
  if (const MaybeProblem problem = store_.Restore(deleted_)) {
    ShowProblem(QString::fromStdString(problem->text));
    return;
  }
  haveDeleted_ = false;
  undo_->setEnabled(false);
  Reload();
  emit SelectionChanged();
}

ItemImportDialog* ItemWindow::ImportFile(const std::string& path) {
  auto* dialog = new ItemImportDialog(store_, windowSymbology_ ? windowSymbology_() : std::string(), this);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  if (const MaybeProblem problem = dialog->Load(path)) {
    delete dialog;
    ShowProblem(QString::fromStdString(problem->text));
    return nullptr;
  }
  connect(dialog, &ItemImportDialog::Imported, this, [this] {
    Reload();
    emit SelectionChanged();
  });
  dialog->open();
  return dialog;
}

void ItemWindow::ExportTo(const std::string& path) {
  std::vector<std::int64_t> ids;
  MaybeProblem problem = ReadSelectionIds(ids);
  if (!problem) problem = ExportItems(store_, ids, path);
  if (problem) ShowProblem(QString::fromStdString(problem->text));
}

void ItemWindow::ShowProblem(const QString& text) { QMessageBox::warning(this, windowTitle(), text, QMessageBox::Ok); }

void ItemWindow::closeEvent(QCloseEvent* event) {
  QWidget::closeEvent(event);
  emit Closed();
}

}  // namespace tagwright
