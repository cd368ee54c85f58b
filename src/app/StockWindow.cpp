#include "app/StockWindow.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <utility>

#include "common/Cp1252.h"
#include "common/NumberReading.h"
#include "settings/SettingsFields.h"
#include "stock/StockChoice.h"
#include "stock/StockText.h"
#include "stock/Templates.h"

namespace tagwright {
namespace {

constexpr std::size_t kMostResults = 500;
// Papers whose sides differ by less than this are one paper.
constexpr double kSamePaperMm = 1;

// A label of the picture, faintly tinted on the white paper.
const QColor kLabelColour(236, 240, 246);

constexpr const char* kColumnCaptions[] = {"Brand", "Product", "Description", "Labels", "Label size", "Paper"};
constexpr const char* kSaveTitle = "Save as Stock";
constexpr const char* kSaveDescription = "Saved from the ticket grid";

QString S(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

QString Mm(Length length) { return S(MillimetreText(length)); }

// The printer's printable area from the paper's corner, portrait; none where it is not known.
PrintableMargins MarginsOf(const std::optional<PrinterPage>& page) {
  if (!page) return {};
  return {Length::FromMillimetres(page->marginsMillimetres.left()),
          Length::FromMillimetres(page->marginsMillimetres.top())};
}

QString PrinterName(const PrinterPage& page) {
  return page.queue.empty() ? QStringLiteral("the default printer") : S(page.queue);
}

bool SamePaper(double width1, double height1, double width2, double height2) {
  const auto near = [](double a, double b) { return std::abs(a - b) < kSamePaperMm; };
  return (near(width1, width2) && near(height1, height2)) || (near(width1, height2) && near(height1, width2));
}

// "A4 (210 x 297 mm)" for a paper the catalogue knows by its size, else "100 x 150 mm".
QString PaperLabel(const StockCatalogue& catalogue, Length width, Length height) {
  const QString size = QStringLiteral("%1 x %2 mm").arg(Mm(width), Mm(height));
  for (const PaperSize& paper : catalogue.Papers()) {
    if (SamePaper(width.Millimetres(), height.Millimetres(), paper.width.Millimetres(), paper.height.Millimetres()))
      return QStringLiteral("%1 (%2)").arg(S(paper.name), size);
  }
  return size;
}

QString MarginsSentence(const std::optional<PrinterPage>& page) {
  if (!page)
    return QStringLiteral(
        "The printer's paper is not known: margins of 0 mm are taken, so the grid is measured "
        "from the paper's corner.");
  const PrintableMargins margins = MarginsOf(page);
  return QStringLiteral(
             "Margins are measured from the printable area of %1 (left %2 mm, top %3 mm): the grid is "
             "the stock's less these.")
      .arg(PrinterName(*page), Mm(margins.left), Mm(margins.top));
}

QString WarningSentence(const StockCatalogue& catalogue, const Product& product,
                        const std::optional<PrinterPage>& page) {
  if (!page) return {};
  QStringList warnings;
  const QSizeF& paper = page->paperMillimetres;
  if (!SamePaper(product.paper.width.Millimetres(), product.paper.height.Millimetres(), paper.width(),
                 paper.height())) {
    warnings << QStringLiteral("This stock is on %1, but %2 prints on %3.")
                    .arg(PaperLabel(catalogue, product.paper.width, product.paper.height), PrinterName(*page),
                         PaperLabel(catalogue, Length::FromMillimetres(paper.width()),
                                    Length::FromMillimetres(paper.height())));
  }
  const GridFields grid = GridOf(product, MarginsOf(page));
  if (grid.lsm < 0 || grid.tsm < 0)
    warnings << QStringLiteral(
                    "The first label begins outside the printable area of %1: what lies outside it is "
                    "not printed.")
                    .arg(PrinterName(*page));
  return warnings.join(QLatin1Char(' '));
}

QString StockSentence(const StockCatalogue& catalogue, const Product& p) {
  const Layout& first = p.layouts.front();
  QString text = QStringLiteral("%1 %2").arg(S(p.brand), S(p.part));
  if (!p.description.empty()) text += QStringLiteral(", ") + S(p.description);
  text += QStringLiteral(": %1 label%2 of %3")
              .arg(p.LabelsPerSheet())
              .arg(p.LabelsPerSheet() == 1 ? "" : "s")
              .arg(S(LabelSizeText(p)));
  if (p.shape == LabelShape::Rectangle && p.radius > Length())
    text += QStringLiteral(", corners %1 mm round").arg(Mm(p.radius));
  text += QStringLiteral(", on %1.").arg(PaperLabel(catalogue, p.paper.width, p.paper.height));
  if (p.IsRoll()) text += QStringLiteral(" Roll.");
  if (p.layouts.size() > 1) text += QStringLiteral(" The first of %1 layouts is used:").arg(p.layouts.size());
  text += QStringLiteral(" %1 across and %2 down, the first label %3 mm from the left edge and %4 mm from the top,")
              .arg(first.nx)
              .arg(first.ny)
              .arg(Mm(first.x0), Mm(first.y0));
  text += QStringLiteral(" each next one %1 mm to the right and %2 mm below.").arg(Mm(first.dx), Mm(first.dy));
  return text;
}

// The six grid fields as they stand, read as the sheet reads them; the problem (in UTF-8, as the
// stock's are) names a field that is no number.
MaybeProblem ReadGrid(const TicketSettings& settings, GridFields& grid) {
  const std::pair<TextField, std::int64_t*> grids[] = {
      {fields::LSM, &grid.lsm}, {fields::TSM, &grid.tsm},       {fields::GBC, &grid.gbc},
      {fields::GBR, &grid.gbr}, {fields::Across, &grid.across}, {fields::Down, &grid.down},
  };
  for (const auto& [field, value] : grids) {
    const std::string& text = settings.Text(field);
    const std::optional<double> number = StrictNumber(text, UserNumberFormat());
    if (!number)
      return Problem{Problem::Reason::NotANumber,
                     BoxName(field.Table()) + " holds \"" + text + "\", which is no number",
                     {},
                     std::string(field.Table().field)};
    *value = RoundHalfEven(*number);
  }
  return std::nullopt;
}

}  // namespace

void StockTableModel::SetHits(std::vector<StockHit> hits) {
  beginResetModel();
  hits_ = std::move(hits);
  endResetModel();
}

int StockTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(hits_.size());
}

int StockTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumns; }

