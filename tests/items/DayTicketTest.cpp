// The ticket items the cursor gives for a run's day, from histories imported into a real item
// list on both engines: the prices in force, the prior price and reduction the rules make of
// them (a reduction that is none refused, a short history noted once), the promotion's days,
// unit prices by the configured country, and the GS1 element string of the item's 2D code.
#include <QSettings>

#include "ItemsTestFolder.h"
#include "items/ConfigurationFile.h"
#include "items/ItemCursor.h"
#include "items/ItemImport.h"
#include "pricing/PriorPrice.h"

namespace tagwright {
namespace {

Day D(int month, int day) { return std::chrono::sys_days{std::chrono::year{2025} / month / day}; }

// The lines of one item's history, "normal;special;perishable;valid_from" each (semicolons: the
// prices are written with decimal commas).
struct HistoryCase {
  const char* what;
  std::vector<std::string> lines;
  Day day;
  bool reduced;
  const char* prior = "";      // the ticket's prior price; "" where it shows none
  const char* reduction = "";  // "-20 %"
  const char* problem = "";    // why it must not print
  const char* note = "";       // what the run says once after it
};

void PrintTo(const HistoryCase& c, std::ostream* out) { *out << c.what; }

const std::vector<std::string> kDipInFebruary = {"2,99;;;2025-01-01", "2,49;;;2025-02-11", "2,99;;;2025-02-18"};

std::vector<std::string> With(std::vector<std::string> lines, const std::string& more) {
  lines.push_back(more);
  return lines;
}

const HistoryCase kHistories[] = {
    {"a dip within the 30 days", With(kDipInFebruary, "2,99;1,99;;2025-03-01"), D(3, 1), true, "2,49", "-20 %"},
    {"the dip past the 30 days", With(kDipInFebruary, "2,99;1,99;;2025-03-20"), D(3, 20), true, "2,99", "-33 %"},
    {"the day before the reduction", With(kDipInFebruary, "2,99;1,99;;2025-03-20"), D(3, 19), false},
    // refused, and not shown as a reduction
    {"a special price above the lowest of the 30 days",
     {"0,80;;;2025-01-01", "1,00;;;2025-03-01", "1,00;0,90;;2025-03-15"},
     D(3, 15),
     false,
     "",
     "",
     "the special price 0,90 is not below the prior price 0,80"},
    {"a history of fewer days than the rule's",
     {"2,99;;;2025-03-01", "2,99;1,99;;2025-03-10"},
     D(3, 10),
     true,
     "2,99",
     "-33 %",
     "",
     "the price history covers 9 days before a reduction, fewer than the 30 its prior price is the lowest of: the "
     "lowest price of those days is shown"},
    {"a reduction deepened without a break keeps its first prior price",
     {"2,99;;;2025-01-01", "2,99;2,49;;2025-03-01", "2,99;1,99;;2025-03-08"},
     D(3, 9),
     true,
     "2,99",
     "-33 %"},
    {"perishable goods show no prior price", {"2,99;;yes;2025-01-01", "2,99;1,49;yes;2025-03-01"}, D(3, 1), true},
};

class DayTicketTest : public ItemListTest {
 protected:
  void SetUp() override {
    ItemListTest::SetUp();
    ASSERT_EQ(store_.Open(Location("items")), std::nullopt);
  }

  // Imports a file of the stores's own columns and gives the items' ids.
  std::vector<std::int64_t> Import(const std::string& file) {
    std::vector<Item> stored;
    EXPECT_EQ(store_.All(stored), std::nullopt);
    ImportPlan plan;
    EXPECT_EQ(PlanImport(file, "shop.csv", stored, {}, plan), std::nullopt);
    for (const PlanLine& line : plan.lines) EXPECT_EQ(line.reason, "") << "line " << line.line;
    EXPECT_EQ(store_.Apply(plan), std::nullopt);
    std::vector<std::int64_t> ids;
    EXPECT_EQ(store_.AllIds(ItemOrder::Id, ids), std::nullopt);
    return ids;
  }

  // The ticket item of the first item on the day, and what the cursor noted.
  TicketItem On(Day day, std::vector<std::string>* notes = nullptr) {
    std::vector<std::int64_t> ids;
    EXPECT_EQ(store_.AllIds(ItemOrder::Id, ids), std::nullopt);
    ItemCursor cursor(store_, ids, ConfiguredTicketDay(day));
    const TicketItem item = cursor.Current();
    if (notes) *notes = cursor.TakeNotes();
    return item;
  }

