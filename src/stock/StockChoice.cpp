#include "stock/StockChoice.h"

#include <vector>

#include "stock/StockText.h"

namespace tagwright {

const Product* NamedProduct(const StockCatalogue& catalogue, std::string_view name, std::string& why) {
  const ProductName named(name);
  const std::string shown = "\"" + EchoedText(named.Words()) + "\"";
  std::vector<std::size_t> found;
  const auto& keys = catalogue.Keys();
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (named.Names(keys[i])) found.push_back(i);
  }
  if (found.empty()) {
    why = shown + " is no label stock's product number";
    return nullptr;
  }
  for (const std::size_t i : found) {
    if (keys[i].stock == keys[found.front()].stock && keys[i].brand == keys[found.front()].brand) continue;
    const Product& a = catalogue.Products()[found.front()];
    const Product& b = catalogue.Products()[i];
    why = shown + " is the number of several label stocks (" + EchoedText(a.brand + " " + a.part) + ", " +
          EchoedText(b.brand + " " + b.part) + "): give the brand before it";
    return nullptr;
  }
  return &catalogue.Products()[found.front()];
}

void ApplyStock(SettingsControls& controls, const Product& product, const PrintableMargins& margins) {
  for (const auto& [field, text] : GridFieldTexts(GridOf(product, margins))) controls.SetText(ControlOf(field), text);
  // A roll prints label by label; a sheet stock ends a roll's orientation and keeps another.
  if (product.IsRoll()) {
    controls.SetText(ControlOf("LorP"), "Roll");
  } else if (controls.Text("LorP") == "Roll") {
    controls.SetText(ControlOf("LorP"), "Portrait");
  }
}

}  // namespace tagwright
