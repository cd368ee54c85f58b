// The price rules where the shop meets them: an item's price history imported from a till's
// list, printed for a day through the tests' print server (tagwright-cli print --items
// --for-date) and read back from what the server wrote with pdftotext: the prior price of a
// reduction and its percentage, a reduction that is none refused, a short history said once,
// and the unit price of each country's rules.
#include <gtest/gtest.h>

#include <QSettings>
#include <filesystem>
#include <string>
#include <vector>

#include "PriceSheet.h"
#include "cli/InProcessCli.h"
#include "items/ConfigurationFile.h"
#include "items/ItemsTestFolder.h"
#include "print/TestCups.h"
#include "settings/LinesFile.h"
#include "settings/SettingsFile.h"
#include "settings/TicketSettings.h"

namespace tagwright {
namespace {

namespace fs = std::filesystem;
using namespace testing::cups;
using testing::Cli;
using testing::Outcome;

// A till's list: prices with decimal commas, so semicolons.
constexpr const char* kHeader =
    "stock_no;item_name;normal_price_incl;special_price_incl;perishable;net_quantity;unit;valid_from\n";
constexpr const char* kPrior = "Lowest price of the last 30 days: ";

class PriceRulesPrintTest : public ItemsTest {
 protected:
  void SetUp() override {
    ItemsTest::SetUp();
    WaitForEmptyQueue();
    for (const fs::path& f : PrintedFiles()) fs::remove(f);
    // The lines the law asks for (on where no lines file was saved) and the reduction's
    // percentage.
    TicketSettings settings = testing::PriceSheet();
    settings.Set(fields::Reduction.on, 1);
    ASSERT_FALSE(SaveSettings(settings, dir_.Path("sheet.txt")).problem);
    ASSERT_EQ(SaveLines(settings, dir_.Path("sheet.txt")), std::nullopt);
  }

  // Imports the lines into a new list and prints its tickets for the day; the run, and the
  // text of the page the print server wrote (empty where it wrote none).
  std::pair<Outcome, std::string> PrintFor(const std::string& day, const std::vector<std::string>& lines) {
    const std::string db = dir_.Path("shop-" + std::to_string(++lists_) + ".sqlite");
    std::string list = kHeader;
    for (const std::string& line : lines) list += line + "\n";
    dir_.Write("till.csv", list);
    const Outcome import = Cli({"items", "import", "--items", db, dir_.Path("till.csv")});
    EXPECT_EQ(import.status, 0) << import.err;
    for (const fs::path& f : PrintedFiles()) fs::remove(f);
    const Outcome run =
        Cli({"print", "--settings", dir_.Path("sheet.txt"), "--items", db, "--for-date", day, "--auto-count", "1"});
    WaitForEmptyQueue();
    const std::vector<fs::path> files = PrintedFiles();
    EXPECT_LE(files.size(), 1u);
    return {run, files.empty() ? std::string() : Output("pdftotext -layout '" + files[0].string() + "' -")};
  }

