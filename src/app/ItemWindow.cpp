#include "app/ItemWindow.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>
#include <limits>
#include <span>
#include <unordered_set>

#include "app/ItemFileDialog.h"
#include "app/ItemImportDialog.h"
#include "app/NewItemDialog.h"
#include "items/ConfigurationFile.h"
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

// The row header of the main window's current item: its number behind a marker.
constexpr const char* kCurrentMarker = "\u25B6 %1";
constexpr const char* kCurrentTip = "The item the main window shows now";

// Where the operator last left the window, in the program's configuration: the window stays above
// the main window, so it opens again where it hides what the operator can spare.
constexpr const char* kGeometryKey = "Items/WindowGeometry";

QString Q(const std::string& text) { return QString::fromStdString(text); }

// The current item's row: the table's font, in bold.
QFont Bold() {
  QFont font;
  font.setBold(true);
  return font;
}

}  // namespace

QString ItemFieldCaption(ItemField field) {
  for (const Column& column : kColumns)
    if (column.field == field) return QString::fromLatin1(column.caption);
  return field == ItemField::ValidFrom ? QString::fromLatin1(kValidFromCaption) : QString();
}

int ItemColumnCount() { return kColumnCount; }

ItemField ItemColumnField(int column) { return kColumns[column].field; }

std::string PutItemField(Item& item, ItemField field, const QString& text) {
  // A price, a name and a script as typed; a quantity without the blanks around it.
  return SetField(item, field, (field == ItemField::Quantity ? text.trimmed() : text).toStdString());
}

ItemTableModel::ItemTableModel(ItemStore& store, QObject* parent) : QAbstractTableModel(parent), store_(store) {}

void ItemTableModel::Show(std::vector<std::int64_t> ids) {
  beginResetModel();
  ids_ = std::move(ids);
  pages_.clear();
  told_ = false;
  endResetModel();
}

Item* ItemTableModel::Held(int row) const {
  const auto page = pages_.find(static_cast<std::size_t>(row / kPageRows));
  if (page == pages_.end()) return nullptr;
  Item& item = page->second[static_cast<std::size_t>(row % kPageRows)];
  return item.id != 0 ? &item : nullptr;
}

Item* ItemTableModel::Fetch(int row) const {
  if (row < 0 || row >= rowCount()) return nullptr;
  const auto page = static_cast<std::size_t>(row / kPageRows);
  if (pages_.count(page) == 0) {
    const std::size_t first = page * kPageRows;
    const auto ids =
        std::span<const std::int64_t>(ids_).subspan(first, std::min<std::size_t>(kPageRows, ids_.size() - first));
    std::vector<Item> rows(ids.size());  // id 0 where the item is no longer stored
    std::vector<Item> found;
    if (const MaybeProblem problem = store_.FetchByIds(ids, found)) {
      if (!told_) {
        told_ = true;
        auto* self = const_cast<ItemTableModel*>(this);
        QMetaObject::invokeMethod(
            self, [self, text = Q(problem->text)] { emit self->RowsUnread(text); }, Qt::QueuedConnection);
      }
    } else {
      std::size_t at = 0;  // found keeps the order of ids
      for (Item& item : found) {
        while (ids[at] != item.id) ++at;
        rows[at++] = std::move(item);
      }
    }
    // The pages farthest from this one make room for it.
    const auto distance = [page](std::size_t other) { return other > page ? other - page : page - other; };
    while (pages_.size() >= kPagesHeld) {
      const auto nearest = pages_.begin(), farthest = std::prev(pages_.end());
      pages_.erase(distance(nearest->first) > distance(farthest->first) ? nearest : farthest);
    }
    pages_.emplace(page, std::move(rows));
  }
  return Held(row);
}

const Item* ItemTableModel::ItemAt(int row) const { return Fetch(row); }

int ItemTableModel::RowOf(std::int64_t id) const {
  const auto it = std::find(ids_.begin(), ids_.end(), id);
  return it != ids_.end() ? static_cast<int>(it - ids_.begin()) : -1;
}

std::size_t ItemTableModel::RowsHeld() const {
  std::size_t rows = 0;
  for (const auto& [page, items] : pages_) rows += items.size();
  return rows;
}

void ItemTableModel::SetCurrent(std::int64_t id) {
  const int before = RowOf(current_);
  current_ = id;
  for (const int row : {before, RowOf(id)}) {
    if (row < 0) continue;
    RowChanged(row);
    emit headerDataChanged(Qt::Vertical, row, row);
  }
}

