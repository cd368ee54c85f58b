#include "matrix/CarriedData.h"

#include <algorithm>

namespace tagwright {
namespace {

// The AI that libzint must be handed last.
constexpr std::string_view kThirdPartyExtension = "235";

}  // namespace

CarriedTexts TextsOf(std::string_view data) { return {std::string(data), std::string(data)}; }

CarriedTexts TextsOf(const gs1::Gs1Data& data) {
  const gs1::Gs1Data carried = CarriedOrder(data);
  return {carried.Carried(), carried.Hri()};
}

gs1::Gs1Data CarriedOrder(const gs1::Gs1Data& data) {
  gs1::Gs1Data ordered = data;
  std::stable_partition(ordered.elements.begin(), ordered.elements.end(),
                        [](const gs1::Element& e) { return e.ai != kThirdPartyExtension; });
  return ordered;
}

}  // namespace tagwright
