#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "RecordingSurface.h"
#include "settings/SettingsFields.h"
#include "tickets/TicketSheet.h"

namespace tagwright {
namespace {

using Op = SurfaceCall::Op;
using Reason = TicketSheetError::Reason;

// Items named "Item 1", "Item 2", …, as many as a sheet asks for; the steps are counted.
class CountingItems : public ItemSource {
 public:
  std::unique_ptr<ItemSource> Copy() const override { return std::make_unique<CountingItems>(*this); }
  std::size_t Size() const override { return 1000; }
  std::size_t Position() const override { return position_; }
  void Back() override {}
  bool Next() override {
    ++steps;
    ++position_;
    item_ = TicketItem{};
    return true;
  }
  const TicketItem& Current() override {
    item_.id = static_cast<std::int64_t>(position_) + 1;
    item_.name = "Item " + std::to_string(position_ + 1);
    return item_;
  }
  int CurrentQuantity() const override { return 1; }
  int steps = 0;

 private:
  std::size_t position_ = 0;
  TicketItem item_;
};

// Each test starts from a loaded window's settings; strict readings with "." and no grouping,
// as the table's defaults are written.
struct SheetFixture : ::testing::Test {
  RecordingSurface surface;
  TicketSettings settings = TicketSettings::Loaded();

  void Reset() {
    surface = RecordingSurface{};
    settings = TicketSettings::Loaded();
  }
  void Set(TextField field, const std::string& value) { settings.Set(field, value); }
  void Tick(CheckField field, int value) { settings.Set(field, value); }

  // The failure, if any. items: where given, the run steps a copy of them, whose steps are
  // then counted in `steps`.
  std::optional<TicketSheetError> Draw(const CountingItems* items = nullptr, std::int64_t firstTicket = 1) {
    SheetRun run(settings, items != nullptr ? items->Copy() : nullptr);
    try {
      DrawTicketSheet(surface, run, firstTicket, NumberFormat{'.', 0});
    } catch (const TicketSheetError& e) {
      steps = items != nullptr ? static_cast<CountingItems*>(run.Items())->steps : 0;
      return e;
    }
    steps = items != nullptr ? static_cast<CountingItems*>(run.Items())->steps : 0;
    return std::nullopt;
  }
  int steps = 0;

  // Every ticket line off, so a test can switch on the one it looks at.
  void AllLinesOff() {
    for (const CheckField f : {fields::Coy, fields::ItemName, fields::StockNo, fields::ScriptOn, fields::NPET,
                               fields::NPIT, fields::SPET, fields::SPIT, fields::BC})
      Tick(f, 0);
  }

