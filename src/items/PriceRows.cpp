#include "items/PriceRows.h"

#include <algorithm>
#include <set>
#include <utility>

#include "items/ItemDays.h"
#include "money/MoneyReading.h"

namespace tagwright {
namespace {

constexpr std::chrono::days kOneDay{1};

// The rows of a kind in the order that tells which is in force.
std::vector<const PriceRow*> InDayOrder(const std::vector<PriceRow>& rows, PriceKind kind) {
  std::vector<const PriceRow*> ordered;
  for (const PriceRow& row : rows)
    if (row.kind == kind) ordered.push_back(&row);
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const PriceRow* a, const PriceRow* b) { return a->from < b->from; });
  return ordered;
}

// The fields a kind's prices are written in.
struct KindFields {
  ItemField excl, incl;
};
KindFields FieldsOf(PriceKind kind) {
  return kind == PriceKind::Normal ? KindFields{ItemField::NormalPriceExcl, ItemField::NormalPriceIncl}
                                   : KindFields{ItemField::SpecialPriceExcl, ItemField::SpecialPriceIncl};
}

// A price's amount; none for an empty text.
MaybeProblem AmountOf(const PriceRow& row, std::optional<Decimal>& amount) {
  amount.reset();
  const std::string& text = RulePrice(row);
  if (text.empty()) return std::nullopt;
  std::optional<WrittenAmount> read;
  if (MaybeProblem problem = ReadPrice(text, read)) {
    const ItemField field = row.incl.empty() ? FieldsOf(row.kind).excl : FieldsOf(row.kind).incl;
    return Problem{Problem::Reason::Price, std::string("the ") + ItemFieldWords(field) + " " + problem->text};
  }
  if (read) amount = read->amount;
  return std::nullopt;
}

// Changes of one kind, as days and amounts: each day's last, and none that changes nothing.
using Changes = std::vector<std::pair<Day, std::optional<Decimal>>>;
Changes Settled(const Changes& changes) {
  Changes lastOfDay;
  for (const auto& change : changes) {
    if (!lastOfDay.empty() && lastOfDay.back().first == change.first) {
      lastOfDay.back().second = change.second;
    } else {
      lastOfDay.push_back(change);
    }
  }
  Changes settled;
  std::optional<Decimal> current;
  for (const auto& [day, amount] : lastOfDay) {
    if (amount == current) continue;
    settled.emplace_back(day, amount);
    current = amount;
  }
  return settled;
}

std::optional<Day> DayOf(const std::string& text) {
  Day day;
  if (text.empty() || !ReadDay(text, day).empty()) return std::nullopt;
  return day;
}

std::string TextOf(const std::optional<Day>& day) { return day ? DayText(*day) : std::string(); }

}  // namespace

const char* PriceKindName(PriceKind kind) { return kind == PriceKind::Normal ? "normal" : "special"; }

const PriceRow* InForce(const std::vector<PriceRow>& rows, PriceKind kind, Day day) {
  const PriceRow* found = nullptr;
  for (const PriceRow* row : InDayOrder(rows, kind))
    if (row->from <= day) found = row;
  return found;
}

const PriceRow* Latest(const std::vector<PriceRow>& rows, PriceKind kind) {
  const std::vector<const PriceRow*> ordered = InDayOrder(rows, kind);
  return ordered.empty() ? nullptr : ordered.back();
}

std::vector<PriceRow> RowsOf(const Item& item, Day today) {
  if (!item.history.empty()) return item.history;
  return FirstRowsOf(item, item.changedAt > 0 ? LocalDay(item.changedAt) : today, item.changedAt);
}

std::vector<PriceRow> FirstRowsOf(const Item& item, Day from, Timestamp recordedAt) {
  std::vector<PriceRow> rows;
  for (const PriceKind kind : {PriceKind::Normal, PriceKind::Special})
    if (PriceRow row = RowOfItem(item, kind, from, recordedAt); !IsBlank(row)) rows.push_back(std::move(row));
  return rows;
}

PriceRow RowOfItem(const Item& item, PriceKind kind, Day from, Timestamp recordedAt) {
  if (kind == PriceKind::Normal) return {kind, item.normalPriceExcl, item.normalPriceIncl, from, {}, {}, recordedAt};
  return {kind,      item.specialPriceExcl, item.specialPriceIncl, from, DayOf(item.specialFrom), DayOf(item.specialTo),
          recordedAt};
}

bool SamePrices(const PriceRow& a, const PriceRow& b) {
  return a.kind == b.kind && a.excl == b.excl && a.incl == b.incl && a.first == b.first && a.last == b.last;
}

