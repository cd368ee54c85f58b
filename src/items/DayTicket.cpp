#include "items/DayTicket.h"

#include <algorithm>

#include "items/ItemElementString.h"
#include "items/PriceRows.h"
#include "items/PromotionDays.h"
#include "items/WeighedTicket.h"
#include "money/MoneyReading.h"
#include "money/MoneyWriting.h"
#include "pricing/PriorPrice.h"
#include "pricing/UnitPrice.h"

namespace tagwright {
namespace {

constexpr std::chrono::days kOneDay{1};

// How the shop wrote the row's price (its form, for amounts worked out from it).
MoneyForm FormOf(const PriceRow* row) {
  std::optional<WrittenAmount> read;
  if (row == nullptr || ReadPrice(RulePrice(*row), read) || !read) return {};
  return read->form;
}

// An amount in the shop's form, with at least as many decimals as it writes.
std::string Written(Decimal amount, const MoneyForm& form, char fallbackSeparator) {
  const int decimals = std::max(amount.scale, form.number.decimals);
  return WriteAmount(Rescaled(amount, decimals, Rounding::HalfUp).value_or(amount), form, fallbackSeparator);
}

// The last day of the special price in force on `day`: the promotion's, else the day before the
// history's next special change.
std::optional<Day> SpecialEnds(const PriceHistory& history, const PriceRow& row, Day day) {
  if (row.last) return row.last;
  for (const PriceChange& change : history.SpecialChanges())
    if (change.from > day) return change.from - kOneDay;
  return std::nullopt;
}

}  // namespace

TicketItem TicketItemOn(const Item& item, const TicketDay& tickets, std::vector<std::string>& notes) {
  TicketItem t;
  t.id = item.id;
  t.barcode = item.barcode;
  t.name = item.name;
  t.stockNo = item.stockNo;
  t.script = item.script;
  t.symbology = item.symbology;
  t.quantity = std::max(1, item.quantity);
  const auto refuse = [&t](const std::string& why) {
    if (t.problem.empty()) t.problem = why;
  };
  // A barcode that another program stored in letters the encoders lack prints as no item's.
  refuse(FieldProblem(ItemField::Barcode, item.barcode));
  // A pack's declaration is whole on its ticket.
  refuse(HalfAPack(item));

  const Day day = tickets.day;
  const std::vector<PriceRow> rows = RowsOf(item, day);
  const PriceRow* normal = InForce(rows, PriceKind::Normal, day);
  if (normal != nullptr) {
    t.normalPriceExcl = normal->excl;
    t.normalPriceIncl = normal->incl;
  }
  PriceHistory history;
  if (MaybeProblem problem = PriceHistoryOf(rows, item.perishable, history)) {
    refuse(problem->text);
    return t;
  }
  const PriceRow* special = nullptr;
  if (history.SpecialOn(day)) {
    special = InForce(rows, PriceKind::Special, day);
    t.reduced = true;
    t.specialPriceExcl = special->excl;
    t.specialPriceIncl = special->incl;
    t.promotion = PromotionText(tickets.country, special->first ? special->first : history.SpecialStretchBegins(day),
                                SpecialEnds(history, *special, day));
  }
  const PriceRow* paid = special != nullptr ? special : normal;
  const MoneyForm form = FormOf(paid);
  const UnitPriceProfile& unitPrices = tickets.UnitPrices();

  std::optional<PriorPrice> prior;
  if (MaybeProblem problem = PriorPriceOn(history, day, tickets.Rule(), form.number, prior)) {
    // A "reduction" that is none is not printed as one: the ticket shows the normal price, and
    // the run refuses the item with why.
    refuse(problem->text);
    special = nullptr;
    t.reduced = false;
    t.specialPriceExcl.clear();
    t.specialPriceIncl.clear();
    t.promotion.clear();
  }
  if (prior) {
    t.priorPrice = Written(prior->amount, form, unitPrices.decimalSeparator);
    t.reduction = ReductionText(prior->percent, tickets.Rule());
    if (prior->historyDays) notes.push_back(ShortHistoryNote(*prior->historyDays, tickets.Rule()));
  }

  const std::optional<Decimal> price = special != nullptr ? history.PriceOn(day) : history.NormalOn(day);
  if (price && !item.netQuantity.empty() && !item.unit.empty()) {
    NetQuantity quantity;
    std::optional<UnitPriceLine> line;
    MaybeProblem problem = ReadNetQuantity(item.netQuantity + " " + item.unit, quantity);
    if (!problem) problem = UnitPriceOf(unitPrices, quantity, *price, form.number, {}, line);
    if (problem) refuse(problem->text);
    if (line) t.unitPrice = line->text;
  }

  if (MaybeProblem problem = ItemElementString(item, tickets.gs1Price ? price : std::nullopt, t.elementString))
    refuse(problem->text);
  if (IsWeighed(item)) {
    // The scale's code of the day's price: an EAN-13 as any other on the ticket.
    const WeighedLayout* layout = FindWeighedLayout(tickets.weighedLayout);
    std::string code;
    if (layout == nullptr) {
      refuse("the weighed goods' layout \"" + tickets.weighedLayout + "\" of the configuration is none of the layouts");
    } else if (MaybeProblem problem = WeighedTicketCode(item, *layout, price ? &*price : nullptr, code)) {
      refuse(problem->text);
    } else {
      t.barcode = code;
      t.symbology = "EAN-13";
    }
  }
  return t;
}

}  // namespace tagwright
