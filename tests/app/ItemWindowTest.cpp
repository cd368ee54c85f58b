// The item window attached to the main window as its host, offscreen, over an item list in an
// SQLite file of the test's own: < and >, the auto-count through a Preview (one ticket per item
// unless the operator chose otherwise, and the choice kept from one start to the next), "No More
// Items", the main window standing alone again once the item window closes; the item window as a
// tool window of the main window, its table showing exactly the selection in the locale's order of
// names with the current item marked, chosen by a double-click, Home and End, and Add storing
// nothing that cannot be stored.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <filesystem>
#include <fstream>

#include "BoxWatcher.h"
#include "PreviewPixels.h"
#include "ShopList.h"
#include "ShownMainWindow.h"
#include "app/ItemImportDialog.h"
#include "app/ItemWindow.h"
#include "app/MainWindow.h"
#include "app/NewItemDialog.h"
#include "app/PreviewWindow.h"
#include "items/ConfigurationFile.h"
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

class ItemWindowTest : public testing::ShownMainWindowTest {
 protected:
  void SetUp() override {
    // A configuration of the test's own: no other test's auto-count, nor the user's.
    ShownMainWindowTest::SetUp();
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString((dir / "config").string()));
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
  // Items "Item 10000", "Item 10001" and on.
  void StoreNumbered(int count) {
    ItemStore store;
    ASSERT_FALSE(store.Open((dir / "items.sqlite").string()));
    for (int i = 0; i < count; ++i) {
      Item item;
      item.name = "Item " + std::to_string(10000 + i);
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
  // The names the table shows, top to bottom.
  std::vector<std::string> Shown() {
    const ItemTableModel& model = *window->Items()->Model();
    std::vector<std::string> names;
    for (int row = 0; row < model.rowCount(); ++row)
      names.push_back(model.data(model.index(row, 0), Qt::DisplayRole).toString().toStdString());
    return names;
  }
  // The names < and > step through, from the first to the last, as the item boxes show them.
  std::vector<std::string> Stepped() {
    std::vector<std::string> names;
    const std::size_t size = window->Cursor() != nullptr ? window->Cursor()->Size() : 0;
    for (std::size_t i = 0; i < size; ++i) Click("Command5");
    for (std::size_t i = 0; i < size; ++i) {
      names.push_back(Text("Text2"));
      Click("Command6");
    }
    return names;
  }
  // A double-click on a cell, as the mouse makes it: a click, then the second press.
  static void DoubleClick(QTableView& table, const QModelIndex& cell) {
    const QPoint at = table.visualRect(cell).center();
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(table.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(table.viewport(), Qt::LeftButton, {}, at);
  }
  // The rows shown bold, as the main window's current item is.
  std::vector<int> BoldRows() {
    const ItemTableModel& model = *window->Items()->Model();
    std::vector<int> rows;
    for (int row = 0; row < model.rowCount(); ++row)
      if (model.data(model.index(row, 0), Qt::FontRole).value<QFont>().bold()) rows.push_back(row);
    return rows;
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
  EXPECT_EQ(Text("Combo27"), "Item quantity");  // one ticket for each item
  EXPECT_EQ(Text("Text2"), kNames[0]);          // the first item handed over
  EXPECT_EQ(Text("Text4"), "S0");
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
  const std::string attached = dir.Read("VomoSett.txt");
  CloseItems();
  window->Save();
  EXPECT_EQ(dir.Read("VomoSett.txt"), attached);
  EXPECT_EQ(attached.find("Item quantity"), std::string::npos);
}

TEST_F(ItemWindowTest, AListThatCannotBeOpenedAttachesNothing) {
  dir.Write("file", "not a folder");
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
  model.setData(model.index(1, 0), Qt::Checked, Qt::CheckStateRole);
  EXPECT_EQ(Text("Text2"), kNames[1]);
  items.SetChoice(ItemWindow::Choice::Ticked);
  EXPECT_EQ(Text("Text2"), kNames[2]);
  // Deleted and put back; the boxes keep their item, which the selection still holds.
  items.SetChoice(ItemWindow::Choice::Found);
  items.Table()->setCurrentIndex(model.index(0, 0));
  items.DeleteCurrent();
  EXPECT_EQ(model.rowCount(), 1);
  EXPECT_EQ(Text("Text2"), kNames[2]);
  items.UndoDelete();
  EXPECT_EQ(model.rowCount(), 2);
  EXPECT_EQ(Text("Text2"), kNames[2]);
  EXPECT_EQ(model.data(model.index(0, 1), Qt::DisplayRole).toString(), QStringLiteral("S9"));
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
    EXPECT_FALSE(items.Store().Get(model.Ids()[0], item));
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
    ASSERT_FALSE(otherTill.Get(model.Ids()[0], item));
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
    QObject::connect(files, &QFileSystemModel::directoryLoaded, [&](const QString& folder) {
      listed = listed || folder == QString::fromStdString(dir.Root().string());
    });
    dialog->setDirectory(QString::fromStdString(dir.Root().string()));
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
  ASSERT_TRUE(items->Reload());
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
  for (int row : {1, 3}) items.Model()->setData(items.Model()->index(row, 0), Qt::Checked, Qt::CheckStateRole);
  items.resize(1000, 240);
  QApplication::processEvents();
  DoubleClick(*items.Table(), items.Model()->index(1, 1));
  EXPECT_EQ(items.Model()->rowCount(), 4);
  EXPECT_EQ(Text("Text2"), "Brown bread");
  EXPECT_EQ(BoldRows(), std::vector<int>{1});
#ifdef TAGWRIGHT_SCREENSHOT
  items.grab().save(QStringLiteral(TAGWRIGHT_SCREENSHOT));
#endif
}

// A list longer than a page: the table has a row for every item of the selection at once, reads
// the items of the rows it shows, and holds a few pages of them however far it goes.
TEST_F(ItemWindowTest, ALongListIsReadAPageAtATime) {
  constexpr int kItems = ItemTableModel::kPageRows * static_cast<int>(ItemTableModel::kPagesHeld + 2) + 50;
  StoreNumbered(kItems);
  Click("ItemsButton");
  ItemTableModel& model = *window->Items()->Model();
  EXPECT_EQ(model.rowCount(), kItems);
  EXPECT_LE(model.RowsHeld(), static_cast<std::size_t>(ItemTableModel::kPageRows));
  for (int row = 0; row < kItems; row += 37)
    ASSERT_EQ(model.data(model.index(row, 0), Qt::DisplayRole).toString(), QStringLiteral("Item %1").arg(10000 + row));
  EXPECT_EQ(model.data(model.index(kItems - 1, 0), Qt::DisplayRole).toString(),
            QStringLiteral("Item %1").arg(10000 + kItems - 1));
  EXPECT_LE(model.RowsHeld(), ItemTableModel::kPagesHeld * ItemTableModel::kPageRows);
  EXPECT_EQ(window->Cursor() != nullptr ? window->Cursor()->Size() : 0u, static_cast<std::size_t>(kItems));
}

// Rows whose page cannot be read stay empty, and the line under the table says why; no box comes
// at each paint. Filled again once the list can be read, the rows are back and the line goes.
TEST_F(ItemWindowTest, RowsThatCannotBeReadSayWhyUnderTheTable) {
  constexpr int kItems = 3 * ItemTableModel::kPageRows;
  StoreNumbered(kItems);
  Click("ItemsButton");
  ItemWindow& items = *window->Items();
  items.resize(900, 400);
  QApplication::processEvents();
  auto* unread = items.findChild<QLabel*>(QStringLiteral("ItemRowsUnread"));
  ASSERT_NE(unread, nullptr);
  EXPECT_FALSE(unread->isVisible());
  // Another program takes the list's table away, then puts it back.
  const auto rename = [&](const char* from, const char* to) {
    QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
    other.setDatabaseName(QString::fromStdString((dir / "items.sqlite").string()));
    ASSERT_TRUE(other.open());
    EXPECT_TRUE(QSqlQuery(other).exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(from, to)));
    other.close();
    other = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("other"));
  };
  rename("items", "gone");
  BoxWatcher boxes;
  const ItemTableModel& model = *items.Model();
  items.Table()->scrollToBottom();
  for (int i = 0; i < 5; ++i) {
    items.Table()->viewport()->repaint();
    QApplication::processEvents();
  }
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_TRUE(unread->isVisible());
  EXPECT_NE(unread->text().toStdString().find("could not be read"), std::string::npos) << unread->text().toStdString();
  EXPECT_EQ(model.data(model.index(kItems - 1, 0), Qt::DisplayRole).toString(), QString());
  rename("gone", "items");
  ASSERT_TRUE(items.Reload());
  EXPECT_FALSE(unread->isVisible());
  EXPECT_EQ(model.data(model.index(kItems - 1, 0), Qt::DisplayRole).toString(),
            QStringLiteral("Item %1").arg(10000 + kItems - 1));
  EXPECT_TRUE(boxes.shown.empty());
}

// 100,000 items, stored as an import stores them: the window opens with a row for each, reads
// only the pages it shows as the table scrolls, End goes to the last item at once and Home back
// to the first, and the search finds one item among them all.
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
  constexpr std::size_t kMostHeld = ItemTableModel::kPagesHeld * ItemTableModel::kPageRows;
  EXPECT_EQ(model.rowCount(), kItems);
  EXPECT_LE(model.RowsHeld(), kMostHeld);
  EXPECT_EQ(cell(0, 0), QStringLiteral("Item 0, café €"));
  EXPECT_EQ(Text("Text4"), "S0");  // the first item handed over

  QTableView& table = *items.Table();
  table.setFocus();
  table.scrollToBottom();
  QApplication::processEvents();
  EXPECT_LE(model.RowsHeld(), kMostHeld);
  // The names in the locale's order: "Item 99999" is the last of them.
  QTest::keyClick(&table, Qt::Key_End);
  EXPECT_EQ(Text("Text4"), "S99999");
  EXPECT_EQ(cell(kItems - 1, 0), QStringLiteral("Item 99999, café €"));
  EXPECT_EQ(table.currentIndex().row(), kItems - 1);
  QTest::keyClick(&table, Qt::Key_Home);
  EXPECT_EQ(Text("Text4"), "S0");
  QApplication::processEvents();
  EXPECT_LE(model.RowsHeld(), kMostHeld);

  items.SetSearch(QStringLiteral("S77777"));
  ASSERT_EQ(model.rowCount(), 1);
  EXPECT_EQ(cell(0, 0), QStringLiteral("Item 77777, café €"));
  EXPECT_EQ(cell(0, 2), QStringLiteral("4000000077777"));
  EXPECT_EQ(Text("Text4"), "S77777");
  std::int64_t count = 0;
  ASSERT_FALSE(items.Store().Count(count));
  EXPECT_EQ(count, kItems);
}

// The item window is a tool window of the main window, which window managers keep above it and
// minimise and restore with it; "Items..." brings it back in front, minimised or not, with the
// keyboard.
TEST_F(ItemWindowTest, ItemsBringsTheToolWindowBackInFront) {
  StoreItems();
  Click("ItemsButton");
  ItemWindow* items = window->Items();
  ASSERT_NE(items, nullptr);
  EXPECT_EQ(items->windowType(), Qt::Tool);
  ASSERT_NE(items->windowHandle(), nullptr);
  EXPECT_EQ(items->windowHandle()->transientParent(), window->windowHandle());
  for (const bool minimised : {true, false}) {
    SCOPED_TRACE(minimised);
    if (minimised) {
      items->showMinimized();
    } else {
      window->activateWindow();
    }
    QApplication::processEvents();
    Click("ItemsButton");
    QApplication::processEvents();
    EXPECT_EQ(window->Items(), items);  // the same window, not another
    EXPECT_TRUE(items->isVisible());
    EXPECT_FALSE(items->windowState() & Qt::WindowMinimized);
    EXPECT_TRUE(items->isActiveWindow());
  }
}

// It stays above the main window, so the operator moves it where it hides the least: it opens
// there again.
TEST_F(ItemWindowTest, TheItemWindowOpensWhereTheOperatorLeftIt) {
  StoreItems();
  Click("ItemsButton");
  window->Items()->setGeometry(40, 300, 700, 260);
  const QRect left = window->Items()->geometry();
  CloseItems();
  Click("ItemsButton");
  EXPECT_EQ(window->Items()->geometry(), left);
}

// The main window's current item is marked in the table (bold, and a marker in its row header)
// wherever it moves; a double-click on a row makes its item the current one, and Home and End
// (with Ctrl too) the first and the last. None of them opens a cell for editing.
TEST_F(ItemWindowTest, TheCurrentItemIsMarkedAndChosenInTheTable) {
  StoreItems();
  Click("ItemsButton");
  ItemWindow& items = *window->Items();
  items.resize(900, 400);
  QApplication::processEvents();
  const ItemTableModel& model = *items.Model();
  QTableView& table = *items.Table();
  const auto header = [&](int row) { return model.headerData(row, Qt::Vertical, Qt::DisplayRole).toString(); };
  EXPECT_EQ(BoldRows(), std::vector<int>{0});
  EXPECT_EQ(header(0), QStringLiteral("\u25B6 1"));
  EXPECT_EQ(header(1), QStringLiteral("2"));

  const auto doubleClick = [&](int row) { DoubleClick(table, model.index(row, 1)); };
  const auto key = [&](Qt::Key k, Qt::KeyboardModifiers modifiers) {
    table.setFocus();
    QTest::keyClick(&table, k, modifiers);
  };
  const struct {
    const char* what;
    std::function<void()> act;
    int row;
  } moves[] = {
      {">", [&] { Click("Command6"); }, 1},
      {"double-click", [&] { doubleClick(2); }, 2},
      {"<", [&] { Click("Command5"); }, 1},
      {"double-click", [&] { doubleClick(0); }, 0},
      {"End", [&] { key(Qt::Key_End, Qt::NoModifier); }, 2},
      {"Home", [&] { key(Qt::Key_Home, Qt::NoModifier); }, 0},
      {"Ctrl+End", [&] { key(Qt::Key_End, Qt::ControlModifier); }, 2},
      {"Ctrl+Home", [&] { key(Qt::Key_Home, Qt::ControlModifier); }, 0},
      {"double-click on the chosen row", [&] { doubleClick(0); }, 0},
  };
  for (const auto& move : moves) {
    SCOPED_TRACE(move.what);
    move.act();
    // Longer than a double-click takes, after which a click on the chosen row would edit it.
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    EXPECT_EQ(Text("Text2"), kNames[move.row]);
    EXPECT_EQ(window->Cursor()->Position(), static_cast<std::size_t>(move.row));
    EXPECT_EQ(BoldRows(), std::vector<int>{move.row});
    EXPECT_EQ(header(move.row), QStringLiteral("\u25B6 %1").arg(move.row + 1));
    for (const QLineEdit* editor : table.viewport()->findChildren<QLineEdit*>()) EXPECT_FALSE(editor->isVisible());
  }
}

// What the table shows is what will print: the items "Tickets for" selects, narrowed by the
// search; < and > step through those, and unticking an item while the ticked ones show takes it
// out of both.
TEST_F(ItemWindowTest, TheTableShowsExactlyTheSelection) {
  StoreItems();
  {
    // "I" printed by this till since its last change.
    ItemStore store;
    ASSERT_FALSE(store.Open((dir / "items.sqlite").string()));
    std::vector<std::int64_t> ids;
    ASSERT_FALSE(store.SearchIds("S0", 10, ids));
    ASSERT_FALSE(store.MarkPrinted(ids));
  }
  Click("ItemsButton");
  ItemWindow& items = *window->Items();
  ItemTableModel& model = *items.Model();
  model.setData(model.index(2, 0), Qt::Checked, Qt::CheckStateRole);  // WWWWWWWW
  model.setData(model.index(0, 0), Qt::Checked, Qt::CheckStateRole);  // I
  using C = ItemWindow::Choice;
  const struct {
    C choice;
    const char* search;
    std::vector<std::string> shown;
  } cases[] = {
      {C::Found, "", {kNames[0], kNames[1], kNames[2]}},
      {C::ChangedSincePrinted, "", {kNames[1], kNames[2]}},
      {C::Ticked, "", {kNames[0], kNames[2]}},
      {C::Found, "WWWW", {kNames[1], kNames[2]}},
      {C::Ticked, "WWWW", {kNames[2]}},
      {C::ChangedSincePrinted, "S1", {kNames[1]}},
      {C::Ticked, "S1", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.choice)) + " " + c.search);
    items.SetSearch(QString::fromLatin1(c.search));
    items.SetChoice(c.choice);
    EXPECT_EQ(Shown(), c.shown);
    EXPECT_EQ(Stepped(), c.shown);
  }
  items.SetSearch(QString());
  items.SetChoice(C::Ticked);
  ASSERT_EQ(Shown(), (std::vector<std::string>{kNames[0], kNames[2]}));
  // A click on the first row's tick, where the style draws it.
  items.resize(900, 400);
  QApplication::processEvents();
  QTableView& table = *items.Table();
  QStyleOptionViewItem tick;
  tick.initFrom(table.viewport());
  tick.rect = table.visualRect(model.index(0, 0));
  tick.features |= QStyleOptionViewItem::HasCheckIndicator;
  const QRect box = table.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &tick, &table);
  QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, box.center());
  EXPECT_EQ(Shown(), std::vector<std::string>{kNames[2]});
  EXPECT_EQ(Stepped(), std::vector<std::string>{kNames[2]});
}