  std::vector<SurfaceCall> PrintsOf(const std::string& text) const {
    std::vector<SurfaceCall> found;
    for (const SurfaceCall& c : surface.Prints()) {
      if (c.text == text) found.push_back(c);
    }
    return found;
  }
};

struct Where {
  float x, y;
  friend bool operator==(const Where&, const Where&) = default;
};
std::ostream& operator<<(std::ostream& o, const Where& w) { return o << '(' << w.x << ", " << w.y << ')'; }
Where At(const SurfaceCall& c) { return {c.before.x, c.before.y}; }

TEST_F(SheetFixture, DefaultsLayThreeColumnsAndSixRowsFromTheMargins) {
  Set(fields::Company, "C");  // a company text marks the top of every ticket
  ASSERT_FALSE(Draw());
  std::vector<Where> tops;
  for (const SurfaceCall& c : PrintsOf("C")) tops.push_back(At(c));
  std::vector<Where> expected;
  for (float y : {500, 1000, 1500, 2000, 2500, 3000}) {
    for (float x : {500, 2500, 4500}) expected.push_back({x, y});
  }
  EXPECT_EQ(tops, expected);
  // The sheet begins with an empty line, before any position is set.
  ASSERT_FALSE(surface.Prints().empty());
  EXPECT_EQ(surface.Prints()[0].op, Op::PrintLine);
  EXPECT_EQ(surface.Prints()[0].text, "");
  EXPECT_EQ(surface.Prints().size(), 1u + 18u * 7u);
}

TEST_F(SheetFixture, TheFirstTicketsLinesOfALoadedWindow) {
  ASSERT_FALSE(Draw());
  const std::vector<SurfaceCall> prints = surface.Prints();
  ASSERT_GE(prints.size(), 8u);
  // Lines of 25 twips a point: company 8 pt (200), item 12 pt (300), inventory 8 pt (200),
  // normal price 12 pt (300), script 8 pt (200); an on-line part moves 120 twips a character.
  const struct {
    Op op;
    std::string text;
    Where at;
    std::string font;
    double size;
    bool bold, italic;
    Rgb color;
  } expected[] = {
      {Op::PrintLine, "", {500, 500}, "Times New Roman", 8, false, false, {0, 0, 0}},
      {Op::PrintLine, "", {500, 700}, "Arial", 12, false, true, {255, 0, 255}},
      {Op::PrintLine, "Inv No ", {500, 1000}, "Arial", 8, false, false, {0, 0, 0}},
      {Op::PrintOnLine, " excl tax. ", {500, 1200}, "Arial", 12, true, false, {0, 0, 255}},
      {Op::PrintLine, " incl tax", {500 + 11 * 120, 1200}, "Arial", 12, true, false, {0, 0, 255}},
      {Op::PrintLine, "", {500, 1500}, "Arial", 8, false, false, {0, 0, 0}},
      {Op::PrintBarcodeLine, "", {500, 1700}, "b28n", 24, false, false, {0, 0, 0}},
  };
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    const SurfaceCall& got = prints[i + 1];
    const auto& e = expected[i];
    SCOPED_TRACE("line print " + std::to_string(i));
    EXPECT_EQ(got.op, e.op);
    EXPECT_EQ(got.text, e.text);
    EXPECT_EQ(At(got), e.at);
    EXPECT_EQ(got.before.fontName, e.font);
    EXPECT_EQ(got.before.fontSize, e.size);
    EXPECT_EQ(got.before.bold, e.bold);
    EXPECT_EQ(got.before.italic, e.italic);
    EXPECT_EQ(got.before.color, e.color);
    EXPECT_FALSE(got.before.strikethrough);
  }
  EXPECT_EQ(prints[7].symbology, "Code 39");
}

TEST_F(SheetFixture, AcrossIsReadFromItsLeadingNumber) {
  const struct {
    const char* across;
    int tickets;
  } cases[] = {
      {"3x", 3}, {"", 0}, {"x", 0}, {"2.5", 2}, {" \t2", 2}, {"-1", 0}, {"1e3", 1}, {"0", 0}, {"4 5", 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("Across \"") + c.across + '"');
    surface.calls.clear();
    Set(fields::Company, "C");
    Set(fields::Down, "1");
    Set(fields::Across, c.across);
    EXPECT_FALSE(Draw());  // no Across ever fails
    EXPECT_EQ(PrintsOf("C").size(), static_cast<std::size_t>(c.tickets));
  }
}

TEST_F(SheetFixture, DownIsAStrictNumber) {
  const struct {
    const char* down;
    int rows;  // -1: fails before anything but the empty line
  } cases[] = {
      {"2.5", 2}, {"0", 0}, {" 2 ", 2}, {"-3", 0}, {"x", -1}, {"", -1}, {"2x", -1}, {"1,000", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("Down \"") + c.down + '"');
    surface.calls.clear();
    Set(fields::Company, "C");
    Set(fields::Across, "1");
    Set(fields::Down, c.down);
    const std::optional<TicketSheetError> failure = Draw();
    if (c.rows < 0) {
      ASSERT_TRUE(failure);
      EXPECT_EQ(failure->reason(), Reason::NotANumber);
      EXPECT_EQ(failure->field(), "Down");
      EXPECT_EQ(surface.Prints().size(), 1u);
    } else {
      EXPECT_FALSE(failure);
      EXPECT_EQ(PrintsOf("C").size(), static_cast<std::size_t>(c.rows));
    }
  }
}

// More tickets than a sheet holds are refused before the first ticket, with a word for the
// operator; up to the bound everything is drawn.
TEST_F(SheetFixture, ASheetOfMoreThanTenThousandTicketsIsRefusedBeforeTheFirst) {
  const struct {
    const char* across;
    const char* down;
    int tickets;  // -1: refused
  } cases[] = {
      {"1000000", "1000000", -1}, {"100", "100", 10000},     {"100", "101", -1},
      {"10001", "1", -1},         {"10000.9", "1.9", 10000}, {"0", "1000000", -1},
      {"x", "10001", -1},         {"1000000", "0", 0},       {"1000000", "-5", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("Across \"") + c.across + "\", Down \"" + c.down + '"');
    surface.calls.clear();
    AllLinesOff();
    Tick(fields::Coy, 1);
    Set(fields::Company, "C");
    Set(fields::Across, c.across);
    Set(fields::Down, c.down);
    const std::optional<TicketSheetError> failure = Draw();
    if (c.tickets < 0) {
      ASSERT_TRUE(failure);
      EXPECT_EQ(failure->reason(), Reason::TooManyTickets);
      EXPECT_EQ(
          failure->detail(),
          "A sheet holds at most 10000 tickets: make \"# Impressions across\" or \"# Impressions down\" smaller.");
      EXPECT_EQ(surface.Prints().size(), 1u);  // the empty line only
    } else {
      EXPECT_FALSE(failure);
      EXPECT_EQ(PrintsOf("C").size(), static_cast<std::size_t>(c.tickets));
    }
  }
}

TEST_F(SheetFixture, NegativePitchesPlaceLaterTicketsLeftAndAbove) {
  const struct {
    const char* columnPitch;
    const char* rowPitch;
    std::vector<Where> tops;  // two across, two down
  } cases[] = {
      {"-2000", "500", {{500, 500}, {-1500, 500}, {500, 1000}, {-1500, 1000}}},
      {"2000", "-500", {{500, 500}, {2500, 500}, {500, 0}, {2500, 0}}},
      {"0", "0", {{500, 500}, {500, 500}, {500, 500}, {500, 500}}},
      {"1000.5", "250.25", {{500, 500}, {1500.5f, 500}, {500, 750.25f}, {1500.5f, 750.25f}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.columnPitch) + " / " + c.rowPitch);
    surface.calls.clear();
    Set(fields::Company, "C");
    Set(fields::Across, "2");
    Set(fields::Down, "2");
    Set(fields::GBC, c.columnPitch);
    Set(fields::GBR, c.rowPitch);
    ASSERT_FALSE(Draw());
    std::vector<Where> tops;
    for (const SurfaceCall& p : PrintsOf("C")) tops.push_back(At(p));
    EXPECT_EQ(tops, c.tops);
  }
}

// With every line off nothing but the opening empty line is drawn, yet each line's font is
// still set, so its size and colour are still read and still fail.
TEST_F(SheetFixture, AllLinesOffDrawNothingYetBadFontsStillFail) {
  const struct {
    std::optional<TextField> field;
    const char* value;
    std::optional<Reason> failure;
  } cases[] = {
      {std::nullopt, nullptr, std::nullopt},
      {fields::FS3, "x", Reason::NotANumber},          // FS3, the normal price's size
      {fields::FS5, "", Reason::NotANumber},           // FS5, the barcode's size
      {fields::FS6, "0", Reason::Surface},             // FS6: a size the font does not take
      {fields::FC0, "16", Reason::ColorOutOfRange},    // FC0
      {fields::FC5, "15.5", Reason::ColorOutOfRange},  // FC5: rounds to 16
      {fields::FC6, "-0.6", Reason::ColorOutOfRange},
      {fields::FC6, "-0.5", std::nullopt},  // rounds to 0
      {fields::FC4, "14.5", std::nullopt},  // rounds to 14
      {fields::FC1, "red", Reason::NotANumber},
      {fields::FN0, "", std::nullopt},  // a font name never fails
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.field ? c.field->Table().field : "-") + " = \"" + (c.value ? c.value : "") + '"');
    Reset();
    AllLinesOff();
    if (c.field) Set(*c.field, c.value);
    const std::optional<TicketSheetError> failure = Draw();
    EXPECT_EQ(surface.Prints().size(), 1u);
    ASSERT_EQ(failure.has_value(), c.failure.has_value());
    if (failure) {
      EXPECT_EQ(failure->reason(), *c.failure);
    }
  }
}

