#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "common/Bytes.h"
#include "RecordingSurface.h"
#include "TestControls.h"
#include "settings/SettingsFields.h"
#include "tickets/TicketSheet.h"

namespace tagwright {
namespace {

using Op = SurfaceCall::Op;
using Reason = TicketSheetError::Reason;

// A host that steps through items, writing each into the item name box as a host would.
class FakeHost : public InventoryBrowser {
 public:
  explicit FakeHost(SettingsControls& controls) : controls_(controls) {}
  void Cmd8Click() override { calls.push_back("Cmd8Click"); }
  void Cmd9Click() override { calls.push_back("Cmd9Click"); }
  void PreCmd9Click() override {
    calls.push_back("PreCmd9Click");
    ++item_;
  }
  void PreCmd18Click() override {
    calls.push_back("PreCmd18Click");
    controls_.SetText("Text2", "Item " + std::to_string(item_));
  }
  std::vector<std::string> calls;

 private:
  SettingsControls& controls_;
  int item_ = 1;
};

// Each test starts from a loaded window; strict readings with "." and no grouping, as the
// table's defaults are written. Each read is stamped with how many surface calls came before
// it, so a test can tell when a value was read.
struct SheetFixture : ::testing::Test {
  RecordingSurface surface;
  TestControls controls = LoadedWindow();

  TestControls LoadedWindow() {
    TestControls window;
    window.stamp = [this] { return surface.calls.size(); };
    return window;
  }
  void Reset() {
    surface = RecordingSurface{};
    controls = LoadedWindow();
  }
  void Set(const std::string& control, const std::string& value) { controls.Put(control, value); }
  void Tick(const std::string& control, int value) { controls.Put(control, value); }

  // The failure, if any.
  std::optional<TicketSheetError> Draw(InventoryBrowser* host = nullptr, std::int64_t firstTicket = 1) {
    try {
      DrawTicketSheet(surface, controls, host, firstTicket, NumberFormat{'.', 0});
    } catch (const TicketSheetError& e) {
      return e;
    }
    return std::nullopt;
  }

