#include "pricing/UnitPrice.h"

#include "money/Currencies.h"
#include "money/MoneyWriting.h"

namespace tagwright {
namespace {

constexpr Decimal kOne{1, 0};

std::string Filled(std::string_view pattern, std::string_view amount, const Currency& currency, std::string_view unit) {
  const std::pair<std::string_view, std::string_view> fields[] = {
      {"{amount}", amount}, {"{sign}", currency.sign}, {"{minor}", currency.minorSign}, {"{unit}", unit}};
  std::string out;
  for (std::size_t at = 0; at < pattern.size();) {
    bool filled = false;
    for (const auto& [name, value] : fields) {
      if (pattern.substr(at).starts_with(name)) {
        out += value, at += name.size(), filled = true;
        break;
      }
    }
    if (!filled) out += pattern[at++];
  }
  return out;
}

std::string ReferenceWords(Reference per) {
  return (per.count == 1 ? std::string() : std::to_string(per.count) + " ") + std::string(UnitOf(per.unit).symbols[0]);
}

}  // namespace

MaybeProblem UnitPriceOf(const UnitPriceProfile& profile, NetQuantity quantity, Decimal price, const NumberForm& form,
                         const UnitPriceAsk& ask, std::optional<UnitPriceLine>& line) {
  line.reset();
  const auto refused = [&](std::string why) { return Problem{Problem::Reason::Price, std::move(why)}; };
  const UnitInfo& unit = UnitOf(quantity.unit);
  const ReferenceQuantity* reference = nullptr;
  for (const ReferenceQuantity& r : profile.references) {
    if (UnitOf(r.per.unit).kind != unit.kind) continue;
    if (ask.per ? r.per == *ask.per : reference == nullptr && (!r.looseOnly || ask.loose)) reference = &r;
  }
  if (ask.per && UnitOf(ask.per->unit).kind != unit.kind)
    return refused("a unit price per " + ReferenceWords(*ask.per) + " is no price of goods measured in " +
                   std::string(unit.symbols[0]));
  if (ask.per && reference == nullptr)
    return refused("a unit price per " + ReferenceWords(*ask.per) + " is none that " + std::string(profile.law) +
                   " allows");
  if (reference != nullptr && reference->looseOnly && !ask.loose)
    return refused("a unit price per " + std::string(reference->label) + " is for goods sold loose only (" +
                   std::string(profile.law) + ")");
  if (reference == nullptr) return std::nullopt;
  if (quantity.amount.units <= 0) return refused("a pack of no quantity has no unit price");

  // price × (reference in the kind's base unit) ÷ (quantity in the kind's base unit)
  const std::optional<Decimal> per = Product({reference->per.count, 0}, UnitOf(reference->per.unit).size);
  const std::optional<Decimal> pack = Product(quantity.amount, unit.size);
  const Currency* currency = CurrencyOfCode(profile.currencyCode);
  if (!per || !pack || currency == nullptr) return refused("the unit price is beyond what can be worked out");
  UnitPriceLine result;
  result.per = reference->per;
  if (profile.minorDecimals >= 0) {
    // Worked out to the minor unit's decimals: at minorDecimals + minorDigits in the major unit
    // the same units are the amount in the minor unit at minorDecimals (0.733 £ is 73.3p).
    const int scale = profile.minorDecimals + currency->minorDigits;
    const std::optional<Decimal> fine = MulDiv(price, *per, *pack, scale, profile.rounding);
    if (!fine) return refused("the unit price is beyond what can be worked out");
    if (*fine < kOne) {
      result.amount = *fine;
      result.text =
          Filled(profile.minorLine, WriteNumber({fine->units, profile.minorDecimals}, form, profile.decimalSeparator),
                 *currency, reference->label);
      line = std::move(result);
      return std::nullopt;
    }
  }
  const std::optional<Decimal> major = MulDiv(price, *per, *pack, profile.decimals, profile.rounding);
  if (!major) return refused("the unit price is beyond what can be worked out");
  result.amount = *major;
  result.text = Filled(profile.line, WriteNumber(*major, form, profile.decimalSeparator), *currency, reference->label);
  line = std::move(result);
  return std::nullopt;
}

}  // namespace tagwright
