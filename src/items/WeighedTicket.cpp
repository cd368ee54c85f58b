#include "items/WeighedTicket.h"

#include <algorithm>
#include <charconv>

#include "money/Decimal.h"
#include "pricing/NetQuantity.h"
#include "weighed/WeighedCode.h"

namespace tagwright {
namespace {

constexpr std::size_t kPrefixDigits = 2;
// A prefix and the longest item number of any layout.
constexpr std::size_t kMostNumberDigits = 8;
constexpr int kCentsScale = 2;
constexpr int kKilogramDecimals = 3;

Problem Refused(std::string text) { return {Problem::Reason::Barcode, std::move(text)}; }

std::int64_t Number(std::string_view digits) {
  std::int64_t number = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), number);
  return number;
}

// The item's net weight in whole grams; nothing where it has none in grams or kilograms.
std::optional<std::int64_t> Grams(const Item& item) {
  NetQuantity quantity;
  if (item.netQuantity.empty() || ReadNetQuantity(item.netQuantity + " " + item.unit, quantity)) return std::nullopt;
  if (quantity.unit != Unit::Gram && quantity.unit != Unit::Kilogram) return std::nullopt;
  Decimal amount = quantity.amount;
  // A kilogram is a gram three decimals on: 0,750 kg is 750 g.
  if (quantity.unit == Unit::Kilogram) {
    if (amount.scale < kKilogramDecimals) {
      const std::optional<Decimal> wider = Rescaled(amount, kKilogramDecimals, Rounding::HalfUp);
      if (!wider) return std::nullopt;
      amount = *wider;
    }
    amount.scale -= kKilogramDecimals;
  }
  const std::optional<Decimal> whole = Rescaled(amount, 0, Rounding::HalfUp);
  return whole ? std::optional(whole->units) : std::nullopt;
}

}  // namespace

bool IsWeighed(const Item& item) { return item.symbology == kWeighedSymbology; }

std::string WeighedNumberProblem(std::string_view barcode) {
  const bool digits = !barcode.empty() && std::ranges::all_of(barcode, [](char c) { return c >= '0' && c <= '9'; });
  if (!digits || barcode.size() <= kPrefixDigits || barcode.size() > kMostNumberDigits || barcode[0] != '2')
    return "a weighed item's barcode is its prefix 20 to 29 and its item number, digits only (\"2112345\"), not \"" +
           std::string(barcode) + "\"";
  return {};
}

MaybeProblem WeighedTicketCode(const Item& item, const WeighedLayout& layout, const Decimal* price, std::string& code) {
  if (std::string why = WeighedNumberProblem(item.barcode); !why.empty()) return Refused(why);
  const auto numberDigits = static_cast<std::size_t>(layout.prefixDigits + layout.itemDigits);
  if (item.barcode.size() != numberDigits) {
    return Refused("the layout " + std::string(layout.name) + " takes a prefix and item number of " +
                   std::to_string(numberDigits) + " digits, not \"" + item.barcode + "\"");
  }
  WeighedItem weighed;
  weighed.prefix = static_cast<int>(Number(std::string_view(item.barcode).substr(0, layout.prefixDigits)));
  weighed.item = Number(std::string_view(item.barcode).substr(layout.prefixDigits));
  if (layout.value == WeighedValue::Price) {
    const std::optional<Decimal> cents = price ? Rescaled(*price, kCentsScale, Rounding::HalfUp) : std::nullopt;
    if (!cents || !(*cents == *price))
      return Refused("a weighed item's code carries a price in force of at most two decimals; this item has none");
    weighed.value = cents->units;
  } else {
    const std::optional<std::int64_t> grams = Grams(item);
    if (!grams) return Refused("a weighed item's code by weight needs the item's net quantity in g or kg");
    weighed.value = *grams;
  }
  return BuildWeighedCode(layout, weighed, code);
}

}  // namespace tagwright
