// A cursor over a selection of items: stepping back and on, the items handed over into the
// settings, and the auto-count step of a run's sheets, on a recording surface.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ItemsTestFolder.h"
#include "RecordingSurface.h"
#include "items/ItemCursor.h"
#include "items/ItemDays.h"
#include "items/PriceRows.h"
#include "settings/TicketSettings.h"
#include "tickets/SheetRun.h"
#include "tickets/TicketSheet.h"

namespace tagwright {
namespace {

// Items "A", "B", ... with the given ticket quantities.
std::vector<Item> Items(const std::vector<int>& quantities) {
  std::vector<Item> items;
  for (std::size_t i = 0; i < quantities.size(); ++i) {
    Item item;
    item.name = std::string(1, static_cast<char>('A' + i));
    item.barcode = "59012341234" + std::to_string(i);
    item.stockNo = "S" + item.name;
    item.normalPriceIncl = "1,9" + std::to_string(i);
    item.quantity = quantities[i];
    items.push_back(item);
  }
  return items;
}

// A new item list in the test's folder holding the items; gives their ids in that order.
class ItemCursorTest : public ItemsTest {
 protected:
  std::vector<std::int64_t> Stored(std::vector<Item> items) {
    store_.Close();
    std::filesystem::remove(dir_.Path("items.sqlite"));
    EXPECT_EQ(store_.Open(dir_.Path("items.sqlite")), std::nullopt);
    std::vector<std::int64_t> ids;
    for (Item& item : items) {
      EXPECT_EQ(store_.Add(item), std::nullopt);
      ids.push_back(item.id);
    }
    return ids;
  }
  ItemStore store_;
};

// A 3 x 2 sheet whose tickets show the item name only.
TicketSettings ItemNameSheet(const std::string& autoCount) {
  TicketSettings settings = TicketSettings::Loaded();
  for (const CheckField f : {fields::Coy, fields::ItemName, fields::StockNo, fields::ScriptOn, fields::NPET,
                             fields::NPIT, fields::SPET, fields::SPIT, fields::BC})
    settings.Set(f, 0);
  settings.Set(fields::ItemName, 1);
  settings.Set(fields::Across, "3");
  settings.Set(fields::Down, "2");
  settings.Set(fields::AutoCount, autoCount);
  return settings;
}

// The item names drawn on one sheet of the run, and how it ended.
std::string Sheet(SheetRun& run, SheetEnd& end) {
  RecordingSurface surface;
  end = DrawTicketSheet(surface, run, 1, NumberFormat{'.', 0});
  std::string names;
  for (const SurfaceCall& p : surface.Prints())
    if (!p.text.empty()) names += p.text;
  return names;
}

// The ids of the items named "A", "B", ... in the names drawn, each once, in the order drawn.
std::vector<std::int64_t> IdsDrawn(const std::string& names, const std::vector<std::int64_t>& ids) {
  std::vector<std::int64_t> drawn;
  for (const char name : names) {
    const std::int64_t id = ids[static_cast<std::size_t>(name - 'A')];
    if (std::find(drawn.begin(), drawn.end(), id) == drawn.end()) drawn.push_back(id);
  }
  return drawn;
}

// Each auto-count across two sheets of one run (the counter restarts with each sheet, so the
// item current when a sheet begins gets its count again there), and the end of the selection
// before a ticket. The run steps a copy of the cursor; the items whose tickets were drawn are
// noted once each, for a print run to mark them printed.
TEST_F(ItemCursorTest, AutoCountStepsThroughTheSelectionSheetBySheet) {
  const struct {
    const char* autoCount;
    std::vector<int> quantities;
    const char* first;
    const char* second;  // "" where the first sheet ended the selection
    SheetEnd firstEnd;
  } cases[] = {
      {"1", {1, 1, 1, 1, 1}, "ABCDE", "", SheetEnd::NoMoreItems},
      {"3", {1, 1, 1, 1, 1}, "AAABBB", "BBBCCC", SheetEnd::Complete},
      {"Item quantity", {2, 1, 4, 1, 1}, "AABCCC", "CCCCDE", SheetEnd::Complete},
      {"No change", {1, 1}, "AAAAAA", "AAAAAA", SheetEnd::Complete},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.autoCount);
    const std::vector<std::int64_t> ids = Stored(Items(c.quantities));
    ItemCursor cursor(store_, ids);
    TicketSettings settings = ItemNameSheet(c.autoCount);
    HandOver(cursor.Current(), settings);  // attached: the first item in the settings
    SheetRun run(settings, cursor.Copy());
    SheetEnd end = SheetEnd::Complete;
    EXPECT_EQ(Sheet(run, end), c.first);
    EXPECT_EQ(end, c.firstEnd);
    EXPECT_EQ(run.TakeItemsDrawn(), IdsDrawn(c.first, ids));
    if (end == SheetEnd::Complete) {
      EXPECT_EQ(Sheet(run, end), c.second);
      EXPECT_EQ(end, SheetEnd::Complete);
      EXPECT_EQ(run.TakeItemsDrawn(), IdsDrawn(c.second, ids));
    }
    EXPECT_EQ(cursor.Position(), 0u) << "the run moved the window's cursor";
  }
}

// Back and Next move one item and stay at the ends; the hand-over fills every yellow box with
// the item's texts, in any letters, and takes the item's own symbology where it has one.
TEST_F(ItemCursorTest, BackAndNextStepAndStopAtBothEnds) {
  std::vector<Item> items = Items({1, 1, 1});
  items[1].symbology = "EAN-13";
  items[1].name = "Ελιές";
  items[1].script = "Сыр, fresh";
  items[1].specialPriceExcl = "€0,99";
  // A reduction from today, of a price in force for weeks: its special price is in force.
  items[1].history = {RowOfItem(items[1], PriceKind::Normal, Today() - std::chrono::days{40}, 0),
                      RowOfItem(items[1], PriceKind::Special, Today(), 0)};
  const std::vector<std::int64_t> ids = Stored(items);
  ItemCursor cursor(store_, ids);
  EXPECT_EQ(cursor.Size(), 3u);
  TicketSettings settings = TicketSettings::Loaded();
  FieldSet changed;
  const auto handOver = [&] { changed = HandOver(cursor.Current(), settings).changed; };

  cursor.Back();
  handOver();
  EXPECT_EQ(settings.Text(fields::Text2), "A") << "Back at the first item stays there";
  EXPECT_EQ(cursor.CurrentId(), ids[0]);
  EXPECT_TRUE(cursor.Next());
  handOver();
  EXPECT_EQ(settings.Text(fields::Text2), "Ελιές");
  EXPECT_EQ(settings.Text(fields::Text1), items[1].barcode);
  EXPECT_EQ(settings.Text(fields::Text4), "SB");
  EXPECT_EQ(settings.Text(fields::Script), "Сыр, fresh");
  EXPECT_EQ(settings.Text(fields::Text10), "1,91");
  EXPECT_EQ(settings.Text(fields::Text11), "€0,99");
  EXPECT_EQ(settings.Text(fields::T1), "EAN-13");
  EXPECT_TRUE(changed.test(fields::T1.index));
  EXPECT_TRUE(cursor.Next());
  EXPECT_FALSE(cursor.Next());
  handOver();
  EXPECT_EQ(settings.Text(fields::Text2), "C") << "Next at the last item stays there";
  EXPECT_EQ(cursor.Position(), 2u);
  EXPECT_EQ(settings.Text(fields::T1), "EAN-13") << "an item without a symbology keeps the settings'";
  EXPECT_FALSE(changed.test(fields::T1.index));
  EXPECT_EQ(settings.Text(fields::Text11), "") << "an item's empty text empties its box";

  // MoveTo goes as far as the selection reaches.
  cursor.MoveTo(99);
  EXPECT_EQ(cursor.Position(), 2u);
  cursor.MoveTo(1);
  EXPECT_EQ(cursor.CurrentId(), ids[1]);

  // An empty selection has no current item.
  ItemCursor none(store_, {});
  EXPECT_TRUE(none.Empty());
  EXPECT_FALSE(none.Next());
  EXPECT_EQ(none.CurrentId(), 0);
  EXPECT_THROW(none.Current(), TicketSheetError);
}

// A till's whole code is handed over as "Include check-digits" takes it, which stays as it is;
// one of a wrong check digit is handed over as it is, and the run keeps it with why instead of
// as drawn, so that a print does not mark it printed.
TEST_F(ItemCursorTest, WholeCodesFitTheCheckDigitOption) {
  std::vector<Item> items = Items({1, 1, 1, 1});
  items[0].barcode = "4006381333931";  // in the settings' EAN-13
  items[1].barcode = "4006381333932";  // a wrong check digit
  items[2].barcode = "400638133393";   // the data the encoder completes
  items[3].barcode = "96385074";       // in its own EAN-8
  items[3].symbology = "EAN-8";
  const std::vector<std::int64_t> ids = Stored(items);
  for (const int check : {0, 1}) {
    SCOPED_TRACE(check);
    TicketSettings settings = ItemNameSheet("1");
    settings.Set(fields::T1, "EAN-13");
    settings.Set(fields::CheckDigit, check);
    settings.Set(fields::Down, "1");
    settings.Set(fields::Across, "4");
    ItemCursor cursor(store_, ids);
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < items.size(); ++i, cursor.Next()) {
      HandOver(cursor.Current(), settings);
      texts.push_back(settings.Text(fields::Text1));
      EXPECT_EQ(settings.Check(fields::CheckDigit), check);
    }
    EXPECT_EQ(texts,
              (check == 1 ? std::vector<std::string>{"400638133393", "4006381333932", "400638133393", "9638507"}
                          : std::vector<std::string>{"4006381333931", "4006381333932", "400638133393", "96385074"}));
    // A run over them: the items drawn, and the one kept with why.
    TicketSettings first = ItemNameSheet("1");
    first.Set(fields::T1, "EAN-13");
    first.Set(fields::CheckDigit, check);
    first.Set(fields::Down, "1");
    first.Set(fields::Across, "4");
    ItemCursor start(store_, ids);
    HandOver(start.Current(), first);
    SheetRun run(first, start.Copy());
    SheetEnd end = SheetEnd::Complete;
    Sheet(run, end);
    // The data without its check digit prints only where the check digit is added.
    std::vector<std::string> refused = {"Item " + std::to_string(ids[1]) +
                                        " (stock number SB): the check digit of the EAN-13 barcode \"4006381333932\" "
                                        "should be 1, not 2"};
    if (check == 0)
      refused.push_back("Item " + std::to_string(ids[2]) +
                        " (stock number SC): EAN-13 refuses the barcode \"400638133393\": Incorrect number of digits");
    EXPECT_EQ(run.TakeItemsDrawn(), check == 1 ? (std::vector<std::int64_t>{ids[0], ids[2], ids[3]})
                                               : (std::vector<std::int64_t>{ids[0], ids[3]}));
    EXPECT_EQ(run.TakeRefused(), refused);
  }
}