  static void Configure(const char* country, bool gs1Price = false) {
    QSettings configuration(ConfigurationFile(), QSettings::IniFormat);
    configuration.setValue("Prices/Country", country);
    configuration.setValue("Prices/Gs1Price", gs1Price);
  }

  ItemStore store_{Clock()};
};

// Each history on each engine.
class HistoryOnBoth : public ItemsTest, public ::testing::WithParamInterface<std::tuple<ItemEngine, HistoryCase>> {
 protected:
  void TearDown() override {
    if (!server_.empty()) DropServerDatabase(server_);
    ItemsTest::TearDown();
  }
  std::string Location() {
    if (std::get<0>(GetParam()) == ItemEngine::SQLite) return dir_.Path("items.sqlite");
    return server_ = NewServerDatabase("day_tickets");
  }
  std::string server_;
};

TEST_P(HistoryOnBoth, TheCursorGivesWhatTheRulesMakeOfTheHistory) {
  const HistoryCase& c = std::get<1>(GetParam());
  ItemStore store(Clock());
  ASSERT_EQ(store.Open(Location()), std::nullopt);
  std::string file = "stock_no;normal_price_incl;special_price_incl;perishable;valid_from\n";
  for (const std::string& line : c.lines) file += "A;" + line + "\n";
  ImportPlan plan;
  ASSERT_EQ(PlanImport(file, "shop.csv", {}, {}, plan), std::nullopt);
  ASSERT_EQ(plan.Summary(), "1 new, 0 changed, 0 unchanged, 0 rejected") << plan.lines.back().reason;
  ASSERT_EQ(store.Apply(plan), std::nullopt);
  std::vector<std::int64_t> ids;
  ASSERT_EQ(store.AllIds(ItemOrder::Id, ids), std::nullopt);

  ItemCursor cursor(store, ids, ConfiguredTicketDay(c.day));
  const TicketItem item = cursor.Current();
  EXPECT_EQ(item.reduced, c.reduced);
  EXPECT_EQ(item.specialPriceIncl.empty(), !c.reduced) << item.specialPriceIncl;
  EXPECT_EQ(item.priorPrice, c.prior);
  EXPECT_EQ(item.reduction, c.reduction);
  EXPECT_EQ(item.problem, c.problem);
  const std::vector<std::string> notes = cursor.TakeNotes();
  EXPECT_EQ(notes, *c.note ? std::vector<std::string>{c.note} : std::vector<std::string>{});
  // Said once: the item read again notes nothing new.
  cursor.ReadAgain();
  EXPECT_TRUE(cursor.TakeNotes().empty());
}

INSTANTIATE_TEST_SUITE_P(Reductions, HistoryOnBoth,
                         ::testing::Combine(::testing::Values(ItemEngine::SQLite, ItemEngine::PostgreSQL),
                                            ::testing::ValuesIn(kHistories)),
                         [](const auto& testInfo) {
                           return std::string(std::get<0>(testInfo.param) == ItemEngine::SQLite ? "SQLite_"
                                                                                                : "PostgreSQL_") +
                                  CaseName(std::get<1>(testInfo.param).what);
                         });

// A promotion from 1 to 7 March: in force on its days only, said in the shop's words.
TEST_P(DayTicketTest, APromotionIsInForceOnItsDaysOnly) {
  Import(
      "stock_no;normal_price_incl;special_price_incl;special_from;special_to;valid_from\n"
      "P;2,99;;;;2025-01-01\n"
      "P;2,99;1,99;1.3.2025;7.3.2025;2025-02-01\n");
  const struct {
    Day day;
    bool reduced;
    const char* promotion;
  } days[] = {{D(2, 28), false, ""}, {D(3, 1), true, "1.3.–7.3."}, {D(3, 7), true, "1.3.–7.3."}, {D(3, 8), false, ""}};
  for (const auto& d : days) {
    SCOPED_TRACE(DayText(d.day));
    const TicketItem item = On(d.day);
    EXPECT_EQ(item.reduced, d.reduced);
    EXPECT_EQ(item.normalPriceIncl, "2,99");
    EXPECT_EQ(item.specialPriceIncl, d.reduced ? "1,99" : "");
    EXPECT_EQ(item.promotion, d.promotion);
    EXPECT_EQ(item.priorPrice, d.reduced ? "2,99" : "");
    EXPECT_EQ(item.problem, "");
  }
}

// A promotion moved to later days before it began is in force on its new days only; one made
// longer while it runs goes on as the same reduction, its prior price that of its first day.
TEST_P(DayTicketTest, APromotionMovedOrMadeLongerIsStillOne) {
  Import(
      "stock_no;normal_price_incl;special_price_incl;special_from;special_to;valid_from\n"
      "M;2,99;;;;2025-01-01\n"
      "M;2,99;1,99;2025-03-01;2025-03-07;2025-02-01\n"
      "M;2,99;1,99;2025-03-05;2025-03-10;2025-02-20\n"
      "L;2,99;;;;2025-01-01\n"
      "L;2,99;1,99;;;2025-03-01\n"
      "L;2,99;1,99;;2025-03-20;2025-03-05\n");
  std::vector<std::int64_t> ids;
  ASSERT_EQ(store_.AllIds(ItemOrder::Id, ids), std::nullopt);
  const struct {
    std::size_t item;
    Day day;
    bool reduced;
    const char* promotion;
  } days[] = {{0, D(3, 3), false, ""},
              {0, D(3, 5), true, "5.3.–10.3."},
              {1, D(3, 10), true, "1.3.–20.3."},
              {1, D(3, 21), false, ""}};
  for (const auto& d : days) {
    SCOPED_TRACE(DayText(d.day));
    ItemCursor cursor(store_, {ids[d.item]}, ConfiguredTicketDay(d.day));
    const TicketItem item = cursor.Current();
    EXPECT_EQ(item.reduced, d.reduced);
    EXPECT_EQ(item.promotion, d.promotion);
    EXPECT_EQ(item.priorPrice, d.reduced ? "2,99" : "");
    EXPECT_EQ(item.problem, "");
  }
}

// The unit price of each country's rules, the country chosen once in the configuration.
TEST_P(DayTicketTest, UnitPricesByTheConfiguredCountry) {
  const struct {
    const char* country;
    const char* quantity;
    const char* unit;
    const char* price;
    const char* line;
  } cases[] = {
      {"", "350", "g", "2,49", "7,11 €/kg"},  // Germany's by default
      {"DE", "100", "g", "1,29", "12,90 €/kg"},    {"DE", "750", "ml", "3,99", "5,32 €/l"},
      {"GB", "500", "g", "£3.00", "£6.00 per kg"}, {"GB", "1.5", "kg", "£1.10", "73.3p per kg"},
      {"US", "12", "oz", "$3.29", "$4.39 per lb"}, {"US", "2", "lb", "$0.81", "40.5¢ per lb"},
  };
  int list = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.country) + " " + c.quantity + " " + c.unit);
    Configure(c.country);
    store_.Close();
    ASSERT_EQ(store_.Open(Location("unit" + std::to_string(++list))), std::nullopt);
    Import(std::string("stock_no\tnormal_price_incl\tnet_quantity\tunit\tvalid_from\nU\t") + c.price + "\t" +
           c.quantity + "\t" + c.unit + "\t2025-01-01\n");
    const TicketItem item = On(D(3, 1));
    EXPECT_EQ(item.unitPrice, c.line);
    EXPECT_EQ(item.problem, "");
  }
}