TEST_F(SheetFixture, AnEmptyLineThatIsOnStillMovesTheNextLine) {
  AllLinesOff();
  Tick(fields::Coy, 1);       // company, empty, 8 pt
  Tick(fields::ItemName, 1);  // item name
  Set(fields::Text2, "Soap");
  ASSERT_FALSE(Draw());
  const std::vector<SurfaceCall> soap = PrintsOf("Soap");
  ASSERT_FALSE(soap.empty());
  EXPECT_EQ(At(soap[0]), (Where{500, 700}));
}

TEST_F(SheetFixture, InventoryLineWithAnEmptyStockNumberIsTheCaptionAndOneBlank) {
  AllLinesOff();
  Tick(fields::StockNo, 1);
  const struct {
    std::string caption, number, line;
  } cases[] = {
      {"Inv No", "", "Inv No "},
      {"Inv No", "A17", "Inv No A17"},
      {"", "", " "},
      // Letters of any script reach the surface as they stand.
      {"\u00a3x", "\u00e9", "\u00a3x \u00e9"},
      {"Nr.", "\u0141\u00f3d\u017a", "Nr. \u0141\u00f3d\u017a"},
  };
  for (const auto& c : cases) {
    surface.calls.clear();
    Set(fields::Invent, c.caption);
    Set(fields::Text4, c.number);
    ASSERT_FALSE(Draw());
    ASSERT_EQ(surface.Prints().size(), 19u);
    EXPECT_EQ(surface.Prints()[1].text, c.line);
  }
}