bool IsBlank(const PriceRow& row) { return row.excl.empty() && row.incl.empty() && !row.first && !row.last; }

void SetLatestPrices(Item& item) {
  if (const PriceRow* normal = Latest(item.history, PriceKind::Normal)) {
    item.normalPriceExcl = normal->excl;
    item.normalPriceIncl = normal->incl;
  }
  if (const PriceRow* special = Latest(item.history, PriceKind::Special)) {
    item.specialPriceExcl = special->excl;
    item.specialPriceIncl = special->incl;
    item.specialFrom = TextOf(special->first);
    item.specialTo = TextOf(special->last);
  }
}

const std::string& RulePrice(const PriceRow& row) { return row.incl.empty() ? row.excl : row.incl; }

MaybeProblem PriceHistoryOf(const std::vector<PriceRow>& rows, bool perishable, PriceHistory& history) {
  history = PriceHistory();
  history.SetPerishable(perishable);
  Changes normal;
  for (const PriceRow* row : InDayOrder(rows, PriceKind::Normal)) {
    std::optional<Decimal> amount;
    if (MaybeProblem problem = AmountOf(*row, amount)) return problem;
    // The rules know no end of a normal price: a row without one leaves the last in force.
    if (amount) normal.emplace_back(row->from, amount);
  }
  for (const auto& [day, amount] : Settled(normal))
    if (MaybeProblem problem = history.ChangeNormal(*amount, day)) return problem;

  // Each special row speaks for the days until the next: its price on those of its promotion,
  // none on the others.
  const std::vector<const PriceRow*> specials = InDayOrder(rows, PriceKind::Special);
  Changes special;
  for (std::size_t i = 0; i < specials.size(); ++i) {
    const PriceRow& row = *specials[i];
    // The next row's day; the last speaks for every day after it.
    const Day next = i + 1 < specials.size() ? specials[i + 1]->from : Day::max();
    const auto before = [next](Day day) { return day < next; };
    std::optional<Decimal> amount;
    if (MaybeProblem problem = AmountOf(row, amount)) return problem;
    const bool begun = !row.first || row.from >= *row.first;
    const bool ended = row.last && row.from > *row.last;
    special.emplace_back(row.from, begun && !ended ? amount : std::nullopt);
    if (!begun && before(*row.first) && (!row.last || *row.first <= *row.last))
      special.emplace_back(*row.first, amount);
    if (row.last && !ended && *row.last < Day::max() && before(*row.last + kOneDay))
      special.emplace_back(*row.last + kOneDay, std::nullopt);
  }
  for (const auto& [day, amount] : Settled(special))
    if (MaybeProblem problem = history.ChangeSpecial(amount, day)) return problem;
  return std::nullopt;
}

std::vector<Item> HistoryLines(const Item& item) {
  std::set<Day> days;
  for (const PriceRow& row : item.history) days.insert(row.from);
  Item line = item;
  line.history.clear();
  line.validFrom.clear();
  if (days.empty()) return {line};
  std::vector<Item> lines;
  for (const Day day : days) {
    const PriceRow* normal = InForce(item.history, PriceKind::Normal, day);
    const PriceRow* special = InForce(item.history, PriceKind::Special, day);
    line.normalPriceExcl = normal ? normal->excl : std::string();
    line.normalPriceIncl = normal ? normal->incl : std::string();
    line.specialPriceExcl = special ? special->excl : std::string();
    line.specialPriceIncl = special ? special->incl : std::string();
    line.specialFrom = special ? TextOf(special->first) : std::string();
    line.specialTo = special ? TextOf(special->last) : std::string();
    line.validFrom = DayText(day);
    lines.push_back(line);
  }
  return lines;
}

std::string RowChangeInWords(const PriceRow* before, const PriceRow& row) {
  static const PriceRow kNone;
  const PriceRow& was = before != nullptr ? *before : kNone;
  std::string words;
  const auto part = [&words](ItemField field, const std::string& old, const std::string& now) {
    if (old == now) return;
    words += (words.empty() ? "" : "; ") + std::string(ItemFieldWords(field)) + " \"" + old + "\" -> \"" + now + "\"";
  };
  const KindFields fields = FieldsOf(row.kind);
  part(fields.excl, was.excl, row.excl);
  part(fields.incl, was.incl, row.incl);
  if (row.kind == PriceKind::Special) {
    part(ItemField::SpecialFrom, TextOf(was.first), TextOf(row.first));
    part(ItemField::SpecialTo, TextOf(was.last), TextOf(row.last));
  }
  return words;
}

}  // namespace tagwright
