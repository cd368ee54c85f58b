// The item window attached to the main window as its host, offscreen, over an item list in an
// SQLite file of the test's own: < and >, the auto-count through a Preview, "No More Items", and
// the main window standing alone again once the item window closes.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "BoxWatcher.h"
#include "PreviewPixels.h"
#include "ShopList.h"
#include "ShownMainWindow.h"
#include "app/ItemWindow.h"
#include "app/MainWindow.h"
#include "app/PreviewWindow.h"
#include "items/ItemCursor.h"
#include "items/ItemImport.h"
#include "items/ItemStore.h"
#include "tickets/TicketSheet.h"

namespace tagwright {
namespace {

namespace fs = std::filesystem;
using testing::BoxWatcher;
using testing::DarkPixels;

// Names whose widths tell the tickets apart on the preview, in name order.
const std::string kNames[] = {"I", "WWWW", "WWWWWWWW"};

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

class ItemWindowTest : public testing::ShownMainWindowTest {
 protected:
  void SetUp() override {
    ShownMainWindowTest::SetUp();
    window->SetItemsPath((dir / "items.sqlite").string());
  }
  // The three items, with these quantities, stored in an order other than the names'.
  void StoreItems(const std::vector<int>& quantities = {1, 1, 1}) {
    ItemStore store;
    ASSERT_FALSE(store.Open((dir / "items.sqlite").string()));
    for (int i : {2, 0, 1}) {
      Item item;
      item.name = kNames[i];
      item.stockNo = "S" + std::to_string(i);
      item.quantity = quantities[static_cast<std::size_t>(i)];
      ASSERT_FALSE(store.Add(item));
    }
  }
  void Click(const char* name) { qobject_cast<QPushButton*>(window->Control(name))->click(); }
  std::string Text(const char* name) { return window->GetText(name); }
  QComboBox* AutoCount() { return qobject_cast<QComboBox*>(window->Control("Combo27")); }
  void CloseItems() {
    window->Items()->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // The step controls as the operator finds them.
  void ExpectStandalone() {
    EXPECT_EQ(window->Cursor(), nullptr);
    EXPECT_EQ(window->Items(), nullptr);
    EXPECT_FALSE(window->Control("Command5")->isEnabled());
    EXPECT_FALSE(window->Control("Command6")->isEnabled());
    EXPECT_FALSE(AutoCount()->isEnabled());
    EXPECT_EQ(Text("Combo27"), "No change");
    EXPECT_EQ(AutoCount()->count(), 7);
    EXPECT_EQ(AutoCount()->findText(QStringLiteral("Item quantity")), -1);
  }
};

TEST_F(ItemWindowTest, OpeningAttachesAndClosingStandsAloneAsBefore) {
  StoreItems();
  EXPECT_TRUE(window->Control("ItemsButton")->isVisible());
  ExpectStandalone();
  Click("ItemsButton");
  ASSERT_NE(window->Items(), nullptr);
  EXPECT_TRUE(window->Items()->isVisible());
  EXPECT_NE(window->Cursor(), nullptr);
  EXPECT_TRUE(window->Control("Command5")->isEnabled());
  EXPECT_TRUE(window->Control("Command6")->isEnabled());
  EXPECT_TRUE(AutoCount()->isEnabled());
  EXPECT_EQ(AutoCount()->itemText(7), QStringLiteral("Item quantity"));
  EXPECT_EQ(Text("Text2"), kNames[0]);  // the first item handed over
  EXPECT_EQ(Text("Text4"), "S0");
  window->SetText("Combo27", "Item quantity");
  CloseItems();
  ExpectStandalone();
  // The boxes keep the item last handed over.
  EXPECT_EQ(Text("Text2"), kNames[0]);
}

TEST_F(ItemWindowTest, StepButtonsStayAtTheEndsOfTheSelection) {
  StoreItems();
  Click("ItemsButton");
  const struct {
    const char* button;
    int item;
  } steps[] = {{"Command5", 0}, {"Command6", 1}, {"Command6", 2}, {"Command6", 2},
               {"Command5", 1}, {"Command5", 0}, {"Command5", 0}};
  for (const auto& step : steps) {
    Click(step.button);
    EXPECT_EQ(Text("Text2"), kNames[step.item]) << step.button;
  }
}

TEST_F(ItemWindowTest, AutoCountStepsThroughTheSelectionAcrossAPreview) {
  // Each of the 3 x 2 cells, row by row: the item drawn there (-1: none).
  const struct {
    const char* autoCount;
    std::vector<int> quantities;
    std::vector<int> cells;
    bool noMoreItems;
  } cases[] = {
      {"1", {1, 1, 1}, {0, 1, 2, -1, -1, -1}, true},
      {"2", {1, 1, 1}, {0, 0, 1, 1, 2, 2}, false},
      {"Item quantity", {2, 1, 3}, {0, 0, 1, 2, 2, 2}, false},
      {"Item quantity", {1, 2, 1}, {0, 1, 1, 2, -1, -1}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.autoCount) + " " + std::to_string(c.quantities[0]));
    fs::remove(dir / "items.sqlite");
    StoreItems(c.quantities);
    Click("ItemsButton");
    // The item's name alone on each ticket, in cells 2000 twips apart across and 1500 down.
    for (const char* check :
         {"Check25", "Check4", "Check11", "Check6", "Check7", "Check8", "Check9", "Check10", "Check5", "Check16"})
      window->SetCheck(check, 0);
    window->SetCheck("Check3", 1);
    window->SetText("Combo2", "3");
    window->SetText("Combo4", "2");
    window->SetText("Text7", "1500");
    window->SetText("Combo27", c.autoCount);
    BoxWatcher boxes;
    ClickPreview();
    ASSERT_NE(window->OpenPreview(), nullptr);
    if (c.noMoreItems) {
      ASSERT_EQ(boxes.shown.size(), 1u);
      EXPECT_EQ(boxes.shown[0].title.toStdString(), kNoMoreItemsTitle);
      EXPECT_EQ(boxes.shown[0].text.toStdString(), kNoMoreItemsText);
      EXPECT_EQ(boxes.shown[0].icon, QMessageBox::Information);
    } else {
      EXPECT_TRUE(boxes.shown.empty());
    }
    // The preview stepped through its own copy of the selection: the boxes show the item they
    // showed before it.
    EXPECT_EQ(Text("Text2"), kNames[0]);
    const PreviewWindow& preview = *window->OpenPreview();
    std::vector<int> dark;
    for (int cell = 0; cell < 6; ++cell)
      dark.push_back(DarkPixels(preview.Image(), preview.ImageDotsPerInch(), 500 + cell % 3 * 2000,
                                500 + cell / 3 * 1500, 1900, 1400));
    // A wider name darkens more; the same name about as much; an empty cell nothing.
    for (std::size_t i = 0; i < 6; ++i) {
      SCOPED_TRACE(i);
      if (c.cells[i] < 0) {
        EXPECT_EQ(dark[i], 0);
        continue;
      }
      EXPECT_GT(dark[i], 0);
      for (std::size_t j = 0; j < i; ++j) {
        if (c.cells[j] < 0) continue;
        if (c.cells[i] == c.cells[j]) {
          EXPECT_NEAR(dark[i], dark[j], dark[j] / 10 + 2) << j;
        } else {
          EXPECT_EQ(c.cells[i] > c.cells[j], dark[i] > dark[j]) << j;
        }
      }
    }
    ClickClose();
    CloseItems();
  }
}

TEST_F(ItemWindowTest, TheSettingsFileKeepsItsFieldsWhileAttached) {
  StoreItems();
  Click("ItemsButton");
  Click("Command6");
  window->SetText("Combo27", "Item quantity");
  window->Save();
  const std::string attached = ReadFile(dir / "VomoSett.txt");
  CloseItems();
  window->Save();
  EXPECT_EQ(ReadFile(dir / "VomoSett.txt"), attached);
  EXPECT_EQ(attached.find("Item quantity"), std::string::npos);
}

TEST_F(ItemWindowTest, AListThatCannotBeOpenedAttachesNothing) {
  std::ofstream(dir / "file") << "not a folder";
  window->SetItemsPath((dir / "file" / "items.sqlite").string());
  BoxWatcher boxes;
  Click("ItemsButton");
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].icon, QMessageBox::Warning);
  EXPECT_FALSE(boxes.shown[0].text.isEmpty());
  ExpectStandalone();
}