QVariant StockTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const Product& p = *hits_[static_cast<std::size_t>(index.row())].product;
  if (role == Qt::TextAlignmentRole && index.column() == Labels)
    return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
  if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
  switch (index.column()) {
    case Brand: return S(p.brand);
    case Part: return S(p.part);
    case Description: return S(p.description);
    case Labels: return QString::number(p.LabelsPerSheet());
    case LabelSize: return S(LabelSizeText(p));
    case Paper: return S(PaperText(p));
    default: return {};
  }
}

QVariant StockTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= kColumns) return {};
  return QString::fromLatin1(kColumnCaptions[section]);
}

void StockPicture::SetProduct(const Product* product) {
  product_ = product;
  update();
}

void StockPicture::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  if (product_ == nullptr || product_->layouts.empty()) return;
  const Product& p = *product_;
  const double paperW = p.paper.width.Millimetres(), paperH = p.paper.height.Millimetres();
  if (paperW <= 0 || paperH <= 0) return;
  // The paper as large as the widget allows, centred, with a little room for its shadow.
  const QRectF room = QRectF(rect()).adjusted(4, 4, -6, -6);
  const double scale = std::min(room.width() / paperW, room.height() / paperH);
  const QRectF paper(room.center().x() - paperW * scale / 2, room.center().y() - paperH * scale / 2, paperW * scale,
                     paperH * scale);
  painter.fillRect(paper.translated(2, 2), palette().color(QPalette::Shadow));
  painter.fillRect(paper, Qt::white);
  painter.setPen(QPen(Qt::darkGray, 0));
  painter.drawRect(paper);

  const Layout& layout = p.layouts.front();
  const double w = p.width.Millimetres() * scale, h = p.height.Millimetres() * scale;
  const double radius = p.radius.Millimetres() * scale;
  const QColor first = palette().color(QPalette::Highlight);
  for (int row = 0; row < layout.ny; ++row) {
    for (int col = 0; col < layout.nx; ++col) {
      const QRectF label(paper.left() + (layout.x0 + col * layout.dx).Millimetres() * scale,
                         paper.top() + (layout.y0 + row * layout.dy).Millimetres() * scale, w, h);
      QPainterPath outline;
      switch (p.shape) {
        case LabelShape::Rectangle: outline.addRoundedRect(label, radius, radius); break;
        case LabelShape::Round:
        case LabelShape::Ellipse: outline.addEllipse(label); break;
        case LabelShape::Cd: {
          outline.addEllipse(label.center(), radius, radius);
          const double hole = p.hole.Millimetres() * scale;
          outline.addEllipse(label.center(), hole, hole);
          break;
        }
      }
      const bool isFirst = row == 0 && col == 0;
      painter.setPen(QPen(isFirst ? first.darker(130) : QColor(Qt::gray), isFirst ? 1.5 : 1));
      painter.setBrush(isFirst ? first.lighter(150) : kLabelColour);
      painter.drawPath(outline);
    }
  }
}