  // Every ticket line off, so a test can switch on the one it looks at.
  void AllLinesOff() {
    for (const char* c : {"Check25", "Check3", "Check4", "Check11", "Check6", "Check7", "Check8", "Check9", "Check5"}) Tick(c, 0);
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
  Set("Text16", "C");  // a company text marks the top of every ticket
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
    Set("Text16", "C");
    Set("Combo4", "1");
    Set("Combo2", c.across);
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
    Set("Text16", "C");
    Set("Combo2", "1");
    Set("Combo4", c.down);
    const std::optional<TicketSheetError> failure = Draw();
    if (c.rows < 0) {
      ASSERT_TRUE(failure);
      EXPECT_EQ(failure->reason(), Reason::NotANumber);
      EXPECT_EQ(failure->control(), "Combo4");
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
      {"1000000", "1000000", -1}, {"100", "100", 10000}, {"100", "101", -1}, {"10001", "1", -1},
      {"10000.9", "1.9", 10000},  {"0", "1000000", -1},  {"x", "10001", -1}, {"1000000", "0", 0},
      {"1000000", "-5", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("Across \"") + c.across + "\", Down \"" + c.down + '"');
    surface.calls.clear();
    AllLinesOff();
    Tick("Check25", 1);
    Set("Text16", "C");
    Set("Combo2", c.across);
    Set("Combo4", c.down);
    const std::optional<TicketSheetError> failure = Draw();
    if (c.tickets < 0) {
      ASSERT_TRUE(failure);
      EXPECT_EQ(failure->reason(), Reason::TooManyTickets);
      EXPECT_EQ(failure->detail(),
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
    Set("Text16", "C");
    Set("Combo2", "2");
    Set("Combo4", "2");
    Set("Text3", c.columnPitch);
    Set("Text7", c.rowPitch);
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
    const char* control;
    const char* value;
    std::optional<Reason> failure;
  } cases[] = {
      {nullptr, nullptr, std::nullopt},
      {"Combo21", "x", Reason::NotANumber},        // FS3, the normal price's size
      {"Combo5", "", Reason::NotANumber},          // FS5, the barcode's size
      {"Combo13", "0", Reason::Surface},           // FS6: a size the font does not take
      {"Combo25", "16", Reason::ColorOutOfRange},  // FC0
      {"Combo3", "15.5", Reason::ColorOutOfRange}, // FC5: rounds to 16
      {"Combo19", "-0.6", Reason::ColorOutOfRange},
      {"Combo19", "-0.5", std::nullopt},           // rounds to 0
      {"Combo11", "14.5", std::nullopt},           // rounds to 14
      {"Combo17", "red", Reason::NotANumber},
      {"Combo24", "", std::nullopt},               // a font name never fails
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.control ? c.control : "-") + " = \"" + (c.value ? c.value : "") + '"');
    Reset();
    AllLinesOff();
    if (c.control) Set(c.control, c.value);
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
  Tick("Check25", 1);  // company, empty, 8 pt
  Tick("Check3", 1);   // item name
  Set("Text2", "Soap");
  ASSERT_FALSE(Draw());
  const std::vector<SurfaceCall> soap = PrintsOf("Soap");
  ASSERT_FALSE(soap.empty());
  EXPECT_EQ(At(soap[0]), (Where{500, 700}));
}

TEST_F(SheetFixture, InventoryLineWithAnEmptyStockNumberIsTheCaptionAndOneBlank) {
  AllLinesOff();
  Tick("Check4", 1);
  const struct {
    std::string caption, number, line;
  } cases[] = {
      {"Inv No", "", "Inv No "},
      {"Inv No", "A17", "Inv No A17"},
      {"", "", " "},
      // The boxes' Windows-1252 reaches the surface as the letters it stands for, in UTF-8.
      {Bytes({163, 'x'}), Bytes({233}), "\xC2\xA3x \xC3\xA9"},
  };
  for (const auto& c : cases) {
    surface.calls.clear();
    Set("Text13", c.caption);
    Set("Text4", c.number);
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
      {1, 1, "Retail Price",
       {{Op::PrintOnLine, "Retail Price "}, {Op::PrintOnLine, "9.95 excl tax. "}, {Op::PrintLine, "11.19 incl tax"}},
       800},
      {1, 0, "Retail Price", {{Op::PrintOnLine, "Retail Price "}, {Op::PrintLine, "9.95 excl tax"}}, 800},
      {0, 1, "", {{Op::PrintLine, "11.19 incl tax"}}, 800},
      {1, 0, "", {{Op::PrintLine, "9.95 excl tax"}}, 800},
      {0, 0, "Retail Price", {}, 500},    // neither box: nothing, not even the prefix, and no move
      {1, 2, "Retail Price", {{Op::PrintOnLine, "Retail Price "}}, 500},  // greyed box matches no row
      {2, 1, "", {}, 500},
      {2, 2, "Retail Price", {}, 500},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.excl) + "," + std::to_string(c.incl) + " \"" + c.prefix + '"');
    surface.calls.clear();
    AllLinesOff();
    Tick("Check6", c.excl);
    Tick("Check7", c.incl);
    Tick("Check11", 1);
    Set("Text5", "script");
    Set("Combo23", c.prefix);
    Set("Text9", "9.95");
    Set("Text10", "11.19");
    Set("Combo2", "1");
    Set("Combo4", "1");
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
  Tick("Check8", 1);
  Tick("Check9", 1);
  Set("Combo10", "Special Price");
  Set("Text11", "7.00");
  Set("Text12", "7.84");
  Set("Text14", "ex");
  Set("Text15", "inc");
  Set("Combo2", "1");
  Set("Combo4", "1");
  ASSERT_FALSE(Draw());
  std::vector<std::string> texts;
  for (const SurfaceCall& p : surface.Prints()) texts.push_back(p.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"", "Special Price ", "7.00 ex. ", "7.84 inc"}));
  EXPECT_EQ(surface.Prints()[1].before.color, (Rgb{255, 0, 0}));  // FC4 12, light red
}

TEST_F(SheetFixture, StrikethroughOnlyOnTheNormalPriceLine) {
  Tick("Check16", 1);
  Tick("Check8", 1);
  Set("Combo23", "Retail Price");
  Set("Combo10", "Special Price");
  Set("Text16", "Co");
  Set("Text11", "7.00");
  ASSERT_FALSE(Draw());
  for (const SurfaceCall& p : surface.Prints()) {
    const bool normalPrice = p.text == "Retail Price " || p.text == " excl tax. " || p.text == " incl tax";
    EXPECT_EQ(p.before.strikethrough, normalPrice) << '"' << p.text << '"';
  }
  EXPECT_EQ(surface.state.strikethrough, false);
}

TEST_F(SheetFixture, StrikethroughIsSwitchedOffAfterTheNormalPriceLineEvenWhenItIsOff) {
  AllLinesOff();
  Tick("Check16", 1);
  Set("Combo2", "1");
  Set("Combo4", "1");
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
    Tick("Check20", c.scriptItalic);
    Tick("Check21", c.barcodeBox);  // the barcode set's own italic box is never read
    Set("required", "*AB*");
    ASSERT_FALSE(Draw());
    const std::vector<SurfaceCall> bars = PrintsOf("*AB*");
    ASSERT_EQ(bars.size(), 18u);
    for (const SurfaceCall& b : bars) EXPECT_EQ(b.before.italic, c.italic);
    EXPECT_EQ(controls.ReadsOf("Check21"), 0);
  }
}