// What the items of a Preview cannot show is said once the preview stands, in one box over it:
// a "reduction" that is none (its ticket shows the normal price), and a price history shorter
// than the 30 days the prior price is the lowest of. The window's boxes stay as they were.
TEST_F(ItemWindowTest, APreviewSaysWhatItsItemsCannotShowOnceItStands) {
  const auto daysAgo = [](int days) { return QDate::currentDate().addDays(-days).toString(Qt::ISODate).toStdString(); };
  const std::string list =
      "stock_no;item_name;normal_price_incl;special_price_incl;valid_from\n"
      "R;Rolls;0,80;;" +
      daysAgo(60) + "\nR;Rolls;1,00;;" + daysAgo(20) + "\nR;Rolls;1,00;0,90;" + daysAgo(0) + "\nT;Tea;2,99;;" +
      daysAgo(9) + "\nT;Tea;2,99;1,99;" + daysAgo(0) + "\n";
  {
    ItemStore store;
    ASSERT_FALSE(store.Open((dir / "items.sqlite").string()));
    ImportPlan plan;
    ASSERT_FALSE(PlanImport(list, "till.csv", {}, {}, plan));
    ASSERT_EQ(plan.Summary(), "2 new, 0 changed, 0 unchanged, 0 rejected");
    ASSERT_FALSE(store.Apply(plan));
  }
  Click("ItemsButton");
  window->SetText("Combo27", "1");
  const std::string shown = Text("Text2");
  BoxWatcher boxes;
  ClickPreview();
  ASSERT_NE(window->OpenPreview(), nullptr);
  std::vector<std::string> items;
  for (const auto& box : boxes.shown)
    if (box.title == QStringLiteral("Items")) items.push_back(box.text.toStdString());
  ASSERT_EQ(items.size(), 1u);
  EXPECT_NE(items[0].find("cannot be printed as they stand:\nItem 1 (stock number R): the special price 0,90 is not "
                          "below the prior price 0,80"),
            std::string::npos)
      << items[0];
  EXPECT_NE(items[0].find("\n\nThe price history covers 9 days before a reduction"), std::string::npos) << items[0];
  EXPECT_EQ(Text("Text2"), shown);
  ClickClose();
  CloseItems();
}

