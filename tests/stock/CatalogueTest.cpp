// The committed catalogue: known products with their figures as glabels-data's template files
// write them (/usr/share/libglabels-3.0/templates), the grid they give and the search.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "StockTestHome.h"
#include "settings/TicketSettings.h"
#include "stock/Grid.h"
#include "stock/StockChoice.h"
#include "stock/StockSearch.h"

namespace tagwright {
namespace {

Length L(const char* text) {
  const std::optional<Length> length = ParseLength(text);
  EXPECT_TRUE(length) << text;
  return length.value_or(Length());
}

// "nx ny x0 y0 dx dy" in the template file's own units.
Layout LayoutOf(const std::string& text) {
  std::istringstream words(text);
  Layout l;
  std::string x0, y0, dx, dy;
  words >> l.nx >> l.ny >> x0 >> y0 >> dx >> dy;
  // The file's empty x0 of Zweckform 3490 is written "''" here.
  if (x0 == "''") x0.clear();
  l.x0 = L(x0.c_str());
  l.y0 = L(y0.c_str());
  l.dx = L(dx.c_str());
  l.dy = L(dy.c_str());
  return l;
}

struct Known {
  const char* brand;
  const char* part;
  const char* stock;
  const char* paper;  // empty: given by its size
  const char* paperWidth;
  const char* paperHeight;
  LabelShape shape;
  const char* width;
  const char* height;
  const char* radius;
  const char* hole;
  std::vector<std::string> layouts;
  std::int64_t perSheet;
  bool roll;
};

// clang-format off
const Known kKnown[] = {
    // Avery 7160 in avery-iso-templates.xml (points without a unit; 181.4 pt is 63.99 mm),
    // of which L7160 and J8160 are clones.
    {"Avery", "L7160", "7160", "A4", "210mm", "297mm", LabelShape::Rectangle, "181.4", "108.0", "5", "0",
     {"3 7 21.2 43.9 187.2 108.0"}, 21, false},
    {"Avery", "J8160", "7160", "A4", "210mm", "297mm", LabelShape::Rectangle, "181.4", "108.0", "5", "0",
     {"3 7 21.2 43.9 187.2 108.0"}, 21, false},
    // In inches, on US Letter.
    {"Avery", "5160", "5160", "US-Letter", "8.5in", "11in", LabelShape::Rectangle, "2.625in", "1in", "0.0625in", "0",
     {"3 10 0.15625in 0.5in 2.78125in 1in"}, 30, false},
    // A round label, clone of 3274.2.
    {"Avery", "8293", "3274.2", "US-Letter", "8.5in", "11in", LabelShape::Round, "1.5in", "1.5in", "0.75in", "0",
     {"4 5 0.5in 0.75in 2in 2in"}, 20, false},
    {"Begalabel", "V-200", "V-200", "US-Letter", "8.5in", "11in", LabelShape::Ellipse, "2in", "1in", "0", "0",
     {"3 9 1in 0.5in 2.25in 1.125in"}, 27, false},
    // A roll: the paper is given by its size.
    {"Dymo", "11352", "11352", "", "25mm", "54mm", LabelShape::Rectangle, "25mm", "54mm", "0pt", "0",
     {"1 1 0pt 0pt 25mm 54mm"}, 1, true},
    // A cd with two layouts.
    {"Desmat", "A4ST-3CD", "A4ST-3CD", "A4", "210mm", "297mm", LabelShape::Cd, "110mm", "110mm", "55mm", "15.5mm",
     {"1 2 91.5mm 9mm 119.5mm 166mm", "1 1 9mm 92mm 120mm 120mm"}, 3, false},
    // Three layouts in centimetres.
    {"SheetLabels", "SL113", "SL113", "US-Letter", "8.5in", "11in", LabelShape::Cd, "333pt", "333pt", "166.5pt",
     "58.5pt", {"1 1 0.7cm 0.7cm 0pt 0cm", "1 1 9.4cm 8.25cm 0pt 0pt", "1 1 0.7cm 15.8cm 0pt 0cm"}, 3, false},
    // A clone of a clone: 10801 is 4608, which is 4102.
    {"Herma", "10801", "4102", "A4", "210mm", "297mm", LabelShape::Rectangle, "136.913", "72", "0", "0",
     {"4 11 24.0945 24.0945 136.913 72"}, 44, false},
    // x0="" in the file is 0.
    {"Zweckform", "3490", "3490", "A4", "210mm", "297mm", LabelShape::Rectangle, "198.425", "102.047", "0", "0",
     {"3 8 '' 12.557 198.425 102.047"}, 24, false},
};
// clang-format on

TEST(StockCatalogue, HoldsEveryProductOfTheTemplateFiles) {
  const StockCatalogue& catalogue = CommittedCatalogue();
  EXPECT_EQ(catalogue.Products().size(), 1756u);
  std::set<std::string> brands;
  for (const Product& p : catalogue.Products()) brands.insert(p.brand);
  EXPECT_EQ(brands.size(), 69u);
  ASSERT_NE(catalogue.FindPaper("A4"), nullptr);
  EXPECT_EQ(catalogue.FindPaper("A4")->width, L("210mm"));
  EXPECT_EQ(catalogue.FindPaper("US-Legal")->name, "US Legal");
}

TEST(StockCatalogue, KnownProductsHaveTheTemplatesFigures) {
  for (const Known& k : kKnown) {
    SCOPED_TRACE(std::string(k.brand) + " " + k.part);
    const Product* p = CommittedCatalogue().Find(k.brand, k.part);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->stock, k.stock);
    EXPECT_EQ(p->paper.id, k.paper);
    EXPECT_EQ(p->paper.width, L(k.paperWidth));
    EXPECT_EQ(p->paper.height, L(k.paperHeight));
    EXPECT_EQ(p->shape, k.shape);
    EXPECT_EQ(p->width, L(k.width));
    EXPECT_EQ(p->height, L(k.height));
    EXPECT_EQ(p->radius, L(k.radius));
    EXPECT_EQ(p->hole, L(k.hole));
    ASSERT_EQ(p->layouts.size(), k.layouts.size());
    for (std::size_t i = 0; i < k.layouts.size(); ++i) {
      const Layout want = LayoutOf(k.layouts[i]);
      EXPECT_EQ(p->layouts[i].nx, want.nx) << i;
      EXPECT_EQ(p->layouts[i].ny, want.ny) << i;
      EXPECT_EQ(p->layouts[i].x0, want.x0) << i;
      EXPECT_EQ(p->layouts[i].y0, want.y0) << i;
      EXPECT_EQ(p->layouts[i].dx, want.dx) << i;
      EXPECT_EQ(p->layouts[i].dy, want.dy) << i;
    }
    EXPECT_EQ(p->LabelsPerSheet(), k.perSheet);
    EXPECT_EQ(p->IsRoll(), k.roll);
    EXPECT_TRUE(p->file.empty());
  }
}

TEST(StockCatalogue, L7160InTwips) {
  const Product& p = *CommittedCatalogue().Find("Avery", "L7160");
  // 21.2 pt is 424 twips, 43.9 pt 878, 187.2 pt 3744, 108 pt 2160; 181.4 pt 3628.
  EXPECT_EQ(p.width, Length::FromTwips(3628));
  EXPECT_EQ(p.height, Length::FromTwips(2160));
  EXPECT_EQ(p.layouts[0].x0, Length::FromTwips(424));
  EXPECT_EQ(p.layouts[0].y0, Length::FromTwips(878));
  EXPECT_EQ(p.layouts[0].dx, Length::FromTwips(3744));
  EXPECT_EQ(p.layouts[0].dy, Length::FromTwips(2160));
  // A4 is 210 x 297 mm: 11905 65/127 x 16837 101/127 twips.
  EXPECT_EQ(p.paper.width, Length::FromTwips(11905) + Length::FromUnits(65 * (Length::kPerTwip / 127)));
  EXPECT_EQ(p.paper.height, Length::FromTwips(16837) + Length::FromUnits(101 * (Length::kPerTwip / 127)));
}

struct GridCase {
  const char* brand;
  const char* part;
  const char* left;  // the printer's printable margins
  const char* top;
  GridFields grid;  // lsm, tsm, gbc, gbr, across, down, layouts
};

TEST(StockGrid, SixFieldsFromTheFirstLayoutLessThePrintersMargins) {
  const GridCase cases[] = {
      {"Avery", "L7160", "0mm", "0mm", {424, 878, 3744, 2160, 3, 7, 1}},
      // 5 mm is 283 59/127 twips: 424 - 283.46 = 140.54, 878 - 283.46 = 594.54.
      {"Avery", "L7160", "5mm", "5mm", {141, 595, 3744, 2160, 3, 7, 1}},
      {"Avery", "J8160", "5mm", "5mm", {141, 595, 3744, 2160, 3, 7, 1}},
      {"Avery", "5160", "0.25in", "0.25in", {-135, 360, 4005, 1440, 3, 10, 1}},
      // A margin larger than the start gives a negative field, kept for the caller to warn.
      {"Dymo", "11352", "5mm", "1mm", {-283, -57, 1417, 3061, 1, 1, 1}},
      // Several layouts: the first, and how many there are.
      {"Desmat", "A4ST-3CD", "0mm", "0mm", {5187, 510, 6775, 9411, 1, 2, 2}},
      {"SheetLabels", "SL113", "4.23mm", "4.23mm", {157, 157, 0, 0, 1, 1, 3}},
      // Halves go to the even twip: 0.025 pt is half a twip.
      // So is 198.425 pt, 3968.5 twips.
      {"Zweckform", "3490", "-0.025pt", "0.025pt", {0, 251, 3968, 2041, 3, 8, 1}},
  };
  for (const GridCase& c : cases) {
    SCOPED_TRACE(std::string(c.brand) + " " + c.part + " at " + c.left + ", " + c.top);
    const GridFields g = GridOf(*CommittedCatalogue().Find(c.brand, c.part), {L(c.left), L(c.top)});
    EXPECT_EQ(g.lsm, c.grid.lsm);
    EXPECT_EQ(g.tsm, c.grid.tsm);
    EXPECT_EQ(g.gbc, c.grid.gbc);
    EXPECT_EQ(g.gbr, c.grid.gbr);
    EXPECT_EQ(g.across, c.grid.across);
    EXPECT_EQ(g.down, c.grid.down);
    EXPECT_EQ(g.layouts, c.grid.layouts);
    EXPECT_EQ(g.FirstOfSeveralLayouts(), c.grid.layouts > 1);
  }
}

TEST(StockGrid, FieldTextsByName) {
  const GridFields g = GridOf(*CommittedCatalogue().Find("Avery", "L7160"), {L("5mm"), L("5mm")});
  const auto texts = GridFieldTexts(g);
  const std::pair<std::string_view, std::string> want[] = {{"LSM", "141"},  {"TSM", "595"},  {"GBC", "3744"},
                                                           {"GBR", "2160"}, {"Across", "3"}, {"Down", "7"}};
  for (std::size_t i = 0; i < texts.size(); ++i) {
    EXPECT_EQ(texts[i].first.Table().field, want[i].first);
    EXPECT_EQ(texts[i].second, want[i].second) << want[i].first;
  }
}

// The product the operator names, as --stock takes it: its number, with the brand where
// several brands have it.
TEST(StockChoice, TheNamedProduct) {
  const struct {
    const char* name;
    const char* found;  // "brand part", or "" with a part of why
    const char* why = "";
  } cases[] = {
      {"L7160", "Avery L7160"},
      {"avery l7160", "Avery L7160"},
      {"  l 7160 ", "Avery L7160"},
      {"J8160", "Avery J8160"},
      {"3651", "", "is the number of several label stocks (Avery 3651, Zweckform 3651): give the brand before it"},
      {"Zweckform 3651", "Zweckform 3651"},
      {"L9999X", "", "\"L9999X\" is no label stock's product number"},
      {"", "", "is no label stock's product number"},
      // A brand of two words, and a part with a blank, as stock search writes them.
      {"Online Labels OL5000 (case)", "Online Labels OL5000 (case)"},
      {"online  labels\tol5000 (CASE)", "Online Labels OL5000 (case)"},
      {"Online OL5000 (case)", "Online Labels OL5000 (case)"},
      {"OL5000 (case)", "Online Labels OL5000 (case)"},
      {"Online Labels OL5000", "", "\"Online Labels OL5000\" is no label stock's product number"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome<const Product*> p = NamedProduct(CommittedCatalogue(), c.name);
    EXPECT_EQ(p ? (*p)->brand + " " + (*p)->part : std::string(), c.found);
    const std::string why = p ? std::string() : p.problem()->text;
    EXPECT_NE(why.find(c.why), std::string::npos) << why;
  }
}

// Every product of the catalogue by its brand and part, as stock search writes them: the brands
// of several words ("Online Labels", "Best Office") as well.
TEST(StockChoice, EveryProductByItsBrandAndPart) {
  std::set<std::string> brandsWithBlanks;
  for (const Product& p : CommittedCatalogue().Products()) {
    if (p.brand.find(' ') != std::string::npos) brandsWithBlanks.insert(p.brand);
    for (const char* between : {" ", "\t"}) {
      const Outcome<const Product*> named = NamedProduct(CommittedCatalogue(), p.brand + between + p.part);
      ASSERT_TRUE(named) << p.brand << " " << p.part << ": " << named.problem()->text;
      EXPECT_EQ((*named)->brand, p.brand);
      EXPECT_EQ((*named)->stock, p.stock) << p.brand << " " << p.part;
    }
  }
  EXPECT_GE(brandsWithBlanks.size(), 4u);
}

// A name longer than any brand and part is none, and the reason says only its start back.
TEST(StockChoice, ALongNameIsSaidBackCut) {
  for (const std::string& name : {std::string(100000, 'L'), "Avery " + std::string(300, '7'), std::string(5000, ' ')}) {
    const Outcome<const Product*> named = NamedProduct(CommittedCatalogue(), name);
    ASSERT_FALSE(named);
    const std::string& why = named.problem()->text;
    EXPECT_NE(why.find("is no label stock's product number"), std::string::npos) << why;
    EXPECT_LT(why.size(), 140u) << why;
  }
  const Outcome<const Product*> named = NamedProduct(CommittedCatalogue(), std::string(70, 'L'));
  ASSERT_FALSE(named);
  EXPECT_EQ(named.problem()->text, "\"" + std::string(60, 'L') + "\xe2\x80\xa6\" is no label stock's product number");
}

// The six fields as the settings hold them, and a roll's orientation with the pages the roll
// rule holds at 1; each stock says what it changed.
TEST(StockChoice, TheStockSetsTheGrid) {
  TicketSettings settings = TicketSettings::Loaded();
  settings.Set(fields::LorP, "Landscape");
  settings.Set(fields::NoOfPages, "3");
  FieldSet changed = ApplyStock(settings, *CommittedCatalogue().Find("Avery", "L7160"), {L("5mm"), L("5mm")});
  const std::pair<TextField, const char*> want[] = {{fields::LSM, "141"},  {fields::TSM, "595"},  {fields::GBC, "3744"},
                                                    {fields::GBR, "2160"}, {fields::Across, "3"}, {fields::Down, "7"}};
  for (const auto& [field, text] : want) {
    EXPECT_EQ(settings.Text(field), text) << field.Table().field;
    // The loaded window's Across is 3 already: only what differs is changed.
    EXPECT_EQ(changed.test(field.index), field != fields::Across) << field.Table().field;
  }
  EXPECT_EQ(settings.Text(fields::LorP), "Landscape") << "a sheet keeps its orientation";
  EXPECT_FALSE(changed.test(fields::LorP.index));

  changed = ApplyStock(settings, *CommittedCatalogue().Find("Dymo", "11352"), {});
  EXPECT_EQ(settings.Text(fields::Down), "1");
  EXPECT_EQ(settings.Text(fields::LorP), "Roll");
  EXPECT_EQ(settings.Text(fields::NoOfPages), "1");
  EXPECT_TRUE(changed.test(fields::LorP.index));
  EXPECT_TRUE(changed.test(fields::NoOfPages.index));

  changed = ApplyStock(settings, *CommittedCatalogue().Find("Avery", "L7160"), {L("5mm"), L("5mm")});
  EXPECT_EQ(settings.Text(fields::LorP), "Portrait") << "a sheet ends a roll's orientation";
  EXPECT_TRUE(changed.test(fields::LorP.index));
}

std::vector<std::string> Found(std::string_view text, std::size_t limit = 20) {
  std::vector<std::string> names;
  for (const StockHit& hit : SearchStock(CommittedCatalogue(), text, limit))
    names.push_back(hit.product->brand + " " + hit.product->part);
  return names;
}

std::vector<std::string> FirstOf(std::vector<std::string> names, std::size_t n) {
  names.resize(std::min(n, names.size()));
  return names;
}

TEST(StockSearch, ProductNumbersRankFirstExactBeforeStartBeforeInside) {
  // The part, the part after its letters, the same stock.
  EXPECT_EQ(FirstOf(Found("7160"), 3), (std::vector<std::string>{"Avery 7160", "Avery L7160", "Avery J8160"}));
  EXPECT_EQ(FirstOf(Found("L7160"), 3), (std::vector<std::string>{"Avery L7160", "Avery 7160", "Avery J8160"}));
  EXPECT_EQ(FirstOf(Found("l 7160"), 1), (std::vector<std::string>{"Avery L7160"}));
  const std::vector<StockHit> typing = SearchStock(CommittedCatalogue(), "L716", 50);
  ASSERT_FALSE(typing.empty());
  for (const StockHit& hit : typing) EXPECT_EQ(hit.match, StockMatch::PartStart) << hit.product->part;
  // From three characters on, a part that holds the text: Avery 15162 for "516", after the
  // parts that start with it and the same stock as 5160 (Avery 15160 among them).
  const std::vector<StockHit> hits = SearchStock(CommittedCatalogue(), "516", 200);
  StockMatch last = StockMatch::Part;
  bool sawInside = false;
  for (const StockHit& hit : hits) {
    EXPECT_GE(hit.match, last) << hit.product->part;
    last = hit.match;
    if (hit.product->part == "15162") {
      EXPECT_EQ(hit.match, StockMatch::PartInside);
      sawInside = true;
    }
  }
  EXPECT_TRUE(sawInside);
  EXPECT_TRUE(Found("51", 200) == Found("51", 200));
  for (const StockHit& hit : SearchStock(CommittedCatalogue(), "51", 200)) EXPECT_NE(hit.match, StockMatch::PartInside);
}

TEST(StockSearch, BySizeCountBrandAndWords) {
  const struct {
    const char* text;
    const char* first;
    StockMatch match;
  } cases[] = {
      {"63.5 x 38.1", "Endisch 6406338x", StockMatch::LabelSize},
      {"63,5x38,1mm", "Endisch 6406338x", StockMatch::LabelSize},
      {"63.5 x 38.1 mm", "Endisch 6406338x", StockMatch::LabelSize},
      {"63.5 mm", "Ascom ABP-244", StockMatch::LabelSize},
      {"63.5 × 38.1", "Endisch 6406338x", StockMatch::LabelSize},
      {"63.99 * 38.1", "Avery 7160", StockMatch::LabelSize},
      {"38.1 x 63.5", "Endisch 6406338x", StockMatch::LabelSizeTurned},
      {"63.5", "Ascom ABP-244", StockMatch::LabelSize},
      {"dymo", "Dymo 11352", StockMatch::Brand},
      {"avery 21", "Avery 7160", StockMatch::LabelsPerSheet},
      {"mailing 21", "Avery 7160", StockMatch::LabelsPerSheet},
  };
  for (const auto& c : cases) {
    const std::vector<StockHit> hits = SearchStock(CommittedCatalogue(), c.text, 5);
    ASSERT_FALSE(hits.empty()) << c.text;
    EXPECT_EQ(hits[0].product->brand + " " + hits[0].product->part, c.first) << c.text;
    EXPECT_EQ(hits[0].match, c.match) << c.text;
  }
  // Every product of a whole-number search past its part numbers has 21 labels a sheet.
  for (const StockHit& hit : SearchStock(CommittedCatalogue(), "21", 100)) {
    if (hit.match == StockMatch::LabelsPerSheet) {
      EXPECT_EQ(hit.product->LabelsPerSheet(), 21);
    }
  }
}

// Brand and part as the search writes them find that product first, brands of several words
// ("Best Office 75753") as well.
TEST(StockSearch, BrandAndPartFindTheirProductFirst) {
  for (const Product& p : CommittedCatalogue().Products()) {
    const std::vector<StockHit> hits = SearchStock(CommittedCatalogue(), p.brand + " " + p.part, 500);
    ASSERT_FALSE(hits.empty()) << p.brand << " " << p.part;
    EXPECT_EQ(hits[0].product->brand, p.brand) << p.part;
    EXPECT_EQ(PartKey(hits[0].product->part), PartKey(p.part)) << p.brand << " " << p.part;
    EXPECT_TRUE(std::any_of(hits.begin(), hits.end(), [&p](const StockHit& hit) { return hit.product == &p; }))
        << p.brand << " " << p.part;
  }
  EXPECT_EQ(FirstOf(Found("Best Office 75753"), 1), (std::vector<std::string>{"Best Office 75753"}));
}

// x stands between the numbers of a size; a word of x's alone, or x's without numbers, is a word
// like another, and no product has it.
TEST(StockSearch, XIsASizesSeparatorOnlyBetweenNumbers) {
  for (const char* text : {"xxxxxxxxxx", "xx", "xxx xxx", "xx63.5", "63.5xx38.1", "x63.5x"}) {
    EXPECT_EQ(Found(text, 200), std::vector<std::string>()) << text;
  }
  EXPECT_EQ(FirstOf(Found("63.5x38.1"), 1), (std::vector<std::string>{"Endisch 6406338x"}));
  EXPECT_EQ(Found("63.5x"), Found("63.5"));
  // A part that ends in x is still found as a part.
  EXPECT_EQ(FirstOf(Found("6406338x"), 1), (std::vector<std::string>{"Endisch 6406338x"}));
}

// A search reads no more than 400 characters and 16 words of the text: 16 words of 120,000
// characters cost what their start does.
TEST(StockSearch, TheTextSearchedIsBounded) {
  for (const char unit : {'x', 'a', '7'}) {
    std::string text;
    for (int i = 0; i < 16; ++i) text += (i == 0 ? "" : " ") + std::string(120000, unit);
    EXPECT_TRUE(Found(text, 200).empty()) << unit;
    ASSERT_TRUE(SearchTextTooLong(text));
    EXPECT_NE(SearchTextTooLong(text)->find("1920015 characters; a search takes at most 400"), std::string::npos)
        << *SearchTextTooLong(text);
  }
  std::string sizes;
  for (int i = 0; i < 60000; ++i) sizes += "1x";
  EXPECT_TRUE(SearchTextTooLong(sizes));
  EXPECT_EQ(Found(sizes, 5), Found(sizes.substr(0, 400), 5));
  // The 17th word and on are not searched for.
  std::string seventeen = "avery";
  for (int i = 0; i < 15; ++i) seventeen += " labels";
  EXPECT_FALSE(SearchTextTooLong(seventeen));
  EXPECT_EQ(Found(seventeen + " dymo"), Found(seventeen));
  EXPECT_FALSE(Found(seventeen).empty());
  ASSERT_TRUE(SearchTextTooLong(seventeen + " dymo"));
  EXPECT_NE(SearchTextTooLong(seventeen + " dymo")->find("17 words; a search takes at most 16"), std::string::npos);
  // A size is one word; 400 characters are no more than search reads.
  EXPECT_FALSE(SearchTextTooLong("63.5 x 38.1 mm avery"));
  EXPECT_FALSE(SearchTextTooLong(std::string(400, 'a')));
  EXPECT_TRUE(SearchTextTooLong(std::string(401, 'a')));
}

TEST(StockSearch, EveryWordMustMatchAndTheLimitHolds) {
  EXPECT_TRUE(Found("avery dymo").empty());
  EXPECT_TRUE(Found("no such stock at all").empty());
  EXPECT_EQ(Found("", 7).size(), 7u);
  EXPECT_EQ(Found("avery", 3).size(), 3u);
  EXPECT_EQ(Found("avery", 0).size(), 0u);
  // The same text finds the same products in the same order.
  EXPECT_EQ(Found("labels", 200), Found("labels", 200));
}

}  // namespace
}  // namespace tagwright
