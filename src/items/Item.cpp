#include "items/Item.h"

#include <algorithm>
#include <charconv>

#include "barcode/BarcodePipeline.h"
#include "barcode/TillCodes.h"
#include "common/Cp1252.h"
#include "gs1/Gs1Checks.h"
#include "items/Csv.h"
#include "items/ItemDays.h"
#include "items/WeighedTicket.h"
#include "money/DecimalText.h"
#include "money/MoneyReading.h"
#include "pricing/NetQuantity.h"

namespace tagwright {
namespace {

// GS1's batch or lot number.
constexpr std::string_view kBatchAi = "10";

// The words a list file writes for perishable goods and for others, compared without regard to
// the case of ASCII letters; an empty cell is no.
constexpr std::string_view kYesWords[] = {"yes", "y", "1", "true", "x", "ja", "j", "oui", "si", "s\xC3\xAD", "tak"};
constexpr std::string_view kNoWords[] = {"", "no", "n", "0", "false", "nein", "non", "nie"};

std::string Lowered(std::string_view text) {
  std::string out(WithoutBlanks(text));
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

template <std::size_t N>
bool IsOneOf(std::string_view word, const std::string_view (&words)[N]) {
  return std::find(std::begin(words), std::end(words), word) != std::end(words);
}

bool IsDayField(ItemField field) {
  return field == ItemField::SpecialFrom || field == ItemField::SpecialTo || field == ItemField::Expiry ||
         field == ItemField::BestBefore || field == ItemField::ValidFrom;
}

bool IsPrice(ItemField field) { return field >= ItemField::NormalPriceExcl && field <= ItemField::SpecialPriceIncl; }

// The unit of a symbol of the table, as packs write it.
const UnitInfo* UnitOfSymbol(std::string_view symbol) {
  for (const UnitInfo& info : Units())
    for (std::string_view s : info.symbols)
      if (!s.empty() && s == symbol) return &info;
  return nullptr;
}

std::string KnownUnits() {
  std::string known;
  for (const UnitInfo& info : Units()) known += (known.empty() ? "" : ", ") + std::string(info.symbols[0]);
  return known;
}

// Why the text is none of the field's values beyond its being UTF-8 of a length it holds.
std::string ValueProblem(ItemField field, std::string_view text, const std::string& words) {
  const std::string quoted = words + " \"" + std::string(text) + "\"";
  if (text.empty()) return {};
  // The encoders carry Windows-1252 letters: a barcode of others could print as none.
  if (field == ItemField::Barcode)
    if (const FittedCp1252 fitted = Utf8ToCp1252Fitted(text); !fitted.lost.empty())
      return quoted + " holds \"" + fitted.lost +
             "\", which no barcode can carry: barcodes carry the letters of Windows-1252 only";
  // A price stays the text the shop wrote, but it must be one; an empty one is no price.
  if (IsPrice(field)) {
    std::optional<WrittenAmount> price;
    if (const MaybeProblem problem = ReadPrice(text, price)) return words + " " + problem->text;
  }
  if (IsDayField(field)) {
    Day day;
    if (std::string why = ReadDay(text, day); !why.empty()) return quoted + " is no day: " + why;
  }
  if (field == ItemField::NetQuantity) {
    Decimal amount;
    NumberForm form;
    if (std::string why = ReadDecimalText(WithoutBlanks(text), 0, amount, form); !why.empty())
      return words + " " + NotA("number", text, why);
    if (amount.units == 0) return words + " " + NotA("number", text, "it is nothing");
  }
  if (field == ItemField::Unit && UnitOfSymbol(WithoutBlanks(text)) == nullptr)
    return quoted + " is none of the units the list knows: " + KnownUnits();
  if (field == ItemField::Batch) {
    MaybeProblem problem;
    const gs1::AiRule* rule = gs1::RuleOf(kBatchAi, problem);
    if (rule != nullptr) problem = gs1::CheckValue(kBatchAi, *rule, text);
    if (problem) return words + " is none GS1 can carry: " + problem->text;
  }
  if (field == ItemField::Perishable && !IsOneOf(Lowered(text), kYesWords) && !IsOneOf(Lowered(text), kNoWords))
    return quoted + " is neither yes nor no";
  if (field == ItemField::Quantity && !ReadQuantity(text)) return BadQuantity(text);
  return {};
}

}  // namespace

bool Item::SameContent(const Item& other) const {
  if (quantity != other.quantity || perishable != other.perishable) return false;
  for (std::size_t f = 0; f < kItemFieldCount; ++f) {
    const auto field = static_cast<ItemField>(f);
    const std::string* text = ItemText(*this, field);
    if (text != nullptr && field != ItemField::ValidFrom && *text != *ItemText(other, field)) return false;
  }
  return true;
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
    case ItemField::SpecialFrom: return &item.specialFrom;
    case ItemField::SpecialTo: return &item.specialTo;
    case ItemField::NetQuantity: return &item.netQuantity;
    case ItemField::Unit: return &item.unit;
    case ItemField::Batch: return &item.batch;
    case ItemField::Expiry: return &item.expiry;
    case ItemField::BestBefore: return &item.bestBefore;
    case ItemField::ValidFrom: return &item.validFrom;
    case ItemField::Quantity:
    case ItemField::Perishable: return nullptr;
  }
  return nullptr;
}

std::string* ItemText(Item& item, ItemField field) {
  return const_cast<std::string*>(ItemText(static_cast<const Item&>(item), field));
}

std::string FieldText(const Item& item, ItemField field) {
  if (field == ItemField::Quantity) return std::to_string(item.quantity);
  if (field == ItemField::Perishable) return item.perishable ? "yes" : "";
  return *ItemText(item, field);
}

std::string SetField(Item& item, ItemField field, std::string_view text) {
  if (std::string why = FieldProblem(field, text); !why.empty()) return why;
  if (field == ItemField::Quantity) {
    const std::optional<int> quantity = ReadQuantity(text);
    if (!quantity) return BadQuantity(text);
    item.quantity = *quantity;
  } else if (field == ItemField::Perishable) {
    item.perishable = IsOneOf(Lowered(text), kYesWords);
  } else if (IsDayField(field)) {
    Day day;
    *ItemText(item, field) = ReadDay(WithoutBlanks(text), day).empty() ? DayText(day) : std::string();
  } else if (field == ItemField::Unit) {
    const UnitInfo* unit = UnitOfSymbol(WithoutBlanks(text));
    item.unit = unit != nullptr ? std::string(unit->symbols[0]) : std::string();
  } else if (field == ItemField::NetQuantity) {
    item.netQuantity = WithoutBlanks(text);
  } else {
    *ItemText(item, field) = text;
  }
  return {};
}

bool IsPriceField(ItemField field) {
  return IsPrice(field) || field == ItemField::SpecialFrom || field == ItemField::SpecialTo;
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
    case ItemField::SpecialFrom: return "first day of the special price";
    case ItemField::SpecialTo: return "last day of the special price";
    case ItemField::NetQuantity: return "net quantity";
    case ItemField::Unit: return "unit";
    case ItemField::Perishable: return "perishable mark";
    case ItemField::Batch: return "batch";
    case ItemField::Expiry: return "expiry date";
    case ItemField::BestBefore: return "best-before date";
    case ItemField::ValidFrom: return "day the prices take effect";
  }
  return "";
}