StockWindow::StockWindow(SettingsModel& settings, PrinterPageSource printerPage, QWidget* parent,
                         const std::string& catalogueFile)
    : QWidget(parent, Qt::Window),
      settings_(settings),
      printerPage_(std::move(printerPage)),
      catalogueFile_(catalogueFile) {
  setObjectName(QStringLiteral("StockWindow"));
  setWindowTitle(QStringLiteral("Label Stock"));

  search_ = new QLineEdit(this);
  search_->setObjectName(QStringLiteral("StockSearch"));
  search_->setPlaceholderText(QStringLiteral("Product number, size in mm (63.5 x 38.1), labels per sheet or words"));
  search_->setClearButtonEnabled(true);
  catalogueLine_ = new QLabel(this);
  catalogueLine_->setWordWrap(true);

  model_ = new StockTableModel(this);
  table_ = new QTableView(this);
  table_->setObjectName(QStringLiteral("StockResults"));
  table_->setModel(model_);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->verticalHeader()->hide();
  table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  table_->horizontalHeader()->setSectionResizeMode(StockTableModel::Description, QHeaderView::Stretch);
  table_->setWordWrap(false);

  picture_ = new StockPicture(this);
  picture_->setObjectName(QStringLiteral("StockPicture"));
  picture_->setMinimumSize(picture_->sizeHint());
  stockLine_ = new QLabel(this);
  stockLine_->setObjectName(QStringLiteral("StockText"));
  marginsLine_ = new QLabel(this);
  marginsLine_->setObjectName(QStringLiteral("StockMargins"));
  warningLine_ = new QLabel(this);
  warningLine_->setObjectName(QStringLiteral("StockWarning"));
  warningLine_->setStyleSheet(QStringLiteral("color: #a00000; font-weight: bold"));
  for (QLabel* line : {stockLine_, marginsLine_, warningLine_}) {
    line->setWordWrap(true);
    line->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    line->setTextInteractionFlags(Qt::TextSelectableByMouse);
  }

  use_ = new QPushButton(QStringLiteral("&Use this stock"), this);
  use_->setObjectName(QStringLiteral("UseStock"));
  auto* save = new QPushButton(QStringLiteral("&Save as stock…"), this);
  save->setObjectName(QStringLiteral("SaveStock"));
  auto* close = new QPushButton(QStringLiteral("&Close"), this);

  auto* about = new QVBoxLayout;
  about->addWidget(stockLine_);
  about->addWidget(marginsLine_);
  about->addWidget(warningLine_);
  about->addStretch();
  auto* chosen = new QHBoxLayout;
  chosen->addWidget(picture_);
  chosen->addLayout(about, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(use_);
  buttons->addWidget(save);
  buttons->addStretch();
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(search_);
  layout->addWidget(catalogueLine_);
  layout->addWidget(table_, 1);
  layout->addLayout(chosen);
  layout->addLayout(buttons);

  connect(search_, &QLineEdit::textChanged, this, &StockWindow::Search);
  connect(search_, &QLineEdit::returnPressed, this, &StockWindow::UseChosen);
  connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& current) {
    if (current.isValid() && !IsChosen(current.row())) Choose(current.row());
  });
  connect(table_, &QTableView::activated, this, &StockWindow::UseChosen);
  connect(use_, &QPushButton::clicked, this, &StockWindow::UseChosen);
  connect(save, &QPushButton::clicked, this, &StockWindow::AskAndSave);
  connect(close, &QPushButton::clicked, this, &QWidget::close);

  AskPrinter();
  LoadStock();
  Search();
  resize(860, 640);
}

void StockWindow::showEvent(QShowEvent* event) {
  // The printer may have changed while the window was hidden.
  AskPrinter();
  ShowChosen();
  QWidget::showEvent(event);
}

void StockWindow::AskPrinter() { page_ = printerPage_ ? printerPage_() : std::nullopt; }

bool StockWindow::IsChosen(int row) const {
  const auto& hits = model_->Hits();
  if (row < 0 || row >= static_cast<int>(hits.size())) return false;
  const Product& p = *hits[static_cast<std::size_t>(row)].product;
  return p.brand == chosenBrand_ && p.part == chosenPart_;
}

void StockWindow::LoadStock() {
  catalogue_ = StockCatalogue();
  QStringList lines;
  if (const MaybeProblem problem = LoadCatalogue(catalogueFile_, catalogue_))
    lines << QStringLiteral("The label stock catalogue could not be read: %1").arg(S(problem->text));
  for (const std::string& message : LoadUserTemplates(catalogue_)) lines << S(message);
  catalogueLine_->setText(lines.join(QLatin1Char('\n')));
  catalogueLine_->setVisible(!lines.isEmpty());
}