void ItemTableModel::RowChanged(int row) { emit dataChanged(index(row, 0), index(row, kColumnCount - 1)); }

int ItemTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(ids_.size());
}

int ItemTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumnCount; }

QVariant ItemTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const std::int64_t id = ids_[static_cast<std::size_t>(index.row())];
  if (role == Qt::FontRole) return id == current_ ? QVariant(Bold()) : QVariant();
  if (role == Qt::CheckStateRole && index.column() == 0) return ticked_.count(id) ? Qt::Checked : Qt::Unchecked;
  if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
  const Item* item = Fetch(index.row());
  if (item == nullptr) return {};
  const Column& column = kColumns[index.column()];
  if (column.field == ItemField::Quantity) return item->quantity;
  return Q(FieldText(*item, column.field));
}

QVariant ItemTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal)
    return role == Qt::DisplayRole ? QString::fromLatin1(kColumns[section].caption) : QVariant();
  const bool current = section >= 0 && section < rowCount() && ids_[static_cast<std::size_t>(section)] == current_;
  switch (role) {
    case Qt::DisplayRole: return current ? QString::fromUtf8(kCurrentMarker).arg(section + 1) : QVariant(section + 1);
    case Qt::FontRole: return current ? QVariant(Bold()) : QVariant();
    case Qt::ToolTipRole: return current ? QString::fromLatin1(kCurrentTip) : QVariant();
    default: return {};
  }
}

Qt::ItemFlags ItemTableModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
  if (index.column() == 0) f |= Qt::ItemIsUserCheckable;
  return f;
}

bool ItemTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || index.row() >= rowCount()) return false;
  const int r = index.row();
  const std::int64_t id = ids_[static_cast<std::size_t>(r)];
  if (role == Qt::CheckStateRole && index.column() == 0) {
    if (value.toInt() == Qt::Checked) {
      ticked_.insert(id);
    } else {
      ticked_.erase(id);
    }
    if (tickedOnly_ && !ticked_.count(id)) {
      // The table shows what will print: an item unticked there leaves it, and the rows after it
      // are read again at their new places.
      beginRemoveRows({}, r, r);
      ids_.erase(ids_.begin() + r);
      pages_.erase(pages_.lower_bound(static_cast<std::size_t>(r / kPageRows)), pages_.end());
      endRemoveRows();
    } else {
      emit dataChanged(index, index, {Qt::CheckStateRole});
    }
    emit TicksChanged();
    return true;
  }
  if (role != Qt::EditRole) return false;
  Item* row = Fetch(r);
  if (row == nullptr) return false;
  Item edited = *row;
  if (const std::string why = PutItemField(edited, kColumns[index.column()].field, value.toString()); !why.empty()) {
    emit ProblemRaised(Q(why));
    return false;
  }
  if (edited.SameContent(*row)) return true;
  Item stored;
  if (const MaybeProblem problem = store_.Update(edited, &stored)) {
    // Another till changed the item meanwhile: the row shows what it stored.
    if (stored.id == row->id) {
      *row = stored;
      RowChanged(r);
    }
    emit ProblemRaised(Q(problem->text));
    return false;
  }
  const bool renamed = edited.name != row->name;
  *row = edited;
  RowChanged(r);
  emit ItemEdited(renamed);
  return true;
}

