// The lines that the price rules and the 2D code add to an item's ticket, drawn from the run's
// current item: where each goes, in which font, what an unreduced ticket leaves out, and the 2D
// code the item's GS1 data makes.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ListedItems.h"
#include "RecordingSurface.h"
#include "gs1/ElementString.h"
#include "matrix/MatrixEncoder.h"
#include "tickets/TicketSheet.h"

namespace tagwright {
namespace {

using Op = SurfaceCall::Op;
using testing::CoffeeAtItsPrice;
using testing::ListedItems;
using testing::ReducedCoffee;

// One ticket, at 500, 500, with only the prices on (including tax): the normal price line in
// set 3 (Arial 12 bold, colour 9), the special one in set 4 (Arial 12 bold, colour 12).
struct TicketLinesFixture : ::testing::Test {
  RecordingSurface surface;
  TicketSettings settings = TicketSettings::Loaded();
  std::vector<std::string> refused;
  std::string linkDomain;

  TicketLinesFixture() {
    settings.Set(fields::Across, "1");
    settings.Set(fields::Down, "1");
    for (const CheckField f :
         {fields::Coy, fields::ItemName, fields::StockNo, fields::ScriptOn, fields::NPET, fields::SPET, fields::BC})
      settings.Set(f, 0);
    settings.Set(fields::NPIT, 1);
    settings.Set(fields::SPIT, 1);  // and the strike-through with it
  }

  // The sheet of the items, the first handed over as the window hands it over. nullopt: drawn.
  std::optional<TicketSheetError> Draw(std::vector<TicketItem> items) {
    SheetRun run(settings, std::make_unique<ListedItems>(std::move(items)));
    if (!linkDomain.empty()) run.SetLinkDomain(linkDomain);
    run.HandOverCurrent();
    try {
      DrawTicketSheet(surface, run, 1, NumberFormat{'.', 0});
    } catch (const TicketSheetError& e) {
      return e;
    }
    refused = run.TakeRefused();
    return std::nullopt;
  }

