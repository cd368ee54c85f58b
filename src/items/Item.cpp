#include "items/Item.h"

#include <charconv>

#include "barcode/BarcodePipeline.h"
#include "barcode/TillCodes.h"
#include "common/Cp1252.h"
#include "items/Csv.h"
#include "money/MoneyReading.h"

namespace tagwright {

bool Item::SameContent(const Item& other) const {
  return barcode == other.barcode && name == other.name && stockNo == other.stockNo && script == other.script &&
         normalPriceExcl == other.normalPriceExcl && normalPriceIncl == other.normalPriceIncl &&
         specialPriceExcl == other.specialPriceExcl && specialPriceIncl == other.specialPriceIncl &&
         symbology == other.symbology && quantity == other.quantity;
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

const char* ItemFieldWords(ItemField field) {
  switch (field) {
    case ItemField::Barcode: return "barcode";
    case ItemField::Name: return "item name";
    case ItemField::StockNo: return "stock number";
    case ItemField::Script: return "script";
    case ItemField::NormalPriceExcl: return "normal price excluding tax";
    case ItemField::NormalPriceIncl: return "normal price including tax";
    case ItemField::SpecialPriceExcl: return "special price excluding tax";
    case ItemField::SpecialPriceIncl: return "special price including tax";
    case ItemField::Symbology: return "symbology";
    case ItemField::Quantity: return "quantity";
  }
  return "";
}

std::size_t MostCharacters(ItemField field) {
  switch (field) {
    case ItemField::Script: return 1024;
    case ItemField::Barcode:
    case ItemField::Name: return 256;
    case ItemField::StockNo:
    case ItemField::NormalPriceExcl:
    case ItemField::NormalPriceIncl:
    case ItemField::SpecialPriceExcl:
    case ItemField::SpecialPriceIncl:
    case ItemField::Symbology:
    case ItemField::Quantity: return 64;
  }
  return 64;
}

std::string FieldProblem(ItemField field, std::string_view text) {
  const std::string words = std::string("the ") + ItemFieldWords(field);
  if (!IsUtf8(text)) return words + " is not UTF-8";
  if (text.find('\0') != std::string_view::npos) return words + " holds a NUL byte";
  if (const std::size_t length = CharacterCount(text); length > MostCharacters(field))
    return words + " is " + std::to_string(length) + " characters long; it holds at most " +
           std::to_string(MostCharacters(field));
  // The encoders carry Windows-1252 letters: a barcode of others could print as none.
  if (field == ItemField::Barcode)
    if (const FittedCp1252 fitted = Utf8ToCp1252Fitted(text); !fitted.lost.empty())
      return words + " \"" + std::string(text) + "\" holds \"" + fitted.lost +
             "\", which no barcode can carry: barcodes carry the letters of Windows-1252 only";
  // A price stays the text the shop wrote, but it must be one; an empty one is no price.
  if (field >= ItemField::NormalPriceExcl && field <= ItemField::SpecialPriceIncl) {
    std::optional<WrittenAmount> price;
    if (const MaybeProblem problem = ReadPrice(text, price)) return words + " " + problem->text;
  }
  return {};
}

std::string ItemProblem(const Item& item) {
  for (std::size_t f = 0; f < kItemFieldCount; ++f) {
    const auto field = static_cast<ItemField>(f);
    if (const std::string* text = ItemText(item, field))
      if (std::string why = FieldProblem(field, *text); !why.empty()) return why;
  }
  if (item.symbology.empty()) return {};  // the window's own symbology: known only at the run
  // A whole code of a wrong check digit prints under no choice: the sheet refuses it.
  if (std::string why = WrongCheckDigit(item.barcode, item.symbology); !why.empty()) return why;
  // The run's "Include check-digits" is not known here: a barcode is refused only where no
  // choice of it takes the text. The encoders take Windows-1252 bytes, which the barcode fits.
  BarcodePipeline pipeline;
  pipeline.SetSymbology(item.symbology);
  pipeline.SetBarcodeText(Utf8ToCp1252Fitted(item.barcode).bytes);
  std::string why;
  for (const int check : {1, 0, 2}) {
    pipeline.SetCheckDigit(check);
    const BarcodeOutcome outcome = pipeline.RefreshBarcode();
    if (item.barcode.empty() && outcome.kind != BarcodeOutcome::Kind::NoSymbology) return {};
    const std::string refused = WhyNotPrintable(pipeline, outcome);
    if (refused.empty()) return {};
    if (why.empty()) why = refused;
  }
  return why;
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
  return "the quantity \"" + std::string(text) + "\" is not a whole number from 1 to " + std::to_string(kMaxQuantity);
}

}  // namespace tagwright
