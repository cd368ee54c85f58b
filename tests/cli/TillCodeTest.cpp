// A till's list of whole EAN and UPC codes, check digits included, through tagwright-cli items
// import and then render --items: what the plan does with each code, and what zbarimg reads of
// each ticket's barcode on the page, with "Include check-digits" ticked and cleared.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "Shell.h"
#include "TestFolder.h"
#include "cli/InProcessCli.h"
#include "settings/SettingsFile.h"
#include "settings/TicketSettings.h"

namespace tagwright {
namespace {

namespace fs = std::filesystem;
using testing::Cli;
using testing::Outcome;
using testing::Shell;

struct TillCode {
  const char* barcode;
  const char* symbology;  // the file's; "" for none
  // The item's symbology once imported; a line that is rejected: the plan's reason.
  const char* planned;
  bool rejected;
  std::vector<std::string> read;  // what zbarimg reads of the item's ticket (each code once on the page)
};

// The settings' symbology, which prints the items that name none: EAN-13.
const TillCode kTillCodes[] = {
    // Whole codes without a symbology get the one their length and check digit name.
    {"4006381333931", "", "EAN-13", false, {"EAN-13:4006381333931"}},
    {"036000291452", "", "UPC-A", false, {"UPC-A:036000291452"}},
    {"96385074", "", "EAN-8", false, {"EAN-8:96385074"}},
    // Leading zeros are part of the code; an EAN-13 of a leading 0 is the UPC-A code it holds.
    {"0012345678912", "", "EAN-13", false, {"UPC-A:012345678912"}},
    {"00123457", "", "EAN-8", false, {"EAN-8:00123457"}},
    {"012345678905", "", "UPC-A", false, {"UPC-A:012345678905"}},
    // Whole codes of the line's own symbology, add-ons too.
    {"8712345678906", "EAN-13", "EAN-13", false, {"EAN-13:8712345678906"}},
    {"590123412345712", "EAN+2", "EAN+2", false, {"EAN-13:5901234123457", "EAN-2:12"}},
    {"500011263792252495", "EAN+5", "EAN+5", false, {"EAN-13:5000112637922", "EAN-5:52495"}},
    {"4210000398765", "EAN8+5", "EAN8+5", false, {"EAN-8:42100003", "EAN-5:98765"}},
    {"04210000526434", "UPCA+2", "UPCA+2", false, {"UPC-A:042100005264", "EAN-2:34"}},
    // A wrong check digit is refused with the right one named, whoever names the symbology.
    {"4006381333932", "", "the check digit of the EAN-13 barcode \"4006381333932\" should be 1, not 2", true, {}},
    {"036000291453", "UPC-A", "the check digit of the UPC-A barcode \"036000291453\" should be 2, not 3", true, {}},
    {"96385075", "EAN-8", "the check digit of the EAN-8 barcode \"96385075\" should be 4, not 5", true, {}},
    {"590123412345012",
     "EAN+2",
     "the check digit of the EAN+2 barcode \"590123412345012\" should be 7, not 0",
     true,
     {}},
    // Codes of other symbologies are theirs, a wrong check digit of a GTIN too.
    {"TAG-42", "Code 128 - type B", "Code 128 - type B", false, {"CODE-128:TAG-42"}},
    {"4006381333932", "Code 128 - type C", "Code 128 - type C", false, {"CODE-128:4006381333932"}},
};

std::vector<std::string> Sorted(std::vector<std::string> lines) {
  std::sort(lines.begin(), lines.end());
  return lines;
}

class TillCodeTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override { dir_.BecomeHome(); }

