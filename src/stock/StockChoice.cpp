#include "stock/StockChoice.h"

#include <vector>

namespace tagwright {

const Product* NamedProduct(const StockCatalogue& catalogue, std::string_view name, std::string& why) {
  // "Avery L7160": the last word is the number, the words before it the brand.
  const std::size_t end = name.find_last_not_of(' ');
  const std::string_view trimmed = end == std::string_view::npos ? std::string_view() : name.substr(0, end + 1);
  const std::size_t space = trimmed.rfind(' ');
  const std::string wholeKey = PartKey(trimmed);
  const std::string lastKey = space == std::string_view::npos ? wholeKey : PartKey(trimmed.substr(space + 1));
  const std::string brand = space == std::string_view::npos ? std::string() : LowerAscii(trimmed.substr(0, space));
  std::vector<std::size_t> found;
  const auto& keys = catalogue.Keys();
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const bool whole = keys[i].part == wholeKey;  // a number with blanks in it: "DK 1201"
    const bool branded = !brand.empty() && keys[i].part == lastKey && keys[i].brand.find(brand) == 0;
    if (!wholeKey.empty() && (whole || branded)) found.push_back(i);
  }
  if (found.empty()) {
    why = "\"" + std::string(trimmed) + "\" is no label stock's product number";
    return nullptr;
  }
  for (const std::size_t i : found) {
    if (keys[i].stock == keys[found.front()].stock && keys[i].brand == keys[found.front()].brand) continue;
    const Product& a = catalogue.Products()[found.front()];
    const Product& b = catalogue.Products()[i];
    why = "\"" + std::string(trimmed) + "\" is the number of several label stocks (" + a.brand + " " + a.part + ", " +
          b.brand + " " + b.part + "): give the brand before it";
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