// The 2D code's GS1 data: the item's GTIN, its net weight, its expiry or best-before date and
// batch, the price only where the configuration asks for it; none for an item of no GTIN.
TEST_P(DayTicketTest, TheElementStringOfTheItemsCode) {
  Import(
      "stock_no;barcode;symbology;normal_price_incl;net_quantity;unit;expiry;best_before;batch;valid_from\n"
      "G1;4006381333931;;2,49;350;g;2027-01-31;;LOT42;2025-01-01\n"
      "G2;400638133393;EAN-13;1,29;0,75;l;;31.12.2026;;2025-01-01\n"
      "G3;ABC-1;Code 39;1,00;;;;;;2025-01-01\n");
  std::vector<std::int64_t> ids;
  ASSERT_EQ(store_.AllIds(ItemOrder::Id, ids), std::nullopt);
  for (const bool price : {false, true}) {
    Configure("DE", price);
    ItemCursor cursor(store_, ids, ConfiguredTicketDay(D(3, 1)));
    EXPECT_EQ(cursor.Current().elementString,
              std::string("(01)04006381333931(3103)000350") + (price ? "(3922)249" : "") + "(17)270131(10)LOT42");
    ASSERT_TRUE(cursor.Next());
    EXPECT_EQ(cursor.Current().elementString,
              std::string("(01)04006381333931(3152)000075") + (price ? "(3922)129" : "") + "(15)261231");
    ASSERT_TRUE(cursor.Next());
    EXPECT_EQ(cursor.Current().elementString, "");
    EXPECT_EQ(cursor.Current().problem, "");
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, DayTicketTest, ::testing::Values(ItemEngine::SQLite, ItemEngine::PostgreSQL),
                         EngineName);

}  // namespace
}  // namespace tagwright