TEST_F(SheetFixture, PriceRule) {
  using P = std::pair<Op, std::string>;
  const struct {
    int excl, incl;
    const char* prefix;
    std::vector<P> prints;
    float scriptY;  // where the script line then starts
  } cases[] = {
      {1,
       1,
       "Retail Price",
       {{Op::PrintOnLine, "Retail Price "}, {Op::PrintOnLine, "9.95 excl tax. "}, {Op::PrintLine, "11.19 incl tax"}},
       800},
      {1, 0, "Retail Price", {{Op::PrintOnLine, "Retail Price "}, {Op::PrintLine, "9.95 excl tax"}}, 800},
      {0, 1, "", {{Op::PrintLine, "11.19 incl tax"}}, 800},
      {1, 0, "", {{Op::PrintLine, "9.95 excl tax"}}, 800},
      {0, 0, "Retail Price", {}, 500},  // neither box: nothing, not even the prefix, and no move
      {1, 2, "Retail Price", {{Op::PrintOnLine, "Retail Price "}}, 500},  // greyed box matches no row
      {2, 1, "", {}, 500},
      {2, 2, "Retail Price", {}, 500},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.excl) + "," + std::to_string(c.incl) + " \"" + c.prefix + '"');
    surface.calls.clear();
    AllLinesOff();
    Tick(fields::NPET, c.excl);
    Tick(fields::NPIT, c.incl);
    Tick(fields::ScriptOn, 1);
    Set(fields::Script, "script");
    Set(fields::NormalPP, c.prefix);
    Set(fields::Text9, "9.95");
    Set(fields::Text10, "11.19");
    Set(fields::Across, "1");
    Set(fields::Down, "1");
    ASSERT_FALSE(Draw());
    std::vector<SurfaceCall> prints = surface.Prints();
    ASSERT_GE(prints.size(), 2u);
    std::vector<P> got;
    for (std::size_t i = 1; i + 1 < prints.size(); ++i) got.emplace_back(prints[i].op, prints[i].text);
    EXPECT_EQ(got, c.prints);
    EXPECT_EQ(prints.back().text, "script");
    EXPECT_EQ(prints.back().before.y, c.scriptY);
  }
}

TEST_F(SheetFixture, SpecialPriceLineUsesItsOwnBoxesAndTheSharedTaxWords) {
  AllLinesOff();
  Tick(fields::SPET, 1);
  Tick(fields::SPIT, 1);
  Set(fields::SpecialPP, "Special Price");
  Set(fields::Text11, "7.00");
  Set(fields::Text12, "7.84");
  Set(fields::ExclTax, "ex");
  Set(fields::InclTax, "inc");
  Set(fields::Across, "1");
  Set(fields::Down, "1");
  ASSERT_FALSE(Draw());
  std::vector<std::string> texts;
  for (const SurfaceCall& p : surface.Prints()) texts.push_back(p.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"", "Special Price ", "7.00 ex. ", "7.84 inc"}));
  EXPECT_EQ(surface.Prints()[1].before.color, (Rgb{255, 0, 0}));  // FC4 12, light red
}

TEST_F(SheetFixture, StrikethroughOnlyOnTheNormalPriceLine) {
  Tick(fields::Strikeout, 1);
  Tick(fields::SPET, 1);
  Set(fields::NormalPP, "Retail Price");
  Set(fields::SpecialPP, "Special Price");
  Set(fields::Company, "Co");
  Set(fields::Text11, "7.00");
  ASSERT_FALSE(Draw());
  for (const SurfaceCall& p : surface.Prints()) {
    const bool normalPrice = p.text == "Retail Price " || p.text == " excl tax. " || p.text == " incl tax";
    EXPECT_EQ(p.before.strikethrough, normalPrice) << '"' << p.text << '"';
  }
  EXPECT_EQ(surface.state.strikethrough, false);
}