ItemWindow::ItemWindow(QWidget* parent) : QWidget(parent, Qt::Tool) {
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
  // A double-click chooses the item: a cell is edited by typing into it, F2, or a click on the
  // chosen row.
  table_->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed |
                          QAbstractItemView::SelectedClicked);
  table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
  table_->horizontalHeader()->setStretchLastSection(true);
  // Column widths from one page of rows, not from the thousand the table would read.
  table_->horizontalHeader()->setResizeContentsPrecision(ItemTableModel::kPageRows);
  // Each column as wide as its caption, the name wider: it holds the tick too.
  table_->resizeColumnsToContents();
  table_->setColumnWidth(0, 220);
  table_->installEventFilter(this);

  unread_ = new QLabel(this);
  unread_->setObjectName(QStringLiteral("ItemRowsUnread"));
  unread_->setWordWrap(true);
  unread_->setStyleSheet(QStringLiteral("color: #b00000"));
  unread_->hide();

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
  layout->addWidget(unread_);
  layout->addLayout(bottom);
  resize(900, 500);
  restoreGeometry(
      QSettings(ConfigurationFile(), QSettings::IniFormat).value(QString::fromLatin1(kGeometryKey)).toByteArray());

  connect(search_, &QLineEdit::textChanged, this, &ItemWindow::Reload);
  connect(choice_, &QComboBox::currentIndexChanged, this, [this] {
    order_.Forget();  // a choice reads the names again, other tills' renames too
    Reload();
  });
  connect(model_, &ItemTableModel::ProblemRaised, this, &ItemWindow::ShowProblem);
  connect(model_, &ItemTableModel::RowsUnread, this, [this](const QString& text) {
    unread_->setText(text);
    unread_->show();
  });
  connect(model_, &ItemTableModel::ItemEdited, this, [this](bool renamed) {
    if (renamed) order_.Forget();
    emit SelectionChanged();
  });
  connect(model_, &ItemTableModel::TicksChanged, this, [this] {
    if (CurrentChoice() == Choice::Ticked) emit SelectionChanged();
  });
  connect(table_, &QTableView::doubleClicked, this, [this](const QModelIndex& index) { Choose(index.row()); });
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
  order_.Forget();
  if (MaybeProblem problem = Fill()) return problem;
  // The columns as wide as the first rows need in bold, as the current item's row shows.
  const QFont font = table_->font();
  QFont bold = font;
  bold.setBold(true);
  table_->setFont(bold);
  table_->resizeColumnsToContents();
  table_->setFont(font);
  table_->setColumnWidth(0, std::max(table_->columnWidth(0), 220));
  return {};
}

void ItemWindow::SetChoice(Choice choice) { choice_->setCurrentIndex(static_cast<int>(choice)); }

void ItemWindow::SetSearch(const QString& text) { search_->setText(text); }

ItemWindow::Choice ItemWindow::CurrentChoice() const { return static_cast<Choice>(choice_->currentIndex()); }

bool ItemWindow::Reload() {
  if (const MaybeProblem problem = Fill()) {
    ShowProblem(Q(problem->text));
    return false;
  }
  emit SelectionChanged();
  return true;
}

MaybeProblem ItemWindow::Fill() {
  std::vector<std::int64_t> ids;
  if (MaybeProblem problem = ReadSelectionIds(ids)) return problem;
  model_->SetTickedOnly(CurrentChoice() == Choice::Ticked);
  model_->Show(std::move(ids));
  unread_->hide();
  return std::nullopt;
}

MaybeProblem ItemWindow::ReadSelectionIds(std::vector<std::int64_t>& ids) {
  ids.clear();
  const std::string search = search_->text().toStdString();
  std::vector<std::int64_t> chosen;
  switch (CurrentChoice()) {
    case Choice::Ticked: chosen.assign(model_->Ticked().begin(), model_->Ticked().end()); break;
    case Choice::Found:
      if (MaybeProblem problem =
              search.empty() ? store_.AllIds(ItemOrder::Id, chosen) : store_.SearchIds(search, kMostFound, chosen))
        return problem;
      break;
    case Choice::ChangedSincePrinted:
      if (MaybeProblem problem = store_.ChangedSincePrintedIds(chosen)) return problem;
      break;
  }
  // The search narrows the other choices too: the table shows exactly what will print.
  if (!search.empty() && CurrentChoice() != Choice::Found) {
    std::vector<std::int64_t> found;
    if (MaybeProblem problem = store_.SearchIds(search, kMostFound, found)) return problem;
    const std::unordered_set<std::int64_t> matching(found.begin(), found.end());
    std::erase_if(chosen, [&matching](std::int64_t id) { return matching.count(id) == 0; });
  }
  // In name order; the names are read again where they changed, or where an item is new to them.
  if (!order_.IsRead()) {
    if (MaybeProblem problem = order_.Read(store_)) return problem;
  }
  if (order_.Of(chosen, ids)) return std::nullopt;
  if (MaybeProblem problem = order_.Read(store_)) return problem;
  static_cast<void>(order_.Of(chosen, ids));  // an item deleted meanwhile is left out
  return std::nullopt;
}

std::vector<Item> ItemWindow::Selection() {
  std::vector<Item> items;
  const MaybeProblem problem = store_.ForEach(model_->Ids(), [&items](const Item& item) {
    items.push_back(item);
    return true;
  });
  if (problem) {
    ShowProblem(Q(problem->text));
    items.clear();
  }
  return items;
}

