// Prices with the days they take effect, through tagwright-cli: a promotion's tickets rendered
// for days in and out of it (--for-date, the page's text read back by pdftotext), a reduction
// that is none refused with the item named and a short history noted after the run, a planned
// price selected by "changed since last printed" on the day it takes effect, and the history
// through export and import on both engines (items history).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "PriceSheet.h"
#include "Shell.h"
#include "cli/InProcessCli.h"
#include "items/ItemStore.h"
#include "items/ItemsTestFolder.h"
#include "settings/SettingsFile.h"
#include "settings/TicketSettings.h"

namespace tagwright {
namespace {

namespace fs = std::filesystem;
using testing::Cli;
using testing::Outcome;

Day D(int month, int day) { return std::chrono::sys_days{std::chrono::year{2025} / month / day}; }

// An item's history as a till writes it: its prices with decimal commas, so semicolons.
constexpr const char* kHeader =
    "stock_no;item_name;normal_price_incl;special_price_incl;special_from;special_to;valid_from\n";

class ItemHistoryTest : public ItemsTest {
 protected:
  void SetUp() override {
    ItemsTest::SetUp();
    TicketSettings settings = testing::PriceSheet();
    ASSERT_FALSE(SaveSettings(settings, dir_.Path("sheet.txt")).problem);
  }

  // Imports the lines (after kHeader) into the list at db.
  Outcome Import(const std::string& db, const std::string& lines) {
    dir_.Write("till.csv", kHeader + lines);
    return Cli({"items", "import", "--items", db, dir_.Path("till.csv")});
  }

