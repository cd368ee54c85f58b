#include "app/ItemImportDialog.h"

#include <QBrush>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "app/ItemWindow.h"
#include "app/Pointer.h"
#include "items/HeaderMemoryFile.h"

namespace tagwright {
namespace {

// The lines of the file whose fields the columns step shows beside each column's name.
constexpr int kSampleLines = 3;
constexpr int kLeaveOut = -1;

QString Utf8(const std::string& text) { return QString::fromStdString(text); }

struct SeparatorChoice {
  char separator;
  const char* caption;
};
constexpr SeparatorChoice kSeparators[] = {{',', "Comma"}, {';', "Semicolon"}, {'\t', "Tab"}};

struct EncodingChoice {
  CsvEncoding encoding;
  const char* caption;
};
constexpr EncodingChoice kEncodings[] = {{CsvEncoding::Utf8, "UTF-8"}, {CsvEncoding::Windows1252, "Windows-1252"}};

QString SeparatorCaption(char separator) {
  for (const SeparatorChoice& c : kSeparators)
    if (c.separator == separator) return QString::fromLatin1(c.caption);
  return {};
}

QString EncodingCaption(CsvEncoding encoding) {
  for (const EncodingChoice& c : kEncodings)
    if (c.encoding == encoding) return QString::fromLatin1(c.caption);
  return {};
}

QString Detected(const QString& found) { return QStringLiteral("Detected (%1)").arg(found); }

// The plan's table, left to right.
enum PlanColumn { kLine, kWhat, kName, kStockNo, kBarcode, kChanges, kReason, kPlanColumns };

// "New", "Changed": the kind of line as a table's cell.
QString KindCaption(LineKind kind) {
  QString words = QString::fromLatin1(LineKindWords(kind));
  if (!words.isEmpty()) words[0] = words[0].toUpper();
  return words;
}

// How a column's box came by its field, for its tool tip.
QString HowChosen(ColumnSource source) {
  switch (source) {
    case ColumnSource::Remembered: return QStringLiteral("As chosen for this header at an earlier import.");
    case ColumnSource::Guessed: return QStringLiteral("Guessed from the header's words: check it.");
    case ColumnSource::ListHeader:
    case ColumnSource::Told:
    case ColumnSource::None: break;
  }
  return {};
}

}  // namespace

void ImportPlanModel::SetPlan(const ImportPlan* plan) {
  beginResetModel();
  plan_ = plan;
  endResetModel();
}

int ImportPlanModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() || plan_ == nullptr ? 0 : static_cast<int>(plan_->lines.size());
}

int ImportPlanModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kPlanColumns; }

QVariant ImportPlanModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const PlanLine& line = plan_->lines[static_cast<std::size_t>(index.row())];
  if (role == Qt::ForegroundRole && line.kind == LineKind::Rejected) return QBrush(Qt::darkRed);
  // The changes and the reason whole where the column cuts them short.
  if (role == Qt::ToolTipRole && index.column() == kReason && !line.reason.empty()) return Utf8(line.reason);
  if (role == Qt::ToolTipRole && index.column() == kChanges) {
    const std::string changes = ChangesInWords(line);
    return changes.empty() ? QVariant() : QVariant(Utf8(changes));
  }
  if (role != Qt::DisplayRole) return {};
  switch (index.column()) {
    case kLine: return line.line;
    case kWhat: return KindCaption(line.kind);
    case kName: return Utf8(line.Shown().name);
    case kStockNo: return Utf8(line.Shown().stockNo);
    case kBarcode: return Utf8(line.Shown().barcode);
    case kChanges: return Utf8(ChangesInWords(line));
    case kReason: return Utf8(line.reason);
  }
  return {};
}

QVariant ImportPlanModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
  switch (section) {
    case kLine: return QStringLiteral("Line");
    case kWhat: return QStringLiteral("What happens");
    case kName: return ItemFieldCaption(ItemField::Name);
    case kStockNo: return ItemFieldCaption(ItemField::StockNo);
    case kBarcode: return ItemFieldCaption(ItemField::Barcode);
    case kChanges: return QStringLiteral("Changes (old -> new)");
    case kReason: return QStringLiteral("Why not");
  }
  return {};
}

