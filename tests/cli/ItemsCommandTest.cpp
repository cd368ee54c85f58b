// tagwright-cli items, in-process through RunCli, on real SQLite files in a folder of the
// build tree: import, export and list, and the item options of render and print.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "barcode/BarcodePipeline.h"
#include "cli/InProcessCli.h"
#include "items/Item.h"
#include "items/ItemStore.h"
#include "items/ItemsTestFolder.h"
#include "settings/SettingsFile.h"
#include "settings/TicketSettings.h"

namespace tagwright {
namespace {

namespace fs = std::filesystem;

// Three lines of a till system's list, semicolon separated as many write it: two items and a
// line whose quantity is no ticket count.
constexpr std::string_view kTillList =
    "stock_no;barcode;item_name;normal_price_incl;quantity\r\n"
    "A1;4006381333931;Apples;1,99;2\r\n"
    "B2;5901234123457;Caf\xC3\xA9 beans;2.49;1\r\n"
    "C3;;Cheese;3.10;0\r\n";

using testing::Cli;
using testing::Outcome;

class ItemsCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The default item list is never the user's.
    dir_.BecomeHome();
    dir_.Write("till.csv", kTillList);
  }

  testing::TestFolder dir_{"items-cli"};
};

// The same on an SQLite file and on a database of the tests' PostgreSQL server.
class ItemsOnBothTest : public ItemsCommandTest, public ::testing::WithParamInterface<ItemEngine> {
 protected:
  void TearDown() override {
    if (!server_.empty()) DropServerDatabase(server_);
    ItemsCommandTest::TearDown();
  }
  std::string Db() {
    if (GetParam() == ItemEngine::SQLite) return dir_.Path("shop.sqlite");
    return server_ = NewServerDatabase("cli_items");
  }
  std::string server_;
};

// The plan is shown, then stored; the same file again stores nothing (status 4); what export
// writes comes back unchanged, and a second export is the same file.
TEST_P(ItemsOnBothTest, ImportShowsThePlanAndExportRoundTrips) {
  const std::string db = Db();
  Outcome run = Cli({"items", "import", "--items", db, dir_.Path("till.csv")});
  EXPECT_EQ(run.status, 0) << run.err;
  // Both barcodes are whole EAN-13 codes, which print as such whatever the window's symbology.
  EXPECT_EQ(run.out,
            "2 new, 0 changed, 0 unchanged, 1 rejected\n"
            "symbology EAN-13 given to 2 new items, whose barcodes are whole codes of it\n"
            "line 4 rejected: " +
                BadQuantity("0") + "\nstored\n");

  run = Cli({"items", "import", "--items", db, dir_.Path("till.csv")});
  EXPECT_EQ(run.status, 4) << run.err;
  EXPECT_TRUE(run.out.starts_with("0 new, 0 changed, 2 unchanged, 1 rejected\n")) << run.out;
  EXPECT_TRUE(run.out.ends_with("nothing to store\n")) << run.out;

  ASSERT_EQ(Cli({"items", "export", "--items", db, "--out", dir_.Path("export.csv")}).status, 0);
  run = Cli({"items", "import", "--items", db, dir_.Path("export.csv")});
  EXPECT_EQ(run.status, 4);
  EXPECT_EQ(run.out, "0 new, 0 changed, 2 unchanged, 0 rejected\nnothing to store\n");
  ASSERT_EQ(Cli({"items", "export", "--items", db, "--out", dir_.Path("again.csv")}).status, 0);
  EXPECT_EQ(dir_.Read("again.csv"), dir_.Read("export.csv"));
  // list without --json writes the same file on standard output.
  EXPECT_EQ(Cli({"items", "list", "--items", db}).out, dir_.Read("export.csv"));
}

