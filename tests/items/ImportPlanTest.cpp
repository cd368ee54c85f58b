// What each line of an item list file would do: read from a table of small files.
#include "ItemsTestFolder.h"

#include "items/ItemImport.h"

namespace tagwright {
namespace {

// Each line of the plan as "line kind: barcode/name/stock no/normal incl/special incl/quantity"
// (texts in UTF-8), or "line rejected: why".
std::vector<std::string> Lines(const ImportPlan& plan) {
  std::vector<std::string> out;
  for (const PlanLine& l : plan.lines) {
    std::string s = std::to_string(l.line) + " " + LineKindWords(l.kind) + ": ";
    if (l.kind == LineKind::Rejected) {
      s += l.reason;
    } else {
      const Item& i = l.Shown();
      for (const std::string* t : {&i.barcode, &i.name, &i.stockNo, &i.normalPriceIncl, &i.specialPriceIncl})
        s += *t + "/";
      s += std::to_string(i.quantity);
    }
    out.push_back(s);
  }
  return out;
}

std::string Repeated(const char* letter, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += letter;
  return text;
}

struct PlanCase {
  const char* what;
  std::string bytes;
  std::string summary;
  std::vector<std::string> lines;
  std::vector<std::string> ignored = {};
};

class ImportPlanFixtures : public ::testing::TestWithParam<PlanCase> {};

TEST_P(ImportPlanFixtures, ClassifyEachLine) {
  const PlanCase& c = GetParam();
  ImportPlan plan;
  ASSERT_EQ(PlanImport(c.bytes, "items.csv", {}, {}, plan), std::nullopt);
  EXPECT_EQ(plan.Summary(), c.summary);
  EXPECT_EQ(Lines(plan), c.lines);
  EXPECT_EQ(plan.ignoredColumns, c.ignored);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ImportPlanFixtures,
    ::testing::Values(
        PlanCase{"comma",
                 "barcode,item_name,stock_no,normal_price_incl,quantity\n"
                 "4006381333931,Pencil,P1,0.99,2\n"
                 "5000112637922,Cola,,1.20,\n",
                 "2 new, 0 changed, 0 unchanged, 0 rejected",
                 {"2 new: 4006381333931/Pencil/P1/0.99//2", "3 new: 5000112637922/Cola//1.20//1"}},
        PlanCase{"semicolon with decimal comma",
                 "barcode;item_name;normal_price_incl;special_price_incl\r\n4006;Apfel;1,99;1,49\r\n",
                 "1 new, 0 changed, 0 unchanged, 0 rejected",
                 {"2 new: 4006/Apfel//1,99/1,49/1"}},
        PlanCase{"tab",
                 "stock_no\titem_name\nA 1\tTea\n",
                 "1 new, 0 changed, 0 unchanged, 0 rejected",
                 {"2 new: /Tea/A 1///1"}},
        PlanCase{"quoted line break and quotes",
                 "barcode,item_name\n\"11\",\"Apple \"\"Gala\"\"\nfresh\"\n22,Pear\n",
                 "2 new, 0 changed, 0 unchanged, 0 rejected",
                 {"2 new: 11/Apple \"Gala\"\nfresh////1", "4 new: 22/Pear////1"}},
        PlanCase{"UTF-8 with byte order mark, pound and euro",
                 "\xEF\xBB\xBF"
                 "barcode,item_name,normal_price_incl\n1,Tea \xC2\xA3,\xE2\x82\xAC"
                 "2\n",
                 "1 new, 0 changed, 0 unchanged, 0 rejected",
                 {"2 new: 1/Tea \xC2\xA3//\xE2\x82\xAC"
                  "2//1"}},
        PlanCase{"Windows-1252 pound and euro",
                 "barcode,item_name,normal_price_incl\n1,Tea \xA3,\x80"
                 "2\n",
                 "1 new, 0 changed, 0 unchanged, 0 rejected",
                 {"2 new: 1/Tea \xC2\xA3//\xE2\x82\xAC"
                  "2//1"}},
        PlanCase{"header in another order with unknown columns",
                 "Colour, Item_Name ,stock_no,barcode,Shelf\nred,Mug,M7,99,3\n",
                 "1 new, 0 changed, 0 unchanged, 0 rejected",
                 {"2 new: 99/Mug/M7///1"},
                 {"Colour", "Shelf"}},
        PlanCase{"a column named twice counts once",
                 "barcode,barcode\n1,2\n",
                 "1 new, 0 changed, 0 unchanged, 0 rejected",
                 {"2 new: 1/////1"},
                 {"barcode"}},
        PlanCase{"duplicates within the file",
                 "barcode,stock_no\n1,\n1,\n2,S\n3,S\n",
                 "2 new, 0 changed, 0 unchanged, 2 rejected",
                 {"2 new: 1/////1", "3 rejected: has the barcode \"1\" of line 2 as well", "4 new: 2//S///1",
                  "5 rejected: has the stock number \"S\" of line 4 as well"}},
        PlanCase{"a barcode shared by items of their own stock numbers",
                 "barcode,stock_no\n7,A\n7,B\n7,\n",
                 "3 new, 0 changed, 0 unchanged, 0 rejected",
                 {"2 new: 7//A///1", "3 new: 7//B///1", "4 new: 7/////1"}},
        PlanCase{"too many fields, a short line is padded",
                 "barcode,item_name\n1,a,extra\n2\n",
                 "1 new, 0 changed, 0 unchanged, 1 rejected",
                 {"2 rejected: has 3 fields where the header has 2", "3 new: 2/////1"}},
        PlanCase{"quantities",
                 "barcode,quantity\n1,0\n2,2.5\n3,-1\n4,x\n5,12\n",
                 "1 new, 0 changed, 0 unchanged, 4 rejected",
                 {"2 rejected: the quantity \"0\" is not a whole number from 1 to 100000",
                  "3 rejected: the quantity \"2.5\" is not a whole number from 1 to 100000",
                  "4 rejected: the quantity \"-1\" is not a whole number from 1 to 100000",
                  "5 rejected: the quantity \"x\" is not a whole number from 1 to 100000", "6 new: 5/////12"}},
        // Texts of any script, but a barcode carries the letters of Windows-1252 only.
        PlanCase{"letters of any script, a barcode beyond Windows-1252, a line known by nothing",
                 "barcode,item_name,stock_no\n1,Łódź,Ελιές\n\xCE\xA9 1,Сыр,\n,Nameless,\n",
                 "1 new, 0 changed, 0 unchanged, 2 rejected",
                 {"2 new: 1/Łódź/Ελιές///1",
                  "3 rejected: the barcode \"Ω 1\" holds \"Ω\", which no barcode can carry: barcodes carry the "
                  "letters of Windows-1252 only",
                  "4 rejected: has neither a stock number nor a barcode to know the item by"}},
        PlanCase{"a length counts characters, not bytes",
                 "barcode,item_name\n1," + Repeated("ł", 256) + "\n2,x" + Repeated("ł", 256) + "\n",
                 "1 new, 0 changed, 0 unchanged, 1 rejected",
                 {"2 new: 1/" + Repeated("ł", 256) + "////1",
                  "3 rejected: the item name is 257 characters long; it holds at most 256"}},
        PlanCase{"a header and nothing else", "barcode,item_name\n", "0 new, 0 changed, 0 unchanged, 0 rejected", {}},
        // What a ticket could not print, or what would cost a run its memory, is refused with why.
        PlanCase{"symbologies and barcodes the window cannot print",
                 "barcode,symbology,stock_no\nABC,EAN-13,1\n400638133393,NoSuch,2\n400638133393,EAN-13,3\n"
                 "ABC,,4\n,EAN-13,5\n4006381333931,EAN-13,6\n",
                 "4 new, 0 changed, 0 unchanged, 2 rejected",
                 {"2 rejected: EAN-13 refuses the barcode \"ABC\": Incorrect number of digits",
                  "3 rejected: the symbology \"NoSuch\" is none of the window's list", "4 new: 400638133393//3///1",
                  "5 new: ABC//4///1", "6 new: //5///1", "7 new: 4006381333931//6///1"}},
        PlanCase{"fields longer than a ticket holds, NUL bytes",
                 "stock_no,item_name,normal_price_incl\n1," + std::string(257, 'n') + ",1\n2,n,1" +
                     std::string(64, '0') + "\n3,a" + std::string(1, '\0') + "b,1\n4," + std::string(256, 'n') + ",1\n",
                 "1 new, 0 changed, 0 unchanged, 3 rejected",
                 {"2 rejected: the item name is 257 characters long; it holds at most 256",
                  "3 rejected: the normal price including tax is 65 characters long; it holds at most 64",
                  "4 rejected: the item name holds a NUL byte", "5 new: /" + std::string(256, 'n') + "/4/1//1"}},
        // A price that is no amount is refused with the money reading's sentence; an empty one is
        // no price; prices are kept as the shop wrote them.
        PlanCase{
            "prices that are no amount",
            "stock_no;normal_price_incl;special_price_incl;normal_price_excl\n1;abc;;\n2;1,2,3;;\n3;1,99;;\n"
            "4;1,99;-0,50;\n5;\xE2\x82\xAC 2,49;2,49 \xE2\x82\xAC;1.234,56\n6;1,99;;neun\n",
            "2 new, 0 changed, 0 unchanged, 4 rejected",
            {"2 rejected: the normal price including tax \"abc\" is no amount: it has no digits",
             "3 rejected: the normal price including tax \"1,2,3\" is no amount: its digits are not grouped in threes",
             "4 new: //3/1,99//1",
             "5 rejected: the special price including tax \"-0,50\" is no price: it is below zero",
             "6 new: //5/\xE2\x82\xAC 2,49/2,49 \xE2\x82\xAC/1",
             "7 rejected: the normal price excluding tax \"neun\" is no amount: it has no digits"}},
        PlanCase{"lines ended by CR alone are counted",
                 "barcode,quantity\r1,0\r2,1\r\r3,x\r",
                 "1 new, 0 changed, 0 unchanged, 2 rejected",
                 {"2 rejected: the quantity \"0\" is not a whole number from 1 to 100000", "3 new: 2/////1",
                  "5 rejected: the quantity \"x\" is not a whole number from 1 to 100000"}}),
    [](const auto& testInfo) { return CaseName(testInfo.param.what); });

TEST(ImportPlan, FilesThatCannotBePlanned) {
  const std::pair<std::string, std::string> cases[] = {
      {"", "items.csv is empty: an item list starts with a header line"},
      {"\xEF\xBB\xBF\n\n", "items.csv is empty: an item list starts with a header line"},
      {"colour,size\nred,2\n", "items.csv: no column of the header line names an item field"},
      {"barcode\n\"1\n", "items.csv: a quoted field after line 1 is never closed"},
      // A line of any length was read whole (/dev/zero grew without end).
      {"barcode\n1\n" + std::string(70'000, '\0') + "\n",
       "items.csv could not be read: line 3 is longer than 65536 bytes, more than any item list has"},
      {"barcode,script\n1,\"" + std::string(40'000, 'x') + "\n" + std::string(40'000, 'x') + "\"\n",
       "items.csv could not be read: line 3 is longer than 65536 bytes, more than any item list has"},
  };
  for (const auto& [bytes, text] : cases) {
    ImportPlan plan;
    const MaybeProblem problem = PlanImport(bytes, "items.csv", {}, {}, plan);
    ASSERT_TRUE(problem) << bytes;
    EXPECT_EQ(problem->reason, Problem::Reason::Input);
    EXPECT_EQ(problem->text, text);
    EXPECT_TRUE(plan.lines.empty());
  }
}

// A file is read a piece at a time: what matters is found across the pieces' borders, and a
// file beyond the bound of any item list is refused without reading it all (/dev/zero).
TEST(ImportPlan, FilesAreReadAsAStream) {
  // Lines of 100 bytes over several mebibyte pieces, a Windows-1252 letter at the very end.
  std::string bytes = "barcode;item_name\n";
  for (int i = 0; i < 30'000; ++i) {
    std::string line = std::to_string(i) + ";" + std::string(90, 'n') + "\xC3\xA9";
    bytes += line + std::string(99 - line.size(), ' ') + "\n";
  }
  testing::TestFolder folder("items");
  const std::string path = folder.Write("stream.csv", bytes);
  ImportPlan plan;
  ASSERT_EQ(PlanImportFile(path, {}, {}, plan), std::nullopt);
  EXPECT_EQ(plan.separator, ';');
  EXPECT_EQ(plan.encoding, CsvEncoding::Utf8);
  EXPECT_EQ(plan.Summary(), "30000 new, 0 changed, 0 unchanged, 0 rejected");
  EXPECT_EQ(plan.lines.back().line, 30'001);
  std::ofstream(path, std::ios::binary | std::ios::app) << "1;\xE9\n";
  ASSERT_EQ(PlanImportFile(path, {}, {}, plan), std::nullopt);
  EXPECT_EQ(plan.encoding, CsvEncoding::Windows1252);

  const MaybeProblem endless = PlanImportFile("/dev/zero", {}, {}, plan);
  ASSERT_TRUE(endless);
  EXPECT_EQ(endless->text,
            "/dev/zero could not be read: line 1 is longer than 65536 bytes, more than any item list has");
}

TEST(ImportPlan, MatchesStoredItemsByStockNumberElseBarcode) {
  std::vector<Item> stored(3);
  stored[0].id = 1, stored[0].barcode = "111", stored[0].name = "Tea", stored[0].stockNo = "T1";
  stored[0].normalPriceIncl = "2,00";
  stored[1].id = 2, stored[1].barcode = "222", stored[1].name = "Cup", stored[1].quantity = 4;
  stored[2].id = 3, stored[2].barcode = "333", stored[2].name = "Jam", stored[2].stockNo = "J1";
  // The tea is known by its stock number though its barcode changed; the cup by its barcode;
  // the jam's stock number is new, so its line is a new item even with a stored barcode.
  ImportPlan plan;
  ASSERT_EQ(PlanImport("stock_no;barcode;normal_price_incl\nT1;999;2,50\n;222;0,80\nJ2;333;1\n", "f", stored, {}, plan),
            std::nullopt);
  EXPECT_EQ(Lines(plan), (std::vector<std::string>{"2 changed: 999/Tea/T1/2,50//1", "3 changed: 222/Cup//0,80//4",
                                                   "4 new: 333//J2/1//1"}));
  EXPECT_EQ(plan.lines[0].item->id, 1);
  // A file without a column leaves that field alone: here the prices and the quantity.
  ASSERT_EQ(PlanImport("barcode,item_name\n222,Cup\n111,Tea\n", "f", stored, {}, plan), std::nullopt);
  EXPECT_EQ(plan.Summary(), "0 new, 0 changed, 2 unchanged, 0 rejected");
  EXPECT_EQ(plan.lines[0].Shown().quantity, 4);
  // Two lines that find the same stored item.
  ASSERT_EQ(PlanImport("stock_no,barcode\nT1,\n,999\n,111\n", "f", stored, {}, plan), std::nullopt);
  EXPECT_EQ(Lines(plan)[2], "4 rejected: is the same item as line 2");
  // A barcode of several stored items: a line without a stock number is the one item of that
  // barcode without one, and otherwise cannot tell which it is.
  stored.resize(5);
  stored[3].id = 4, stored[3].barcode = "111", stored[3].stockNo = "T2";
  stored[4].id = 5, stored[4].barcode = "333", stored[4].name = "Honey";
  ASSERT_EQ(PlanImport("barcode,item_name\n111,Tea\n333,Honey\n", "f", stored, {}, plan), std::nullopt);
  EXPECT_EQ(Lines(plan), (std::vector<std::string>{
                             "2 rejected: has the barcode \"111\" of more than one item, and no stock number to "
                             "tell which it is",
                             "3 unchanged: 333/Honey////1"}));
}

TEST(ImportPlan, HeaderNamesOfTheShopsOwn) {
  ImportOptions options;
  options.headerNames = {{"EAN", ItemField::Barcode}, {"Bezeichnung", ItemField::Name}, {"Menge", ItemField::Quantity}};
  ImportPlan plan;
  ASSERT_EQ(PlanImport("ean;bezeichnung;menge;item_name\n4006;Stift;3;ignored\n", "f", {}, options, plan),
            std::nullopt);
  EXPECT_EQ(Lines(plan), (std::vector<std::string>{"2 new: 4006/Stift////3"}));
  EXPECT_EQ(plan.ignoredColumns, (std::vector<std::string>{"item_name"}));
}

// The data of the price rules and the 2D code: each value checked with why, and kept as the
// list writes it (days as "2025-03-01", a unit as the table's symbol, perishable as yes or no).
TEST(ImportPlan, TheItemsDataIsCheckedAndKeptAsTheListWritesIt) {
  ImportPlan plan;
  ASSERT_EQ(PlanImport("stock_no;valid_from;special_from;special_to;net_quantity;unit;perishable;batch;expiry\n"
                       "1;2025-02-30;;;;;;;\n"
                       "2;;;;1;kgs;;;\n"
                       "3;;;;;g;;;\n"
                       "4;;;;;;;LOT 1;\n"
                       "5;;;;;;maybe;;\n"
                       "6;;2025-03-08;2025-03-01;;;;;\n"
                       "7;;;;;;;;31.2.2027\n"
                       "8;1.3.2025;3.3.2025;;0,75;mL;Ja;LOT-1;31.12.2026\n",
                       "f", {}, {}, plan),
            std::nullopt);
  std::string units;
  for (const char* unit : {"g", "kg", "oz", "lb", "ml", "cl", "l", "fl oz", "mm", "cm", "m", "ft", "m\xC2\xB2", "sq ft",
                           "m\xC2\xB3", "cu ft", "piece"})
    units += (units.empty() ? "" : ", ") + std::string(unit);
  EXPECT_EQ(
      Lines(plan),
      (std::vector<std::string>{
          "2 rejected: the day the prices take effect \"2025-02-30\" is no day: it is no day of the calendar",
          "3 rejected: the unit \"kgs\" is none of the units the list knows: " + units,
          "4 rejected: the unit g has no net quantity",
          "5 rejected: the batch is none GS1 can carry: (10) LOT 1: (10) cannot carry \" \" (it takes letters, "
          "digits and ! \" % & ' ( ) * + , - . / : ; < = > ? _)",
          "6 rejected: the perishable mark \"maybe\" is neither yes nor no",
          "7 rejected: the special price's last day, 2025-03-01, comes before its first, 2025-03-08",
          "8 rejected: the expiry date \"31.2.2027\" is no day: it is no day of the calendar", "9 new: //8///1"}));
  const Item& item = plan.lines.back().Shown();
  EXPECT_EQ(item.specialFrom, "2025-03-03");
  EXPECT_EQ(item.netQuantity, "0,75");
  EXPECT_EQ(item.unit, "ml");
  EXPECT_TRUE(item.perishable);
  EXPECT_EQ(item.batch, "LOT-1");
  EXPECT_EQ(item.expiry, "2026-12-31");
  ASSERT_EQ(item.history.size(), 1u);
  EXPECT_EQ(item.history[0].from, std::chrono::sys_days{std::chrono::year{2025} / 3 / 1});
}

// Lines of one item for later days are days of its price history; the same item's line for
// no later a day, or in a file without days, is rejected. A line's prices equal to those in
// force on its day change nothing; a special price changed without promotion days is open.
TEST(ImportPlan, LinesOfAnItemForLaterDaysAreItsHistory) {
  const auto day = [](int month, int d) { return std::chrono::sys_days{std::chrono::year{2025} / month / d}; };
  ImportPlan plan;
  ASSERT_EQ(PlanImport("stock_no;normal_price_incl;special_price_incl;valid_from\n"
                       "A;2,99;;2025-01-01\nA;2,49;;2025-02-11\nA;2,49;1,99;2025-02-11\nA;2,99;;2025-02-18\n",
                       "f", {}, {}, plan),
            std::nullopt);
  EXPECT_EQ(Lines(plan), (std::vector<std::string>{"2 new: //A/2,99//1",
                                                   "4 rejected: has the stock number \"A\" of line 2 as well, and its "
                                                   "prices take effect no later than 2025-02-11"}));
  const std::vector<PriceRow>& history = plan.lines[0].Shown().history;
  ASSERT_EQ(history.size(), 3u);
  EXPECT_EQ(history[1].incl, "2,49");
  EXPECT_EQ(history[1].from, day(2, 11));
  EXPECT_EQ(history[2].from, day(2, 18));

  // Against that history once stored: the same lines change nothing, a later special price is
  // a row of its own.
  std::vector<Item> stored = {plan.lines[0].Shown()};
  stored[0].id = 1;
  ASSERT_EQ(PlanImport("stock_no;normal_price_incl;special_price_incl;valid_from\n"
                       "A;2,99;;2025-01-01\nA;2,49;;2025-02-11\nA;2,99;1,99;2025-03-01\n",
                       "f", stored, {}, plan),
            std::nullopt);
  EXPECT_EQ(Lines(plan), (std::vector<std::string>{"2 changed: //A/2,99/1,99/1"}));
  ASSERT_EQ(plan.lines[0].added.size(), 1u);
  EXPECT_EQ(plan.lines[0].added[0].kind, PriceKind::Special);
  EXPECT_FALSE(plan.lines[0].added[0].first);
  EXPECT_EQ(ChangesInWords(plan.lines[0]), "special price including tax \"\" -> \"1,99\" from 2025-03-01");

  // Without days the same item twice is rejected as ever.
  ASSERT_EQ(PlanImport("stock_no;normal_price_incl\nB;1\nB;2\n", "f", {}, {}, plan), std::nullopt);
  EXPECT_EQ(Lines(plan)[1], "3 rejected: has the stock number \"B\" of line 2 as well");
}

}  // namespace
}  // namespace tagwright