std::size_t MostCharacters(ItemField field) {
  switch (field) {
    case ItemField::Script: return 1024;
    case ItemField::Barcode:
    case ItemField::Name: return 256;
    default: return 64;
  }
}

std::string FieldProblem(ItemField field, std::string_view text) {
  const std::string words = std::string("the ") + ItemFieldWords(field);
  if (!IsUtf8(text)) return words + " is not UTF-8";
  if (text.find('\0') != std::string_view::npos) return words + " holds a NUL byte";
  if (const std::size_t length = CharacterCount(text); length > MostCharacters(field))
    return words + " is " + std::to_string(length) + " characters long; it holds at most " +
           std::to_string(MostCharacters(field));
  return ValueProblem(field, text, words);
}

std::string ItemProblem(const Item& item) {
  for (std::size_t f = 0; f < kItemFieldCount; ++f) {
    const auto field = static_cast<ItemField>(f);
    if (std::string why = FieldProblem(field, FieldText(item, field)); !why.empty()) return why;
  }
  // Days written as the list keeps them compare as text.
  if (!item.specialFrom.empty() && !item.specialTo.empty() && item.specialTo < item.specialFrom)
    return "the special price's last day, " + item.specialTo + ", comes before its first, " + item.specialFrom;
  if (item.symbology.empty()) return {};  // the window's own symbology: known only at the run
  if (IsWeighed(item)) return WeighedNumberProblem(item.barcode);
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

std::string HalfAPack(const Item& item) {
  if (item.netQuantity.empty() == item.unit.empty()) return {};
  return item.unit.empty() ? "the net quantity " + item.netQuantity + " has no unit"
                           : "the unit " + item.unit + " has no net quantity";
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