TEST_F(SheetFixture, StrikethroughIsSwitchedOffAfterTheNormalPriceLineEvenWhenItIsOff) {
  AllLinesOff();
  Tick(fields::Strikeout, 1);
  Set(fields::Across, "1");
  Set(fields::Down, "1");
  ASSERT_FALSE(Draw());
  std::vector<double> switches;
  for (const SurfaceCall& c : surface.calls) {
    if (c.op == Op::Strikethrough) switches.push_back(c.number);
  }
  EXPECT_EQ(switches, (std::vector<double>{1, 0}));
}

TEST_F(SheetFixture, TheBarcodeTakesItsItalicFromTheScriptLine) {
  const struct {
    int scriptItalic, barcodeBox;
    bool italic;
  } cases[] = {{1, 0, true}, {0, 1, false}, {0, 0, false}, {2, 1, false}};
  for (const auto& c : cases) {
    surface.calls.clear();
    Tick(fields::IF6, c.scriptItalic);
    Tick(fields::Check21, c.barcodeBox);  // the barcode set's own italic box counts for nothing
    Set(fields::Text1, "AB");
    Tick(fields::CheckDigit, 0);
    ASSERT_FALSE(Draw());
    const std::vector<SurfaceCall> bars = PrintsOf("(AB)");
    ASSERT_EQ(bars.size(), 18u);
    for (const SurfaceCall& b : bars) EXPECT_EQ(b.before.italic, c.italic);
  }
}

// The barcode line is the barcode text encoded under the symbology, as the window's "Modified
// Barcode text" shows it (blanks as character 159), in the barcode line's font; an empty
// barcode text has no barcode to draw.
TEST_F(SheetFixture, TheBarcodeLineIsTheEncodedBarcodeInTheBarcodeFont) {
  Set(fields::Text1, " A");
  Set(fields::T1, "Extended Code 39");
  Tick(fields::CheckDigit, 0);
  Tick(fields::BF5, 1);
  ASSERT_FALSE(Draw());
  const SurfaceCall bar = surface.Prints()[7];
  EXPECT_EQ(bar.op, Op::PrintBarcodeLine);
  EXPECT_EQ(bar.text,
            "\xA7\x9F"
            "A\xAC");
  EXPECT_EQ(bar.symbology, "Extended Code 39");
  EXPECT_EQ(bar.before.fontName, "b28n");
  EXPECT_EQ(bar.before.fontSize, 24);
  EXPECT_TRUE(bar.before.bold);

  surface.calls.clear();
  Set(fields::Text1, "");
  ASSERT_FALSE(Draw());
  EXPECT_EQ(surface.Prints()[7].op, Op::PrintBarcodeLine);
  EXPECT_EQ(surface.Prints()[7].text, "");
}

TEST_F(SheetFixture, ATallLineDoesNotMoveTheNextTicketOfTheRow) {
  Set(fields::Company, "C");
  Set(fields::FS5, "48");  // a barcode line of 1200 twips, far more than the 500 of the row pitch
  Set(fields::GBC, "0");   // all tickets of a row in one column, so only the row top places them
  ASSERT_FALSE(Draw());
  const std::vector<SurfaceCall> tops = PrintsOf("C");
  ASSERT_EQ(tops.size(), 18u);
  for (std::size_t i = 0; i < tops.size(); ++i)
    EXPECT_EQ(tops[i].before.y, 500.0f + 500.0f * static_cast<float>(i / 3)) << i;
}

TEST_F(SheetFixture, ALineSwitchCountsAsOnOnlyAtOne) {
  Set(fields::Company, "C");
  for (int value : {0, 2}) {
    surface.calls.clear();
    Tick(fields::Coy, value);
    ASSERT_FALSE(Draw());
    EXPECT_TRUE(PrintsOf("C").empty()) << value;
  }
}