TEST_F(SheetFixture, TheBarcodeLineIsTheRequiredBoxInTheBarcodeFont) {
  Set("required", Bytes({'*', 159, 'A', '*'}));
  Set("ctype", "Extended Code 39");
  Tick("Check1", 1);
  ASSERT_FALSE(Draw());
  const SurfaceCall bar = surface.Prints()[7];
  EXPECT_EQ(bar.op, Op::PrintBarcodeLine);
  EXPECT_EQ(bar.text, Bytes({'*', 159, 'A', '*'}));
  EXPECT_EQ(bar.symbology, "Extended Code 39");
  EXPECT_EQ(bar.before.fontName, "b28n");
  EXPECT_EQ(bar.before.fontSize, 24);
  EXPECT_TRUE(bar.before.bold);
}

TEST_F(SheetFixture, ATallLineDoesNotMoveTheNextTicketOfTheRow) {
  Set("Text16", "C");
  Set("Combo5", "48");  // a barcode line of 1200 twips, far more than the 500 of the row pitch
  Set("Text3", "0");    // all tickets of a row in one column, so only the row top places them
  ASSERT_FALSE(Draw());
  const std::vector<SurfaceCall> tops = PrintsOf("C");
  ASSERT_EQ(tops.size(), 18u);
  for (std::size_t i = 0; i < tops.size(); ++i) EXPECT_EQ(tops[i].before.y, 500.0f + 500.0f * static_cast<float>(i / 3)) << i;
}

TEST_F(SheetFixture, ALineSwitchCountsAsOnOnlyAtOne) {
  Set("Text16", "C");
  for (int value : {0, 2}) {
    surface.calls.clear();
    Tick("Check25", value);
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
    Set("Text2", "Item 1");
    Set("Combo27", c.autoCount);
    FakeHost host(controls);
    ASSERT_FALSE(Draw(&host));
    EXPECT_EQ(host.calls.size(), 2 * c.newItemAt.size());
    for (std::size_t i = 0; i + 1 < host.calls.size(); i += 2) {
      EXPECT_EQ(host.calls[i], "PreCmd9Click");
      EXPECT_EQ(host.calls[i + 1], "PreCmd18Click");
    }
    // The item name is read at each ticket, so each shows the item the host had handed over.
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
  Tick("Check3", 1);  // the item name only
  Set("Text2", "Item");
  Set("Combo27", "2");
  FakeHost host(controls);
  ASSERT_FALSE(Draw(&host, 5));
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
  EXPECT_EQ(host.calls.size(), 2 * 6u);

  // Beyond the last cell: refused before any ticket, where an empty sheet was drawn.
  surface.calls.clear();
  const std::optional<TicketSheetError> beyond = Draw(&host, 19);
  ASSERT_TRUE(beyond);
  EXPECT_EQ(beyond->reason(), Reason::FirstTicket);
  EXPECT_EQ(beyond->detail(), "The first ticket, 19, lies beyond the 18 tickets of a sheet (3 across, 6 down).");
  for (const SurfaceCall& p : surface.Prints()) EXPECT_EQ(p.text, "") << "only the sheet's opening empty line";
  EXPECT_FALSE(Draw(&host, 18));
}

TEST_F(SheetFixture, AutoCountWithoutAHostFailsBeforeTheSecondTicket) {
  Set("Combo27", "1");
  const std::optional<TicketSheetError> failure = Draw(nullptr);
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->reason(), Reason::NoHost);
  EXPECT_EQ(surface.Prints().size(), 1u + 7u);  // the first ticket stays drawn
  EXPECT_EQ(controls.reads.back().control, "Combo27");
}

TEST_F(SheetFixture, NoChangeMakesNoHostCallAndNeedsNoHost) {
  ASSERT_EQ(controls.TextOf("Combo27"), "No change");
  EXPECT_FALSE(Draw(nullptr));
  EXPECT_EQ(controls.ReadsOf("Combo27"), 18);
}

