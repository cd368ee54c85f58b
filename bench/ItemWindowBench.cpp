// The item window opened on 100,000 items, from its construction to the first paint of its
// table, offscreen: what the operator waits for before the list shows. Aim: under 200 ms in a
// Release build. Beside it, the till's list of those 100,000 items imported again: from the
// file chosen to the first paint of the plan's table (the file read and planned against the
// stored list).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <QDialog>
#include <QTableView>
#include <filesystem>
#include <fstream>
#include <memory>

#include "ShopList.h"
#include "app/ItemImportDialog.h"
#include "app/ItemWindow.h"
#include "items/ItemImport.h"
#include "items/ItemStore.h"

namespace tagwright {
namespace {

// Notes the first paint of the widget it watches.
class PaintWatch : public QObject {
 public:
  bool painted = false;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) painted = true;
    return QObject::eventFilter(watched, event);
  }
};

// A folder of the benchmark's own with an item list of lines items, and the till's file of them.
class ShopFolder {
 public:
  explicit ShopFolder(int lines) {
    folder_ = (std::filesystem::temp_directory_path() / "tagwright-item-window-bench-XXXXXX").string();
    if (!::mkdtemp(folder_.data())) {
      folder_.clear();
      return;
    }
    const std::string file = testing::ShopListFile(lines);
    std::ofstream(File(), std::ios::binary) << file;
    ItemStore store;
    ImportPlan plan;
    ok_ = !store.Open(List()) && !PlanImport(file, File(), {}, {}, plan) && !store.Apply(plan);
  }
  ~ShopFolder() {
    if (!folder_.empty()) std::filesystem::remove_all(folder_);
  }
  bool Ok() const { return ok_; }
  std::string List() const { return folder_ + "/items.sqlite"; }
  std::string File() const { return folder_ + "/shop.csv"; }

 private:
  std::string folder_;
  bool ok_ = false;
};

// Shows what it is given and waits for the first paint of the table.
void ShowUntilPainted(QWidget& shown, QTableView& table) {
  PaintWatch watch;
  table.viewport()->installEventFilter(&watch);
  shown.show();
  while (!watch.painted) QApplication::processEvents();
  table.viewport()->removeEventFilter(&watch);
}

void BM_OpenToFirstPaint(benchmark::State& state) {
  const ShopFolder shop(static_cast<int>(state.range(0)));
  if (!shop.Ok()) return state.SkipWithError("cannot store the items");
  for (auto _ : state) {
    auto window = std::make_unique<ItemWindow>();
    if (window->Open(shop.List())) return state.SkipWithError("cannot open the window");
    ShowUntilPainted(*window, *window->findChild<QTableView*>(QStringLiteral("ItemTable")));
    state.PauseTiming();
    window.reset();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenToFirstPaint)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ImportPlanShown(benchmark::State& state) {
  const ShopFolder shop(static_cast<int>(state.range(0)));
  if (!shop.Ok()) return state.SkipWithError("cannot store the items");
  ItemWindow window;
  if (window.Open(shop.List())) return state.SkipWithError("cannot open the window");
  window.show();
  for (auto _ : state) {
    ItemImportDialog* dialog = window.ImportFile(shop.File());
    if (dialog == nullptr) return state.SkipWithError("cannot plan");
    ShowUntilPainted(*dialog, *dialog->findChild<QTableView*>(QStringLiteral("ImportLines")));
    state.PauseTiming();
    dialog->reject();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ImportPlanShown)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tagwright

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