void ItemWindow::MarkPrinted(const std::vector<std::int64_t>& ids) {
  if (ids.empty()) return;
  if (const MaybeProblem problem = store_.MarkPrinted(ids)) ShowProblem(Q(problem->text));
}

void ItemWindow::ShowCurrent(std::int64_t id) {
  model_->SetCurrent(id);
  if (const int row = model_->RowOf(id); row >= 0) table_->scrollTo(model_->index(row, 0));
}

void ItemWindow::Present() {
  setWindowState(windowState() & ~Qt::WindowMinimized);
  show();
  raise();
  activateWindow();
}

void ItemWindow::Choose(int row) {
  if (row < 0 || row >= model_->rowCount()) return;
  const int column = std::max(table_->currentIndex().column(), 0);
  table_->setCurrentIndex(model_->index(row, column));
  table_->scrollTo(model_->index(row, column));
  emit ItemChosen(static_cast<std::size_t>(row));
}

bool ItemWindow::eventFilter(QObject* watched, QEvent* event) {
  // Home and End, with Ctrl or without, go to the first and the last item of the selection; the
  // cells of a row are reached with the arrow keys and Tab.
  if (watched == table_ && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool plain = (key->modifiers() & ~(Qt::ControlModifier | Qt::KeypadModifier)) == Qt::NoModifier;
    if (plain && (key->key() == Qt::Key_Home || key->key() == Qt::Key_End)) {
      Choose(key->key() == Qt::Key_Home ? 0 : model_->rowCount() - 1);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

NewItemDialog* ItemWindow::AddItem() {
  auto* dialog = new NewItemDialog(store_, this);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  connect(dialog, &NewItemDialog::Added, this, [this](std::int64_t id) {
    order_.Forget();
    // The new item shows: the search that would hide it is cleared, and among the ticked items
    // it is ticked.
    if (CurrentChoice() == Choice::Ticked) model_->Tick(id);
    {
      const QSignalBlocker quiet(search_);
      search_->clear();
    }
    Reload();
    if (const int row = model_->RowOf(id); row >= 0) {
      table_->setCurrentIndex(model_->index(row, 0));
      table_->scrollTo(model_->index(row, 0));
    }
  });
  dialog->open();
  return dialog;
}

void ItemWindow::DeleteCurrent() {
  const int row = table_->currentIndex().row();
  if (row < 0 || row >= model_->rowCount()) return;
  const std::int64_t id = model_->Ids()[static_cast<std::size_t>(row)];
  Item deleted;
  if (const MaybeProblem problem = store_.Delete(id, deleted)) {
    ShowProblem(Q(problem->text));
    return;
  }
  deleted_ = deleted;
  haveDeleted_ = true;
  undo_->setEnabled(true);
  model_->Untick(id);
  Reload();
}

void ItemWindow::UndoDelete() {
  if (!haveDeleted_) return;
  if (const MaybeProblem problem = store_.Restore(deleted_)) {
    ShowProblem(Q(problem->text));
    return;
  }
  haveDeleted_ = false;
  undo_->setEnabled(false);
  Reload();
}

ItemImportDialog* ItemWindow::ImportFile(const std::string& path) {
  auto* dialog = new ItemImportDialog(store_, windowSymbology_ ? windowSymbology_() : std::string(), this);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  if (const MaybeProblem problem = dialog->Load(path)) {
    delete dialog;
    ShowProblem(Q(problem->text));
    return nullptr;
  }
  connect(dialog, &ItemImportDialog::Imported, this, [this] {
    order_.Forget();
    // A new week's list prints from its first item, wherever the last one stood.
    if (Reload()) emit ItemChosen(0);
  });
  dialog->open();
  return dialog;
}

void ItemWindow::ExportTo(const std::string& path) {
  if (!Reload()) return;
  if (const MaybeProblem problem = ExportItems(store_, model_->Ids(), path)) ShowProblem(Q(problem->text));
}

void ItemWindow::ShowProblem(const QString& text) { QMessageBox::warning(this, windowTitle(), text, QMessageBox::Ok); }

void ItemWindow::closeEvent(QCloseEvent* event) {
  QSettings(ConfigurationFile(), QSettings::IniFormat).setValue(QString::fromLatin1(kGeometryKey), saveGeometry());
  QWidget::closeEvent(event);
  emit Closed();
}

}  // namespace tagwright