// A selection longer than a page is read a page at a time, forward and back; an item deleted
// after the selection was made, and a list that cannot be read, stop the hand-over with why.
TEST_F(ItemCursorTest, ALongSelectionIsReadPageByPage) {
  std::vector<Item> items(ItemCursor::kPageItems * 2 + 50);
  for (std::size_t i = 0; i < items.size(); ++i) items[i].name = "Item " + std::to_string(i);
  std::vector<std::int64_t> ids = Stored(items);
  std::reverse(ids.begin(), ids.end());  // a selection in an order of its own
  ItemCursor cursor(store_, ids);
  TicketSettings settings = TicketSettings::Loaded();
  const auto name = [&] {
    HandOver(cursor.Current(), settings);
    return settings.Text(fields::Text2);
  };
  EXPECT_EQ(name(), "Item " + std::to_string(items.size() - 1));
  for (std::size_t i = 1; i < items.size(); ++i) {
    ASSERT_TRUE(cursor.Next()) << i;
    ASSERT_EQ(name(), "Item " + std::to_string(items.size() - 1 - i)) << i;
  }
  for (std::size_t i = 0; i < ItemCursor::kPageItems + 1; ++i) cursor.Back();
  EXPECT_EQ(name(), "Item " + std::to_string(ItemCursor::kPageItems + 1));

  Item deleted;
  ASSERT_EQ(store_.Delete(ids[5], deleted), std::nullopt);
  while (cursor.Position() > 6) cursor.Back();
  EXPECT_EQ(name(), "Item " + std::to_string(items.size() - 1 - 6));
  cursor.Back();
  try {
    name();
    ADD_FAILURE() << "the deleted item was handed over";
  } catch (const TicketSheetError& e) {
    EXPECT_EQ(e.problem().reason, Problem::Reason::Database);
    EXPECT_EQ(e.problem().detail,
              "Item " + std::to_string(ids[5]) + " is no longer in the item list: choose the items again.");
  }
  EXPECT_EQ(settings.Text(fields::Text2), "Item " + std::to_string(items.size() - 1 - 6))
      << "the boxes keep what they had";
  while (cursor.Position() < ItemCursor::kPageItems * 2) cursor.Next();
  store_.Close();
  EXPECT_THROW(cursor.Current(), TicketSheetError) << "a page not at hand, from a list that is gone";
}

}  // namespace
}  // namespace tagwright
