#pragma once
// The net quantity of a pack, in the units shops declare it ("350 g", "0,75 l", "12 oz"), and the
// table of those units: their kind and their size in the base unit of the kind.
#include <array>
#include <span>
#include <string_view>

#include "common/Problem.h"
#include "money/Decimal.h"

namespace tagwright {

enum class QuantityKind { Mass, Volume, Length, Area, Cubic, Count };

enum class Unit {
  Gram,
  Kilogram,
  Ounce,
  Pound,
  Millilitre,
  Centilitre,
  Litre,
  FluidOunce,
  Millimetre,
  Centimetre,
  Metre,
  Foot,
  SquareMetre,
  SquareFoot,
  CubicMetre,
  CubicFoot,
  Piece,
};

struct UnitInfo {
  Unit unit;
  QuantityKind kind;
  Decimal size;                             // in the kind's base unit: kg, l, m, m², m³, piece
  std::array<std::string_view, 4> symbols;  // as packs write it (UTF-8); the first is the one shown
};

std::span<const UnitInfo> Units();
const UnitInfo& UnitOf(Unit unit);

struct NetQuantity {
  Decimal amount;
  Unit unit;
};

// Reads "350 g", "1,5 kg", "750ml", "2 lb": a number as DecimalText.h reads it and a unit of the
// table after it. What is no net quantity is refused (reason Price) with why.
MaybeProblem ReadNetQuantity(std::string_view text, NetQuantity& quantity);

}  // namespace tagwright