// list --json: every item with its fields in UTF-8; --selection changed leaves out what was
// printed since it last changed.
TEST_P(ItemsOnBothTest, ListJsonShowsTheSelection) {
  const std::string db = Db();
  ASSERT_EQ(Cli({"items", "import", "--items", db, dir_.Path("till.csv")}).status, 0);
  Outcome run = Cli({"items", "list", "--items", db, "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  const nlohmann::json all = nlohmann::json::parse(run.out);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0]["stock_no"], "A1");
  EXPECT_EQ(all[0]["barcode"], "4006381333931");
  EXPECT_EQ(all[0]["normal_price_incl"], "1,99");
  EXPECT_EQ(all[0]["quantity"], 2);
  EXPECT_EQ(all[1]["item_name"], "Caf\xC3\xA9 beans");
  EXPECT_TRUE(all[1]["printed_at"].is_null());

  {
    ItemStore store;
    ASSERT_FALSE(store.Open(db));
    ASSERT_FALSE(store.MarkPrinted({all[0]["id"].get<std::int64_t>()}));
  }
  run = Cli({"items", "list", "--items", db, "--selection", "changed", "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  const nlohmann::json changed = nlohmann::json::parse(run.out);
  ASSERT_EQ(changed.size(), 1u);
  EXPECT_EQ(changed[0]["stock_no"], "B2");
  EXPECT_FALSE(nlohmann::json::parse(Cli({"items", "list", "--items", db, "--json"}).out)[0]["printed_at"].is_null());
}

// The example list of the README imports whole, and its items print whatever barcode text the
// settings file holds: the first item replaces it before the first ticket, so a text the
// settings' symbology refuses is no typing error there (without the items it is one).
TEST_P(ItemsOnBothTest, TheExampleListPrintsOverTheSettingsOwnBarcode) {
  const std::string db = Db();
  const Outcome import = Cli({"items", "import", "--items", db, TAGWRIGHT_EXAMPLE_ITEMS});
  EXPECT_EQ(import.status, 0) << import.err;
  EXPECT_EQ(import.out, "6 new, 0 changed, 0 unchanged, 0 rejected\nstored\n");

  TicketSettings settings = TicketSettings::Loaded();
  settings.Set(fields::T1, "Code 39");
  settings.Set(fields::CheckDigit, 1);
  settings.Set(fields::Text1, std::string(782, '%'));  // the check character's sum runs over
  ASSERT_EQ(SaveSettings(settings, dir_.Path("shop.txt")).problem, std::nullopt);
  const Outcome alone = Cli({"render", "--settings", dir_.Path("shop.txt"), "--out", dir_.Path("alone.pdf")});
  EXPECT_EQ(alone.status, 1) << alone.err;
  const Outcome withItems = Cli({"render", "--settings", dir_.Path("shop.txt"), "--out", dir_.Path("items.pdf"),
                                 "--items", db, "--auto-count", "quantity"});
  EXPECT_EQ(withItems.status, 0) << withItems.err;
  EXPECT_EQ(withItems.err.find(kTypingErrorText), std::string::npos) << withItems.err;
  EXPECT_TRUE(fs::exists(dir_.Path("items.pdf")));
}

// Texts in any script, from a UTF-8 file: stored, listed and exported as they were written, the
// export read back unchanged; only a barcode of a letter Windows-1252 lacks is rejected, with
// why. A file in Windows-1252 is still read as such.
TEST_P(ItemsOnBothTest, TextsInAnyScriptComeBackAsWritten) {
  const std::string db = Db();
  std::ofstream(dir_.Path("world.csv"), std::ios::binary) << "stock_no,barcode,item_name,script\n"
                                                             "PL-Ł1,,Łódź,Kraków\n"
                                                             "GR-2,,Ελιές,Καλαμάτας\n"
                                                             "RU-3,,Сыр,Российский\n"
                                                             "X-4,Ω4,Omega,\n";
  std::ofstream(dir_.Path("western.csv"), std::ios::binary) << "stock_no,item_name\nDE-5,K\xE4se\n";
  Outcome run = Cli({"items", "import", "--items", db, dir_.Path("world.csv")});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "3 new, 0 changed, 0 unchanged, 1 rejected\n"
            "line 5 rejected: the barcode \"Ω4\" holds \"Ω\", which no barcode can carry: barcodes carry the "
            "letters of Windows-1252 only\nstored\n");
  ASSERT_EQ(Cli({"items", "import", "--items", db, dir_.Path("western.csv")}).status, 0);

  run = Cli({"items", "list", "--items", db, "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  const nlohmann::json all = nlohmann::json::parse(run.out);
  ASSERT_EQ(all.size(), 4u);
  const std::pair<const char*, const char*> names[] = {
      {"PL-Ł1", "Łódź"}, {"GR-2", "Ελιές"}, {"RU-3", "Сыр"}, {"DE-5", "Käse"}};
  for (std::size_t i = 0; i < std::size(names); ++i) {
    EXPECT_EQ(all[i]["stock_no"], names[i].first);
    EXPECT_EQ(all[i]["item_name"], names[i].second);
  }
  EXPECT_EQ(all[1]["script"], "Καλαμάτας");

  ASSERT_EQ(Cli({"items", "export", "--items", db, "--out", dir_.Path("export.csv")}).status, 0);
  const std::string exported = dir_.Read("export.csv");
  for (const char* text : {",Łódź,PL-Ł1,Kraków,", "Сыр", "Российский", "Käse"})
    EXPECT_NE(exported.find(text), std::string::npos) << text << " not in " << exported;
  run = Cli({"items", "import", "--items", db, dir_.Path("export.csv")});
  EXPECT_EQ(run.status, 4) << run.err;
  EXPECT_EQ(run.out, "0 new, 0 changed, 4 unchanged, 0 rejected\nnothing to store\n");
}

// A till's own list, semicolons and Windows-1252 under German headers: the first import guesses
// what each column fills and says so, the next maps them itself; a price corrected in between
// shows as old -> new, and --map puts a wrong guess right, which is kept for next time too.
TEST_F(ItemsCommandTest, AGermanTillsListMapsItselfTheSecondTime) {
  const std::string db = dir_.Path("shop.sqlite");
  std::ofstream(dir_.Path("kasse.csv"), std::ios::binary) << "EAN;Artikel;Art.-Nr.;Preis\r\n"
                                                             "4006381333931;\xC4pfel;A1;1,99\r\n"
                                                             "5901234123457;K\xE4se;K2;3,49\r\n";
  const auto columns = [](const char* how, const char* price) {
    return std::string("column \"EAN\" fills the barcode (") + how + ")\ncolumn \"Artikel\" fills the item name (" +
           how + ")\ncolumn \"Art.-Nr.\" fills the stock number (" + how + ")\ncolumn \"Preis\" fills the " + price +
           "\n";
  };
  Outcome run = Cli({"items", "import", "--items", db, dir_.Path("kasse.csv")});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "2 new, 0 changed, 0 unchanged, 0 rejected\n" +
                         columns("guessed", "normal price including tax (guessed)") +
                         "symbology EAN-13 given to 2 new items, whose barcodes are whole codes of it\nstored\n");

  {
    ItemStore store;
    ASSERT_FALSE(store.Open(db));
    std::vector<Item> items;
    ASSERT_FALSE(store.All(items));
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].name, "Äpfel");  // read as the Windows-1252 it was written in
    items[0].normalPriceIncl = "1,79";  // corrected in the item window
    ASSERT_FALSE(store.Update(items[0]));
  }
  run = Cli({"items", "import", "--items", db, dir_.Path("kasse.csv")});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "0 new, 1 changed, 1 unchanged, 0 rejected\n" +
                         columns("remembered", "normal price including tax (remembered)") +
                         "line 2 changed: normal price including tax \"1,79\" -> \"1,99\"\nstored\n");

  run = Cli({"items", "import", "--items", db, "--map", "preis=normal_price_excl", dir_.Path("kasse.csv")});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "0 new, 2 changed, 0 unchanged, 0 rejected\n" +
                         columns("remembered", "normal price excluding tax (as told)") +
                         "line 2 changed: normal price excluding tax \"\" -> \"1,99\"\n"
                         "line 3 changed: normal price excluding tax \"\" -> \"3,49\"\nstored\n");
  run = Cli({"items", "import", "--items", db, dir_.Path("kasse.csv")});
  EXPECT_EQ(run.status, 4) << run.err;
  EXPECT_EQ(run.out, "0 new, 0 changed, 2 unchanged, 0 rejected\n" +
                         columns("remembered", "normal price excluding tax (remembered)") + "nothing to store\n");
}

