// Importing a till's item list file into the item window and exporting its selection, offscreen,
// over an item list in an SQLite file of the test's own: the columns step for a file of other
// header names, the plan shown before anything changes, Import and Cancel, and the files that
// cannot be imported or written.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <filesystem>

#include "BoxWatcher.h"
#include "TestFolder.h"
#include "app/ItemImportDialog.h"
#include "app/ItemWindow.h"
#include "items/ItemImport.h"
#include "items/ItemStore.h"

namespace tagwright {
namespace {

namespace fs = std::filesystem;
using testing::BoxWatcher;

Item MakeItem(const std::string& stockNo, const std::string& barcode, const std::string& name) {
  Item item;
  item.stockNo = stockNo;
  item.barcode = barcode;
  item.name = name;
  return item;
}

// Everything the list holds, timestamps and ids too.
void ExpectSameList(const std::vector<Item>& before, const std::vector<Item>& after) {
  ASSERT_EQ(before.size(), after.size());
  for (std::size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(before[i].id, after[i].id);
    EXPECT_TRUE(before[i].SameContent(after[i])) << before[i].name;
    EXPECT_EQ(before[i].changedAt, after[i].changedAt);
  }
}

// A file the list is planned against: Apple juice renamed, Bread as stored, Cheddar new, and two
// lines that cannot be taken.
const char kCanonical[] =
    "barcode,item_name,stock_no,script,normal_price_excl,normal_price_incl,special_price_excl,"
    "special_price_incl,symbology,quantity\r\n"
    "4006381333931,Apple juice 1 l,AJ-100,,,1.99,,,,2\r\n"
    "4012345678901,Brown bread,BB-220,,,,,,,1\r\n"
    "5012345678900,Cheddar 200 g,CH-031,,,3.29,,,,3\r\n"
    "7612345678904,Dark chocolate,DC-450,,,,,,,0\r\n"
    ",Loose apples,,,,,,,,1\r\n";

// A till of its own words, semicolons, Windows-1252 ("Äpfel", "Käse").
const char kOwnWords[] =
    "EAN;Bezeichnung;Preis\r\n"
    "4006381333931;\xC4pfel;1,99\r\n"
    "5012345678900;K\xE4se;3,29\r\n";

class ItemImportDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A configuration of the test's own: no earlier import's columns, and none of another
    // test's running beside it.
    dir.PointAt("XDG_CONFIG_HOME", "config");
    window = std::make_unique<ItemWindow>();
  }
  // The window on the list as stored so far.
  void OpenList() {
    ASSERT_FALSE(window->Open((dir / "items.sqlite").string()));
    window->show();
    QApplication::processEvents();
  }
  void TearDown() override {
    window.reset();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // Apple juice and Brown bread, as the canonical file has them but for Apple's name.
  void StoreTwo() {
    ItemStore store;
    ASSERT_FALSE(store.Open((dir / "items.sqlite").string()));
    for (Item item :
         {MakeItem("AJ-100", "4006381333931", "Apple juice"), MakeItem("BB-220", "4012345678901", "Brown bread")}) {
      item.normalPriceIncl = item.stockNo == "AJ-100" ? "1.99" : "";
      item.quantity = item.stockNo == "AJ-100" ? 2 : 1;
      ASSERT_FALSE(store.Add(item));
    }
  }
  std::vector<Item> Stored() {
    std::vector<Item> items;
    EXPECT_FALSE(window->Store().All(items));
    return items;
  }
  static void Choose(QComboBox* box, ItemField field) { box->setCurrentIndex(box->findData(static_cast<int>(field))); }
  // Closes the dialog the way the operator does, and lets it go.
  static void Click(QPushButton* button) {
    button->click();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  QStringList Shown(int column) {
    QStringList texts;
    const ItemTableModel& model = *window->Model();
    for (int row = 0; row < model.rowCount(); ++row)
      texts << model.data(model.index(row, column), Qt::DisplayRole).toString();
    return texts;
  }

  testing::TestFolder dir{"import"};
  std::unique_ptr<ItemWindow> window;
};

TEST_F(ItemImportDialogTest, AFileOfTheListsOwnHeaderIsPlannedShownAndImported) {
  StoreTwo();
  OpenList();
  QSignalSpy selection(window.get(), &ItemWindow::SelectionChanged);
  QPointer<ItemImportDialog> dialog = window->ImportFile(dir.Write("shop.csv", kCanonical));
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(dialog->CurrentStep(), ItemImportDialog::Step::Plan);
  EXPECT_EQ(dialog->Summary(), QStringLiteral("1 new, 1 changed, 1 unchanged, 2 rejected"));
  EXPECT_TRUE(dialog->ImportButton()->isVisible());
  EXPECT_TRUE(dialog->ImportButton()->isEnabled());

  // Each line of the file as the table shows it: line, what happens, name, stock no, barcode,
  // changes, why not.
  const ImportPlanModel& lines = dialog->PlanModel();
  const QStringList captions = {"Line",    "What happens",         "Item Name", "Stock No",
                                "Barcode", "Changes (old -> new)", "Why not"};
  ASSERT_EQ(lines.columnCount(), captions.size());
  for (int c = 0; c < captions.size(); ++c)
    EXPECT_EQ(lines.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(), captions[c]);
  const std::vector<QStringList> rows = {
      {"2", "Changed", "Apple juice 1 l", "AJ-100", "4006381333931", "item name \"Apple juice\" -> \"Apple juice 1 l\"",
       ""},
      {"3", "Unchanged", "Brown bread", "BB-220", "4012345678901", "", ""},
      {"4", "New", "Cheddar 200 g", "CH-031", "5012345678900", "", ""},
      // A rejected line shows which item it is, as far as the file gives it.
      {"5", "Rejected", "Dark chocolate", "DC-450", "7612345678904", "", QString::fromStdString(BadQuantity("0"))},
      {"6", "Rejected", "Loose apples", "", "", "", QString::fromStdString(dialog->Plan().lines[4].reason)},
  };
  ASSERT_EQ(lines.rowCount(), static_cast<int>(rows.size()));
  for (int r = 0; r < lines.rowCount(); ++r)
    for (int c = 0; c < lines.columnCount(); ++c)
      EXPECT_EQ(lines.data(lines.index(r, c), Qt::DisplayRole).toString(), rows[static_cast<std::size_t>(r)][c])
          << r << " " << c;
  EXPECT_FALSE(rows[4][6].isEmpty());

  // Nothing changed while the plan shows.
  EXPECT_EQ(Stored().size(), 2u);
  EXPECT_EQ(selection.count(), 0);
  Click(dialog->ImportButton());
  EXPECT_EQ(dialog, nullptr);
  EXPECT_EQ(selection.count(), 1);
  EXPECT_EQ(Shown(0), (QStringList{"Apple juice 1 l", "Brown bread", "Cheddar 200 g"}));
  const std::vector<Item> stored = Stored();
  ASSERT_EQ(stored.size(), 3u);
  EXPECT_EQ(stored[2].normalPriceIncl, "3.29");
  EXPECT_EQ(stored[2].quantity, 3);
}

TEST_F(ItemImportDialogTest, AFileOfOtherHeaderNamesGoesThroughTheColumnsStep) {
  OpenList();
  QPointer<ItemImportDialog> dialog = window->ImportFile(dir.Write("till.csv", kOwnWords));
  ASSERT_NE(dialog, nullptr);
  ASSERT_EQ(dialog->CurrentStep(), ItemImportDialog::Step::Columns);
  EXPECT_EQ(dialog->Separator()->currentText(), QStringLiteral("Detected (Semicolon)"));
  EXPECT_EQ(dialog->Encoding()->currentText(), QStringLiteral("Detected (Windows-1252)"));
  // Each column's box at the field its header's words name, said to be a guess: the plan is made
  // with them, and the operator may go on.
  ASSERT_EQ(dialog->FileColumns(), 3);
  EXPECT_EQ(dialog->FileColumnHeader(0), QStringLiteral("EAN"));
  EXPECT_EQ(dialog->FileColumnHeader(1), QStringLiteral("Bezeichnung"));
  QComboBox* ean = dialog->FileColumnField(0);
  QComboBox* name = dialog->FileColumnField(1);
  QComboBox* price = dialog->FileColumnField(2);
  const std::pair<QComboBox*, ItemField> guessed[] = {
      {ean, ItemField::Barcode}, {name, ItemField::Name}, {price, ItemField::NormalPriceIncl}};
  for (const auto& [box, field] : guessed) {
    EXPECT_EQ(box->currentData().toInt(), static_cast<int>(field));
    EXPECT_TRUE(box->isEnabled());
    EXPECT_TRUE(box->toolTip().startsWith(QStringLiteral("Guessed"))) << box->toolTip().toStdString();
  }
  EXPECT_EQ(dialog->Status(), QStringLiteral("2 new, 0 changed, 0 unchanged, 0 rejected"));
  EXPECT_TRUE(dialog->NextButton()->isEnabled());
  EXPECT_NE(ean->findText(QStringLiteral("Normal Price Incl Tax")), -1);  // the window's captions

  // Every column left out: the planner's own sentence, and no way on.
  for (QComboBox* box : {ean, name, price}) box->setCurrentIndex(0);
  ImportPlan unplanned;
  const MaybeProblem why = PlanImport(kOwnWords, (dir / "till.csv").string(), {}, {}, unplanned);
  ASSERT_TRUE(why);
  EXPECT_EQ(dialog->Status().toStdString(), why->text);
  EXPECT_FALSE(dialog->NextButton()->isEnabled());
  Choose(ean, ItemField::Barcode);
  EXPECT_EQ(dialog->Status(),
            QStringLiteral("2 new, 0 changed, 0 unchanged, 0 rejected; left out: Bezeichnung, Preis"));
  // A field goes to one column: the one chosen last takes it.
  Choose(price, ItemField::Barcode);
  EXPECT_EQ(ean->currentData().toInt(), -1);
  Choose(ean, ItemField::Barcode);
  EXPECT_EQ(price->currentData().toInt(), -1);
  Choose(name, ItemField::Name);
  Choose(price, ItemField::NormalPriceIncl);
  EXPECT_EQ(dialog->Status(), QStringLiteral("2 new, 0 changed, 0 unchanged, 0 rejected"));

  // A separator chosen wrongly leaves one column, which names nothing; the detected one again
  // keeps the choices made.
  dialog->Separator()->setCurrentIndex(dialog->Separator()->findText(QStringLiteral("Comma")));
  EXPECT_EQ(dialog->FileColumns(), 1);
  EXPECT_FALSE(dialog->NextButton()->isEnabled());
  dialog->Separator()->setCurrentIndex(0);
  ASSERT_EQ(dialog->FileColumns(), 3);
  EXPECT_EQ(dialog->FileColumnField(1)->currentData().toInt(), static_cast<int>(ItemField::Name));
  EXPECT_TRUE(dialog->NextButton()->isEnabled());

  // UTF-8 chosen for this Windows-1252 file: the names cannot be read.
  dialog->Encoding()->setCurrentIndex(dialog->Encoding()->findText(QStringLiteral("UTF-8")));
  EXPECT_EQ(dialog->Status(), QStringLiteral("0 new, 0 changed, 0 unchanged, 2 rejected"));
  dialog->Encoding()->setCurrentIndex(0);

  Click(dialog->NextButton());
  ASSERT_EQ(dialog->CurrentStep(), ItemImportDialog::Step::Plan);
  EXPECT_EQ(dialog->PlanModel().data(dialog->PlanModel().index(0, 2), Qt::DisplayRole).toString(),
            QStringLiteral("Äpfel"));
  // The options go to the planner as its own header names.
  EXPECT_EQ(dialog->Options().headerNames.size(), 3u);
  Click(dialog->ImportButton());
  EXPECT_EQ(dialog, nullptr);
  const std::vector<Item> stored = Stored();
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[0].barcode, "4006381333931");
  EXPECT_EQ(stored[0].name, "Äpfel");  // a Windows-1252 file read as such
  EXPECT_EQ(stored[0].normalPriceIncl, "1,99");
  EXPECT_EQ(stored[1].name, "Käse");
  // In the list's name order, which is that of the names' UTF-8 bytes: Ä after K.
  EXPECT_EQ(Shown(0), (QStringList{QStringLiteral("Käse"), QStringLiteral("Äpfel")}));
}

// A till's list in its own words, semicolons and Windows-1252, imported twice: the first time
// the columns step shows the guesses and the operator takes them; the second time the file maps
// itself and opens at the plan, where a price corrected in between shows as old -> new. A whole
// code with a wrong check digit in the main window's EAN-13 is rejected with the right digit
// named.
TEST_F(ItemImportDialogTest, ATillsListMapsItselfTheSecondTime) {
  OpenList();
  window->SetWindowSymbology([] { return std::string("EAN-13"); });
  const std::string till = dir.Write("kasse.csv",
                                     "EAN;Artikel;Art.-Nr.;Preis\r\n"
                                     "4006381333931;\xC4pfel;A1;1,99\r\n"
                                     "5012345678900;K\xE4se;K2;3,29\r\n"
                                     "4006381333932;Birnen;B3;2,49\r\n");
  const QString wrongCheckDigit =
      QStringLiteral("the check digit of the EAN-13 barcode \"4006381333932\" should be 1, not 2");
  QPointer<ItemImportDialog> dialog = window->ImportFile(till);
  ASSERT_NE(dialog, nullptr);
  ASSERT_EQ(dialog->CurrentStep(), ItemImportDialog::Step::Columns);
  EXPECT_EQ(dialog->Status(), QStringLiteral("2 new, 0 changed, 0 unchanged, 1 rejected"));
  Click(dialog->NextButton());
  const ImportPlanModel& first = dialog->PlanModel();
  EXPECT_EQ(first.data(first.index(0, 5), Qt::DisplayRole).toString(),
            QStringLiteral("symbology \"EAN-13\", as its barcode is a whole code of it"));
  EXPECT_EQ(first.data(first.index(2, 6), Qt::DisplayRole).toString(), wrongCheckDigit);
  Click(dialog->ImportButton());
  ASSERT_EQ(dialog, nullptr);
  std::vector<Item> stored = Stored();
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[0].name, "Äpfel");
  EXPECT_EQ(stored[0].symbology, "EAN-13");