// After an import the main window stands on the first item of the list, wherever it stood
// before: the new week's sheet starts with the first item, none skipped.
TEST_F(ItemWindowTest, AnImportStartsTheTicketsAtTheFirstItem) {
  StoreItems();
  Click("ItemsButton");
  Click("Command6");
  Click("Command6");
  ASSERT_EQ(Text("Text2"), kNames[2]);
  QPointer<ItemImportDialog> dialog =
      window->Items()->ImportFile(dir.Write("week.csv", "stock_no,item_name\nS9,Apricots\n"));
  ASSERT_NE(dialog, nullptr);
  dialog->ImportButton()->click();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(Text("Text2"), "Apricots");
  EXPECT_EQ(window->Cursor()->Position(), 0u);
  CloseItems();
}

// Names sort as the operator's language sorts them, not by their letters' codes (which put
// lower case and every umlaut after "Z"): in German "Äpfel" goes beside "apfel" and "Öl" among
// the O; in Swedish both come after "Zucker". The steps go the same way.
TEST_F(ItemWindowTest, NamesSortAsTheLocaleSortsThem) {
  {
    ItemStore store;
    ASSERT_FALSE(store.Open((dir / "items.sqlite").string()));
    for (const char* name : {"Zucker", "\xC3\x96l", "Orange", "Birne", "\xC3\x84pfel", "apfel"}) {
      Item item;
      item.name = name;
      item.stockNo = name;
      ASSERT_FALSE(store.Add(item));
    }
  }
  const struct {
    QLocale locale;
    std::vector<std::string> names;
  } cases[] = {
      {QLocale(QLocale::German, QLocale::Germany), {"apfel", "\xC3\x84pfel", "Birne", "\xC3\x96l", "Orange", "Zucker"}},
      {QLocale(QLocale::Swedish, QLocale::Sweden), {"apfel", "Birne", "Orange", "Zucker", "\xC3\x84pfel", "\xC3\x96l"}},
  };
  const QLocale before;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locale.name().toStdString());
    QLocale::setDefault(c.locale);
    Click("ItemsButton");
    EXPECT_EQ(Shown(), c.names);
    EXPECT_EQ(Stepped(), c.names);
    CloseItems();
  }
  QLocale::setDefault(before);
}