QString StockWindow::CatalogueText() const { return catalogueLine_->text(); }
QString StockWindow::StockText() const { return stockLine_->text(); }
QString StockWindow::MarginsText() const { return marginsLine_->text(); }
QString StockWindow::WarningText() const { return warningLine_->text(); }

void StockWindow::SetSearch(const QString& text) { search_->setText(text); }

void StockWindow::Search() {
  // The table's rows point into the catalogue: they are replaced before anything reads them.
  model_->SetHits(SearchStock(catalogue_, search_->text().toStdString(), kMostResults));
  const auto& hits = model_->Hits();
  for (int row = 0; row < static_cast<int>(hits.size()); ++row) {
    if (IsChosen(row)) {
      table_->selectRow(row);
      ShowChosen();
      return;
    }
  }
  // A new search chooses its best hit, so that Enter uses it.
  Choose(hits.empty() ? -1 : 0);
}

void StockWindow::Choose(int row) {
  const auto& hits = model_->Hits();
  if (row < 0 || row >= static_cast<int>(hits.size())) {
    chosenBrand_.clear();
    chosenPart_.clear();
  } else {
    chosenBrand_ = hits[static_cast<std::size_t>(row)].product->brand;
    chosenPart_ = hits[static_cast<std::size_t>(row)].product->part;
    table_->selectRow(row);
  }
  ShowChosen();
}

const Product* StockWindow::Chosen() const {
  return chosenPart_.empty() && chosenBrand_.empty() ? nullptr : catalogue_.Find(chosenBrand_, chosenPart_);
}

void StockWindow::ShowChosen() {
  const Product* product = Chosen();
  picture_->SetProduct(product);
  use_->setEnabled(product != nullptr);
  marginsLine_->setText(MarginsSentence(page_));
  stockLine_->setText(product != nullptr ? StockSentence(catalogue_, *product)
                                         : QStringLiteral("No stock is chosen: search for it above."));
  warningLine_->setText(product != nullptr ? WarningSentence(catalogue_, *product, page_) : QString());
  warningLine_->setVisible(!warningLine_->text().isEmpty());
}

void StockWindow::UseChosen() {
  const Product* product = Chosen();
  if (product == nullptr) return;
  AskPrinter();
  ShowChosen();
  settings_.Change([&](TicketSettings& values) { return ApplyStock(values, *product, MarginsOf(page_)); });
  emit StockChosen(S(product->brand), S(product->part));
}

MaybeProblem StockWindow::SaveAsStock(const QString& name) {
  const std::string part = name.trimmed().toStdString();
  if (part.empty()) return Problem{Problem::Reason::Output, "The stock needs a name"};
  AskPrinter();
  const std::optional<PrinterPage>& page = page_;
  if (!page)
    return Problem{Problem::Reason::Printer,
                   "The printer's paper is not known, and the stock is measured on it: choose a printer first"};
  GridFields grid;
  if (MaybeProblem problem = ReadGrid(settings_.Values(), grid)) return problem;
  Paper paper{{},
              Length::FromMillimetres(page->paperMillimetres.width()),
              Length::FromMillimetres(page->paperMillimetres.height())};
  for (const PaperSize& known : catalogue_.Papers()) {
    if (SamePaper(paper.width.Millimetres(), paper.height.Millimetres(), known.width.Millimetres(),
                  known.height.Millimetres()) &&
        known.width <= known.height) {
      paper = {known.id, known.width, known.height};
      break;
    }
  }
  const Product product = ProductFromGrid(part, kSaveDescription, grid, MarginsOf(page), paper);
  std::string path;
  if (MaybeProblem problem = SaveUserStock(product, path)) return problem;
  LoadStock();
  chosenBrand_ = product.brand;
  chosenPart_ = product.part;
  // The search shows the new stock, chosen; the table's rows pointed into the old catalogue.
  const QString found = S(product.part);
  if (search_->text() != found) {
    search_->setText(found);
  } else {
    Search();
  }
  return std::nullopt;
}

void StockWindow::AskAndSave() {
  bool ok = false;
  const QString name = QInputDialog::getText(this, QString::fromLatin1(kSaveTitle),
                                             QStringLiteral("Name of the stock that the grid fields describe:"),
                                             QLineEdit::Normal, {}, &ok);
  if (!ok) return;
  if (const MaybeProblem problem = SaveAsStock(name))
    QMessageBox::warning(this, QString::fromLatin1(kSaveTitle), S(problem->text), QMessageBox::Ok);
}

}  // namespace tagwright
