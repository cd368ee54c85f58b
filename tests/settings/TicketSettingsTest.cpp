// The ticket settings as values: a new window's values from the table, the rules that a change
// raises, and handles that are checked when the program is compiled.
#include <gtest/gtest.h>

#include "settings/TicketSettings.h"

namespace tagwright {
namespace {

// The handles are the table's own fields, of the kind the table gives them.
static_assert(fields::LSM.Table().field == "LSM" && fields::LSM.Table().control == "Text6");
static_assert(fields::NoOfPages.Table().control == "Combo6");
static_assert(fields::AutoCount.Table().control == "Combo27" && fields::AutoCount.Table().number == 0);
static_assert(fields::Strikeout.Table().kind == FieldKind::Check);
// The font sets by number, not by the window's rows: the script is set 6, the barcode set 5,
// whose italic box has no field name of its own.
static_assert(kFontSets[6].size == fields::FS6 && kFontSets[6].size.Table().control == "Combo13");
static_assert(kFontSets[5].italic == fields::Check21 && kFontSets[5].name.Table().defaultText == "b28n");
// A line of the lines file is found by its name and the column's.
static_assert(fields::PriorPrice.font.size.Table().field == "PriorFS" &&
              fields::UnitPrice.on.Table().field == "UnitOn");
static_assert(fields::Promotion.asAbove.Table().linesFile && fields::Promotion.asAbove.Table().number == 0);
static_assert(ChoiceIndex(kBelowChoices, "Its price") == 0 && ChoiceIndex(kBelowChoices, "Barcode") == 7);
static_assert(ChoiceIndex(kCodeKindChoices, "QR") == -1 && ChoiceIndex("", "") == 0);

TEST(TicketSettings, ANewWindowHoldsTheTablesValues) {
  const TicketSettings fresh;
  for (const SettingsField& f : kRecordFields) {
    if (f.kind == FieldKind::Text) {
      EXPECT_EQ(fresh.TextAt(f), f.defaultText) << f.field;
    } else {
      EXPECT_EQ(fresh.CheckAt(f), f.defaultCheck) << f.field;
    }
  }
  EXPECT_EQ(fresh.Text(fields::T1), "");
  EXPECT_EQ(fresh.Text(fields::LorP), "");
  EXPECT_EQ(fresh.Text(fields::AutoCount), "No change");
  EXPECT_EQ(TicketSettings::Loaded().Text(fields::T1), "Code 39");
}

TEST(TicketSettings, TheRollRuleHoldsThePagesAtOne) {
  TicketSettings s;
  s.Set(fields::NoOfPages, "4");
  const FieldSet changed = s.Set(fields::LorP, "Roll");
  EXPECT_TRUE(changed.test(fields::LorP.index));
  EXPECT_TRUE(changed.test(fields::NoOfPages.index));
  EXPECT_EQ(s.Text(fields::NoOfPages), "1");
  EXPECT_TRUE(s.PagesLocked());
  s.Set(fields::LorP, "Portrait");
  EXPECT_FALSE(s.PagesLocked());
  EXPECT_EQ(s.Text(fields::NoOfPages), "1");  // kept when the box is free again
}

TEST(TicketSettings, TheOrientationTakesOnlyItsEntries) {
  TicketSettings s;
  s.Set(fields::LorP, "Landscape");
  for (const char* other : {"Sideways", "", "roll", "Portrait "}) {
    EXPECT_TRUE(s.Set(fields::LorP, other).none()) << other;
    EXPECT_EQ(s.Text(fields::LorP), "Landscape") << other;
  }
}

TEST(TicketSettings, TheSpecialPriceRuleSetsTheStrikeThrough) {
  TicketSettings s;
  EXPECT_TRUE(s.Set(fields::SPIT, 1).test(fields::Strikeout.index));
  EXPECT_EQ(s.Check(fields::Strikeout), 1);
  s.Set(fields::SPET, 1);
  s.Set(fields::SPIT, 0);
  EXPECT_EQ(s.Check(fields::Strikeout), 1);  // the other one is still on
  s.Set(fields::Strikeout, 0);               // cleared by hand
  s.Set(fields::SPET, 0);
  EXPECT_EQ(s.Check(fields::Strikeout), 0);
  s.Set(fields::Strikeout, 1);  // ticked by hand: clearing both clears it
  s.Set(fields::SPIT, 1);
  s.Set(fields::SPIT, 0);
  EXPECT_EQ(s.Check(fields::Strikeout), 0);
  s.Set(fields::SPET, 1);
  EXPECT_EQ(s.Set(fields::SPET, 2).count(), 2u);  // greyed counts as off: the strike-through goes
  EXPECT_EQ(s.Check(fields::Strikeout), 0);
}

TEST(TicketSettings, ACheckTakesZeroOneOrTwoAndNothingChangesTwice) {
  TicketSettings s;
  for (int bad : {-1, 3, 7}) EXPECT_TRUE(s.Set(fields::Coy, bad).none()) << bad;
  EXPECT_EQ(s.Check(fields::Coy), 1);
  EXPECT_TRUE(s.Set(fields::Coy, 2).test(fields::Coy.index));
  EXPECT_FALSE(s.On(fields::Coy));
  EXPECT_TRUE(s.Set(fields::Coy, 2).none());
  EXPECT_TRUE(s.Set(fields::Company, "").none());
  EXPECT_EQ(s.Set(fields::Company, "\u0141\u00f3d\u017a").count(), 1u);
  EXPECT_EQ(s.Text(fields::Company), "\u0141\u00f3d\u017a");
}

// A field of choices takes its entries only, exactly as written, as the orientation does.
TEST(TicketSettings, AFieldOfChoicesTakesOnlyItsEntries) {
  TicketSettings s;
  EXPECT_TRUE(s.Set(fields::CodeKind, "GS1 DataMatrix").test(fields::CodeKind.index));
  for (const char* other : {"QR", "", "gs1 datamatrix", "GS1 DataMatrix|None", "None "}) {
    EXPECT_TRUE(s.Set(fields::CodeKind, other).none()) << other;
    EXPECT_EQ(s.Text(fields::CodeKind), "GS1 DataMatrix") << other;
  }
  EXPECT_TRUE(s.Set(fields::UnitPrice.below, "Barcode").test(fields::UnitPrice.below.index));
  EXPECT_TRUE(s.Set(fields::UnitPrice.below, "Below the barcode").none());
  // Fields without choices take any text.
  EXPECT_EQ(s.Set(fields::CodeModule, "zero point five").count(), 1u);
}

}  // namespace
}  // namespace tagwright