ItemImportDialog::ItemImportDialog(ItemStore& store, const std::string& windowSymbology, QWidget* parent)
    : QDialog(parent), store_(store) {
  options_.windowSymbology = windowSymbology;
  setObjectName(QStringLiteral("ItemImport"));
  setWindowTitle(QStringLiteral("Import Items"));

  // The columns step.
  separator_ = new QComboBox(this);
  separator_->setObjectName(QStringLiteral("ImportSeparator"));
  separator_->addItem(Detected({}), 0);
  for (const SeparatorChoice& c : kSeparators) separator_->addItem(QString::fromLatin1(c.caption), c.separator);
  encoding_ = new QComboBox(this);
  encoding_->setObjectName(QStringLiteral("ImportEncoding"));
  encoding_->addItem(Detected({}), static_cast<int>(CsvEncoding::Detect));
  for (const EncodingChoice& c : kEncodings)
    encoding_->addItem(QString::fromLatin1(c.caption), static_cast<int>(c.encoding));
  columns_ = new QTableWidget(this);
  columns_->setObjectName(QStringLiteral("ImportColumns"));
  columns_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  columns_->setSelectionMode(QAbstractItemView::NoSelection);
  columns_->verticalHeader()->hide();
  columns_->horizontalHeader()->setStretchLastSection(true);
  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("ImportStatus"));
  status_->setWordWrap(true);
  status_->setTextInteractionFlags(Qt::TextSelectableByMouse);

  auto* columnsPage = new QWidget(this);
  auto* choices = new QFormLayout;
  choices->addRow(QStringLiteral("&Separator"), separator_);
  choices->addRow(QStringLiteral("&Encoding"), encoding_);
  auto* columnsLayout = new QVBoxLayout(columnsPage);
  columnsLayout->setContentsMargins(0, 0, 0, 0);
  columnsLayout->addWidget(new QLabel(QStringLiteral("Which item field does each column of the file fill?"), this));
  columnsLayout->addLayout(choices);
  columnsLayout->addWidget(columns_, 1);
  columnsLayout->addWidget(status_);

  // The plan step.
  summary_ = new QLabel(this);
  summary_->setObjectName(QStringLiteral("ImportSummary"));
  planModel_ = new ImportPlanModel(this);
  lines_ = new QTableView(this);
  lines_->setObjectName(QStringLiteral("ImportLines"));
  lines_->setModel(planModel_);
  lines_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lines_->setSelectionBehavior(QAbstractItemView::SelectRows);
  lines_->verticalHeader()->hide();
  // Rows of one height and columns of set widths: nothing measures the lines of a long plan.
  lines_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  lines_->verticalHeader()->setDefaultSectionSize(lines_->fontMetrics().height() + 6);
  lines_->horizontalHeader()->setStretchLastSection(true);
  // Each column as wide as a caption or a long value of its own.
  for (const auto& [column, widest] : {std::pair{kLine, "Line 000000"},
                                       {kWhat, "What happens"},
                                       {kName, "Item name of some length"},
                                       {kStockNo, "Stock No 000"},
                                       {kBarcode, "0000000000000000"},
                                       {kChanges, "normal price including tax \"0,00\" -> \"0,00\""}})
    lines_->setColumnWidth(column, lines_->fontMetrics().horizontalAdvance(QLatin1String(widest)) + 12);
  auto* planPage = new QWidget(this);
  auto* planLayout = new QVBoxLayout(planPage);
  planLayout->setContentsMargins(0, 0, 0, 0);
  planLayout->addWidget(summary_);
  planLayout->addWidget(lines_, 1);

  steps_ = new QStackedWidget(this);
  steps_->addWidget(columnsPage);
  steps_->addWidget(planPage);

  back_ = new QPushButton(QStringLiteral("< &Columns"), this);
  back_->setObjectName(QStringLiteral("ImportBack"));
  next_ = new QPushButton(QStringLiteral("&Next >"), this);
  next_->setObjectName(QStringLiteral("ImportNext"));
  import_ = new QPushButton(QStringLiteral("&Import"), this);
  import_->setObjectName(QStringLiteral("ImportApply"));
  cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
  cancel_->setObjectName(QStringLiteral("ImportCancel"));
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(back_);
  buttons->addStretch(1);
  for (QPushButton* b : {next_, import_, cancel_}) buttons->addWidget(b);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(steps_, 1);
  layout->addLayout(buttons);
  resize(820, 480);

  const auto reread = [this] {
    ReadColumns();
    Replan();
  };
  connect(separator_, &QComboBox::currentIndexChanged, this, reread);
  connect(encoding_, &QComboBox::currentIndexChanged, this, reread);
  connect(next_, &QPushButton::clicked, this, [this] { ShowStep(Step::Plan); });
  connect(back_, &QPushButton::clicked, this, [this] { ShowStep(Step::Columns); });
  connect(import_, &QPushButton::clicked, this, &ItemImportDialog::Import);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

