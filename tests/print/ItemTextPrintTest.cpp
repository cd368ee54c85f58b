// Items printed through the tests' print server: names in any script, from a till's UTF-8 list
// through the item list (tagwright-cli items import, then print --items) to the printed PDF read
// back by pdftotext; and a print for a day, which marks its items printed for that day.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli/InProcessCli.h"
#include "items/ItemsTestFolder.h"
#include "print/TestCups.h"
#include "settings/SettingsFile.h"
#include "settings/TicketSettings.h"

namespace tagwright {
namespace {

namespace fs = std::filesystem;
using namespace testing::cups;
using testing::Cli;

// Polish, Greek and Russian names, and the letters of Windows-1252 beside them.
constexpr const char* kNames[] = {"Łódź", "Ελιές", "Сыр", "Crème brûlée"};

class ItemTextPrintTest : public ItemsTest {
 protected:
  void SetUp() override {
    ItemsTest::SetUp();
    WaitForEmptyQueue();
    for (const fs::path& f : PrintedFiles()) fs::remove(f);
  }
};

TEST_F(ItemTextPrintTest, NamesInAnyScriptPrintAsTheyWereImported) {
  std::string list = "stock_no,item_name\n";
  for (std::size_t i = 0; i < std::size(kNames); ++i) list += "S" + std::to_string(i) + "," + kNames[i] + "\n";
  dir_.Write("till.csv", list);
  const std::string db = dir_.Path("shop.sqlite");
  const testing::Outcome import = Cli({"items", "import", "--items", db, dir_.Path("till.csv")});
  ASSERT_EQ(import.status, 0) << import.err;
  EXPECT_EQ(import.out, "4 new, 0 changed, 0 unchanged, 0 rejected\nstored\n");

  // One ticket of each item across the sheet: the item's name alone, in a font of all three
  // scripts.
  TicketSettings settings = TicketSettings::Loaded();
  settings.Set(fields::Across, "4");
  settings.Set(fields::Down, "1");
  settings.Set(fields::NoOfPages, "1");
  settings.Set(fields::BC, 0);
  settings.Set(fields::ItemName, 1);
  for (const FontFields& set : kFontSets) settings.Set(set.name, "DejaVu Sans");
  ASSERT_FALSE(SaveSettings(settings, dir_.Path("sheet.txt")).problem);
  const testing::Outcome print =
      Cli({"print", "--settings", dir_.Path("sheet.txt"), "--items", db, "--auto-count", "1"});
  ASSERT_EQ(print.status, 0) << print.err;
  WaitForEmptyQueue();

  const std::vector<fs::path> files = PrintedFiles();
  ASSERT_EQ(files.size(), 1u);
  const std::string text = Output("pdftotext '" + files[0].string() + "' -");
  for (const char* name : kNames) EXPECT_NE(text.find(name), std::string::npos) << name << " not in:\n" << text;
}

// A print for a day (--for-date) marks its items printed for that day: "changed since last
// printed" takes them again on a later day whose ticket differs (a planned price takes effect),
// not on the day printed for.
TEST_F(ItemTextPrintTest, APrintForADayIsThatDaysTicket) {
  dir_.Write("till.csv",
             "stock_no;item_name;normal_price_incl;valid_from\nN;Nuts;2,99;2025-01-01\nN;Nuts;2,49;2025-03-01\n");
  const std::string db = dir_.Path("shop.sqlite");
  ASSERT_EQ(Cli({"items", "import", "--items", db, dir_.Path("till.csv")}).status, 0);
  TicketSettings settings = TicketSettings::Loaded();
  settings.Set(fields::BC, 0);
  for (const FontFields& set : kFontSets) settings.Set(set.name, "DejaVu Sans");
  ASSERT_FALSE(SaveSettings(settings, dir_.Path("sheet.txt")).problem);
  const auto changedOn = [&](const char* day) {
    return Cli({"render", "--settings", dir_.Path("sheet.txt"), "--items", db, "--selection", "changed", "--for-date",
                day, "--out", dir_.Path("changed.pdf")})
        .status;
  };
  const testing::Outcome print =
      Cli({"print", "--settings", dir_.Path("sheet.txt"), "--items", db, "--for-date", "2025-02-28"});
  ASSERT_EQ(print.status, 0) << print.err;
  WaitForEmptyQueue();
  EXPECT_EQ(changedOn("2025-02-28"), 4);
  EXPECT_EQ(changedOn("2025-03-01"), 0);
  ASSERT_EQ(Cli({"print", "--settings", dir_.Path("sheet.txt"), "--items", db, "--for-date", "2025-03-01"}).status, 0);
  WaitForEmptyQueue();
  EXPECT_EQ(changedOn("2025-03-01"), 4);
  EXPECT_EQ(changedOn("2025-06-01"), 4);
}

}  // namespace
}  // namespace tagwright
