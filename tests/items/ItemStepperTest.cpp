// Stepping through a selection of items as the host's inventory window: the < and > buttons,
// and the auto-count step of a sheet, on a recording surface.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ItemsTestFolder.h"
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
class ItemStepperTest : public ItemsTest {
 protected:
  std::vector<std::int64_t> Stored(std::vector<Item> items) {
    store_.Close();
    std::filesystem::remove(Path("items.sqlite"));
    EXPECT_EQ(store_.Open(Path("items.sqlite")), std::nullopt);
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
TEST_F(ItemStepperTest, AutoCountStepsThroughTheSelectionSheetBySheet) {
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
    ItemStepper stepper(controls, store_, Stored(Items(c.quantities)));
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
TEST_F(ItemStepperTest, ButtonsStepAndStopAtBothEnds) {
  TestControls controls;
  std::vector<Item> items = Items({1, 1, 1});
  items[1].symbology = "EAN-13";
  items[1].script = "fresh";
  int encoded = 0;
  const std::vector<std::int64_t> ids = Stored(items);
  ItemStepper stepper(controls, store_, ids, [&encoded] {
    ++encoded;
    return std::string();
  });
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
  EXPECT_EQ(stepper.TakeHandedOver(), ids);
  EXPECT_TRUE(stepper.TakeHandedOver().empty());
  EXPECT_EQ(encoded, 4);
}

// A till's whole code is handed over as the window's "Include check-digits" takes it, which
// stays as it is; one of a wrong check digit is handed over as it is and kept with why, not as
// handed over.
TEST_F(ItemStepperTest, WholeCodesFitTheCheckDigitOption) {
  std::vector<Item> items = Items({1, 1, 1, 1});
  items[0].barcode = "4006381333931";  // in the window's EAN-13
  items[1].barcode = "4006381333932";  // a wrong check digit
  items[2].barcode = "400638133393";   // the data the encoder completes
  items[3].barcode = "96385074";       // in its own EAN-8
  items[3].symbology = "EAN-8";
  const std::vector<std::int64_t> ids = Stored(items);
  for (const int check : {0, 1}) {
    SCOPED_TRACE(check);
    TestControls controls;
    controls.Put("ctype", "EAN-13");
    controls.Put("CheckDigit", check);
    ItemStepper stepper(controls, store_, ids);
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < items.size(); ++i, stepper.Cmd9Click()) {
      stepper.PreCmd18Click();
      texts.push_back(controls.TextOf("Text1"));
      EXPECT_EQ(controls.CheckOf("CheckDigit"), check);
    }
    EXPECT_EQ(texts, (check == 1 ? std::vector<std::string>{"400638133393", "4006381333932", "400638133393", "9638507"}
                                 : std::vector<std::string>{"4006381333931", "4006381333932", "400638133393",
                                                            "96385074"}));
    EXPECT_EQ(stepper.TakeHandedOver(), (std::vector<std::int64_t>{ids[0], ids[2], ids[3]}));
    EXPECT_EQ(stepper.TakeRefused(),
              (std::vector<std::string>{"Item " + std::to_string(ids[1]) +
                                        " (stock number SB): the check digit of the EAN-13 barcode \"4006381333932\" "
                                        "should be 1, not 2"}));
  }
}

// A selection longer than a page is read a page at a time, forward and back; an item deleted
// after the selection was made, and a list that cannot be read, stop the hand-over with why.
TEST_F(ItemStepperTest, ALongSelectionIsReadPageByPage) {
  std::vector<Item> items(ItemStepper::kPageItems * 2 + 50);
  for (std::size_t i = 0; i < items.size(); ++i) items[i].name = "Item " + std::to_string(i);
  std::vector<std::int64_t> ids = Stored(items);
  std::reverse(ids.begin(), ids.end());  // a selection in an order of its own
  TestControls controls;
  ItemStepper stepper(controls, store_, ids);
  const auto name = [&] {
    stepper.PreCmd18Click();
    return controls.TextOf("Text2");
  };
  EXPECT_EQ(name(), "Item " + std::to_string(items.size() - 1));
  for (std::size_t i = 1; i < items.size(); ++i) {
    stepper.Cmd9Click();
    ASSERT_EQ(name(), "Item " + std::to_string(items.size() - 1 - i)) << i;
  }
  for (std::size_t i = 0; i < ItemStepper::kPageItems + 1; ++i) stepper.Cmd8Click();
  EXPECT_EQ(name(), "Item " + std::to_string(ItemStepper::kPageItems + 1));

  Item deleted;
  ASSERT_EQ(store_.Delete(ids[5], deleted), std::nullopt);
  while (stepper.Position() > 6) stepper.Cmd8Click();
  EXPECT_EQ(name(), "Item " + std::to_string(items.size() - 1 - 6));
  stepper.Cmd8Click();
  try {
    stepper.PreCmd18Click();
    ADD_FAILURE() << "the deleted item was handed over";
  } catch (const TicketSheetError& e) {
    EXPECT_EQ(e.problem().reason, Problem::Reason::Database);
    EXPECT_EQ(e.problem().detail, "Item " + std::to_string(ids[5]) + " is no longer in the item list: choose the items again.");
  }
  EXPECT_EQ(controls.TextOf("Text2"), "Item " + std::to_string(items.size() - 1 - 6)) << "the boxes keep what they had";
  while (stepper.Position() < ItemStepper::kPageItems * 2) stepper.Cmd9Click();
  store_.Close();
  EXPECT_THROW(stepper.PreCmd18Click(), TicketSheetError) << "a page not at hand, from a list that is gone";
}

}  // namespace
}  // namespace tagwright