TEST_F(ItemWindowTest, SearchEditDeleteAndUndoChangeTheSelection) {
  StoreItems();
  Click("ItemsButton");
  ItemWindow& items = *window->Items();
  ItemTableModel& model = *items.Model();
  items.SetSearch(QStringLiteral("WWWW"));
  EXPECT_EQ(model.rowCount(), 2);
  EXPECT_EQ(Text("Text2"), kNames[1]);  // all found: the first of them handed over
  // Edited in place: stored, and handed over again.
  ASSERT_TRUE(model.setData(model.index(0, 1), QStringLiteral("S9"), Qt::EditRole));
  EXPECT_EQ(Text("Text4"), "S9");
  BoxWatcher boxes;
  EXPECT_FALSE(model.setData(model.index(0, 9), QStringLiteral("many"), Qt::EditRole));
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text.toStdString(), BadQuantity("many"));
  // Ticked: the one item only.
  items.SetChoice(ItemWindow::Choice::Ticked);
  model.setData(model.index(1, 0), Qt::Checked, Qt::CheckStateRole);
  EXPECT_EQ(Text("Text2"), kNames[2]);
  // Deleted and put back.
  items.SetChoice(ItemWindow::Choice::Found);
  items.findChild<QTableView*>(QStringLiteral("ItemTable"))->setCurrentIndex(model.index(0, 0));
  items.DeleteCurrent();
  EXPECT_EQ(model.rowCount(), 1);
  EXPECT_EQ(Text("Text2"), kNames[2]);
  items.UndoDelete();
  EXPECT_EQ(model.rowCount(), 2);
  EXPECT_EQ(Text("Text2"), kNames[1]);
  EXPECT_EQ(Text("Text4"), "S9");
  items.SetSearch(QString());
  std::int64_t count = 0;
  ASSERT_FALSE(items.Store().Count(count));
  EXPECT_EQ(count, 3);
}