// Wrong command lines, files that cannot be read, and selections that hold nothing.
TEST_F(ItemsCommandTest, ExitStatuses) {
  const std::string db = dir_.Path("shop.sqlite");
  const struct {
    std::vector<std::string> args;
    int status;
    const char* err;  // a part of standard error
  } cases[] = {
      {{"items"}, 2, "items takes the word import, export, list or history"},
      {{"items", "frob"}, 2, "items takes the word import, export, list or history"},
      {{"items", "import", "--items", db}, 2, "needs the FILE"},
      {{"items", "import", "--items", db, "a.csv", "b.csv"}, 2, "one FILE"},
      {{"items", "export", "--items", db}, 2, "needs --out FILE"},
      {{"items", "list", "--items", db, "--selection", "some"}, 2, "--selection takes"},
      {{"items", "import", "--items", db, dir_.Path("missing.csv")}, 1, "missing.csv"},
      {{"items", "import", "--items", db, "--map", "EAN", dir_.Path("till.csv")},
       2,
       "--map: \"EAN\" is no HEADER=FIELD pair"},
      {{"items", "import", "--items", db, "--map", "EAN=barcode", dir_.Path("till.csv")},
       2,
       "--map names the column \"EAN\", which the header of"},
      {{"items", "import", "--items", db, "--settings", dir_.Path("missing.txt"), dir_.Path("till.csv")},
       2,
       "the settings file"},
      {{"items", "list", "--items", dir_.Path("till.csv")}, 1, "till.csv"},
      {{"render", "--selection", "changed", "--out", dir_.Path("x.pdf")}, 2, "go with --items"},
      {{"print", "--items", db, "--auto-count", "7"}, 2, "--auto-count takes"},
      {{"print", "--items", db, "--calibration"}, 2, "--calibration"},
      {{"render", "--items", db, "--out", dir_.Path("x.pdf")}, 4, "the selection holds no items"},
      {{"print", "--items", db, "--selection", "changed"}, 4, "the selection holds no items"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.back());
    const Outcome run = Cli(c.args);
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
  }
  EXPECT_FALSE(fs::exists(dir_.Path("x.pdf")));
}