  std::vector<SurfaceCall> Matrices() const {
    std::vector<SurfaceCall> found;
    for (const SurfaceCall& c : surface.Prints())
      if (c.op == Op::PrintMatrix) found.push_back(c);
    return found;
  }
};

struct Printed {
  std::string text;
  float y;
  double size;
  bool bold;
  Rgb color;
  bool struck = false;
};
std::ostream& operator<<(std::ostream& o, const Printed& p) {
  return o << '"' << p.text << "\" at " << p.y << ", " << p.size << " pt" << (p.bold ? " bold" : "")
           << (p.struck ? " struck" : "") << " in " << int(p.color.red) << ',' << int(p.color.green) << ','
           << int(p.color.blue);
}
bool operator==(const Printed& a, const Printed& b) {
  return a.text == b.text && a.y == b.y && a.size == b.size && a.bold == b.bold && a.color == b.color &&
         a.struck == b.struck;
}

std::vector<Printed> TextPrints(const RecordingSurface& surface) {
  std::vector<Printed> printed;
  for (const SurfaceCall& c : surface.Prints()) {
    if (c.op == Op::PrintLine && !c.text.empty())
      printed.push_back({c.text, c.before.y, c.before.fontSize, c.before.bold, c.before.color, c.before.strikethrough});
  }
  return printed;
}

constexpr Rgb kBlue{0, 0, 255}, kRed{255, 0, 0}, kBlack{0, 0, 0};

// Prices with and without tax both on: an item whose list gives the price including tax alone
// prints that price, with no "excl tax" before it.
TEST_F(TicketLinesFixture, AnItemsPriceThatTheListLacksIsLeftOut) {
  settings.Set(fields::NPET, 1);
  settings.Set(fields::SPET, 1);
  ASSERT_FALSE(Draw({ReducedCoffee()}));
  std::string printed;
  for (const SurfaceCall& c : surface.Prints())
    if (c.op == Op::PrintLine || c.op == Op::PrintOnLine) printed += c.text + "|";
  EXPECT_NE(printed.find("2,99 incl tax|"), std::string::npos) << printed;
  EXPECT_NE(printed.find("1,99 incl tax|"), std::string::npos) << printed;
  EXPECT_EQ(printed.find("excl tax"), std::string::npos) << printed;
}

// A reduced ticket: the normal price struck through, the special price, and below it the prior
// price and the unit price in the special price's font at two thirds of its size (8 of 12 points).
TEST_F(TicketLinesFixture, AReducedTicketShowsItsPriorPriceAndUnitPriceBelowTheSpecialPrice) {
  ASSERT_FALSE(Draw({ReducedCoffee()}));
  const std::vector<Printed> expected = {
      {"2,99 incl tax", 500, 12, true, kBlue, true},
      {"1,99 incl tax", 800, 12, true, kRed},
      {"Lowest price of the last 30 days: 2,49", 1100, 8, true, kRed},
      {"5,69 \u20ac/kg", 1300, 8, true, kRed},
  };
  EXPECT_EQ(TextPrints(surface), expected);
  EXPECT_TRUE(Matrices().empty()) << "the 2D code is off where no lines file says otherwise";
}

// An item with no special price in force: no special price line and no strike-through, whatever
// the settings say; the unit price goes below the normal price, and the reduction's lines stay
// away even where the item carries them.
TEST_F(TicketLinesFixture, AnUnreducedTicketHasNoSpecialPriceNorStrikeThrough) {
  TicketItem item = CoffeeAtItsPrice();
  item.specialPriceIncl = "1,99";  // a special price out of force, as a list may still hold it
  item.priorPrice = "2,49";
  settings.Set(fields::Reduction.on, 1);
  settings.Set(fields::Promotion.on, 1);
  ASSERT_FALSE(Draw({item}));
  const std::vector<Printed> expected = {
      {"2,49 incl tax", 500, 12, true, kBlue},
      {"7,11 \u20ac/kg", 800, 8, true, kBlue},
  };
  EXPECT_EQ(TextPrints(surface), expected);
}

// The special price line switched off: the reduction's lines still go where it would stand.
TEST_F(TicketLinesFixture, EveryLineOnBelowItsPriceInTheOrderOfTheTable) {
  settings.Set(fields::SPIT, 0);
  settings.Set(fields::Strikeout, 1);
  settings.Set(fields::Reduction.on, 1);
  settings.Set(fields::Promotion.on, 1);
  ASSERT_FALSE(Draw({ReducedCoffee()}));
  const std::vector<Printed> expected = {
      {"2,99 incl tax", 500, 12, true, kBlue, true},
      {"Lowest price of the last 30 days: 2,49", 800, 8, true, kRed},
      {"-20 %", 1000, 8, true, kRed},
      {"5,69 \u20ac/kg", 1200, 8, true, kRed},
      {"Offer valid 1.3.\u20137.3.", 1400, 8, true, kRed},
  };
  EXPECT_EQ(TextPrints(surface), expected);
}

// Each line can go below any line of the ticket, in that line's font at two thirds of its size
// or in a font of its own; it goes below that line whether that line prints or not.
TEST_F(TicketLinesFixture, ALineGoesBelowTheLineChosenInTheFontChosen) {
  settings.Set(fields::ItemName, 1);  // Arial 12, colour 13, italic
  settings.Set(fields::Text2, "");
  const struct {
    std::string below;
    bool asAbove;
    std::vector<Printed> printed;
  } cases[] = {
      {"Item Name",
       true,
       {{"Coffee 350 g", 500, 12, false, {255, 0, 255}},
        {"5,69 \u20ac/kg", 800, 8, false, {255, 0, 255}},
        {"2,99 incl tax", 1000, 12, true, kBlue, true},
        {"1,99 incl tax", 1300, 12, true, kRed},
        {"Lowest price of the last 30 days: 2,49", 1600, 8, true, kRed}}},
      {"Normal Price",
       false,
       {{"Coffee 350 g", 500, 12, false, {255, 0, 255}},
        {"2,99 incl tax", 800, 12, true, kBlue, true},
        {"5,69 \u20ac/kg", 1100, 9.5, false, {128, 0, 0}},
        {"1,99 incl tax", 1337.5, 12, true, kRed},
        {"Lowest price of the last 30 days: 2,49", 1637.5, 8, true, kRed}}},
      {"Company",  // the company line is off: its place is the ticket's top
       true,
       {{"5,69 \u20ac/kg", 500, 8.0 * 2 / 3, false, kBlack},
        {"Coffee 350 g", 633.33331f, 12, false, {255, 0, 255}},
        {"2,99 incl tax", 933.33331f, 12, true, kBlue, true},
        {"1,99 incl tax", 1233.3333f, 12, true, kRed},
        {"Lowest price of the last 30 days: 2,49", 1533.3333f, 8, true, kRed}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.below);
    surface = RecordingSurface{};
    settings.Set(fields::UnitPrice.below, c.below);
    settings.Set(fields::UnitPrice.asAbove, c.asAbove ? 1 : 0);
    settings.Set(fields::UnitPrice.font.size, "9.5");
    settings.Set(fields::UnitPrice.font.color, "4");
    ASSERT_FALSE(Draw({ReducedCoffee()}));
    EXPECT_EQ(TextPrints(surface), c.printed);
  }
}

// A line that is off, or whose item has no such value, neither draws nor moves the next line,
// and its font is never read: a bad size there fails nothing.
TEST_F(TicketLinesFixture, ALineWithoutAValueDrawsNothingAndReadsNoFont) {
  TicketItem item = ReducedCoffee();
  item.priorPrice.clear();  // a perishable's reduction shows no prior price
  settings.Set(fields::PriorPrice.asAbove, 0);
  settings.Set(fields::PriorPrice.font.size, "big");
  settings.Set(fields::UnitPrice.on, 0);
  settings.Set(fields::UnitPrice.font.size, "0");
  ASSERT_FALSE(Draw({item}));
  const std::vector<Printed> expected = {
      {"2,99 incl tax", 500, 12, true, kBlue, true},
      {"1,99 incl tax", 800, 12, true, kRed},
  };
  EXPECT_EQ(TextPrints(surface), expected);
  // Where the line draws, its bad size fails the sheet and is named.
  item.priorPrice = "2,49";
  surface = RecordingSurface{};
  const std::optional<TicketSheetError> failed = Draw({item});
  ASSERT_TRUE(failed);
  EXPECT_EQ(failed->field(), "PriorFS");
  EXPECT_EQ(failed->detail(), "\"Font Size\" of Prior Price is \"big\", which is not a number.");
}

// Standalone there is no item, and nothing for the new lines or the code to show.
TEST_F(TicketLinesFixture, StandaloneTheSettingsSayWhatPrints) {
  settings.Set(fields::CodeKind, "GS1 DataMatrix");
  settings.Set(fields::Text10, "2,99");
  settings.Set(fields::Text12, "1,99");
  SheetRun run(settings);
  DrawTicketSheet(surface, run, 1, NumberFormat{'.', 0});
  const std::vector<Printed> expected = {
      {"2,99 incl tax", 500, 12, true, kBlue, true},
      {"1,99 incl tax", 800, 12, true, kRed},
  };
  EXPECT_EQ(TextPrints(surface), expected);
  EXPECT_TRUE(Matrices().empty());
}

ModuleMatrix Expected(MatrixKind kind, const std::string& elementString, const std::string& uri = "") {
  ModuleMatrix matrix;
  if (kind == MatrixKind::Qr) {
    EXPECT_EQ(EncodeMatrix(InfoOf(kind), uri, matrix), std::nullopt);
  } else {
    gs1::Gs1Data data;
    EXPECT_EQ(gs1::ReadElementString(elementString, data), std::nullopt);
    EXPECT_EQ(EncodeMatrix(InfoOf(kind), data, matrix), std::nullopt);
  }
  return matrix;
}

bool SameModules(const ModuleMatrix& a, const ModuleMatrix& b) {
  return a.rows == b.rows && a.columns == b.columns && a.quietModules == b.quietModules && a.dark == b.dark;
}

// The item's GS1 data as a GS1 DataMatrix or as its Digital Link in a QR code, on GS1's resolver
// or the shop's own domain; below the ticket's lines, or at offsets within the ticket; beside the
// linear barcode.
TEST_F(TicketLinesFixture, TheTwoDCodeCarriesTheItemsGs1Data) {
  const std::string data = ReducedCoffee().elementString;
  const std::string link = "https://id.gs1.org/01/09520123456788/10/LOT42?3103=000350&3922=249&17=270131";
  const struct {
    std::string kind, place, module, domain;
    MatrixKind symbol;
    std::string uri;
    float x, y;
    double mm;
  } cases[] = {
      {"GS1 DataMatrix", "Below the lines", "0.495", "", MatrixKind::Gs1DataMatrix, "", 500, 2100, 0.495},
      {"GS1 DataMatrix", "At Left and Top", "0,6", "", MatrixKind::Gs1DataMatrix, "", 1700, 460, 0.6},
      {"QR with GS1 Digital Link", "Below the lines", "0.5", "", MatrixKind::Qr, link, 500, 2100, 0.5},
      {"QR with GS1 Digital Link", "Below the lines", "1", "https://shop.example/dl", MatrixKind::Qr,
       "https://shop.example/dl/01/09520123456788/10/LOT42?3103=000350&3922=249&17=270131", 500, 2100, 1},
  };
  settings.Set(fields::BC, 1);  // the linear barcode as well: 24 points of b28n
  settings.Set(fields::CodeLeft, "1200");
  settings.Set(fields::CodeTop, "-40");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind + ", " + c.place);
    surface = RecordingSurface{};
    settings.Set(fields::CodeKind, c.kind);
    settings.Set(fields::CodePlace, c.place);
    settings.Set(fields::CodeModule, c.module);
    linkDomain = c.domain;
    ASSERT_FALSE(Draw({ReducedCoffee()}));
    EXPECT_TRUE(refused.empty());
    const std::vector<SurfaceCall> matrices = Matrices();
    ASSERT_EQ(matrices.size(), 1u);
    EXPECT_TRUE(SameModules(matrices[0].matrix, Expected(c.symbol, data, c.uri)));
    EXPECT_EQ(matrices[0].before.x, c.x);
    EXPECT_EQ(matrices[0].before.y, c.y);
    EXPECT_EQ(matrices[0].number, c.mm);
    EXPECT_EQ(surface.Prints()[surface.Prints().size() - 2].op, Op::PrintBarcodeLine);
  }
}

// Data that GS1 refuses makes no code, and the item's ticket is said to be refused with why, as
// one whose barcode cannot be printed; a Digital Link needs a key. An item without GS1 data has
// no code, and nothing is said.
TEST_F(TicketLinesFixture, GS1DataThatCannotBeCarriedRefusesTheItem) {
  const struct {
    std::string kind, data, why;
  } cases[] = {
      {"GS1 DataMatrix", "(01)09520123456788(17)271301",
       "Item 7 (stock number C-350): its 2D code cannot be made: (17) 271301: there is no month 13"},
      {"QR with GS1 Digital Link", "(01)09520123456788(3922)249",
       "Item 7 (stock number C-350): its 2D code cannot be made: (3922) PRICE needs (30) VAR. COUNT, (31nn), (32nn), "
       "(35nn) or (36nn) beside it, such as (3100) NET WEIGHT (kg)"},
      // Right GS1 data, but no key for a link (the sentence goes on to list every key).
      {"QR with GS1 Digital Link", "(400)ORDER-1",
       "Item 7 (stock number C-350): its 2D code cannot be made: a GS1 Digital Link needs one of the keys (00) SSCC"},
      {"GS1 DataMatrix", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.data);
    surface = RecordingSurface{};
    settings.Set(fields::CodeKind, c.kind);
    TicketItem item = ReducedCoffee();
    item.elementString = c.data;
    ASSERT_FALSE(Draw({item}));
    EXPECT_TRUE(Matrices().empty());
    if (c.why.empty()) {
      EXPECT_TRUE(refused.empty());
    } else {
      ASSERT_EQ(refused.size(), 1u);
      EXPECT_TRUE(refused[0].starts_with(c.why)) << refused[0];
    }
  }
}

TEST_F(TicketLinesFixture, AModuleThatIsNoSizeIsNamed) {
  settings.Set(fields::CodeKind, "GS1 DataMatrix");
  const struct {
    std::string module, detail;
  } cases[] = {
      {"half", "\"Module Size (mm)\" of 2D Code is \"half\", which is not a number."},
      {"0.05", "\"Module Size (mm)\" of 2D Code is \"0.05\"; modules are 0.1 to 10 mm."},
      {"1,000.5", "\"Module Size (mm)\" of 2D Code is \"1,000.5\", which is not a number."},
      {"11", "\"Module Size (mm)\" of 2D Code is \"11\"; modules are 0.1 to 10 mm."},
  };
  for (const auto& c : cases) {
    settings.Set(fields::CodeModule, c.module);
    const std::optional<TicketSheetError> failed = Draw({ReducedCoffee()});
    ASSERT_TRUE(failed) << c.module;
    EXPECT_EQ(failed->field(), "CodeModule");
    EXPECT_EQ(failed->detail(), c.detail);
  }
}

}  // namespace
}  // namespace tagwright