// Add opens the new item's boxes, and nothing is stored until the item can be: Esc leaves the list
// as it was, Add stays off while the item has nothing to know it by or a price that is no amount,
// and a stock number another item has is refused in the dialog. The item stored shows in the
// table, chosen there.
TEST_F(ItemWindowTest, AddStoresNothingUntilTheItemCanBeStored) {
  StoreItems();
  Click("ItemsButton");
  ItemWindow& items = *window->Items();
  const auto stored = [&] {
    std::int64_t count = 0;
    EXPECT_FALSE(items.Store().Count(count));
    return count;
  };
  const auto add = [&] {
    items.findChild<QPushButton*>(QStringLiteral("AddItem"))->click();
    QApplication::processEvents();
    return items.findChild<NewItemDialog*>();
  };
  NewItemDialog* dialog = add();
  ASSERT_NE(dialog, nullptr);
  QTest::keyClicks(dialog->Box(ItemField::Name), QStringLiteral("Pears"));
  QTest::keyClick(dialog->Box(ItemField::Name), Qt::Key_Escape);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(items.findChild<NewItemDialog*>(), nullptr);
  EXPECT_EQ(stored(), 3);
  EXPECT_EQ(items.Model()->rowCount(), 3);

  dialog = add();
  ASSERT_NE(dialog, nullptr);
  const struct {
    ItemField field;
    const char* text;
    bool canAdd;
    std::string why;
  } typing[] = {
      {ItemField::Name, "Pears", false, "The new item has neither a stock number nor a barcode to know the item by."},
      {ItemField::StockNo, "S0", true, ""},
      {ItemField::NormalPriceIncl, "neun", false,
       "the normal price including tax \"neun\" is no amount: it has no digits"},
      {ItemField::NormalPriceIncl, "2,49", true, ""},
      {ItemField::Quantity, "0", false, BadQuantity("0")},
      {ItemField::Quantity, "2", true, ""},
  };
  for (const auto& t : typing) {
    SCOPED_TRACE(t.text);
    dialog->Box(t.field)->setText(QString::fromLatin1(t.text));
    EXPECT_EQ(dialog->AddButton()->isEnabled(), t.canAdd);
    EXPECT_EQ(dialog->Why().toStdString(), t.why);
  }
  // "S0" is the stock number of "I": refused with why, and the dialog stays.
  dialog->AddButton()->click();
  QApplication::processEvents();
  EXPECT_EQ(items.findChild<NewItemDialog*>(), dialog);
  EXPECT_NE(dialog->Why().toStdString().find("S0"), std::string::npos) << dialog->Why().toStdString();
  EXPECT_EQ(stored(), 3);
  dialog->Box(ItemField::StockNo)->setText(QStringLiteral("S7"));
  dialog->AddButton()->click();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(items.findChild<NewItemDialog*>(), nullptr);
  EXPECT_EQ(stored(), 4);
  ASSERT_EQ(Shown(), (std::vector<std::string>{kNames[0], "Pears", kNames[1], kNames[2]}));
  EXPECT_EQ(items.Table()->currentIndex().row(), 1);
  Item pears;
  ASSERT_FALSE(items.Store().Get(items.Model()->Ids()[1], pears));
  EXPECT_EQ(pears.stockNo, "S7");
  EXPECT_EQ(pears.normalPriceIncl, "2,49");
  EXPECT_EQ(pears.quantity, 2);
}