TEST_F(SheetFixture, AutoCountAsksTheHostBeforeTicketsNPlusOneTwoNPlusOne) {
  const struct {
    const char* autoCount;
    std::vector<int> newItemAt;  // the tickets (from 1, of 18) before which the host is asked
  } cases[] = {
      {"No change", {}},
      {"1", {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}},
      {"2", {3, 5, 7, 9, 11, 13, 15, 17}},
      {"6", {7, 13}},
      {"0", {1}},
      {"01", {}},
      {" 1", {}},
      {"", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("AutoCount \"") + c.autoCount + '"');
    surface.calls.clear();
    Set(fields::Text2, "Item 1");
    Set(fields::AutoCount, c.autoCount);
    const CountingItems items;
    ASSERT_FALSE(Draw(&items));
    EXPECT_EQ(steps, static_cast<int>(c.newItemAt.size()));
    // The item name is read at each ticket, so each shows the item handed over before it.
    std::vector<std::string> names;
    for (const SurfaceCall& p : surface.Prints()) {
      if (p.before.fontSize == 12 && p.before.italic) names.push_back(p.text);
    }
    ASSERT_EQ(names.size(), 18u);
    int item = 1;
    for (int ticket = 1; ticket <= 18; ++ticket) {
      if (std::find(c.newItemAt.begin(), c.newItemAt.end(), ticket) != c.newItemAt.end()) ++item;
      EXPECT_EQ(names[static_cast<std::size_t>(ticket - 1)], "Item " + std::to_string(item)) << ticket;
    }
  }
}

// A sheet started at ticket 5 of 3 × 6 (a sheet of labels of which four are used): the cells
// before it stay empty, the others sit where a whole sheet puts them, and the auto-count step
// counts the tickets drawn, so the host is asked before the third drawn ticket, not the
// third cell. A first ticket beyond the sheet draws nothing.
TEST_F(SheetFixture, FirstTicketLeavesTheCellsBeforeItEmptyAndCountsDrawnTickets) {
  AllLinesOff();
  Tick(fields::ItemName, 1);  // the item name only
  Set(fields::Text2, "Item");
  Set(fields::AutoCount, "2");
  const CountingItems items;
  ASSERT_FALSE(Draw(&items, 5));
  std::vector<std::pair<double, double>> cells;  // where each item name stands
  for (const SurfaceCall& p : surface.Prints())
    if (p.before.italic) cells.emplace_back(p.before.x, p.before.y);
  ASSERT_EQ(cells.size(), 14u);
  const double left = 500, top = 500, column = 2000, row = 500;  // the window's defaults
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const int cell = static_cast<int>(i) + 4;  // from 0: cells 0 to 3 are empty
    EXPECT_EQ(cells[i].first, left + (cell % 3) * column) << "ticket " << cell + 1;
    EXPECT_EQ(cells[i].second, top + (cell / 3) * row) << "ticket " << cell + 1;
  }
  // Before drawn tickets 3, 5, 7, 9, 11 and 13.
  EXPECT_EQ(steps, 6);

  // Beyond the last cell: refused before any ticket, where an empty sheet was drawn.
  surface.calls.clear();
  const std::optional<TicketSheetError> beyond = Draw(&items, 19);
  ASSERT_TRUE(beyond);
  EXPECT_EQ(beyond->reason(), Reason::FirstTicket);
  EXPECT_EQ(beyond->detail(), "The first ticket, 19, lies beyond the 18 tickets of a sheet (3 across, 6 down).");
  for (const SurfaceCall& p : surface.Prints()) EXPECT_EQ(p.text, "") << "only the sheet's opening empty line";
  EXPECT_FALSE(Draw(&items, 18));
}

TEST_F(SheetFixture, AutoCountWithoutItemsFailsBeforeTheSecondTicket) {
  Set(fields::AutoCount, "1");
  const std::optional<TicketSheetError> failure = Draw(nullptr);
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->reason(), Reason::NoHost);
  EXPECT_EQ(surface.Prints().size(), 1u + 7u);  // the first ticket stays drawn
}

TEST_F(SheetFixture, NoChangeStepsNoItemAndNeedsNone) {
  ASSERT_EQ(settings.Text(fields::AutoCount), "No change");
  EXPECT_FALSE(Draw(nullptr));
  const CountingItems items;
  EXPECT_FALSE(Draw(&items));
  EXPECT_EQ(steps, 0);
}

