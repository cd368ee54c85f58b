#include "pricing/UnitPriceProfiles.h"

namespace tagwright {
namespace {

// Germany (PAngV § 5, after Directive 98/6/EC Art. 2): per 1 kg, 1 l, 1 m, 1 m², 1 m³ since
// 2022, without the old choice of 100 g or 100 ml for small packs; goods sold loose by weight or
// volume may be priced per 100 g or 100 ml (§ 5(2)). Goods sold by the piece have no unit price.
constexpr ReferenceQuantity kGermany[] = {
    {{Unit::Kilogram, 1}, "kg", false},
    {{Unit::Gram, 100}, "100 g", true},
    {{Unit::Litre, 1}, "l", false},
    {{Unit::Millilitre, 100}, "100 ml", true},
    {{Unit::Metre, 1}, "m", false},
    {{Unit::SquareMetre, 1}, "m\xC2\xB2", false},
    {{Unit::CubicMetre, 1}, "m\xC2\xB3", false},
};

// Great Britain from 6 April 2026 (Price Marking Order 2004 as amended by the Price Marking
// (Amendment) Orders 2024 and 2025): per item where sold by number, else per kilogram, litre,
// metre, square metre or cubic metre; a unit price below £1 in pence to the nearest 0.1p, a
// hundredth of a penny of 5 or more rounded up (art. 13).
constexpr ReferenceQuantity kGreatBritain[] = {
    {{Unit::Kilogram, 1}, "kg", false},
    {{Unit::Litre, 1}, "litre", false},
    {{Unit::Metre, 1}, "m", false},
    {{Unit::SquareMetre, 1}, "m\xC2\xB2", false},
    {{Unit::CubicMetre, 1}, "m\xC2\xB3", false},
    {{Unit::Piece, 1}, "item", false},
};

// The United States (NIST Handbook 130, Uniform Unit Pricing Regulation § 2): per pound or
// ounce, or per kilogram or 100 g where the state asks; per fluid ounce or quart, or per liter
// or 100 mL; per foot or meter; per square foot or square meter; per count. Below $1 in cents
// to a tenth, the fraction of a cent shown in full (Handbook 130, Method of Sale § 3.1).
constexpr ReferenceQuantity kUnitedStates[] = {
    {{Unit::Pound, 1}, "lb", false},
    {{Unit::Ounce, 1}, "oz", false},
    {{Unit::Gram, 100}, "100 g", false},
    {{Unit::Kilogram, 1}, "kg", false},
    {{Unit::FluidOunce, 1}, "fl oz", false},
    {{Unit::Litre, 1}, "liter", false},
    {{Unit::Millilitre, 100}, "100 mL", false},
    {{Unit::Foot, 1}, "ft", false},
    {{Unit::Metre, 1}, "m", false},
    {{Unit::SquareFoot, 1}, "sq ft", false},
    {{Unit::SquareMetre, 1}, "m\xC2\xB2", false},
    {{Unit::CubicFoot, 1}, "cu ft", false},
    {{Unit::Piece, 1}, "count", false},
};

constexpr UnitPriceProfile kProfiles[] = {
    {"DE", "PAngV \xC2\xA7 5", "EUR", ',', kGermany, Rounding::HalfUp, 2, -1, "{amount} {sign}/{unit}", ""},
    {"GB", "Price Marking Order 2004", "GBP", '.', kGreatBritain, Rounding::HalfUp, 2, 1, "{sign}{amount} per {unit}",
     "{amount}{minor} per {unit}"},
    {"US", "NIST Handbook 130", "USD", '.', kUnitedStates, Rounding::HalfUp, 2, 1, "{sign}{amount} per {unit}",
     "{amount}{minor} per {unit}"},
};

}  // namespace

std::span<const UnitPriceProfile> UnitPriceProfiles() { return kProfiles; }

const UnitPriceProfile* UnitPriceProfileOf(std::string_view country) {
  for (const UnitPriceProfile& profile : kProfiles)
    if (profile.country == country) return &profile;
  return nullptr;
}

}  // namespace tagwright