// With an item list the auto-count is "Item quantity", one ticket for each item (as many as its
// quantity), unless the operator chose another: that choice is kept in the program's
// configuration for the next start, and never in the settings file. Standing alone it is "No
// change" as ever.
TEST_F(ItemWindowTest, TheAutoCountOfAnItemListIsKeptFromStartToStart) {
  StoreItems();
  Click("ItemsButton");
  EXPECT_EQ(Text("Combo27"), "Item quantity");
  window->SetText("Combo27", "2");
  CloseItems();
  ExpectStandalone();
  window->Save();
  Click("ItemsButton");
  EXPECT_EQ(Text("Combo27"), "2");
  CloseItems();
  // The next start.
  window = std::make_unique<MainWindow>();
  window->SetSettingsPath((dir / "VomoSett.txt").string());
  window->SetItemsPath((dir / "items.sqlite").string());
  window->show();
  QApplication::processEvents();
  EXPECT_EQ(Text("Combo27"), "No change");
  Click("ItemsButton");
  EXPECT_EQ(Text("Combo27"), "2");
  EXPECT_EQ(QSettings(ConfigurationFile(), QSettings::IniFormat).value(QStringLiteral("Items/AutoCount")).toString(),
            QStringLiteral("2"));
  EXPECT_EQ(dir.Read("VomoSett.txt").find("\"2\""), std::string::npos);
}

}  // namespace
}  // namespace tagwright
