#include "items/ItemElementString.h"

#include <algorithm>

#include "barcode/EanCheck.h"
#include "barcode/TillCodes.h"
#include "gs1/Gs1Checks.h"
#include "items/ItemDays.h"
#include "pricing/NetQuantity.h"

namespace tagwright {
namespace {

constexpr std::size_t kGtinDigits = 14;
// A measure's value: six digits, the last n of them decimals (the AI's fourth digit).
constexpr int kMeasureDigits = 6;
constexpr int kMostMeasureDecimals = 5;
constexpr std::int64_t kMeasureLimit = 1'000'000;
constexpr int kMostPriceDecimals = 9;

// The AIs of a pack's net weight or volume, each of the unit it counts in.
struct MeasureAi {
  Unit unit;
  const char* ai;  // without its decimals digit
  Unit countedIn;
};
constexpr MeasureAi kMeasureAis[] = {
    {Unit::Gram, "310", Unit::Kilogram},    {Unit::Kilogram, "310", Unit::Kilogram},
    {Unit::Pound, "320", Unit::Pound},      {Unit::Ounce, "357", Unit::Ounce},
    {Unit::Millilitre, "315", Unit::Litre}, {Unit::Centilitre, "315", Unit::Litre},
    {Unit::Litre, "315", Unit::Litre},      {Unit::FluidOunce, "357", Unit::FluidOunce},
};

bool AllDigits(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// "YYMMDD" of a day of the list.
std::string Gs1Date(const std::string& text) {
  Day day;
  if (!ReadDay(text, day).empty()) return {};
  const std::string iso = DayText(day);
  return iso.substr(2, 2) + iso.substr(5, 2) + iso.substr(8, 2);
}

// The digits of a whole number, zeros before them to `width`.
std::string Digits(std::int64_t units, std::size_t width) {
  std::string digits = std::to_string(units);
  if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
  return digits;
}

// The net quantity's element, where its unit is a weight or volume with an AI.
MaybeProblem MeasureElement(const Item& item, std::optional<gs1::Element>& element) {
  element.reset();
  if (item.netQuantity.empty() || item.unit.empty()) return std::nullopt;
  NetQuantity quantity;
  if (MaybeProblem problem = ReadNetQuantity(item.netQuantity + " " + item.unit, quantity)) return problem;
  for (const MeasureAi& measure : kMeasureAis) {
    if (measure.unit != quantity.unit) continue;
    // As many decimals as write the declared amount in the AI's unit (350 g as 0.350 kg), as
    // far as six digits hold it.
    const Decimal from = UnitOf(measure.unit).size, to = UnitOf(measure.countedIn).size;
    for (int decimals = std::min(kMostMeasureDecimals, quantity.amount.scale + std::max(0, from.scale - to.scale));
         decimals >= 0; --decimals) {
      const std::optional<Decimal> value = MulDiv(quantity.amount, from, to, decimals, Rounding::HalfUp);
      if (!value || value->units >= kMeasureLimit) continue;
      element = gs1::Element{measure.ai + std::to_string(decimals), Digits(value->units, kMeasureDigits)};
      break;
    }
    if (element) return std::nullopt;
    return Problem{Problem::Reason::Gs1Data, "the net quantity " + item.netQuantity + " " + item.unit +
                                                 " is more than GS1's (" + measure.ai + "n) can carry"};
  }
  return std::nullopt;
}

}  // namespace

std::string GtinOf(const Item& item) {
  std::string gtin;
  if (!SymbologyOfCode(item.barcode).empty()) {
    gtin = item.barcode;
  } else if (const std::optional<EanSymbology> ean = FindEanSymbology(item.symbology);
             ean && ean->addOnLength == 0 && ean->kind != EanKind::UpcE && AllDigits(item.barcode) &&
             item.barcode.size() == EanDataLength(ean->kind)) {
    gtin = item.barcode + EanCheckDigit(ean->kind, item.barcode);
  } else {
    return {};
  }
  return std::string(kGtinDigits - gtin.size(), '0') + gtin;
}

MaybeProblem ItemElementString(const Item& item, const std::optional<Decimal>& price, std::string& elementString) {
  elementString.clear();
  const std::string gtin = GtinOf(item);
  if (gtin.empty()) return std::nullopt;
  gs1::Gs1Data data;
  data.elements.push_back({"01", gtin});
  std::optional<gs1::Element> measure;
  if (MaybeProblem problem = MeasureElement(item, measure)) return problem;
  if (measure) data.elements.push_back(*measure);
  if (price && price->scale <= kMostPriceDecimals)
    data.elements.push_back({"392" + std::to_string(price->scale), std::to_string(price->units)});
  if (!item.bestBefore.empty()) data.elements.push_back({"15", Gs1Date(item.bestBefore)});
  if (!item.expiry.empty()) data.elements.push_back({"17", Gs1Date(item.expiry)});
  // Of variable length: last, so that nothing need end it.
  if (!item.batch.empty()) data.elements.push_back({"10", item.batch});
  if (MaybeProblem problem = gs1::CheckData(data)) return problem;
  elementString = data.Hri();
  return std::nullopt;
}

}  // namespace tagwright