// A price typed into its cell is stored as typed where it is one; one that is no amount is
// refused with why, and the cell keeps the stored price; an empty price is no price.
TEST_F(ItemWindowTest, APriceTypedThatIsNoAmountIsRefusedInItsCell) {
  StoreItems();
  Click("ItemsButton");
  ItemWindow& items = *window->Items();
  ItemTableModel& model = *items.Model();
  auto* table = items.findChild<QTableView*>(QStringLiteral("ItemTable"));
  int column = 0;
  while (model.headerData(column, Qt::Horizontal, Qt::DisplayRole) != ItemFieldCaption(ItemField::NormalPriceIncl))
    ++column;
  const QModelIndex cell = model.index(0, column);
  const auto type = [&](const QString& text) {
    table->setCurrentIndex(cell);
    table->edit(cell);
    auto* editor = qobject_cast<QLineEdit*>(table->indexWidget(cell));
    ASSERT_NE(editor, nullptr);
    editor->clear();
    for (const QChar c : text) {
      if (c.unicode() < 0x80) {
        QTest::keyClick(editor, c.toLatin1());
      } else {  // beyond the keys QTest knows: the key's text alone, as an input method gives it
        QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(editor, &key);
      }
    }
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
  };
  const auto stored = [&] {
    Item item;
    EXPECT_FALSE(items.Store().Get(model.Rows()[0].id, item));
    return item.normalPriceIncl;
  };
  type(QStringLiteral("1,99"));
  EXPECT_EQ(stored(), "1,99");
  BoxWatcher boxes;
  type(QStringLiteral("neun"));
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text.toStdString(),
            "the normal price including tax \"neun\" is no amount: it has no digits");
  EXPECT_EQ(model.data(cell, Qt::DisplayRole).toString(), QStringLiteral("1,99"));
  EXPECT_EQ(stored(), "1,99");
  type(QStringLiteral("\u20AC 2,49"));
  EXPECT_EQ(stored(), "€ 2,49");  // as typed
  type(QString());
  EXPECT_EQ(stored(), "");
  EXPECT_EQ(boxes.shown.size(), 1u);
}

