#include "items/ItemImport.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <unordered_map>

#include "barcode/TillCodes.h"
#include "common/Cp1252.h"
#include "common/WholeFile.h"
#include "items/ItemDays.h"
#include "items/PriceRows.h"

namespace tagwright {
namespace {

std::string Folded(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// A line's stock number or barcode that an earlier line has taken.
std::string EarlierLineHas(ItemField field, const std::string& value, int line) {
  return std::string("has the ") + ItemFieldWords(field) + " \"" + value + "\" of line " + std::to_string(line) +
         " as well";
}

std::string SharedBarcode(const std::string& barcode) {
  return "has the barcode \"" + barcode + "\" of more than one item, and no stock number to tell which it is";
}

// Spreadsheets take a cell that begins so for a formula: exported, it is kept behind kGuard.
constexpr char kGuard = '\'';
bool IsGuarded(std::string_view field) {
  return !field.empty() && std::string_view("=+-@\t\r").find(field.front()) != std::string_view::npos;
}
// A field as the file has it, without the guard that the export put before it.
std::string_view Unguarded(std::string_view field) {
  if (field.size() > 1 && field.front() == kGuard && (IsGuarded(field.substr(1)) || field[1] == kGuard))
    field.remove_prefix(1);
  return field;
}

// The stored items of one barcode, as far as a line known by its barcode can use them: the one
// item of that barcode, or else the one of them without a stock number (the item such a line
// stands for when the list was exported); otherwise the line cannot tell which it is.
struct ItemsOfBarcode {
  const Item* only = nullptr;
  const Item* withoutStockNo = nullptr;
  int count = 0;
  int countWithoutStockNo = 0;

  void Add(const Item& item) {
    only = &item;
    ++count;
    if (item.stockNo.empty()) withoutStockNo = &item, ++countWithoutStockNo;
  }
  const Item* Match() const {
    if (count == 1) return only;
    return countWithoutStockNo == 1 ? withoutStockNo : nullptr;
  }
};

struct Column {
  std::size_t index;
  ItemField field;
};

// The line's fields put into item (an empty quantity leaves it as it is); gives why not where
// they cannot be.
std::string FillItem(const CsvRecord& record, const std::vector<Column>& columns, std::size_t headerSize,
                     CsvEncoding encoding, Item& item, bool& quantityGiven) {
  quantityGiven = false;
  if (record.fields.size() > headerSize)
    return "has " + std::to_string(record.fields.size()) + " fields where the header has " + std::to_string(headerSize);
  for (const Column& column : columns) {
    // Fields missing at the end of a short line are empty, as some tills leave them out.
    const std::string_view raw = Unguarded(
        column.index < record.fields.size() ? std::string_view(record.fields[column.index]) : std::string_view());
    if (column.field == ItemField::Quantity && raw.empty()) continue;
    quantityGiven = quantityGiven || column.field == ItemField::Quantity;
    const std::string text = encoding == CsvEncoding::Windows1252 ? Cp1252ToUtf8(raw) : std::string(raw);
    if (std::string why = SetField(item, column.field, text); !why.empty()) return why;
  }
  return {};
}

// The fields of the file's columns.
using FieldsHad = std::array<bool, kItemFieldCount>;
bool Had(const FieldsHad& has, ItemField field) { return has[static_cast<std::size_t>(field)]; }

// A line's fields over the item: its other fields as they are, its prices as rows of its day
// where they differ from those in force that day (the item's history gets them, added gets
// them too). A special price the line changes without promotion days of the file's is open.
// Gives why the line cannot be the item's history, empty where it can.
std::string ApplyLine(Item& item, const Item& line, const FieldsHad& has, bool quantityGiven, Day day, Day today,
                      std::vector<PriceRow>& added) {
  for (std::size_t f = 0; f < kItemFieldCount; ++f) {
    const auto field = static_cast<ItemField>(f);
    if (!has[f] || IsPriceField(field) || field == ItemField::ValidFrom) continue;
    if (field == ItemField::Quantity) {
      if (quantityGiven) item.quantity = line.quantity;
    } else if (field == ItemField::Perishable) {
      item.perishable = line.perishable;
    } else {
      *ItemText(item, field) = *ItemText(line, field);
    }
  }
  // An item stored before the list kept histories begins one with its prices as they were.
  std::vector<PriceRow> history = RowsOf(item, today);
  const bool begins = item.history.empty();
  std::vector<PriceRow> rows;
  for (const PriceKind kind : {PriceKind::Normal, PriceKind::Special}) {
    const bool normal = kind == PriceKind::Normal;
    const ItemField excl = normal ? ItemField::NormalPriceExcl : ItemField::SpecialPriceExcl;
    const ItemField incl = normal ? ItemField::NormalPriceIncl : ItemField::SpecialPriceIncl;
    const bool days = !normal && (Had(has, ItemField::SpecialFrom) || Had(has, ItemField::SpecialTo));
    if (!Had(has, excl) && !Had(has, incl) && !days) continue;
    const PriceRow* inForce = InForce(history, kind, day);
    PriceRow row = inForce != nullptr ? *inForce : PriceRow{kind, {}, {}, day, {}, {}, 0};
    const PriceRow fromLine = RowOfItem(line, kind, day, 0);
    if (Had(has, excl)) row.excl = fromLine.excl;
    if (Had(has, incl)) row.incl = fromLine.incl;
    if (Had(has, ItemField::SpecialFrom)) row.first = fromLine.first;
    if (Had(has, ItemField::SpecialTo)) row.last = fromLine.last;
    if (!normal && !days && inForce != nullptr && (row.excl != inForce->excl || row.incl != inForce->incl))
      row.first = row.last = std::nullopt;
    row.from = day;
    row.recordedAt = 0;
    if (row.first && row.last && *row.last < *row.first)
      return "the special price's last day, " + DayText(*row.last) + ", comes before its first, " + DayText(*row.first);
    if (inForce != nullptr ? !SamePrices(*inForce, row) : !IsBlank(row)) rows.push_back(std::move(row));
  }
  if (rows.empty()) return {};
  if (begins) added.insert(added.end(), history.begin(), history.end());
  added.insert(added.end(), rows.begin(), rows.end());
  item.history = std::move(history);
  item.history.insert(item.history.end(), rows.begin(), rows.end());
  SetLatestPrices(item);
  return {};
}

}  // namespace

const Item& PlanLine::Shown() const {
  static const Item none;
  return item != nullptr ? *item : none;
}

std::string ForReading(std::string_view field, CsvEncoding encoding) {
  return encoding == CsvEncoding::Utf8 && IsUtf8(field) ? std::string(field) : Cp1252ToUtf8(field);
}

std::optional<ItemField> FieldOfHeader(std::string_view header, const ImportOptions& options) {
  const std::string folded = Folded(header);
  for (std::size_t i = 0; i < kItemHeader.size(); ++i)
    if (folded == kItemHeader[i]) return static_cast<ItemField>(i);
  for (const auto& [name, field] : options.headerNames)
    if (Folded(name) == folded) return field;
  return std::nullopt;
}

std::vector<ItemField> ChangedFields(const PlanLine& line) {
  std::vector<ItemField> fields;
  if (line.kind != LineKind::Changed || line.stored == nullptr || line.item == nullptr) return fields;
  for (std::size_t f = 0; f < kItemFieldCount; ++f) {
    const auto field = static_cast<ItemField>(f);
    if (field != ItemField::ValidFrom && FieldText(*line.stored, field) != FieldText(*line.item, field))
      fields.push_back(field);
  }
  return fields;
}

std::string ChangesInWords(const PlanLine& line) {
  std::string words;
  const auto add = [&words](const std::string& change) {
    if (!change.empty()) words += (words.empty() ? "" : "; ") + change;
  };
  bool symbologySaid = false;
  for (const ItemField field : ChangedFields(line)) {
    if (IsPriceField(field)) continue;  // said as the history's changes below
    std::string change = std::string(ItemFieldWords(field)) + " \"" + FieldText(*line.stored, field) + "\" -> \"" +
                         FieldText(*line.item, field) + "\"";
    if (field == ItemField::Symbology && line.symbologyOfCode) {
      change += ", as its barcode is a whole code of it";
      symbologySaid = true;
    }
    add(change);
  }
  if (line.kind == LineKind::Changed && line.stored != nullptr) {
    // Each change of a price against what was in force on its day, rows that restate the
    // prices an older list held (its history's first rows) saying nothing.
    std::vector<PriceRow> history = RowsOf(*line.stored, Day{});
    for (const PriceRow& row : line.added) {
      const PriceRow* before = InForce(history, row.kind, row.from);
      if (before == nullptr || !SamePrices(*before, row)) {
        const std::string change = RowChangeInWords(before, row);
        add(change.empty() || !line.dated ? change : change + " from " + DayText(row.from));
      }
      history.push_back(row);
    }
  }
  if (line.symbologyOfCode && !symbologySaid && line.item != nullptr)
    add(std::string(ItemFieldWords(ItemField::Symbology)) + " \"" + line.item->symbology +
        "\", as its barcode is a whole code of it");
  return words;
}

std::map<std::string, std::size_t> ImportPlan::NewBySymbologyOfCode() const {
  std::map<std::string, std::size_t> counts;
  for (const PlanLine& line : lines)
    if (line.kind == LineKind::New && line.symbologyOfCode) ++counts[line.item->symbology];
  return counts;
}

std::size_t ImportPlan::Count(LineKind kind) const {
  std::size_t n = 0;
  for (const PlanLine& line : lines) n += line.kind == kind;
  return n;
}

const char* LineKindWords(LineKind kind) {
  switch (kind) {
    case LineKind::New: return "new";
    case LineKind::Changed: return "changed";
    case LineKind::Unchanged: return "unchanged";
    case LineKind::Rejected: return "rejected";
  }
  return "";
}

std::string ImportPlan::Summary() const {
  std::string summary;
  for (const LineKind kind : {LineKind::New, LineKind::Changed, LineKind::Unchanged, LineKind::Rejected})
    summary += (summary.empty() ? "" : ", ") + std::to_string(Count(kind)) + " " + LineKindWords(kind);
  return summary;
}

MaybeProblem PlanImport(const CsvSource& file, const std::vector<Item>& stored, const ImportOptions& options,
                        ImportPlan& plan) {
  plan = {};
  const std::string& name = file.Name();
  // The stored items by what lines know them by; the keys are the stored items' own texts.
  std::unordered_map<std::string_view, const Item*> byStockNo;
  std::unordered_map<std::string_view, ItemsOfBarcode> byBarcode;
  for (const Item& item : stored) {
    if (!item.stockNo.empty()) byStockNo.emplace(item.stockNo, &item);
    if (!item.barcode.empty()) byBarcode[item.barcode].Add(item);
  }
  // The lines taken so far, by what they are known by, so that no item is set twice but on a
  // later day of its prices. Items of different stock numbers may share a barcode, so only
  // lines known by their barcode count.
  struct Seen {
    std::size_t index;  // in plan.lines
    Day day;            // of its prices, the last line's
  };
  std::unordered_map<std::string, Seen> seenStockNo, seenBarcode;
  std::unordered_map<std::int64_t, int> seenId;
  FieldsHad has{};

  bool header = true, namesSymbologies = false;
  std::vector<Column> columns;
  std::size_t headerSize = 0;
  MaybeProblem problem;
  CsvShape shape;
  MaybeProblem reading = ReadCsv(file, options.csv, shape, [&](CsvRecord&& record) {
    if (header) {
      header = false;
      headerSize = record.fields.size();
      for (std::size_t i = 0; i < record.fields.size(); ++i) {
        const std::optional<ItemField> field = FieldOfHeader(record.fields[i], options);
        if (!field || has[static_cast<std::size_t>(*field)]) {
          plan.ignoredColumns.push_back(ForReading(record.fields[i], shape.encoding));
          continue;
        }
        has[static_cast<std::size_t>(*field)] = true;
        columns.push_back({i, *field});
        plan.fields.push_back(*field);
      }
      namesSymbologies = Had(has, ItemField::Symbology);
      if (columns.empty())
        problem = Problem{Problem::Reason::Input, name + ": no column of the header line names an item field"};
      return !problem;
    }
    PlanLine& line = plan.lines.emplace_back();
    line.line = record.line;
    line.dated = Had(has, ItemField::ValidFrom);
    Item fromFile;
    // A rejected line shows which item it is: its name, stock number and barcode as far as the
    // file gives them.
    const auto rejected = [&line, &fromFile](std::string why) {
      line.reason = std::move(why);
      auto shown = std::make_shared<Item>();
      shown->name = fromFile.name;
      shown->stockNo = fromFile.stockNo;
      shown->barcode = fromFile.barcode;
      line.item = std::move(shown);
      return true;
    };
    bool quantityGiven = false;
    if (std::string why = FillItem(record, columns, headerSize, shape.encoding, fromFile, quantityGiven); !why.empty())
      return rejected(std::move(why));
    Day day = options.today;
    if (!fromFile.validFrom.empty() && !ReadDay(fromFile.validFrom, day).empty()) day = options.today;
    const bool byStock = !fromFile.stockNo.empty();
    const std::string& key = byStock ? fromFile.stockNo : fromFile.barcode;
    if (key.empty()) return rejected(std::string(kNoItemKey));
    // A later line of an item taken already is a later day of its prices, where the file says.
    auto& seen = byStock ? seenStockNo : seenBarcode;
    PlanLine* earlier = nullptr;
    std::size_t index = plan.lines.size() - 1;
    if (const auto it = seen.find(key); it != seen.end()) {
      index = it->second.index;
      earlier = &plan.lines[index];
      if (!line.dated || fromFile.validFrom.empty() || day <= it->second.day) {
        return rejected(EarlierLineHas(byStock ? ItemField::StockNo : ItemField::Barcode, key, earlier->line) +
                        (line.dated && !fromFile.validFrom.empty()
                             ? ", and its prices take effect no later than " + DayText(it->second.day)
                             : std::string()));
      }
    }
    const Item* match = nullptr;
    if (earlier != nullptr) {
      match = earlier->stored;
    } else if (byStock) {
      if (const auto found = byStockNo.find(key); found != byStockNo.end()) match = found->second;
    } else if (const auto found = byBarcode.find(key); found != byBarcode.end()) {
      match = found->second.Match();
      if (!match) {
        return rejected(SharedBarcode(key));
      }
    }
    if (earlier == nullptr && match != nullptr)
      if (const auto it = seenId.find(match->id); it != seenId.end()) {
        return rejected("is the same item as line " + std::to_string(it->second));
      }
    Item item = earlier != nullptr ? earlier->Shown() : match != nullptr ? *match : Item{};
    std::vector<PriceRow> added;
    if (std::string why = ApplyLine(item, fromFile, has, quantityGiven, day, options.today, added); !why.empty()) {
      return rejected(std::move(why));
    }
    bool symbologyOfCode = earlier != nullptr && earlier->symbologyOfCode;
    if (item.symbology.empty()) {
      // A barcode the line brings prints in its own symbology where it is a till's whole code
      // and the file names no symbologies (where it does, as the list's export, none is the
      // window's); one the item keeps prints as it did.
      const bool brought = !match || item.barcode != match->barcode;
      const std::string_view ofCode = brought && !namesSymbologies ? SymbologyOfCode(item.barcode) : "";
      if (!ofCode.empty()) {
        item.symbology = ofCode;
        symbologyOfCode = true;
      } else if (std::string why = WrongCheckDigit(item.barcode, options.windowSymbology); !why.empty()) {
        return rejected(std::move(why));
      }
    }
    // The item as it would be stored: its symbology may be the stored item's.
    if (std::string why = ItemProblem(item); !why.empty() || !(why = HalfAPack(item)).empty()) {
      return rejected(std::move(why));
    }
    PlanLine& taken = earlier != nullptr ? *earlier : line;
    taken.symbologyOfCode = symbologyOfCode;
    taken.added.insert(taken.added.end(), added.begin(), added.end());
    if (!match) {
      // A new item's history is new as a whole: its item holds it.
      taken.kind = LineKind::New;
      taken.added.clear();
    } else {
      taken.stored = match;
      seenId.emplace(match->id, taken.line);
      taken.kind = item.SameContent(*match) && taken.added.empty() ? LineKind::Unchanged : LineKind::Changed;
    }
    if (taken.kind == LineKind::Unchanged) {
      taken.item = std::shared_ptr<const Item>(std::shared_ptr<const Item>(), match);
    } else {
      taken.item = std::make_shared<const Item>(std::move(item));
    }
    seen[key] = Seen{index, day};
    // The later line lives on in the earlier one.
    if (earlier != nullptr) plan.lines.pop_back();
    return true;
  });
  if (!problem) problem = std::move(reading);
  if (!problem && header)
    problem = Problem{Problem::Reason::Input, name + " is empty: an item list starts with a header line"};
  if (problem) {
    plan = {};
    return problem;
  }
  plan.separator = shape.separator;
  plan.encoding = shape.encoding;
  return std::nullopt;
}

MaybeProblem PlanImport(std::string_view bytes, const std::string& name, const std::vector<Item>& stored,
                        const ImportOptions& options, ImportPlan& plan) {
  return PlanImport(CsvBytes(bytes, name), stored, options, plan);
}

MaybeProblem PlanImportFile(const std::string& path, const std::vector<Item>& stored, const ImportOptions& options,
                            ImportPlan& plan) {
  return PlanImport(CsvFile(path), stored, options, plan);
}

void AppendItemHeader(std::string& out) {
  AppendCsvLine(out, std::vector<std::string>(kItemHeader.begin(), kItemHeader.end()));
}

void AppendItemLine(std::string& out, const Item& item) {
  std::vector<std::string> fields(kItemFieldCount);
  for (std::size_t i = 0; i < kItemFieldCount; ++i) {
    fields[i] = FieldText(item, static_cast<ItemField>(i));
    if (IsGuarded(fields[i]) || fields[i].starts_with(kGuard)) fields[i].insert(0, 1, kGuard);
  }
  AppendCsvLine(out, fields);
}

void AppendItemLines(std::string& out, const Item& item) {
  for (const Item& line : HistoryLines(item)) AppendItemLine(out, line);
}

std::string ItemsToCsv(const std::vector<Item>& items) {
  std::string out;
  out.reserve(64 + items.size() * 96);
  AppendItemHeader(out);
  for (const Item& item : items) AppendItemLines(out, item);
  return out;
}

MaybeProblem ExportItems(const std::vector<Item>& items, const std::string& path) {
  return WriteWholeFile(path, ItemsToCsv(items));
}

}  // namespace tagwright