// Words of the operator and of files said back never reach the terminal raw: a header cell
// that set the terminal's title, a rejected value that cleared the screen, a file name with
// escapes and a line break; each sentence stays one line (a printer's name: the print tests).
TEST_F(ItemsCommandTest, WordsSaidBackShowControlCharactersEscaped) {
  const std::string db = dir_.Path("shop.sqlite");
  const std::string hostile = dir_.Path("a\x1b[2Jb.csv");
  std::ofstream(hostile, std::ios::binary) << "barcode,\x1b]0;PWNED\x07\n1,x\n";
  std::ofstream(dir_.Path("rejects.csv"), std::ios::binary) << "barcode,quantity\n1,\x1b[2J\n2,\x9b"
                                                               "31m\n";
  const struct {
    std::vector<std::string> args;
    std::size_t lines;  // of standard output and standard error together
    const char* said;   // a part of them
  } cases[] = {
      {{"items", "import", "--items", db, hostile}, 3, "column \"\\x1b]0;PWNED\\x07\" ignored"},
      {{"items", "import", "--items", db, dir_.Path("rejects.csv")}, 4, "the quantity \"\\x1b[2J\" is not"},
      {{"items", "import", "--items", db, dir_.Path("missing\x1b[2J\n.csv")},
       1,
       "missing\\x1b[2J\\x0a.csv could not be read"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.said);
    const Outcome run = Cli(c.args);
    const std::string said = run.out + run.err;
    for (char ch : said)
      EXPECT_TRUE(static_cast<unsigned char>(ch) >= 0x20 || ch == '\n') << "raw " << int(ch) << " in " << said;
    EXPECT_EQ(static_cast<std::size_t>(std::count(said.begin(), said.end(), '\n')), c.lines) << said;
    EXPECT_NE(said.find(c.said), std::string::npos) << said;
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, ItemsOnBothTest, ::testing::Values(ItemEngine::SQLite, ItemEngine::PostgreSQL),
                         EngineName);

}  // namespace
}  // namespace tagwright
