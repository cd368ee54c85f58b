// The main window's label stock: the label stock window, the stock last used (kept across
// starts in the configuration, named on the "Label stock…" control, its labels outlined in the
// preview and on the calibration page), and the stock laid out again on another printer.
#include <QLabel>
#include <QPushButton>
#include <QSettings>

#include "app/MainWindow.h"
#include "app/MainWindowControls.h"
#include "app/PrinterWindow.h"
#include "app/StockWindow.h"
#include "app/WindowScaling.h"
#include "stock/StockCatalogue.h"
#include "stock/StockChoice.h"
#include "stock/Templates.h"

namespace tagwright {
namespace {

// Where the stock last used is kept: the configuration, beside the printer's choice.
QSettings Configuration() { return QSettings(QStringLiteral("Tagwright"), QStringLiteral("Tagwright")); }
const QString kStockBrand = QStringLiteral("Stock/Brand");
const QString kStockPart = QStringLiteral("Stock/Part");

// The stock a product's name gives, as the operator knows it: "Avery L7160".
QString StockName(const Product& product) { return Q(product.brand + " " + product.part); }

}  // namespace

StockWindow* MainWindow::Stock() const noexcept { return stockWindow_.data(); }

void MainWindow::OpenStockWindow() {
  if (stockWindow_ == nullptr) {
    // The paper of the printer that Print would use now, asked each time the window needs it.
    stockWindow_ = new StockWindow(
        model_,
        [this]() -> std::optional<PrinterPage> {
          const Outcome<RunPaper> paper = PaperOfRun(Values(), printerState_, RunSetup());
          if (!paper) return std::nullopt;
          return paper->page;
        },
        this);
    stockWindow_->setWindowFlag(Qt::Window);
    connect(stockWindow_, &StockWindow::StockChosen, this, [this] {
      if (const Product* chosen = stockWindow_->Chosen()) UseStock(*chosen);
    });
  }
  stockWindow_->show();
  stockWindow_->raise();
  stockWindow_->activateWindow();
}

void MainWindow::UseStock(const Product& product) {
  stock_ = product;
  QSettings settings = Configuration();
  settings.setValue(kStockBrand, Q(product.brand));
  settings.setValue(kStockPart, Q(product.part));
  ShowStock();
}

void MainWindow::RestoreStock() {
  QSettings settings = Configuration();
  const std::string brand = settings.value(kStockBrand).toString().toStdString();
  const std::string part = settings.value(kStockPart).toString().toStdString();
  if (part.empty()) return;
  // The catalogue and the user's templates, read once; a stock no longer among them is forgotten.
  StockCatalogue catalogue;
  if (!LoadCatalogue(FindCatalogueFile(), catalogue)) {
    LoadUserTemplates(catalogue);  // a template file that cannot be read names no stock: its words go unsaid
    if (const Product* product = catalogue.Find(brand, part)) stock_ = *product;
  }
  ShowStock();
}

void MainWindow::ShowStock() {
  auto* button = qobject_cast<QPushButton*>(Control("StockButton"));
  const QString text =
      stock_ ? QStringLiteral("Label stock: %1\u2026").arg(StockName(*stock_)) : QStringLiteral("Label stock\u2026");
  button->setText(text);
  button->setToolTip(stock_ ? QStringLiteral("The label stock in use: %1. Choose another in the label stock window.")
                                  .arg(StockName(*stock_))
                            : QString());
  if (stockButtonPoints_ > 0) RefitText(button, stockButtonPoints_);
}

void MainWindow::LayStockOnChosenPrinter() {
  if (!stock_) return;
  const Outcome<RunPaper> paper = PaperOfRun(Values(), printerState_, RunSetup());
  if (!paper) {
    SayDone(QStringLiteral("%1 could not be laid out for the printer chosen: %2")
                .arg(StockName(*stock_), Q(paper.problem()->text)));
    return;
  }
  const QMarginsF margins = SheetMargins(paper->page, SheetOrientation(Values(), printerState_));
  model_.Change([&](TicketSettings& values) {
    return ApplyStock(
        values, *stock_,
        PrintableMargins{Length::FromMillimetres(margins.left()), Length::FromMillimetres(margins.top())});
  });
  const QString queue = Q(paper->page.queue);
  SayDone(QStringLiteral("%1 laid out for the printable area of %2").arg(StockName(*stock_), queue), queue);
}

std::vector<LabelOutline> MainWindow::StockLabels(const QMarginsF& margins) const {
  if (!stock_) return {};
  return LabelOutlines(*stock_, {Length::FromMillimetres(margins.left()), Length::FromMillimetres(margins.top())});
}

}  // namespace tagwright
