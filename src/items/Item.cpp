#include "items/Item.h"

#include <charconv>

namespace tagwright {

bool Item::SameContent(const Item& other) const {
  return barcode == other.barcode && name == other.name && stockNo == other.stockNo &&
         script == other.script && normalPriceExcl == other.normalPriceExcl &&
         normalPriceIncl == other.normalPriceIncl && specialPriceExcl == other.specialPriceExcl &&
         specialPriceIncl == other.specialPriceIncl && symbology == other.symbology &&
         quantity == other.quantity;
}

const std::string* ItemText(const Item& item, ItemField field) {
  switch (field) {
    case ItemField::Barcode: return &item.barcode;
    case ItemField::Name: return &item.name;
    case ItemField::StockNo: return &item.stockNo;
    case ItemField::Script: return &item.script;
    case ItemField::NormalPriceExcl: return &item.normalPriceExcl;
    case ItemField::NormalPriceIncl: return &item.normalPriceIncl;
    case ItemField::SpecialPriceExcl: return &item.specialPriceExcl;
    case ItemField::SpecialPriceIncl: return &item.specialPriceIncl;
    case ItemField::Symbology: return &item.symbology;
    case ItemField::Quantity: return nullptr;
  }
  return nullptr;
}

std::string* ItemText(Item& item, ItemField field) {
  return const_cast<std::string*>(ItemText(static_cast<const Item&>(item), field));
}

std::optional<int> ReadQuantity(std::string_view text) {
  if (text.empty() || text.size() > 9) return std::nullopt;
  for (char c : text)
    if (c < '0' || c > '9') return std::nullopt;
  int value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  if (value < 1 || value > kMaxQuantity) return std::nullopt;
  return value;
}

std::string BadQuantity(std::string_view text) {
  return "the quantity \"" + std::string(text) + "\" is not a whole number from 1 to " +
         std::to_string(kMaxQuantity);
}

}  // namespace tagwright
