#include "stock/StockChoice.h"

#include <utility>
#include <vector>

#include "stock/StockText.h"

namespace tagwright {

Outcome<const Product*> NamedProduct(const StockCatalogue& catalogue, std::string_view name) {
  const auto refused = [](std::string why) { return Problem{Problem::Reason::Input, std::move(why)}; };
  const ProductName named(name);
  const std::string shown = "\"" + EchoedText(named.Words()) + "\"";
  std::vector<std::size_t> found;
  const auto& keys = catalogue.Keys();
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (named.Names(keys[i])) found.push_back(i);
  }
  if (found.empty()) return refused(shown + " is no label stock's product number");
  for (const std::size_t i : found) {
    if (keys[i].stock == keys[found.front()].stock && keys[i].brand == keys[found.front()].brand) continue;
    const Product& a = catalogue.Products()[found.front()];
    const Product& b = catalogue.Products()[i];
    return refused(shown + " is the number of several label stocks (" + EchoedText(a.brand + " " + a.part) + ", " +
                   EchoedText(b.brand + " " + b.part) + "): give the brand before it");
  }
  return &catalogue.Products()[found.front()];
}

FieldSet ApplyStock(TicketSettings& settings, const Product& product, const PrintableMargins& margins) {
  FieldSet changed;
  for (const auto& [field, text] : GridFieldTexts(GridOf(product, margins))) changed |= settings.Set(field, text);
  // A roll prints label by label; a sheet stock ends a roll's orientation and keeps another.
  if (product.IsRoll()) {
    changed |= settings.Set(fields::LorP, "Roll");
  } else if (settings.Text(fields::LorP) == "Roll") {
    changed |= settings.Set(fields::LorP, "Portrait");
  }
  return changed;
}

}  // namespace tagwright