  stored[0].normalPriceIncl = "1,79";  // corrected in the item window
  ASSERT_FALSE(window->Store().Update(stored[0]));
  dialog = window->ImportFile(till);
  ASSERT_NE(dialog, nullptr);
  ASSERT_EQ(dialog->CurrentStep(), ItemImportDialog::Step::Plan);
  EXPECT_EQ(dialog->Summary(), QStringLiteral("0 new, 1 changed, 1 unchanged, 1 rejected"));
  const ImportPlanModel& second = dialog->PlanModel();
  const QStringList changes = {QStringLiteral("normal price including tax \"1,79\" -> \"1,99\""), QString(), QString()};
  for (int row = 0; row < 3; ++row)
    EXPECT_EQ(second.data(second.index(row, 5), Qt::DisplayRole).toString(), changes[row]) << row;
  EXPECT_EQ(second.data(second.index(2, 6), Qt::DisplayRole).toString(), wrongCheckDigit);
  Click(dialog->CancelButton());
}

TEST_F(ItemImportDialogTest, ColumnsTheHeaderNamesKeepTheirFieldAndOthersCanBeAdded) {
  OpenList();
  // A file of the list's own names with one column more: the columns step shows, the named
  // columns fixed, the named fields offered to no other column.
  QPointer<ItemImportDialog> dialog =
      window->ImportFile(dir.Write("more.csv", "stock_no,item_name,Regal,item_name\r\nS1,Tea,2.50,Green tea\r\n"));
  ASSERT_NE(dialog, nullptr);
  ASSERT_EQ(dialog->CurrentStep(), ItemImportDialog::Step::Columns);
  ASSERT_EQ(dialog->FileColumns(), 4);
  const struct {
    int field;  // -1: left out
    bool choosable;
  } expected[] = {{static_cast<int>(ItemField::StockNo), false},
                  {static_cast<int>(ItemField::Name), false},
                  {-1, true},
                  {-1, false}};  // the second item_name: planning takes the first
  for (int c = 0; c < 4; ++c) {
    EXPECT_EQ(dialog->FileColumnField(c)->currentData().toInt(), expected[c].field) << c;
    EXPECT_EQ(dialog->FileColumnField(c)->isEnabled(), expected[c].choosable) << c;
  }
  QComboBox* shelf = dialog->FileColumnField(2);
  auto* entries = qobject_cast<QStandardItemModel*>(shelf->model());
  EXPECT_FALSE(entries->item(shelf->findData(static_cast<int>(ItemField::Name)))->isEnabled());
  EXPECT_TRUE(entries->item(shelf->findData(static_cast<int>(ItemField::NormalPriceIncl)))->isEnabled());
  Choose(shelf, ItemField::NormalPriceIncl);
  Click(dialog->NextButton());
  Click(dialog->ImportButton());
  const std::vector<Item> stored = Stored();
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].name, "Tea");
  EXPECT_EQ(stored[0].normalPriceIncl, "2.50");
}