  int lists_ = 0;
};

// The lines of a coffee's history, each "normal;special;perishable;valid_from".
std::vector<std::string> Coffee(const std::vector<std::string>& history) {
  std::vector<std::string> lines;
  for (const std::string& h : history) {
    const std::size_t day = h.rfind(';');
    lines.push_back("C;Coffee;" + h.substr(0, day) + ";;;" + h.substr(day + 1));
  }
  return lines;
}

TEST_F(PriceRulesPrintTest, TheTicketOfAReductionShowsThePriorPriceTheRuleGives) {
  const std::vector<std::string> dip = {"2,99;;;2025-01-01", "2,49;;;2025-02-11", "2,99;;;2025-02-18"};
  const auto with = [](std::vector<std::string> lines, const std::string& more) {
    lines.push_back(more);
    return lines;
  };
  const struct {
    const char* what;
    std::vector<std::string> history;
    const char* day;
    const char* price;  // the special price printed
    const char* prior;  // "" where the ticket shows none
    const char* percent;
  } cases[] = {
      {"a dip within the 30 days", with(dip, "2,99;1,99;;2025-03-01"), "2025-03-01", "1,99", "2,49", "-20 %"},
      {"the dip past the 30 days", with(dip, "2,99;1,99;;2025-03-20"), "2025-03-20", "1,99", "2,99", "-33 %"},
      {"a reduction deepened without a break",
       {"2,99;;;2025-01-01", "2,99;2,49;;2025-03-01", "2,99;1,99;;2025-03-08"},
       "2025-03-09",
       "1,99",
       "2,99",
       "-33 %"},
      {"perishable goods", {"2,99;;yes;2025-01-01", "2,99;1,49;yes;2025-03-01"}, "2025-03-01", "1,49", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto [run, text] = PrintFor(c.day, Coffee(c.history));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err.find("note:"), std::string::npos) << run.err;
    EXPECT_NE(text.find(std::string(c.price) + " incl tax"), std::string::npos) << text;
    if (*c.prior) {
      EXPECT_NE(text.find(kPrior + std::string(c.prior)), std::string::npos) << text;
      EXPECT_NE(text.find(c.percent), std::string::npos) << text;
    } else {
      EXPECT_EQ(text.find("Lowest price"), std::string::npos) << text;
    }
  }
}

// 0,80 in the 30 days, then 1,00: a "reduction" to 0,90 is none, so the run refuses the item by
// name, and its ticket shows the normal price alone. A history of 9 days before the reduction: the lowest price
// of those, and the run says once that the history is short.
TEST_F(PriceRulesPrintTest, AReductionThatIsNoneIsRefusedAndAShortHistorySaid) {
  auto [run, text] =
      PrintFor("2025-03-15", Coffee({"0,80;;;2025-01-01", "1,00;;;2025-03-01", "1,00;0,90;;2025-03-15"}));
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("(stock number C): the special price 0,90 is not below the prior price 0,80"),
            std::string::npos)
      << run.err;
  EXPECT_EQ(text.find("0,90"), std::string::npos) << text;
  EXPECT_NE(text.find("1,00 incl tax"), std::string::npos) << text;
  EXPECT_EQ(text.find("Lowest price"), std::string::npos) << text;

  std::tie(run, text) = PrintFor("2025-03-10", Coffee({"2,99;;;2025-03-01", "2,99;1,99;;2025-03-10"}));
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(text.find(kPrior + std::string("2,99")), std::string::npos) << text;
  const std::string note = "note: the price history covers 9 days before a reduction";
  ASSERT_NE(run.err.find(note), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find(note, run.err.find(note) + 1), std::string::npos) << "said once:\n" << run.err;
}

// Each country's unit price line, the country chosen once in the configuration: printed below
// the price it belongs to.
TEST_F(PriceRulesPrintTest, TheUnitPriceLineOfEachCountry) {
  const struct {
    const char* country;
    std::vector<std::string> items;  // "name;price;quantity;unit"
    std::vector<std::string> lines;
  } cases[] = {
      {"DE",
       {"Beans;2,49;350;g", "Tea;1,29;100;g", "Juice;3,99;750;ml"},
       {"7,11 \u20ac/kg", "12,90 \u20ac/kg", "5,32 \u20ac/l"}},
      {"GB", {"Beans;\u00a33.00;500;g", "Flour;\u00a31.10;1.5;kg"}, {"\u00a36.00 per kg", "73.3p per kg"}},
      {"US", {"Beans;$3.29;12;oz", "Flour;$0.81;2;lb"}, {"$4.39 per lb", "40.5\u00a2 per lb"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.country);
    QSettings(ConfigurationFile(), QSettings::IniFormat).setValue(QStringLiteral("Prices/Country"), c.country);
    std::vector<std::string> lines;
    int n = 0;
    for (const std::string& item : c.items) {
      const std::size_t a = item.find(';'), b = item.find(';', a + 1);
      lines.push_back("U" + std::to_string(++n) + ";" + item.substr(0, a) + ";" + item.substr(a + 1, b - a - 1) +
                      ";;;" + item.substr(b + 1) + ";2025-01-01");
    }
    const auto [run, text] = PrintFor("2025-03-01", lines);
    EXPECT_EQ(run.status, 0) << run.err;
    for (const std::string& line : c.lines) EXPECT_NE(text.find(line), std::string::npos) << line << " in:\n" << text;
  }
}

}  // namespace
}  // namespace tagwright