// Every value is read where it is used: the bad value's place decides how much is drawn. Below
// the one "Settings Error" the operator reads which box is wrong, by its caption on the window
// (in the font table, the column's and the row's), and what it holds as the window shows it: in
// Unicode, a control character as \\xNN, a long text cut.
TEST_F(SheetFixture, EachBadValueStopsTheSheetWhereItIsReadAndIsNamed) {
  const struct {
    TextField field;
    std::string value;
    Reason reason;
    std::size_t printsBefore;  // the opening empty line and the lines of the first ticket before it
    std::string line;          // the informative line, UTF-8
  } cases[] = {
      // LSM: before the first row
      {fields::LSM, "5OO", Reason::NotANumber, 1, R"-("Left Start Margin (twips)" is "5OO", which is not a number.)-"},
      {fields::LSM, "5\x1b[2J\u00e9\u20ac", Reason::NotANumber, 1,
       "\"Left Start Margin (twips)\" is \"5\\x1b[2J\u00e9\u20ac\", which is not a number."},
      {fields::TSM, "", Reason::NotANumber, 1, R"-("Top Start Margin (twips)" is "", which is not a number.)-"},  // TSM
      {fields::Down, "six", Reason::NotANumber, 1, R"-("# Impressions down" is "six", which is not a number.)-"},
      // GBR: before the first ticket
      {fields::GBR, "5OO", Reason::NotANumber, 1, R"-("Row gap (twips)" is "5OO", which is not a number.)-"},
      // GBC: at the first line, before any text
      {fields::GBC, "2000 twips", Reason::NotANumber, 1,
       R"-("Column Gap (twips)" is "2000 twips", which is not a number.)-"},
      {fields::FS0, "", Reason::NotANumber, 1, R"-("Font Size" of Company is "", which is not a number.)-"},  // FS0
      {fields::FC0, "16", Reason::ColorOutOfRange, 1, R"-("Font Color" of Company is 16; colours are 0 to 15.)-"},
      // FS1: after the company line
      {fields::FS1, "x", Reason::NotANumber, 2, R"-("Font Size" of Item Name is "x", which is not a number.)-"},
      {fields::FS1, std::string(41, '9') + "x", Reason::NotANumber, 2,
       "\"Font Size\" of Item Name is \"" + std::string(40, '9') + "\u2026\", which is not a number."},
      {fields::FS1, "0", Reason::Surface, 2,
       R"-("Font Size" of Item Name is "0"; font sizes are above 0 and at most 2048.)-"},
      {fields::FC1, "99", Reason::ColorOutOfRange, 2, R"-("Font Color" of Item Name is 99; colours are 0 to 15.)-"},
      // FS2, FC2: after company and item name
      {fields::FS2, "8pt", Reason::NotANumber, 3, R"-("Font Size" of Inventory No is "8pt", which is not a number.)-"},
      {fields::FC2, "-1", Reason::ColorOutOfRange, 3, R"-("Font Color" of Inventory No is -1; colours are 0 to 15.)-"},
      // FS3: after the inventory line
      {fields::FS3, "12pt", Reason::NotANumber, 4,
       R"-("Font Size" of Normal Price is "12pt", which is not a number.)-"},
      // FS4, FC4: after both parts of the normal price
      {fields::FS4, "x", Reason::NotANumber, 6, R"-("Font Size" of Special Price is "x", which is not a number.)-"},
      {fields::FC4, "red", Reason::NotANumber, 6,
       R"-("Font Color" of Special Price is "red", which is not a number.)-"},
      // FS6, FC6: the script, drawn after the special price
      {fields::FS6, "x", Reason::NotANumber, 6, R"-("Font Size" of Script is "x", which is not a number.)-"},
      {fields::FC6, " -0.6 ", Reason::ColorOutOfRange, 6, R"-("Font Color" of Script is -0.6; colours are 0 to 15.)-"},
      // FS5: the barcode, last
      {fields::FS5, "99999", Reason::Surface, 7,
       R"-("Font Size" of Barcode is "99999"; font sizes are above 0 and at most 2048.)-"},
      {fields::FC5, "x", Reason::NotANumber, 7, R"-("Font Color" of Barcode is "x", which is not a number.)-"},
      {fields::FC5, "15.5", Reason::ColorOutOfRange, 7, R"-("Font Color" of Barcode is 15.5; colours are 0 to 15.)-"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.field.Table().field) + " = \"" + c.value + '"');
    Reset();
    Set(c.field, c.value);
    const std::optional<TicketSheetError> failure = Draw();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->reason(), c.reason);
    EXPECT_EQ(failure->field(), c.field.Table().field);
    EXPECT_EQ(failure->detail(), c.line);
    EXPECT_EQ(surface.Prints().size(), c.printsBefore);
  }
}