  testing::TestFolder dir_{"till-codes"};
};

TEST_P(TillCodeTest, WholeCodesArePlannedAndScanAsTheItemsCode) {
  // Barcodes only, two across and well apart, one item to a ticket.
  TicketSettings settings = TicketSettings::Loaded();
  settings.Set(fields::T1, "EAN-13");
  settings.Set(fields::CheckDigit, GetParam());
  settings.Set(fields::Across, "2");
  settings.Set(fields::Down, "9");
  settings.Set(fields::GBC, "6000");  // twips between the columns
  settings.Set(fields::GBR, "1000");  // and between the rows
  for (const CheckField f :
       {fields::Coy, fields::ItemName, fields::StockNo, fields::ScriptOn, fields::NPET, fields::NPIT})
    settings.Set(f, 0);
  ASSERT_EQ(SaveSettings(settings, dir_.Path("shop.txt")).problem, std::nullopt);

  // The till's list, in its own words, semicolons and Windows-1252, names no symbologies; the
  // lines that name one come in a list of their own.
  std::string till = "EAN;Artikel;Art.-Nr.\r\n", named = "barcode;stock_no;symbology\r\n";
  std::vector<std::size_t> lineOf;  // each code's line in its file
  int tillLines = 1, namedLines = 1;
  for (std::size_t i = 0; i < std::size(kTillCodes); ++i) {
    const TillCode& c = kTillCodes[i];
    if (*c.symbology == '\0') {
      till += std::string(c.barcode) + ";K\xE4se " + std::to_string(i) + ";S" + std::to_string(i) + "\r\n";
      lineOf.push_back(static_cast<std::size_t>(++tillLines));
    } else {
      named += std::string(c.barcode) + ";S" + std::to_string(i) + ";" + c.symbology + "\r\n";
      lineOf.push_back(static_cast<std::size_t>(++namedLines));
    }
  }
  std::ofstream(dir_.Path("till.csv"), std::ios::binary) << till;
  std::ofstream(dir_.Path("named.csv"), std::ios::binary) << named;
  const std::string db = dir_.Path("shop.sqlite");
  const Outcome tillImport =
      Cli({"items", "import", "--items", db, "--settings", dir_.Path("shop.txt"), dir_.Path("till.csv")});
  ASSERT_EQ(tillImport.status, 0) << tillImport.err;
  EXPECT_NE(tillImport.out.find("symbology EAN-13 given to 2 new items, whose barcodes are whole codes of it\n"),
            std::string::npos)
      << tillImport.out;
  const Outcome namedImport =
      Cli({"items", "import", "--items", db, "--settings", dir_.Path("shop.txt"), dir_.Path("named.csv")});
  ASSERT_EQ(namedImport.status, 0) << namedImport.err;

  const nlohmann::json items = nlohmann::json::parse(Cli({"items", "list", "--items", db, "--json"}).out);
  std::vector<std::string> read;
  std::size_t imported = 0;
  for (const bool ofTheTill : {true, false}) {
    for (std::size_t i = 0; i < std::size(kTillCodes); ++i) {
      const TillCode& c = kTillCodes[i];
      if ((*c.symbology == '\0') != ofTheTill) continue;
      SCOPED_TRACE(c.barcode);
      if (c.rejected) {
        const std::string said = "line " + std::to_string(lineOf[i]) + " rejected: " + c.planned + "\n";
        const std::string& out = ofTheTill ? tillImport.out : namedImport.out;
        EXPECT_NE(out.find(said), std::string::npos) << out;
        continue;
      }
      ASSERT_LT(imported, items.size());
      EXPECT_EQ(items[imported]["barcode"], c.barcode);
      EXPECT_EQ(items[imported]["symbology"], c.planned);
      ++imported;
      read.insert(read.end(), c.read.begin(), c.read.end());
    }
  }
  EXPECT_EQ(imported, items.size());

  // One sheet holds them all; the selection ends on it.
  const Outcome render = Cli({"render", "--settings", dir_.Path("shop.txt"), "--items", db, "--auto-count", "1",
                              "--out", dir_.Path("page.png")});
  ASSERT_EQ(render.status, 0) << render.err;
  EXPECT_TRUE(render.err.starts_with("No More Items")) << render.err;
  const auto [status, decoded] =
      Shell("zbarimg --nodbus -q -Supca.enable -Sean2.enable -Sean5.enable '" + dir_.Path("page.png") + "'");
  EXPECT_EQ(status, 0);
  std::vector<std::string> lines;
  std::istringstream stream(decoded);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  EXPECT_EQ(Sorted(lines), Sorted(read));
}

INSTANTIATE_TEST_SUITE_P(IncludeCheckDigits, TillCodeTest, ::testing::Values(0, 1),
                         [](const auto& test) { return test.param == 0 ? "Cleared" : "Ticked"; });

}  // namespace
}  // namespace tagwright