TEST_F(ItemImportDialogTest, CancelChangesNothing) {
  const struct {
    const char* file;
    const char* bytes;
    ItemImportDialog::Step step;
  } cases[] = {{"shop.csv", kCanonical, ItemImportDialog::Step::Plan},
               {"till.csv", kOwnWords, ItemImportDialog::Step::Columns}};
  StoreTwo();
  OpenList();
  const std::vector<Item> before = Stored();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    QSignalSpy selection(window.get(), &ItemWindow::SelectionChanged);
    QPointer<ItemImportDialog> dialog = window->ImportFile(dir.Write(c.file, c.bytes));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->CurrentStep(), c.step);
    if (c.step == ItemImportDialog::Step::Columns) {
      Choose(dialog->FileColumnField(0), ItemField::Barcode);
      Click(dialog->NextButton());
    }
    Click(dialog->CancelButton());
    EXPECT_EQ(dialog, nullptr);
    ExpectSameList(before, Stored());
    EXPECT_EQ(selection.count(), 0);
    EXPECT_EQ(Shown(0), (QStringList{"Apple juice", "Brown bread"}));
  }
}

TEST_F(ItemImportDialogTest, AnImportThatFailsChangesNothingAndSaysWhy) {
  StoreTwo();
  OpenList();
  QPointer<ItemImportDialog> dialog = window->ImportFile(dir.Write("shop.csv", kCanonical));
  ASSERT_NE(dialog, nullptr);
  // The item the plan changes is deleted meanwhile: the whole import fails.
  Item deleted;
  ASSERT_FALSE(window->Store().Delete(Stored()[0].id, deleted));
  const std::vector<Item> before = Stored();
  BoxWatcher boxes;
  Click(dialog->ImportButton());
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].icon, QMessageBox::Warning);
  EXPECT_FALSE(boxes.shown[0].text.isEmpty());
  EXPECT_FALSE(boxes.shown[0].busy);
  ExpectSameList(before, Stored());
  ASSERT_NE(dialog, nullptr);  // left open: the operator may cancel
  EXPECT_TRUE(dialog->isVisible());
  Click(dialog->CancelButton());
}

