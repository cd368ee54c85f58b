// Stepping through a selection of items as the host's inventory window: the < and > buttons,
// and the auto-count step of a sheet, on a recording surface.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordingSurface.h"
#include "TestControls.h"
#include "items/ItemStepper.h"
#include "tickets/TicketSheet.h"

namespace tagwright {
namespace {

// Items "A", "B", ... with the given ticket quantities.
std::vector<Item> Items(const std::vector<int>& quantities) {
  std::vector<Item> items;
  for (std::size_t i = 0; i < quantities.size(); ++i) {
    Item item;
    item.id = static_cast<std::int64_t>(i) + 1;
    item.name = std::string(1, static_cast<char>('A' + i));
    item.barcode = "59012341234" + std::to_string(i);
    item.stockNo = "S" + item.name;
    item.normalPriceIncl = "1,9" + std::to_string(i);
    item.quantity = quantities[i];
    items.push_back(item);
  }
  return items;
}

// A 3 x 2 sheet whose tickets show the item name only.
TestControls ItemNameSheet(const std::string& autoCount) {
  TestControls controls;
  for (const char* c : {"Check25", "Check3", "Check4", "Check11", "Check6", "Check7", "Check8", "Check9", "Check5"})
    controls.Put(c, 0);
  controls.Put("Check3", 1);
  controls.Put("Combo2", "3");
  controls.Put("Combo4", "2");
  controls.Put("Combo27", autoCount);
  return controls;
}

// The item names drawn on one sheet, and how it ended.
std::string Sheet(TestControls& controls, ItemStepper& stepper, SheetEnd& end) {
  RecordingSurface surface;
  end = DrawTicketSheet(surface, controls, &stepper, 1, NumberFormat{'.', 0});
  std::string names;
  for (const SurfaceCall& p : surface.Prints())
    if (!p.text.empty()) names += p.text;
  return names;
}

// Each auto-count across two sheets (the counter restarts with each sheet, so the item current
// when a sheet begins gets its count again there), and the end of the selection before a ticket.
TEST(ItemStepper, AutoCountStepsThroughTheSelectionSheetBySheet) {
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
    TestControls controls = ItemNameSheet(c.autoCount);
    ItemStepper stepper(controls, Items(c.quantities));
    stepper.PreCmd18Click();  // attached: the first item in the boxes
    SheetEnd end = SheetEnd::Complete;
    EXPECT_EQ(Sheet(controls, stepper, end), c.first);
    EXPECT_EQ(end, c.firstEnd);
    EXPECT_FALSE(stepper.EndOfSelection()) << "the sheet clears the end it met";
    if (end == SheetEnd::Complete) {
      EXPECT_EQ(Sheet(controls, stepper, end), c.second);
      EXPECT_EQ(end, SheetEnd::Complete);
    }
  }
}

// < and > move one item and stay at the ends; the hand-over fills every yellow box and takes
// the item's own symbology, and the items handed over are noted once each for marking printed.
TEST(ItemStepper, ButtonsStepAndStopAtBothEnds) {
  TestControls controls;
  std::vector<Item> items = Items({1, 1, 1});
  items[1].symbology = "EAN-13";
  items[1].script = "fresh";
  int encoded = 0;
  ItemStepper stepper(controls, items, [&encoded] { ++encoded; });
  stepper.Cmd8Click();
  stepper.PreCmd18Click();
  EXPECT_EQ(controls.TextOf("Text2"), "A") << "< at the first item stays there";
  stepper.Cmd9Click();
  stepper.PreCmd18Click();
  EXPECT_EQ(controls.TextOf("Text2"), "B");
  EXPECT_EQ(controls.TextOf("Text1"), items[1].barcode);
  EXPECT_EQ(controls.TextOf("Text4"), "SB");
  EXPECT_EQ(controls.TextOf("Text5"), "fresh");
  EXPECT_EQ(controls.TextOf("Text10"), "1,91");
  EXPECT_EQ(controls.TextOf("ctype"), "EAN-13");
  stepper.Cmd9Click();
  stepper.Cmd9Click();
  stepper.PreCmd18Click();
  EXPECT_EQ(controls.TextOf("Text2"), "C") << "> at the last item stays there";
  EXPECT_EQ(controls.TextOf("ctype"), "EAN-13") << "an item without a symbology keeps the window's";
  EXPECT_FALSE(stepper.EndOfSelection()) << "the buttons never end the selection";
  stepper.Cmd8Click();
  stepper.PreCmd18Click();
  EXPECT_EQ(stepper.TakeHandedOver(), (std::vector<std::int64_t>{1, 2, 3}));
  EXPECT_TRUE(stepper.TakeHandedOver().empty());
  EXPECT_EQ(encoded, 4);
}

}  // namespace
}  // namespace tagwright
