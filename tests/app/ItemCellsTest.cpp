// The item window's cells of the data the price rules and 2D codes need, and texts of any
// script: typed as a till writes them, stored as the list keeps them, refused with why.
#include <gtest/gtest.h>

#include <QString>
#include <string>

#include "TestFolder.h"
#include "app/ItemWindow.h"
#include "items/ItemStore.h"

namespace tagwright {
namespace {

class ItemCellsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(store_.Open(dir_.Path("items.sqlite")), std::nullopt);
    Item item;
    item.stockNo = "T1";
    item.normalPriceIncl = "2,99";
    ASSERT_EQ(store_.Add(item), std::nullopt);
    std::vector<std::int64_t> ids;
    ASSERT_EQ(store_.AllIds(ItemOrder::Id, ids), std::nullopt);
    model_.Show(ids);
    QObject::connect(&model_, &ItemTableModel::ProblemRaised, [this](const QString& text) { said_ = text; });
  }

  // The column of the field's caption.
  int ColumnOf(ItemField field) const {
    for (int c = 0; c < model_.columnCount(); ++c)
      if (model_.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString() == ItemFieldCaption(field)) return c;
    ADD_FAILURE() << "no column for " << ItemFieldWords(field);
    return 0;
  }
  // Types the text into the first row's cell: whether it was taken, and the cell as shown then.
  std::pair<bool, std::string> Type(ItemField field, const QString& text) {
    said_.clear();
    const QModelIndex cell = model_.index(0, ColumnOf(field));
    const bool taken = model_.setData(cell, text, Qt::EditRole);
    return {taken, model_.data(cell, Qt::DisplayRole).toString().toStdString()};
  }
  Item Stored() {
    Item item;
    EXPECT_EQ(store_.Get(model_.Ids()[0], item), std::nullopt);
    return item;
  }

  testing::TestFolder dir_{"item-cells"};
  ItemStore store_;
  ItemTableModel model_{store_};
  QString said_;
};

TEST_F(ItemCellsTest, EachCellTakesItsFieldAsTheListWritesIt) {
  const struct {
    ItemField field;
    const char* typed;
    const char* shown;
  } cases[] = {
      {ItemField::Name, "Сыр Российский", "Сыр Российский"},
      {ItemField::Script, "Ελιές Καλαμάτας", "Ελιές Καλαμάτας"},
      {ItemField::SpecialFrom, "1.3.2025", "2025-03-01"},
      {ItemField::SpecialTo, "2025-03-07", "2025-03-07"},
      {ItemField::NetQuantity, "0,75", "0,75"},
      {ItemField::Unit, "mL", "ml"},
      {ItemField::Perishable, "ja", "yes"},
      {ItemField::Batch, "LOT-42", "LOT-42"},
      {ItemField::Expiry, "31.01.2027", "2027-01-31"},
      {ItemField::BestBefore, "2026-12-31", "2026-12-31"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ItemFieldWords(c.field));
    const auto [taken, shown] = Type(c.field, QString::fromUtf8(c.typed));
    EXPECT_TRUE(taken) << said_.toStdString();
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(FieldText(Stored(), c.field), c.shown);
  }
}

TEST_F(ItemCellsTest, AValueThatIsNoneOfTheFieldsIsRefusedWithWhy) {
  ASSERT_TRUE(Type(ItemField::SpecialFrom, QStringLiteral("2025-03-08")).first);
  const struct {
    ItemField field;
    const char* typed;
    const char* why;
  } cases[] = {
      {ItemField::Expiry, "31.2.2027", "the expiry date \"31.2.2027\" is no day: it is no day of the calendar"},
      {ItemField::Unit, "bushel", "the unit \"bushel\" is none of the units the list knows: "},
      {ItemField::NetQuantity, "a few", "the net quantity \"a few\" is no number: "},
      {ItemField::Batch, "LOT 1", "the batch is none GS1 can carry: (10) LOT 1: (10) cannot carry \" \""},
      {ItemField::SpecialTo, "2025-03-01",
       "the special price's last day, 2025-03-01, comes before its first, 2025-03-08"},
      {ItemField::Barcode, "Ł-1", "the barcode \"Ł-1\" holds \"Ł\", which no barcode can carry"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ItemFieldWords(c.field));
    const Item before = Stored();
    const auto [taken, shown] = Type(c.field, QString::fromUtf8(c.typed));
    EXPECT_FALSE(taken);
    EXPECT_TRUE(said_.toStdString().starts_with(c.why)) << said_.toStdString();
    EXPECT_EQ(shown, FieldText(before, c.field));
    EXPECT_TRUE(Stored().SameContent(before));
  }
}

// A price typed into its cell is kept in the item's history from today; the one before stays.
TEST_F(ItemCellsTest, APriceTypedIsKeptInTheHistory) {
  ASSERT_TRUE(Type(ItemField::SpecialPriceIncl, QStringLiteral("2,49")).first);
  ASSERT_TRUE(Type(ItemField::NormalPriceIncl, QStringLiteral("3,19")).first);
  const Item stored = Stored();
  ASSERT_EQ(stored.history.size(), 3u);
  EXPECT_EQ(stored.history[0].incl, "2,99");
  EXPECT_EQ(stored.history[1].kind, PriceKind::Special);
  EXPECT_EQ(stored.history[1].incl, "2,49");
  EXPECT_EQ(stored.history[2].incl, "3,19");
}

}  // namespace
}  // namespace tagwright
