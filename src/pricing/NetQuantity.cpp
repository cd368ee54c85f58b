#include "pricing/NetQuantity.h"

#include "money/DecimalText.h"
#include "money/MoneyReading.h"

namespace tagwright {
namespace {

// Exact sizes: the international pound is 0.45359237 kg and its ounce a sixteenth of it, the US
// fluid ounce 29.5735295625 ml, the foot 0.3048 m.
constexpr UnitInfo kUnits[] = {
    {Unit::Gram, QuantityKind::Mass, {1, 3}, {"g"}},
    {Unit::Kilogram, QuantityKind::Mass, {1, 0}, {"kg"}},
    {Unit::Ounce, QuantityKind::Mass, {28349523125, 12}, {"oz"}},
    {Unit::Pound, QuantityKind::Mass, {45359237, 8}, {"lb", "lbs"}},
    {Unit::Millilitre, QuantityKind::Volume, {1, 3}, {"ml", "mL"}},
    {Unit::Centilitre, QuantityKind::Volume, {1, 2}, {"cl", "cL"}},
    {Unit::Litre, QuantityKind::Volume, {1, 0}, {"l", "L"}},
    {Unit::FluidOunce, QuantityKind::Volume, {295735295625, 13}, {"fl oz", "fl. oz."}},
    {Unit::Millimetre, QuantityKind::Length, {1, 3}, {"mm"}},
    {Unit::Centimetre, QuantityKind::Length, {1, 2}, {"cm"}},
    {Unit::Metre, QuantityKind::Length, {1, 0}, {"m"}},
    {Unit::Foot, QuantityKind::Length, {3048, 4}, {"ft"}},
    {Unit::SquareMetre, QuantityKind::Area, {1, 0}, {"m\xC2\xB2", "m2", "qm"}},
    {Unit::SquareFoot, QuantityKind::Area, {9290304, 8}, {"sq ft"}},
    {Unit::CubicMetre, QuantityKind::Cubic, {1, 0}, {"m\xC2\xB3", "m3", "cbm"}},
    {Unit::CubicFoot, QuantityKind::Cubic, {28316846592, 12}, {"cu ft"}},
    {Unit::Piece, QuantityKind::Count, {1, 0}, {"piece", "pieces", "pc", "pcs"}},
};

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '.'; }

}  // namespace

std::span<const UnitInfo> Units() { return kUnits; }

const UnitInfo& UnitOf(Unit unit) {
  for (const UnitInfo& info : kUnits)
    if (info.unit == unit) return info;
  return kUnits[0];
}

MaybeProblem ReadNetQuantity(std::string_view text, NetQuantity& quantity) {
  const auto refused = [&](std::string_view why) {
    return Problem{Problem::Reason::Price, NotA("net quantity", text, why)};
  };
  const std::string_view whole = WithoutBlanks(text);
  // The longest symbol at the end that does not run on from a letter ("kg" is no "g").
  const UnitInfo* found = nullptr;
  std::size_t length = 0;
  for (const UnitInfo& info : kUnits) {
    for (std::string_view symbol : info.symbols) {
      if (symbol.empty() || symbol.size() <= length || !whole.ends_with(symbol)) continue;
      const std::size_t before = whole.size() - symbol.size();
      if (before > 0 && IsLetter(whole[before - 1])) continue;
      found = &info, length = symbol.size();
    }
  }
  if (found == nullptr) {
    std::string known;
    for (const UnitInfo& info : kUnits) known += (known.empty() ? "" : ", ") + std::string(info.symbols[0]);
    return refused("it ends in none of the units " + known);
  }
  NumberForm form;
  if (std::string why =
          ReadDecimalText(WithoutBlanks(whole.substr(0, whole.size() - length)), 0, quantity.amount, form);
      !why.empty())
    return refused(why);
  if (quantity.amount.units == 0) return refused("it is nothing");
  quantity.unit = found->unit;
  return std::nullopt;
}

}  // namespace tagwright