TEST_F(ItemImportDialogTest, AFileThatCannotBePlannedIsToldAndOpensNothing) {
  fs::create_directories(dir / "folder.csv");
  const struct {
    const char* file;
    const char* bytes;  // nullptr: not written
  } cases[] = {{"missing.csv", nullptr},
               {"empty.csv", ""},
               {"blank.csv", "\r\n\r\n"},
               {"open-quote.csv", "barcode,item_name\r\n1,\"Tea\r\n"},
               {"folder.csv", nullptr}};
  StoreTwo();
  OpenList();
  const std::vector<Item> before = Stored();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string path = c.bytes ? dir.Write(c.file, c.bytes) : (dir / c.file).string();
    ImportPlan plan;
    const MaybeProblem why = PlanImportFile(path, {}, {}, plan);
    ASSERT_TRUE(why);
    BoxWatcher boxes;
    EXPECT_EQ(window->ImportFile(path), nullptr);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].icon, QMessageBox::Warning);
    EXPECT_EQ(boxes.shown[0].text.toStdString(), why->text);
    EXPECT_FALSE(boxes.shown[0].busy);
    EXPECT_TRUE(window->findChildren<ItemImportDialog*>().isEmpty());
    ExpectSameList(before, Stored());
  }
}

TEST_F(ItemImportDialogTest, ExportWritesTheSelectionAndReadsBack) {
  StoreTwo();
  OpenList();
  Item cheese = MakeItem("CH-031", "5012345678900", "Käse, alt Сыр");  // a comma, letters of any script
  cheese.specialPriceIncl = "2,99";
  cheese.quantity = 4;
  ASSERT_FALSE(window->Store().Add(cheese));
  const struct {
    ItemWindow::Choice choice;
    const char* search;
    std::vector<std::string> names;
  } cases[] = {{ItemWindow::Choice::Found, "", {"Apple juice", "Brown bread", "Käse, alt Сыр"}},
               {ItemWindow::Choice::Found, "e, a", {"Käse, alt Сыр"}},
               {ItemWindow::Choice::Ticked, "", {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.search);
    window->SetChoice(c.choice);
    window->SetSearch(QString::fromLatin1(c.search));
    const std::string path = (dir / "out.csv").string();
    window->ExportTo(path);
    ImportPlan back;
    ASSERT_FALSE(PlanImportFile(path, {}, {}, back));
    EXPECT_EQ(back.fields.size(), kItemFieldCount);
    ASSERT_EQ(back.lines.size(), c.names.size());
    const std::vector<Item> selection = window->Selection();
    for (std::size_t i = 0; i < c.names.size(); ++i) {
      EXPECT_EQ(back.lines[i].kind, LineKind::New);
      EXPECT_EQ(back.lines[i].item->name, c.names[i]);
      EXPECT_TRUE(back.lines[i].item->SameContent(selection[i]));
    }
  }
  // Read back against the list: every line unchanged.
  window->SetChoice(ItemWindow::Choice::Found);
  window->SetSearch(QString());
  window->ExportTo((dir / "out.csv").string());
  ImportPlan again;
  ASSERT_FALSE(PlanImportFile((dir / "out.csv").string(), Stored(), {}, again));
  EXPECT_EQ(again.Summary(), "0 new, 0 changed, 3 unchanged, 0 rejected");

  // A file that cannot be written: told, and nothing made.
  BoxWatcher boxes;
  const std::string nowhere = (dir / "missing" / "out.csv").string();
  window->ExportTo(nowhere);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].icon, QMessageBox::Warning);
  EXPECT_NE(boxes.shown[0].text.toStdString().find(nowhere), std::string::npos);
  EXPECT_FALSE(fs::exists(dir / "missing"));
}

}  // namespace
}  // namespace tagwright