  // Renders the selection's tickets for the day; gives the run and the page's text.
  std::pair<Outcome, std::string> Render(const std::string& db, const std::string& day,
                                         const std::vector<std::string>& more = {}) {
    fs::remove(dir_.Path("sheet.pdf"));
    std::vector<std::string> args = {"render",  "--settings", dir_.Path("sheet.txt"), "--out", dir_.Path("sheet.pdf"),
                                     "--items", db,           "--for-date",           day,     "--auto-count",
                                     "1"};
    args.insert(args.end(), more.begin(), more.end());
    const Outcome run = Cli(args);
    if (!fs::exists(dir_.Path("sheet.pdf"))) return {run, ""};
    return {run, testing::Shell("pdftotext '" + dir_.Path("sheet.pdf") + "' -").second};
  }
};

// A promotion from 1 to 7 March: its special price on the tickets of its days, not before, not
// after.
TEST_F(ItemHistoryTest, APromotionIsOnTheTicketsOfItsDaysOnly) {
  const std::string db = dir_.Path("shop.sqlite");
  ASSERT_EQ(Import(db, "P;Pears;2,99;;;;2025-01-01\nP;Pears;2,99;1,99;2025-03-01;2025-03-07;2025-02-01\n").status, 0);
  const struct {
    const char* day;
    bool special;
  } days[] = {{"2025-02-28", false}, {"2025-03-01", true}, {"2025-03-07", true}, {"2025-03-08", false}};
  for (const auto& d : days) {
    SCOPED_TRACE(d.day);
    const auto [run, text] = Render(db, d.day);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(text.find("Pears"), std::string::npos) << text;
    EXPECT_NE(text.find("2,99"), std::string::npos) << text;
    EXPECT_EQ(text.find("1,99") != std::string::npos, d.special) << text;
  }
}

// A special price that is no reduction is refused, the item named, with status 1; the history
// covering fewer days than the rule looks back is said once, after the run.
TEST_F(ItemHistoryTest, ARefusedReductionAndAShortHistoryAreSaid) {
  const std::string db = dir_.Path("shop.sqlite");
  ASSERT_EQ(Import(db,
                   "R;Rolls;0,80;;;;2025-01-01\nR;Rolls;1,00;;;;2025-03-01\nR;Rolls;1,00;0,90;;;2025-03-15\n"
                   "S;Soap;2,99;;;;2025-03-01\nS;Soap;2,99;1,99;;;2025-03-10\n")
                .status,
            0);
  const auto [run, text] = Render(db, "2025-03-15");
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_NE(run.err.find("tagwright-cli: Item 1 (stock number R): the special price 0,90 is not below the prior price "
                         "0,80\n"),
            std::string::npos)
      << run.err;
  const std::string note =
      "tagwright-cli: note: the price history covers 9 days before a reduction, fewer than the 30 its prior price is "
      "the lowest of: the lowest price of those days is shown\n";
  const std::size_t said = run.err.find(note);
  EXPECT_NE(said, std::string::npos) << run.err;
  EXPECT_EQ(run.err.find(note, said + 1), std::string::npos) << "said once";
  EXPECT_NE(text.find("Soap"), std::string::npos) << text;
}

// A price planned for 1 March: "changed since last printed" selects its item on that day and
// after, though the item was printed since it last changed; an item without a change, never.
TEST_F(ItemHistoryTest, APlannedPriceIsChangedSinceLastPrintedOnItsDay) {
  const std::string db = dir_.Path("shop.sqlite");
  ASSERT_EQ(Import(db, "N;Nuts;2,99;;;;2025-01-01\nN;Nuts;2,49;;;;2025-03-01\nO;Oats;1,50;;;;2025-01-01\n").status, 0);
  {
    ItemStore store;
    ASSERT_FALSE(store.Open(db));
    std::vector<std::int64_t> ids;
    ASSERT_FALSE(store.AllIds(ItemOrder::Id, ids));
    ASSERT_FALSE(store.MarkPrinted(ids, D(2, 20)));
  }
  const struct {
    const char* day;
    int status;
    const char* shown;  // a price on the tickets; none where nothing is selected
  } days[] = {
      {"2025-02-20", 4, nullptr}, {"2025-02-28", 4, nullptr}, {"2025-03-01", 0, "2,49"}, {"2025-03-05", 0, "2,49"}};
  for (const auto& d : days) {
    SCOPED_TRACE(d.day);
    const auto [run, text] = Render(db, d.day, {"--selection", "changed"});
    EXPECT_EQ(run.status, d.status) << run.err;
    if (!d.shown) continue;
    EXPECT_NE(text.find("Nuts"), std::string::npos) << text;
    EXPECT_NE(text.find(d.shown), std::string::npos) << text;
    EXPECT_EQ(text.find("Oats"), std::string::npos) << text;
  }
}

TEST_F(ItemHistoryTest, TheDayIsADayOfTheCalendar) {
  const std::string db = dir_.Path("shop.sqlite");
  for (const char* day : {"2025-02-30", "1.3.2025", "tomorrow", "2025-3-1"}) {
    const auto [run, text] = Render(db, day);
    EXPECT_EQ(run.status, 2) << day;
    EXPECT_NE(run.err.find("--for-date takes a day written YYYY-MM-DD"), std::string::npos) << run.err;
  }
  const Outcome alone = Cli({"render", "--for-date", "2025-03-01", "--out", dir_.Path("x.pdf")});
  EXPECT_EQ(alone.status, 2);
  EXPECT_NE(alone.err.find("go with --items"), std::string::npos) << alone.err;
}

// The same on an SQLite file and on a database of the tests' PostgreSQL server.
class ItemHistoryOnBoth : public ItemListTest {};

// A history exported and imported again: into its own list nothing changes; into a new list
// of either engine it comes back day for day (items history), and exports the same file. A
// line without a special price ends the one before from its day.
TEST_P(ItemHistoryOnBoth, AHistorySurvivesExportAndImport) {
  const std::string db = Location("shop");
  dir_.Write("till.csv", std::string(kHeader) +
                             "A;Apples;2,99;;;;2025-01-01\nA;Apples;2,49;;;;2025-02-11\nA;Apples;2,99;;;;2025-02-18\n"
                             "A;Apples;2,99;1,99;;;2025-03-01\nP;Pears;2,99;;;;2025-01-01\n"
                             "P;Pears;2,99;1,99;2025-03-01;2025-03-07;2025-02-01\nP;Pears;3,19;;;;2025-04-01\n");
  Outcome run = Cli({"items", "import", "--items", db, dir_.Path("till.csv")});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "2 new, 0 changed, 0 unchanged, 0 rejected\nstored\n");