ItemImportDialog::~ItemImportDialog() = default;

MaybeProblem ItemImportDialog::Load(const std::string& path) {
  ShowBusyPointer();
  const MaybeProblem problem = Read(path);
  RestoreNormalPointer();
  if (problem) return problem;
  // Columns whose fields only the list's own names and earlier imports gave need no look.
  const bool mapped = std::all_of(choices_.begin(), choices_.end(), [](const ColumnChoice& c) {
    return (c.source == ColumnSource::ListHeader && c.field) || c.source == ColumnSource::Remembered;
  });
  ShowStep(planned_ && mapped ? Step::Plan : Step::Columns);
  return std::nullopt;
}

// The file read, its columns shown and its import planned with what was chosen so far.
MaybeProblem ItemImportDialog::Read(const std::string& path) {
  path_ = path;
  setWindowTitle(QStringLiteral("Import Items: %1").arg(QFileInfo(QString::fromStdString(path)).fileName()));
  if (MaybeProblem problem = store_.All(stored_)) return problem;
  remembered_ = RememberedColumns();
  told_ = {};
  ReadColumns();
  Replan();
  // A file that gives no header line at all cannot be helped by choosing its columns.
  if (!planned_ && table_.records.empty()) return problem_;
  return std::nullopt;
}

ItemImportDialog::Step ItemImportDialog::CurrentStep() const { return static_cast<Step>(steps_->currentIndex()); }

int ItemImportDialog::FileColumns() const { return columns_->rowCount(); }

QString ItemImportDialog::FileColumnHeader(int column) const { return columns_->item(column, 0)->text(); }

QComboBox* ItemImportDialog::FileColumnField(int column) const {
  return qobject_cast<QComboBox*>(columns_->cellWidget(column, 1));
}

QString ItemImportDialog::Status() const { return status_->text(); }

QString ItemImportDialog::Summary() const { return summary_->text(); }

// Splits the file as the separator and the encoding chosen say, and shows one row per column of
// its header, each box at the field that planning gives the column.
void ItemImportDialog::ReadColumns() {
  options_.csv.separator = static_cast<char>(separator_->currentData().toInt());
  options_.csv.encoding = static_cast<CsvEncoding>(encoding_->currentData().toInt());
  // The header and the sample lines are all the step shows.
  if (ReadCsv(CsvFile(path_), options_.csv, table_, kSampleLines + 1)) table_.records.clear();
  if (options_.csv.separator == 0) separator_->setItemText(0, Detected(SeparatorCaption(table_.separator)));
  if (options_.csv.encoding == CsvEncoding::Detect)
    encoding_->setItemText(0, Detected(EncodingCaption(table_.encoding)));

  const std::vector<std::string> header =
      table_.records.empty() ? std::vector<std::string>{} : table_.records[0].fields;
  const int samples = std::max(0, static_cast<int>(table_.records.size()) - 1);
  columns_->clear();
  columns_->setRowCount(static_cast<int>(header.size()));
  columns_->setColumnCount(2 + samples);
  QStringList captions{QStringLiteral("Column"), QStringLiteral("Item field")};
  for (int s = 1; s <= samples; ++s)
    captions << QStringLiteral("Line %1").arg(table_.records[static_cast<std::size_t>(s)].line);
  columns_->setHorizontalHeaderLabels(captions);

  // The fields that columns named by the header's own words hold: no other column can have them.
  header_.clear();
  for (const std::string& name : header) header_.push_back(ForReading(name, table_.encoding));
  UseChoices();
  bool named[kItemFieldCount] = {};
  for (const ColumnChoice& choice : choices_)
    if (choice.source == ColumnSource::ListHeader && choice.field)
      named[static_cast<std::size_t>(*choice.field)] = true;

  for (std::size_t i = 0; i < header.size(); ++i) {
    const int row = static_cast<int>(i);
    columns_->setItem(row, 0, new QTableWidgetItem(Utf8(header_[i])));
    for (int s = 1; s <= samples; ++s) {
      const std::vector<std::string>& fields = table_.records[static_cast<std::size_t>(s)].fields;
      columns_->setItem(
          row, 1 + s,
          new QTableWidgetItem(i < fields.size() ? Utf8(ForReading(fields[i], table_.encoding)) : QString()));
    }
    auto* box = new QComboBox;
    box->setObjectName(QStringLiteral("ImportField%1").arg(row));
    box->addItem(QStringLiteral("(leave out)"), kLeaveOut);
    for (std::size_t f = 0; f < kItemFieldCount; ++f)
      box->addItem(ItemFieldCaption(static_cast<ItemField>(f)), static_cast<int>(f));

    // A column of the same name as an earlier one: planning cannot tell them apart, and gives
    // the field to the earlier.
    bool repeated = false;
    for (std::size_t j = 0; j < i && !repeated; ++j)
      repeated = FieldOfHeader(header[i], ImportOptions{{}, {{header[j], ItemField::Barcode}}, {}}).has_value();
    const ColumnChoice& choice = choices_[i];
    box->setCurrentIndex(choice.field ? static_cast<int>(*choice.field) + 1 : 0);
    if (choice.source == ColumnSource::ListHeader || repeated) {
      box->setEnabled(false);
      box->setToolTip(choice.source == ColumnSource::ListHeader && choice.field
                          ? QStringLiteral("The header names this column's field.")
                          : QStringLiteral("An earlier column has the same name."));
    } else {
      box->setToolTip(HowChosen(choice.source));
      auto* entries = qobject_cast<QStandardItemModel*>(box->model());
      for (std::size_t f = 0; f < kItemFieldCount; ++f)
        if (named[f]) entries->item(static_cast<int>(f) + 1)->setEnabled(false);
    }
    connect(box, &QComboBox::currentIndexChanged, this, [this, row] { ColumnChosen(row); });
    columns_->setCellWidget(row, 1, box);
  }
  columns_->resizeColumnsToContents();
}

