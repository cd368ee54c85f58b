// A till's whole EAN and UPC codes: what a ticket encodes of them under either "Include
// check-digits", read back through the window's encoders, and what an import plans for them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "barcode/BarcodePipeline.h"
#include "barcode/TillCodes.h"
#include "items/ItemImport.h"

namespace tagwright {
namespace {

// What the window's encoder makes of a text: its barcode-font text, or "" where it refuses.
std::string Encoded(std::string_view symbology, std::string_view text, int check) {
  BarcodePipeline pipeline;
  pipeline.SetSymbology(symbology);
  pipeline.SetBarcodeText(text);
  pipeline.SetCheckDigit(check);
  const BarcodeOutcome outcome = pipeline.RefreshBarcode();
  return outcome.Clean() ? pipeline.ModifiedText() : std::string();
}

struct TicketCase {
  const char* barcode;
  const char* itemSymbology;
  const char* windowSymbology;
  int check;
  const char* text;      // what the barcode box gets
  bool wrongCheckDigit;  // the barcode cannot be printed
};

TEST(TillCodes, ATicketEncodesTheWholeCodeUnderEitherCheckOption) {
  const TicketCase cases[] = {
      // A whole code loses its check digit where the encoder adds it, and keeps it where not.
      {"4006381333931", "", "EAN-13", 1, "400638133393", false},
      {"4006381333931", "", "EAN-13", 2, "400638133393", false},
      {"4006381333931", "", "EAN-13", 0, "4006381333931", false},
      {"0012345678912", "", "EAN-13", 1, "001234567891", false},
      {"036000291452", "UPC-A", "Code 39", 1, "03600029145", false},
      {"96385074", "EAN-8", "EAN-13", 1, "9638507", false},
      {"00123457", "", "EAN-8", 1, "0012345", false},
      {"590123412345712", "EAN+2", "EAN-13", 1, "59012341234512", false},
      {"590123412345752495", "", "EAN+5", 1, "59012341234552495", false},
      {"9638507452495", "EAN8+5", "EAN-13", 0, "9638507452495", false},
      {"03600029145252495", "UPCA+5", "EAN-13", 1, "0360002914552495", false},
      // A wrong check digit goes on as it is, and cannot be printed.
      {"4006381333932", "", "EAN-13", 1, "4006381333932", true},
      {"4006381333932", "", "EAN-13", 0, "4006381333932", true},
      {"590123412345012", "EAN+2", "EAN-13", 1, "590123412345012", true},
      // No whole code: the data the encoder completes, another length, letters, UPC-E's six
      // digits, another symbology.
      {"400638133393", "", "EAN-13", 1, "400638133393", false},
      {"40063813339310", "", "EAN-13", 1, "40063813339310", false},
      {"40063813339A1", "", "EAN-13", 1, "40063813339A1", false},
      {"4252614", "UPC-E", "EAN-13", 1, "4252614", false},
      {"4006381333931", "", "Code 128 - type C", 1, "4006381333931", false},
      {"4006381333932", "Code 128 - type C", "EAN-13", 1, "4006381333932", false},
  };
  for (const TicketCase& c : cases) {
    SCOPED_TRACE(std::string(c.barcode) + " " + c.itemSymbology + "/" + c.windowSymbology + " " +
                 std::to_string(c.check));
    const TicketBarcode ticket = TicketBarcodeOf(c.barcode, c.itemSymbology, c.windowSymbology, c.check);
    EXPECT_EQ(ticket.text, c.text);
    EXPECT_EQ(ticket.checkOption, c.check) << "the window's option stays";
    const std::string symbology = *c.itemSymbology ? c.itemSymbology : c.windowSymbology;
    EXPECT_EQ(ticket.problem, WrongCheckDigit(c.barcode, symbology));
    EXPECT_EQ(ticket.problem.empty(), !c.wrongCheckDigit) << ticket.problem;
    // A whole code that scans is encoded as the very code, check digit and all, that the
    // encoder takes from it with the option cleared.
    if (!c.wrongCheckDigit && FindWholeCode(c.barcode, symbology)) {
      EXPECT_NE(Encoded(symbology, ticket.text, ticket.checkOption), "");
      EXPECT_EQ(Encoded(symbology, ticket.text, ticket.checkOption), Encoded(symbology, c.barcode, 0));
    }
  }
}

TEST(TillCodes, TheSymbologyOfAPlainCodeAndTheWrongCheckDigitsName) {
  const std::pair<const char*, const char*> plain[] = {
      {"4006381333931", "EAN-13"},
      {"0012345678912", "EAN-13"},
      {"036000291452", "UPC-A"},
      {"012345678905", "UPC-A"},
      {"96385074", "EAN-8"},
      {"00123457", "EAN-8"},
      {"4006381333932", ""},
      {"590123412345", ""},
      {"9638507", ""},
      {"590123412345712", ""},
      {"ABCDEFGH", ""},
      {"", ""},
  };
  for (const auto& [barcode, symbology] : plain) EXPECT_EQ(SymbologyOfCode(barcode), symbology) << barcode;
  EXPECT_EQ(WrongCheckDigit("4006381333932", "EAN-13"),
            "the check digit of the EAN-13 barcode \"4006381333932\" should be 1, not 2");
  EXPECT_EQ(WrongCheckDigit("03600029145012", "UPCA+2"),
            "the check digit of the UPCA+2 barcode \"03600029145012\" should be 2, not 0");
  EXPECT_EQ(WrongCheckDigit("4006381333931", "EAN-13"), "");
  EXPECT_EQ(WrongCheckDigit("4006381333932", ""), "");
}

// Each line as "kind symbology: changes", or "rejected: why".
std::vector<std::string> Planned(const ImportPlan& plan) {
  std::vector<std::string> out;
  for (const PlanLine& line : plan.lines)
    out.push_back(line.kind == LineKind::Rejected ? "rejected: " + line.reason
                                                  : std::string(LineKindWords(line.kind)) + " " +
                                                        line.Shown().symbology + ": " + ChangesInWords(line));
  return out;
}

// In a till's file, which names no symbologies, a line that brings a whole GTIN gives its item
// that symbology; a wrong check digit is rejected under the line's symbology, or under the
// window's where the item has none.
TEST(TillCodes, AnImportGivesWholeCodesTheirSymbologyAndRejectsWrongCheckDigits) {
  std::vector<Item> stored(3);
  stored[0].id = 1, stored[0].stockNo = "S1", stored[0].barcode = "4006381333931";
  stored[1].id = 2, stored[1].stockNo = "S2", stored[1].barcode = "5000112637922", stored[1].normalPriceIncl = "1,99";
  stored[2].id = 3, stored[2].stockNo = "S3", stored[2].barcode = "12345", stored[2].symbology = "Code 39";
  const std::string till =
      "stock_no;barcode;normal_price_incl\n"
      "S1;4006381333931;\n"  // a stored code keeps printing as it did
      "S2;96385074;1,99\n"   // a new code of the line gets its symbology
      "S3;12345;2,49\n"      // another symbology's code
      "N1;036000291452;\n"   // a new item
      "N2;4006381333932;\n"  // a wrong check digit, printed in the window's symbology
      "N3;590123412345;\n";  // the data the window's EAN-13 completes
  ImportOptions options;
  options.windowSymbology = "EAN-13";
  ImportPlan plan;
  ASSERT_EQ(PlanImport(till, "till.csv", stored, options, plan), std::nullopt);
  EXPECT_EQ(Planned(plan),
            (std::vector<std::string>{
                "unchanged : ",
                "changed EAN-8: barcode \"5000112637922\" -> \"96385074\"; symbology \"\" -> \"EAN-8\", as its barcode "
                "is a whole code of it",
                "changed Code 39: normal price including tax \"\" -> \"2,49\"",
                "new UPC-A: symbology \"UPC-A\", as its barcode is a whole code of it",
                "rejected: the check digit of the EAN-13 barcode \"4006381333932\" should be 1, not 2",
                "new : ",
            }));
  EXPECT_EQ(ChangedFields(plan.lines[1]), (std::vector<ItemField>{ItemField::Barcode, ItemField::Symbology}));
  EXPECT_EQ(plan.NewBySymbologyOfCode(), (std::map<std::string, std::size_t>{{"UPC-A", 1}}));
  // Where the window's symbology is not known, a wrong check digit of an item without one is
  // left to the run.
  ASSERT_EQ(PlanImport(till, "till.csv", stored, {}, plan), std::nullopt);
  EXPECT_EQ(Planned(plan)[4], "new : ");

  // A file that names symbologies, as the list's export does, says the window's by naming none.
  const std::string named =
      "stock_no;barcode;symbology\n"
      "N1;036000291452;\n"
      "N4;96385075;EAN-8\n"
      "N5;4006381333932;Code 128 - type C\n"
      "S3;12345;\n";
  ASSERT_EQ(PlanImport(named, "items.csv", stored, options, plan), std::nullopt);
  EXPECT_EQ(Planned(plan), (std::vector<std::string>{
                               "new : ",
                               "rejected: the check digit of the EAN-8 barcode \"96385075\" should be 4, not 5",
                               "new Code 128 - type C: ",
                               "changed : symbology \"Code 39\" -> \"\"",
                           }));
}

}  // namespace
}  // namespace tagwright