  ASSERT_EQ(Cli({"items", "export", "--items", db, "--out", dir_.Path("export.csv")}).status, 0);
  run = Cli({"items", "import", "--items", db, dir_.Path("export.csv")});
  EXPECT_EQ(run.status, 4) << run.err;
  EXPECT_EQ(run.out, "0 new, 0 changed, 2 unchanged, 0 rejected\nnothing to store\n");

  const std::string fresh = Location("fresh");
  run = Cli({"items", "import", "--items", fresh, dir_.Path("export.csv")});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "2 new, 0 changed, 0 unchanged, 0 rejected\nstored\n");
  ASSERT_EQ(Cli({"items", "export", "--items", fresh, "--out", dir_.Path("again.csv")}).status, 0);
  EXPECT_EQ(dir_.Read("again.csv"), dir_.Read("export.csv"));

  const auto history = [](const std::string& list, const char* stockNo) {
    const Outcome shown = Cli({"items", "history", "--items", list, "--json", stockNo});
    EXPECT_EQ(shown.status, 0) << shown.err;
    nlohmann::json rows = nlohmann::json::parse(shown.out)["history"];
    for (nlohmann::json& row : rows) row.erase("recorded_at");
    return rows;
  };
  for (const char* stockNo : {"A", "P"}) EXPECT_EQ(history(fresh, stockNo), history(db, stockNo)) << stockNo;
  EXPECT_EQ(history(db, "P"), nlohmann::json::parse(R"([
      {"valid_from": "2025-01-01", "kind": "normal", "price_excl": "", "price_incl": "2,99", "special_from": "", "special_to": ""},
      {"valid_from": "2025-02-01", "kind": "special", "price_excl": "", "price_incl": "1,99", "special_from": "2025-03-01", "special_to": "2025-03-07"},
      {"valid_from": "2025-04-01", "kind": "normal", "price_excl": "", "price_incl": "3,19", "special_from": "", "special_to": ""},
      {"valid_from": "2025-04-01", "kind": "special", "price_excl": "", "price_incl": "", "special_from": "", "special_to": ""}])"));
}

// items history: every price of the item in the order of its days, comma separated; a stock
// number no item has is status 1.
TEST_P(ItemHistoryOnBoth, TheHistoryOfAnItem) {
  const std::string db = Location("shop");
  dir_.Write("till.csv",
             std::string(kHeader) + "A;Apples;2,99;;;;2025-01-01\nA;Apples;2,99;1,99;;2025-03-07;2025-03-01\n");
  ASSERT_EQ(Cli({"items", "import", "--items", db, dir_.Path("till.csv")}).status, 0);
  const Outcome run = Cli({"items", "history", "--items", db, "A"});
  EXPECT_EQ(run.status, 0) << run.err;
  ASSERT_EQ(run.lines.size(), 3u) << run.out;
  EXPECT_EQ(run.lines[0], "valid_from,kind,price_excl,price_incl,special_from,special_to,recorded_at\r");
  EXPECT_TRUE(run.lines[1].starts_with("2025-01-01,normal,,\"2,99\",,,")) << run.lines[1];
  EXPECT_TRUE(run.lines[2].starts_with("2025-03-01,special,,\"1,99\",,2025-03-07,")) << run.lines[2];
  const Outcome none = Cli({"items", "history", "--items", db, "Z"});
  EXPECT_EQ(none.status, 1);
  EXPECT_NE(none.err.find("no item of the stock number \"Z\" is in the item list"), std::string::npos) << none.err;
  EXPECT_EQ(Cli({"items", "history", "--items", db}).status, 2);
}

INSTANTIATE_TEST_SUITE_P(Engines, ItemHistoryOnBoth, ::testing::Values(ItemEngine::SQLite, ItemEngine::PostgreSQL),
                         EngineName);

}  // namespace
}  // namespace tagwright