// A field is filled by one column: the one just chosen takes it from any other. What the boxes
// say is what the operator told, whatever guessed or remembered it first.
void ItemImportDialog::ColumnChosen(int column) {
  const int field = FileColumnField(column)->currentData().toInt();
  for (int row = 0; row < FileColumns(); ++row) {
    QComboBox* box = FileColumnField(row);
    if (!box->isEnabled()) continue;
    if (row != column && field != kLeaveOut && box->currentData().toInt() == field) {
      const QSignalBlocker quiet(box);
      box->setCurrentIndex(0);
    }
    const int chosen = box->currentData().toInt();
    told_.Set(header_[static_cast<std::size_t>(row)],
              chosen == kLeaveOut ? std::nullopt : std::optional<ItemField>(static_cast<ItemField>(chosen)));
    box->setToolTip({});
  }
  UseChoices();
  Replan();
}

// Each column's field from what was told, remembered and guessed, for the planner.
void ItemImportDialog::UseChoices() {
  choices_ = ChooseColumns(header_, told_, remembered_);
  UseColumnChoices(table_.records.empty() ? std::vector<std::string>{} : table_.records[0].fields, choices_, options_);
}

void ItemImportDialog::Replan() {
  ShowBusyPointer();  // a long list takes a moment or two
  problem_ = PlanImportFile(path_, stored_, options_, plan_);
  RestoreNormalPointer();
  planned_ = !problem_;
  planModel_->SetPlan(&plan_);
  const QString summary = planned_ ? Utf8(plan_.Summary()) : QString();
  summary_->setText(summary);
  QString status = planned_ ? summary : Utf8(problem_->text);
  if (planned_ && !plan_.ignoredColumns.empty()) {
    QStringList left;
    for (const std::string& name : plan_.ignoredColumns) left << Utf8(name);
    status += QStringLiteral("; left out: %1").arg(left.join(QStringLiteral(", ")));
  }
  status_->setText(status);
  next_->setEnabled(planned_);
  import_->setEnabled(planned_);
}

void ItemImportDialog::ShowStep(Step step) {
  if (step == Step::Plan && !planned_) return;
  steps_->setCurrentIndex(static_cast<int>(step));
  back_->setVisible(step == Step::Plan);
  next_->setVisible(step == Step::Columns);
  import_->setVisible(step == Step::Plan);
  (step == Step::Plan ? import_ : next_)->setDefault(true);
}

void ItemImportDialog::Import() {
  if (!planned_ || CurrentStep() != Step::Plan) return;
  ShowBusyPointer();
  const MaybeProblem problem = store_.Apply(plan_);
  RestoreNormalPointer();
  if (problem) {
    // Nothing was changed: the operator may cancel, or try again.
    QMessageBox::warning(this, windowTitle(), Utf8(problem->text), QMessageBox::Ok);
    return;
  }
  // The columns as this import took them fill themselves next time.
  KeepColumnsOfImport(header_, choices_, remembered_);
  emit Imported();
  accept();
}

}  // namespace tagwright