// Another till changed the item while this window showed it: the edit is not stored, the box
// says what the other till stored, and the row shows it.
TEST_F(ItemWindowTest, AnEditOverAnotherTillsChangeIsToldAndShowsTheirs) {
  StoreItems();
  Click("ItemsButton");
  ItemTableModel& model = *window->Items()->Model();
  {
    ItemStore otherTill;
    ASSERT_FALSE(otherTill.Open((dir / "items.sqlite").string()));
    Item item;
    ASSERT_FALSE(otherTill.Get(model.Rows()[0].id, item));
    item.stockNo = "T7";
    ASSERT_FALSE(otherTill.Update(item));
  }
  BoxWatcher boxes;
  EXPECT_FALSE(model.setData(model.index(0, 1), QStringLiteral("S9"), Qt::EditRole));
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_NE(boxes.shown[0].text.toStdString().find("was changed on another till meanwhile, so your change was not "
                                                   "stored: stock_no is now \"T7\" (yours: \"S9\")."),
            std::string::npos)
      << boxes.shown[0].text.toStdString();
  EXPECT_EQ(model.data(model.index(0, 1), Qt::DisplayRole).toString(), QStringLiteral("T7"));
  // Made over what the other till stored, the edit is stored.
  EXPECT_TRUE(model.setData(model.index(0, 1), QStringLiteral("S9"), Qt::EditRole));
}

// The POSIX locks this process holds now (SQLite's, on the list's files).
int OwnLocks() {
  std::ifstream in("/proc/locks");
  std::string line;
  int count = 0;
  const std::string pid = " " + std::to_string(::getpid()) + " ";
  while (std::getline(in, line)) count += line.find(pid) != std::string::npos;
  return count;
}

// tagwright-cli with these words; its exit status.
int RunCli(const std::vector<std::string>& words) {
  std::string command = TAGWRIGHT_CLI;
  for (const std::string& word : words) command += " '" + word + "'";
  command += " >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Import… shows its file dialog in the list's own folder, and the operator presses Esc; then the
// command line imports four items into the same file. A dialog that looked into the list's
// files had dropped the window's locks: the command line took itself for the list's last user,
// removed the files the window still used, and closing the window wrote the four items away.
TEST_F(ItemWindowTest, TheFileDialogInTheListsFolderLosesNothing) {
  StoreItems();
  Click("ItemsButton");
  ItemWindow* items = window->Items();
  const int locks = OwnLocks();
  ASSERT_GT(locks, 0);

  bool listed = false;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    auto* files = dialog->findChild<QFileSystemModel*>();
    ASSERT_NE(files, nullptr);
    QObject::connect(files, &QFileSystemModel::directoryLoaded,
                     [&](const QString& folder) { listed = listed || folder == QString::fromStdString(dir.string()); });
    dialog->setDirectory(QString::fromStdString(dir.string()));
    // Until the folder is listed, and a while after, as the operator looks at it.
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 5000 && !listed) QApplication::processEvents();
    for (QElapsedTimer more; !more.isValid() || more.elapsed() < 1000;) {
      if (!more.isValid()) more.start();
      QApplication::processEvents();
    }
    dialog->reject();
  });
  items->findChild<QPushButton*>(QStringLiteral("ImportItems"))->click();
  EXPECT_TRUE(listed);
  EXPECT_EQ(OwnLocks(), locks);

  const fs::path file = dir / "four.csv";
  std::ofstream(file) << "stock_no,item_name\nN1,One\nN2,Two\nN3,Three\nN4,Four\n";
  const std::string list = (dir / "items.sqlite").string();
  ASSERT_EQ(RunCli({"items", "import", "--items", list, file.string()}), 0);
  ASSERT_FALSE(items->Model()->Reload({}));
  EXPECT_EQ(items->Model()->rowCount(), 7);
  CloseItems();
  ItemStore store;
  ASSERT_FALSE(store.Open(list));
  std::int64_t count = 0;
  ASSERT_FALSE(store.Count(count));
  EXPECT_EQ(count, 7);
}

