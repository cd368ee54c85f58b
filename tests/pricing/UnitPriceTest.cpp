// Unit prices by each country's rules, from a net quantity and the price as the shop wrote it.
#include "Histories.h"

#include "pricing/UnitPrice.h"

namespace tagwright {
namespace {

struct UnitCase {
  const char* country;
  const char* quantity;
  const char* price;
  const char* line;  // none: the country asks for no unit price
  UnitPriceAsk ask = {};
};

TEST(UnitPrice, ByEachCountrysRules) {
  const UnitCase cases[] = {
      {"DE", "350 g", "2,49", "7,11 \xE2\x82\xAC/kg"},
      {"DE", "100 g", "1,29", "12,90 \xE2\x82\xAC/kg"},
      {"DE", "750 ml", "3,99", "5,32 \xE2\x82\xAC/l"},
      {"DE", "75 cl", "3,99", "5,32 \xE2\x82\xAC/l"},
      {"DE", "1,5 m", "4,99", "3,33 \xE2\x82\xAC/m"},
      {"DE", "250 cm", "9,99", "4,00 \xE2\x82\xAC/m"},
      {"DE", "2,5 m\xC2\xB2", "24,99", "10,00 \xE2\x82\xAC/m\xC2\xB2"},
      {"DE", "0,5 m3", "39,00", "78,00 \xE2\x82\xAC/m\xC2\xB3"},
      {"DE", "2 kg", "1.234,56", "617,28 \xE2\x82\xAC/kg"},
      {"DE", "20 g", "\xE2\x82\xAC 1.234,56", "61.728,00 \xE2\x82\xAC/kg"},  // the shop's grouping
      {"DE", "350 g", "2", "5,71 \xE2\x82\xAC/kg"},                          // the country's separator
      {"DE", "250 g", "1,49", "0,60 \xE2\x82\xAC/100 g", {true, Reference{Unit::Gram, 100}}},  // loose
      {"DE", "250 g", "1,49", "5,96 \xE2\x82\xAC/kg", {true, {}}},
      {"DE", "6 pieces", "2,99", nullptr},
      {"GB", "500 g",
       "\xC2\xA3"
       "3.00",
       "\xC2\xA3"
       "6.00 per kg"},
      {"GB", "1.5 kg",
       "\xC2\xA3"
       "1.10",
       "73.3p per kg"},
      {"GB", "1 kg",
       "\xC2\xA3"
       "0.9996",
       "\xC2\xA3"
       "1.00 per kg"},  // 99.96p is 100.0p: a pound
      {"GB", "1 kg",
       "\xC2\xA3"
       "0.9994",
       "99.9p per kg"},
      {"GB", "2 l",
       "\xC2\xA3"
       "1.50",
       "75.0p per litre"},
      {"GB", "6 pieces",
       "\xC2\xA3"
       "3.00",
       "50.0p per item"},
      {"US", "12 oz", "$3.29", "$4.39 per lb"},
      {"US", "2 lb", "$0.81", "40.5\xC2\xA2 per lb"},
      {"US", "12 oz", "$3.29", "27.4\xC2\xA2 per oz", {false, Reference{Unit::Ounce, 1}}},
      {"US", "12 oz", "$3.29", "96.7\xC2\xA2 per 100 g", {false, Reference{Unit::Gram, 100}}},
      {"US", "64 fl oz", "$3.49", "5.5\xC2\xA2 per fl oz"},
  };
  for (const UnitCase& c : cases) {
    const UnitPriceProfile* profile = UnitPriceProfileOf(c.country);
    ASSERT_NE(profile, nullptr) << c.country;
    NetQuantity quantity;
    ASSERT_EQ(ReadNetQuantity(c.quantity, quantity), std::nullopt) << c.quantity;
    std::optional<WrittenAmount> price;
    ASSERT_EQ(ReadPrice(c.price, price), std::nullopt) << c.price;
    std::optional<UnitPriceLine> line;
    ASSERT_EQ(UnitPriceOf(*profile, quantity, price->amount, price->form.number, c.ask, line), std::nullopt)
        << c.country << " " << c.quantity << " " << c.price;
    ASSERT_EQ(line.has_value(), c.line != nullptr) << c.country << " " << c.quantity;
    if (line) {
      EXPECT_EQ(line->text, c.line) << c.country << " " << c.quantity << " " << c.price;
    }
  }
}

TEST(UnitPrice, WhatTheRulesDoNotAllowIsRefused) {
  const struct {
    const char* country;
    const char* quantity;
    UnitPriceAsk ask;
    const char* why;
  } cases[] = {
      {"DE",
       "250 g",
       {false, Reference{Unit::Gram, 100}},
       "a unit price per 100 g is for goods sold loose only (PAngV \xC2\xA7 5)"},
      {"DE", "250 g", {false, Reference{Unit::Pound, 1}}, "a unit price per lb is none that PAngV \xC2\xA7 5 allows"},
      {"GB",
       "250 g",
       {false, Reference{Unit::Gram, 100}},
       "a unit price per 100 g is none that Price Marking Order 2004 allows"},
      {"US",
       "250 g",
       {false, Reference{Unit::FluidOunce, 1}},
       "a unit price per fl oz is no price of goods measured in g"},
  };
  for (const auto& c : cases) {
    NetQuantity quantity;
    ASSERT_EQ(ReadNetQuantity(c.quantity, quantity), std::nullopt);
    std::optional<UnitPriceLine> line;
    const MaybeProblem problem = UnitPriceOf(*UnitPriceProfileOf(c.country), quantity, {249, 2}, {}, c.ask, line);
    ASSERT_TRUE(problem) << c.why;
    EXPECT_EQ(problem->reason, Problem::Reason::Price);
    EXPECT_EQ(problem->text, c.why);
    EXPECT_FALSE(line);
  }
  EXPECT_EQ(UnitPriceProfileOf("FR"), nullptr);
}

TEST(NetQuantity, AsPacksDeclareIt) {
  const struct {
    const char* text;
    Decimal amount;
    Unit unit;
  } cases[] = {
      {"350 g", {350, 0}, Unit::Gram},           {"1,5 kg", {15, 1}, Unit::Kilogram},
      {"750ml", {750, 0}, Unit::Millilitre},     {"0.75 l", {75, 2}, Unit::Litre},
      {"12 oz", {12, 0}, Unit::Ounce},           {"2 lbs", {2, 0}, Unit::Pound},
      {"12 fl oz", {12, 0}, Unit::FluidOunce},   {"2,5 m2", {25, 1}, Unit::SquareMetre},
      {"1 m\xC2\xB3", {1, 0}, Unit::CubicMetre}, {"6 pieces", {6, 0}, Unit::Piece},
      {"25 cm", {25, 0}, Unit::Centimetre},      {" 1 kg ", {1, 0}, Unit::Kilogram},
  };
  for (const auto& c : cases) {
    NetQuantity quantity;
    ASSERT_EQ(ReadNetQuantity(c.text, quantity), std::nullopt) << c.text;
    EXPECT_EQ(quantity.amount, c.amount) << c.text;
    EXPECT_EQ(quantity.unit, c.unit) << c.text;
  }
  const std::pair<const char*, const char*> refused[] = {
      {"abc g", "\"abc g\" is no net quantity: it has no digits"},
      {"0 g", "\"0 g\" is no net quantity: it is nothing"},
      {"1,2,3 kg", "\"1,2,3 kg\" is no net quantity: its digits are not grouped in threes"},
      {"350 gr",
       "\"350 gr\" is no net quantity: it ends in none of the units g, kg, oz, lb, ml, cl, l, fl oz, mm, cm, m, ft, "
       "m\xC2\xB2, sq ft, m\xC2\xB3, cu ft, piece"},
  };
  for (const auto& [text, why] : refused) {
    NetQuantity quantity;
    const MaybeProblem problem = ReadNetQuantity(text, quantity);
    ASSERT_TRUE(problem) << text;
    EXPECT_EQ(problem->text, why);
  }
}

}  // namespace
}  // namespace tagwright
