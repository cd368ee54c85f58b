#include "weighed/WeighedLayouts.h"

#include <algorithm>

namespace tagwright {
namespace {

// Prefix and EAN-13 check digit take 3 of the 13 digits; the rest are the layout's.
constexpr WeighedLayout kLayouts[] = {
    {"IIIII V PPPP", 2, 5, true, 4, WeighedValue::Price},  {"IIIII PPPPP", 2, 5, false, 5, WeighedValue::Price},
    {"IIII V PPPPP", 2, 4, true, 5, WeighedValue::Price},  {"IIIII V WWWW", 2, 5, true, 4, WeighedValue::Weight},
    {"IIIII WWWWW", 2, 5, false, 5, WeighedValue::Weight},
};

}  // namespace

std::span<const WeighedLayout> WeighedLayouts() { return kLayouts; }

const WeighedLayout* FindWeighedLayout(std::string_view name) {
  const auto* found = std::ranges::find(kLayouts, name, &WeighedLayout::name);
  return found == std::end(kLayouts) ? nullptr : found;
}

}  // namespace tagwright