// What the operator sees: the view fetches its first rows itself. The picture is the README's.
TEST_F(ItemWindowTest, TheTableFillsAsItShows) {
  {
    ItemStore store;
    ASSERT_FALSE(store.Open((dir / "items.sqlite").string()));
    const struct {
      const char *name, *stockNo, *barcode, *normal, *special;
      int quantity;
    } shop[] = {{"Apple juice 1 l", "AJ-100", "4006381333931", "1,99", "", 2},
                {"Brown bread", "BB-220", "4012345678901", "2,49", "1,99", 1},
                {"Cheddar 200 g", "CH-031", "5012345678900", "3,29", "", 3},
                {"Dark chocolate", "DC-450", "7612345678904", "1,49", "0,99", 4}};
    for (const auto& s : shop) {
      Item item;
      item.name = s.name;
      item.stockNo = s.stockNo;
      item.barcode = s.barcode;
      item.normalPriceIncl = s.normal;
      item.specialPriceIncl = s.special;
      item.quantity = s.quantity;
      ASSERT_FALSE(store.Add(item));
    }
  }
  Click("ItemsButton");
  ItemWindow& items = *window->Items();
  items.SetChoice(ItemWindow::Choice::Ticked);
  items.Model()->setData(items.Model()->index(1, 0), Qt::Checked, Qt::CheckStateRole);
  items.resize(1000, 240);
  QApplication::processEvents();
  EXPECT_EQ(items.Model()->rowCount(), 4);
  EXPECT_EQ(Text("Text2"), "Brown bread");
#ifdef TAGWRIGHT_SCREENSHOT
  items.grab().save(QStringLiteral(TAGWRIGHT_SCREENSHOT));
#endif
}

TEST_F(ItemWindowTest, ALongListIsFetchedAPageAtATime) {
  {
    ItemStore store;
    ASSERT_FALSE(store.Open((dir / "items.sqlite").string()));
    for (int i = 0; i < ItemTableModel::kPageRows + 50; ++i) {
      Item item;
      item.name = "Item " + std::to_string(1000 + i);
      ASSERT_FALSE(store.Add(item));
    }
  }
  Click("ItemsButton");
  ItemTableModel& model = *window->Items()->Model();
  ASSERT_TRUE(model.canFetchMore({}));
  while (model.canFetchMore({})) model.fetchMore({});
  EXPECT_EQ(model.rowCount(), ItemTableModel::kPageRows + 50);
  EXPECT_EQ(model.data(model.index(model.rowCount() - 1, 0), Qt::DisplayRole).toString(),
            QStringLiteral("Item %1").arg(1000 + ItemTableModel::kPageRows + 49));
  EXPECT_EQ(window->Cursor() != nullptr ? window->Cursor()->Size() : 0u,
            static_cast<std::size_t>(ItemTableModel::kPageRows + 50));
}

// 100,000 items, stored as an import stores them: the window opens on its first page, fetches
// more only as the table scrolls to its end, and the search finds one item among them all.
TEST_F(ItemWindowTest, AHundredThousandItemsOpenAPageAtATime) {
  constexpr int kItems = 100000;
  {
    ItemStore store;
    ASSERT_FALSE(store.Open((dir / "items.sqlite").string()));
    ImportPlan plan;
    ASSERT_FALSE(PlanImport(testing::ShopListFile(kItems), "shop.csv", {}, {}, plan));
    ASSERT_FALSE(store.Apply(plan));
  }
  Click("ItemsButton");
  ASSERT_NE(window->Items(), nullptr);
  ItemWindow& items = *window->Items();
  QApplication::processEvents();
  ItemTableModel& model = *items.Model();
  const auto cell = [&](int row, int column) {
    return model.data(model.index(row, column), Qt::DisplayRole).toString();
  };
  const int opened = model.rowCount();
  EXPECT_GE(opened, ItemTableModel::kPageRows);
  EXPECT_LE(opened, 3 * ItemTableModel::kPageRows);
  EXPECT_EQ(cell(0, 0), QStringLiteral("Item 0, café €"));
  EXPECT_EQ(Text("Text4"), "S0");  // the first item handed over

  auto* table = items.findChild<QTableView*>(QStringLiteral("ItemTable"));
  for (int scroll = 1; scroll <= 3; ++scroll) {
    const int before = model.rowCount();
    table->scrollToBottom();
    QApplication::processEvents();
    EXPECT_GT(model.rowCount(), before) << scroll;
  }
  EXPECT_LE(model.rowCount(), opened + 6 * ItemTableModel::kPageRows);

  items.SetSearch(QStringLiteral("S77777"));
  ASSERT_EQ(model.rowCount(), 1);
  EXPECT_EQ(cell(0, 0), QStringLiteral("Item 77777, café €"));
  EXPECT_EQ(cell(0, 2), QStringLiteral("4000000077777"));
  EXPECT_EQ(Text("Text4"), "S77777");
  std::int64_t count = 0;
  ASSERT_FALSE(items.Store().Count(count));
  EXPECT_EQ(count, kItems);
}

}  // namespace
}  // namespace tagwright