// Every value is read where it is used: the bad value's place decides how much is drawn. Below
// the one "Settings Error" the operator reads which box is wrong, by its caption on the window
// (in the font table, the column's and the row's), and what it holds as the window shows it: in
// Unicode, a control character as \\xNN, a long text cut.
TEST_F(SheetFixture, EachBadValueStopsTheSheetWhereItIsReadAndIsNamed) {
  const struct {
    const char* control;
    std::string value;  // Windows-1252
    Reason reason;
    std::size_t printsBefore;  // the opening empty line and the lines of the first ticket before it
    std::string line;          // the informative line, UTF-8
  } cases[] = {
      // LSM: before the first row
      {"Text6", "5OO", Reason::NotANumber, 1, R"-("Left Start Margin (twips)" is "5OO", which is not a number.)-"},
      {"Text6", "5\x1b[2J\xE9\x80", Reason::NotANumber, 1,
       "\"Left Start Margin (twips)\" is \"5\\x1b[2J\u00e9\u20ac\", which is not a number."},
      {"Text8", "", Reason::NotANumber, 1, R"-("Top Start Margin (twips)" is "", which is not a number.)-"},  // TSM
      {"Combo4", "six", Reason::NotANumber, 1, R"-("# Impressions down" is "six", which is not a number.)-"},
      // GBR: before the first ticket
      {"Text7", "5OO", Reason::NotANumber, 1, R"-("Row gap (twips)" is "5OO", which is not a number.)-"},
      // GBC: at the first line, before any text
      {"Text3", "2000 twips", Reason::NotANumber, 1, R"-("Column Gap (twips)" is "2000 twips", which is not a number.)-"},
      {"Combo26", "", Reason::NotANumber, 1, R"-("Font Size" of Company is "", which is not a number.)-"},  // FS0
      {"Combo25", "16", Reason::ColorOutOfRange, 1, R"-("Font Color" of Company is 16; colours are 0 to 15.)-"},
      // FS1: after the company line
      {"Combo14", "x", Reason::NotANumber, 2, R"-("Font Size" of Item Name is "x", which is not a number.)-"},
      {"Combo14", std::string(41, '9') + "x", Reason::NotANumber, 2,
       "\"Font Size\" of Item Name is \"" + std::string(40, '9') + "\u2026\", which is not a number."},
      {"Combo14", "0", Reason::Surface, 2,
       R"-("Font Size" of Item Name is "0"; font sizes are above 0 and at most 2048.)-"},
      {"Combo17", "99", Reason::ColorOutOfRange, 2, R"-("Font Color" of Item Name is 99; colours are 0 to 15.)-"},
      // FS2, FC2: after company and item name
      {"Combo8", "8pt", Reason::NotANumber, 3, R"-("Font Size" of Inventory No is "8pt", which is not a number.)-"},
      {"Combo18", "-1", Reason::ColorOutOfRange, 3, R"-("Font Color" of Inventory No is -1; colours are 0 to 15.)-"},
      // FS3: after the inventory line
      {"Combo21", "12pt", Reason::NotANumber, 4, R"-("Font Size" of Normal Price is "12pt", which is not a number.)-"},
      // FS4, FC4: after both parts of the normal price
      {"Combo12", "x", Reason::NotANumber, 6, R"-("Font Size" of Special Price is "x", which is not a number.)-"},
      {"Combo11", "red", Reason::NotANumber, 6, R"-("Font Color" of Special Price is "red", which is not a number.)-"},
      // FS6, FC6: the script, drawn after the special price
      {"Combo13", "x", Reason::NotANumber, 6, R"-("Font Size" of Script is "x", which is not a number.)-"},
      {"Combo19", " -0.6 ", Reason::ColorOutOfRange, 6, R"-("Font Color" of Script is -0.6; colours are 0 to 15.)-"},
      // FS5: the barcode, last
      {"Combo5", "99999", Reason::Surface, 7,
       R"-("Font Size" of Barcode is "99999"; font sizes are above 0 and at most 2048.)-"},
      {"Combo3", "x", Reason::NotANumber, 7, R"-("Font Color" of Barcode is "x", which is not a number.)-"},
      {"Combo3", "15.5", Reason::ColorOutOfRange, 7, R"-("Font Color" of Barcode is 15.5; colours are 0 to 15.)-"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.control) + " = \"" + c.value + '"');
    Reset();
    Set(c.control, c.value);
    const std::optional<TicketSheetError> failure = Draw();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->reason(), c.reason);
    EXPECT_EQ(failure->control(), c.control);
    EXPECT_EQ(failure->detail(), c.line);
    EXPECT_EQ(surface.Prints().size(), c.printsBefore);
    EXPECT_EQ(controls.reads.back().control, c.control);  // the failing read was the last read
  }
}

