// The item window on a list of the tests' PostgreSQL server, whose server goes away while the
// main window steps through its items: the operator is told in a box, the item boxes keep what
// they had, the window stays usable, and once the server is back the next step works. And the
// names of a server's list in the locale's order, as those of a file.
#include <gtest/gtest.h>

#include <QLocale>
#include <QPushButton>
#include <cstdio>
#include <cstdlib>

#include "BoxWatcher.h"
#include "ShownMainWindow.h"
#include "app/ItemWindow.h"
#include "app/MainWindow.h"
#include "items/ItemsTestFolder.h"

namespace tagwright {
namespace {

class ItemServerWindowTest : public testing::ShownMainWindowTest {
 protected:
  void TearDown() override {
    TestServerAction("restart");
    ShownMainWindowTest::TearDown();
    if (!uri_.empty()) DropServerDatabase(uri_);
  }
  void Click(const char* name) { qobject_cast<QPushButton*>(window->Control(name))->click(); }
  std::string Text(const char* name) { return window->GetText(name); }

  std::string uri_;
};

TEST_F(ItemServerWindowTest, AServerThatGoesIsToldAndTheBoxesKeepTheirItem) {
  uri_ = NewServerDatabase("window_items");
  {
    ItemStore store;
    ASSERT_FALSE(store.Open(uri_));
    for (int i = 0; i < 250; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "Item %03d", i);
      Item item;
      item.name = name;
      ASSERT_FALSE(store.Add(item));
    }
  }
  window->SetItemsPath(uri_);
  Click("ItemsButton");
  ASSERT_NE(window->Items(), nullptr);
  EXPECT_EQ(Text("Text2"), "Item 000");
  // The items at hand step on without the server; the next ones are read from it.
  TestServerAction("crash");
  for (int i = 0; i < 199; ++i) Click("Command6");
  EXPECT_EQ(Text("Text2"), "Item 199");
  testing::BoxWatcher boxes;
  Click("Command6");
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].title.toStdString(), "Items");
  EXPECT_NE(boxes.shown[0].text.toStdString().find(uri_ + ": the item list could not be read"), std::string::npos)
      << boxes.shown[0].text.toStdString();
  EXPECT_EQ(Text("Text2"), "Item 199");
  // A search of the item window while the server is down: told, nothing changes.
  window->Items()->SetSearch(QStringLiteral("Item 2"));
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_NE(boxes.shown[1].text.toStdString().find("the item server cannot be reached"), std::string::npos)
      << boxes.shown[1].text.toStdString();
  EXPECT_EQ(Text("Text2"), "Item 199");

  TestServerAction("restart");
  window->Items()->SetSearch(QString());
  Click("Command6");
  EXPECT_EQ(Text("Text2"), "Item 200");
}

// The server keeps its texts in the order of their codes; the table and the steps follow the
// operator's language all the same.
TEST_F(ItemServerWindowTest, NamesSortAsTheLocaleSortsThem) {
  uri_ = NewServerDatabase("window_names");
  {
    ItemStore store;
    ASSERT_FALSE(store.Open(uri_));
    for (const char* name : {"Zucker", "\xC3\x96l", "Orange", "\xC3\x84pfel", "apfel"}) {
      Item item;
      item.name = name;
      ASSERT_FALSE(store.Add(item));
    }
  }
  const QLocale before;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  window->SetItemsPath(uri_);
  Click("ItemsButton");
  ASSERT_NE(window->Items(), nullptr);
  std::vector<std::string> shown, stepped;
  const ItemTableModel& model = *window->Items()->Model();
  for (int row = 0; row < model.rowCount(); ++row) {
    shown.push_back(model.data(model.index(row, 0), Qt::DisplayRole).toString().toStdString());
    stepped.push_back(Text("Text2"));
    Click("Command6");
  }
  QLocale::setDefault(before);
  const std::vector<std::string> german = {"apfel", "\xC3\x84pfel", "\xC3\x96l", "Orange", "Zucker"};
  EXPECT_EQ(shown, german);
  EXPECT_EQ(stepped, german);
}

}  // namespace
}  // namespace tagwright
