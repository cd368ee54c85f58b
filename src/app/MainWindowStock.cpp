// The main window's label stock: the label stock window, and the stock last used, whose labels
// the preview outlines.
#include "app/MainWindow.h"
#include "app/StockWindow.h"

namespace tagwright {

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
      if (const Product* chosen = stockWindow_->Chosen()) stock_ = *chosen;
    });
  }
  stockWindow_->show();
  stockWindow_->raise();
  stockWindow_->activateWindow();
}

}  // namespace tagwright