// Surfaces hold positions in single precision: a margin or pitch that places a ticket beyond
// its range fails as a bad value does, where that position arises, naming the field.
TEST_F(SheetFixture, PositionsBeyondSinglePrecisionFailAsBadValuesDo) {
  const struct {
    TextField field;
    const char* value;
    bool fails;
    std::size_t prints;  // before the failure, or all of them
  } cases[] = {
      {fields::LSM, "1e308", true, 1},  // LSM: before the first row
      {fields::LSM, "-1e308", true, 1},
      {fields::TSM, "1e308", true, 1},      // TSM
      {fields::GBC, "1e308", true, 1 + 7},  // GBC: the first column stands at the margin, the second fails
      {fields::GBC, "-1e308", true, 1 + 7},
      {fields::GBC, "2e38", true, 1 + 2 * 7},      // a pitch in range whose third column is not
      {fields::GBR, "1e308", true, 1 + 3 * 7},     // GBR: the second row
      {fields::LSM, "3.4e38", false, 1 + 18 * 7},  // the largest positions still draw
      {fields::GBC, "1e38", false, 1 + 18 * 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.field.Table().field) + " = " + c.value);
    Reset();
    Set(c.field, c.value);
    const std::optional<TicketSheetError> failure = Draw();
    EXPECT_EQ(surface.Prints().size(), c.prints);
    if (!c.fails) {
      EXPECT_FALSE(failure);
      continue;
    }
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->reason(), Reason::NotANumber);
    EXPECT_EQ(failure->field(), c.field.Table().field);
    // Below the one "Settings Error", the box that put the ticket there, with its value.
    EXPECT_EQ(failure->detail(),
              BoxName(c.field.Table()) + " is \"" + c.value + "\", which places a ticket beyond the largest position.");
  }
}

TEST_F(SheetFixture, MarginsAreSetBeforeAnyText) {
  Set(fields::Across, "0");
  ASSERT_FALSE(Draw());
  std::vector<Op> ops;
  for (const SurfaceCall& c : surface.calls) ops.push_back(c.op);
  // The opening empty line, the margins, then the six row tops with no ticket in them.
  EXPECT_EQ(ops, (std::vector<Op>{Op::PrintLine, Op::SetX, Op::SetY, Op::SetY, Op::SetY, Op::SetY, Op::SetY, Op::SetY,
                                  Op::SetY}));
  EXPECT_EQ(surface.calls[1].number, 500);
  EXPECT_EQ(surface.calls[2].number, 500);
}

// A run works on its own copy of the settings: the sheet changes nothing of what it was given,
// though it hands items over into its copy between tickets.
TEST_F(SheetFixture, ARunChangesNothingOfTheSettingsItWasGiven) {
  Set(fields::Text2, "Shown");
  Set(fields::AutoCount, "1");
  const TicketSettings before = settings;
  const CountingItems items;
  ASSERT_FALSE(Draw(&items));
  EXPECT_EQ(steps, 17);
  EXPECT_EQ(settings, before);
}

TEST_F(SheetFixture, ASurfaceFailureStopsTheSheetThere) {
  surface.failAtPrint = 3;
  const std::optional<TicketSheetError> failure = Draw();
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->reason(), Reason::Surface);
  EXPECT_EQ(surface.Prints().size(), 3u);
}

TEST_F(SheetFixture, FontSettingsOutliveTheSheet) {
  Tick(fields::IF6, 1);
  ASSERT_FALSE(Draw());
  EXPECT_TRUE(surface.state.italic);  // left by the script line, taken over by the next sheet
  Tick(fields::IF6, 0);
  Tick(fields::IF1, 1);
  const std::size_t first = surface.calls.size();
  ASSERT_FALSE(Draw());
  // The second sheet's opening empty line is drawn in what the first sheet left.
  EXPECT_EQ(surface.calls[first].op, Op::PrintLine);
  EXPECT_EQ(surface.calls[first].before.fontName, "b28n");
  EXPECT_TRUE(surface.calls[first].before.italic);
}

TEST(QbPalette, SixteenColours) {
  const struct {
    int number;
    Rgb color;
  } cases[] = {{0, {0, 0, 0}},       {1, {0, 0, 128}},     {4, {128, 0, 0}},     {6, {128, 128, 0}},
               {7, {192, 192, 192}}, {8, {128, 128, 128}}, {9, {0, 0, 255}},     {12, {255, 0, 0}},
               {13, {255, 0, 255}},  {14, {255, 255, 0}},  {15, {255, 255, 255}}};
  for (const auto& c : cases) EXPECT_EQ(QbColor(c.number), c.color) << c.number;
}

}  // namespace
}  // namespace tagwright