// Surfaces hold positions in single precision: a margin or pitch that places a ticket beyond
// its range fails as a bad value does, where that position arises, naming the control.
TEST_F(SheetFixture, PositionsBeyondSinglePrecisionFailAsBadValuesDo) {
  const struct {
    const char* control;
    const char* value;
    bool fails;
    std::size_t prints;  // before the failure, or all of them
  } cases[] = {
      {"Text6", "1e308", true, 1},           // LSM: before the first row
      {"Text6", "-1e308", true, 1},
      {"Text8", "1e308", true, 1},           // TSM
      {"Text3", "1e308", true, 1 + 7},       // GBC: the first column stands at the margin, the second fails
      {"Text3", "-1e308", true, 1 + 7},
      {"Text3", "2e38", true, 1 + 2 * 7},    // a pitch in range whose third column is not
      {"Text7", "1e308", true, 1 + 3 * 7},   // GBR: the second row
      {"Text6", "3.4e38", false, 1 + 18 * 7},  // the largest positions still draw
      {"Text3", "1e38", false, 1 + 18 * 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.control) + " = " + c.value);
    Reset();
    Set(c.control, c.value);
    const std::optional<TicketSheetError> failure = Draw();
    EXPECT_EQ(surface.Prints().size(), c.prints);
    if (!c.fails) {
      EXPECT_FALSE(failure);
      continue;
    }
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->reason(), Reason::NotANumber);
    EXPECT_EQ(failure->control(), c.control);
    // Below the one "Settings Error", the box that put the ticket there, with its value.
    EXPECT_EQ(failure->detail(),
              BoxName(c.control) + " is \"" + c.value + "\", which places a ticket beyond the largest position.");
  }
}


TEST_F(SheetFixture, MarginsAreSetBeforeAnyText) {
  Set("Combo2", "0");
  ASSERT_FALSE(Draw());
  std::vector<Op> ops;
  for (const SurfaceCall& c : surface.calls) ops.push_back(c.op);
  // The opening empty line, the margins, then the six row tops with no ticket in them.
  EXPECT_EQ(ops, (std::vector<Op>{Op::PrintLine, Op::SetX, Op::SetY, Op::SetY, Op::SetY, Op::SetY, Op::SetY,
                                  Op::SetY, Op::SetY}));
  EXPECT_EQ(surface.calls[1].number, 500);
  EXPECT_EQ(surface.calls[2].number, 500);
}

TEST_F(SheetFixture, ValuesAreReadAtEachUseNotOnceASheet) {
  ASSERT_FALSE(Draw());
  const struct {
    const char* control;
    int reads;
  } cases[] = {
      {"Combo4", 1},            // Down, once
      {"Combo2", 1 + 6},        // Across: the count of tickets, then once a row
      {"Text7", 6},             // GBR, once a row top
      {"Text8", 1 + 6},         // TSM: the start and each row top
      {"Text3", 18 * 7},        // GBC: each line of each ticket
      {"Text6", 1 + 18 * 7},    // LSM: the start and each line
      {"Text2", 18},            // the item name, once a ticket
      {"Combo21", 18},          // a font size, once a ticket
      {"required", 18},
      {"Check16", 18},          // Strikeout, at each normal price line
  };
  for (const auto& c : cases) EXPECT_EQ(controls.ReadsOf(c.control), c.reads) << c.control;
}

TEST_F(SheetFixture, ASurfaceFailureStopsTheSheetThere) {
  surface.failAtPrint = 3;
  const std::optional<TicketSheetError> failure = Draw();
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->reason(), Reason::Surface);
  EXPECT_EQ(surface.Prints().size(), 3u);
}

TEST_F(SheetFixture, FontSettingsOutliveTheSheet) {
  Tick("Check20", 1);
  ASSERT_FALSE(Draw());
  EXPECT_TRUE(surface.state.italic);  // left by the script line, taken over by the next sheet
  Tick("Check20", 0);
  Tick("Check22", 1);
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
  } cases[] = {{0, {0, 0, 0}},         {1, {0, 0, 128}},     {4, {128, 0, 0}},   {6, {128, 128, 0}},
               {7, {192, 192, 192}},   {8, {128, 128, 128}}, {9, {0, 0, 255}},   {12, {255, 0, 0}},
               {13, {255, 0, 255}},    {14, {255, 255, 0}},  {15, {255, 255, 255}}};
  for (const auto& c : cases) EXPECT_EQ(QbColor(c.number), c.color) << c.number;
}

}  // namespace
}  // namespace tagwright
