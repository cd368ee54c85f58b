// Weighed goods from the item list: an item of the symbology "EAN-13 price" keeps its prefix and
// item number as its barcode, and each ticket's EAN-13 carries the price in force on the run's
// day (or the item's weight) in the shop's layout: rendered by tagwright-cli render --items
// --for-date and read from the page by zbarimg.
#include <gtest/gtest.h>

#include <QSettings>
#include <string>

#include "Shell.h"
#include "TestFolder.h"
#include "cli/InProcessCli.h"
#include "items/ConfigurationFile.h"
#include "settings/SettingsFile.h"
#include "settings/TicketSettings.h"
#include "weighed/WeighedCode.h"

namespace tagwright {
namespace {

using testing::Cli;
using testing::Outcome;

class WeighedItemsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.BecomeHome();
    // The barcode alone, one ticket.
    TicketSettings settings = TicketSettings::Loaded();
    settings.Set(fields::Across, "1");
    settings.Set(fields::Down, "1");
    for (const CheckField f :
         {fields::Coy, fields::ItemName, fields::StockNo, fields::ScriptOn, fields::NPET, fields::NPIT})
      settings.Set(f, 0);
    ASSERT_EQ(SaveSettings(settings, dir_.Path("shop.txt")).problem, std::nullopt);
  }
  Outcome Import(const std::string& lines) {
    dir_.Write("scale.csv", "stock_no;barcode;symbology;normal_price_incl;net_quantity;unit;valid_from\n" + lines);
    return Cli({"items", "import", "--items", dir_.Path("shop.sqlite"), dir_.Path("scale.csv")});
  }
  // What zbarimg reads of the ticket printed for the day.
  std::string ReadOn(const char* day) {
    const Outcome render = Cli({"render", "--settings", dir_.Path("shop.txt"), "--items", dir_.Path("shop.sqlite"),
                                "--for-date", day, "--out", dir_.Path("page.png")});
    EXPECT_EQ(render.status, 0) << render.err;
    return testing::Shell("zbarimg --nodbus -q '" + dir_.Path("page.png") + "'").second;
  }

  testing::TestFolder dir_{"weighed-items"};
};

TEST_F(WeighedItemsTest, EachTicketCarriesTheDaysPrice) {
  const Outcome import =
      Import("W1;2112345;EAN-13 price;2,49;;;2025-01-01\nW1;2112345;EAN-13 price;2,99;;;2025-03-05\n");
  ASSERT_EQ(import.status, 0) << import.err;
  EXPECT_EQ(ReadOn("2025-03-01"), "EAN-13:2112345102498\n");
  // The price of 5 March in the code, read back by the layout.
  const std::string later = ReadOn("2025-03-05");
  ASSERT_TRUE(later.starts_with("EAN-13:")) << later;
  WeighedItem read;
  ASSERT_EQ(ReadWeighedCode(*FindWeighedLayout(kDefaultWeighedLayout), later.substr(7, 13), read), std::nullopt);
  EXPECT_EQ(read.prefix, 21);
  EXPECT_EQ(read.item, 12345);
  EXPECT_EQ(read.value, 299);
}

// The shop's scale writes the weight: the layout chosen in the configuration.
TEST_F(WeighedItemsTest, TheConfiguredLayoutCarriesTheWeight) {
  QSettings(ConfigurationFile(), QSettings::IniFormat).setValue("Prices/WeighedLayout", "IIIII WWWWW");
  ASSERT_EQ(Import("W2;2400042;EAN-13 price;3,10;0,75;kg;2025-01-01\n").status, 0);
  const std::string read = ReadOn("2025-03-01");
  EXPECT_EQ(read, "EAN-13:2400042007506\n");  // prefix 24, item 00042, 750 g
}

// A barcode that is no prefix and item number is rejected at import with why; one the layout
// cannot hold is refused at the run, the item named.
TEST_F(WeighedItemsTest, ANumberThatIsNoneIsRefused) {
  const Outcome import = Import(
      "W3;21AB;EAN-13 price;1,00;;;2025-01-01\nW4;211234567;EAN-13 price;1,00;;;2025-01-01\n"
      "W5;211234;EAN-13 price;1,00;;;2025-01-01\n");
  EXPECT_NE(import.out.find("line 2 rejected: a weighed item's barcode is its prefix 20 to 29 and its item number"),
            std::string::npos)
      << import.out;
  EXPECT_NE(import.out.find("line 3 rejected"), std::string::npos) << import.out;
  const Outcome render = Cli({"render", "--settings", dir_.Path("shop.txt"), "--items", dir_.Path("shop.sqlite"),
                              "--for-date", "2025-03-01", "--out", dir_.Path("page.png")});
  EXPECT_EQ(render.status, 1);
  EXPECT_NE(render.err.find("(stock number W5): the layout IIIII V PPPP takes a prefix and item number of 7 digits"),
            std::string::npos)
      << render.err;
}

}  // namespace
}  // namespace tagwright
