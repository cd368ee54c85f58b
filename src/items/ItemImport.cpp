#include "items/ItemImport.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <unordered_map>

#include "barcode/TillCodes.h"
#include "common/Cp1252.h"
#include "common/WholeFile.h"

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

// The line's fields put into item; gives why not where they cannot be.
std::string FillItem(const CsvRecord& record, const std::vector<Column>& columns, std::size_t headerSize,
                     CsvEncoding encoding, Item& item) {
  if (record.fields.size() > headerSize)
    return "has " + std::to_string(record.fields.size()) + " fields where the header has " + std::to_string(headerSize);
  for (const Column& column : columns) {
    // Fields missing at the end of a short line are empty, as some tills leave them out.
    const std::string_view raw = Unguarded(
        column.index < record.fields.size() ? std::string_view(record.fields[column.index]) : std::string_view());
    if (column.field == ItemField::Quantity) {
      if (raw.empty()) continue;
      const std::optional<int> quantity = ReadQuantity(raw);
      if (!quantity) return BadQuantity(ForReading(raw, encoding));
      item.quantity = *quantity;
      continue;
    }
    std::string* text = ItemText(item, column.field);
    *text = encoding == CsvEncoding::Windows1252 ? Cp1252ToUtf8(raw) : std::string(raw);
    if (std::string why = FieldProblem(column.field, *text); !why.empty()) return why;
  }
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
    const std::string* before = ItemText(*line.stored, field);
    const bool changed =
        before != nullptr ? *before != *ItemText(*line.item, field) : line.stored->quantity != line.item->quantity;
    if (changed) fields.push_back(field);
  }
  return fields;
}

std::string ChangesInWords(const PlanLine& line) {
  const auto value = [](const Item& item, ItemField field) {
    const std::string* text = ItemText(item, field);
    return text != nullptr ? "\"" + *text + "\"" : std::to_string(item.quantity);
  };
  std::string words;
  const auto add = [&words](const std::string& change) { words += (words.empty() ? "" : "; ") + change; };
  bool symbologySaid = false;
  for (const ItemField field : ChangedFields(line)) {
    std::string change =
        std::string(ItemFieldWords(field)) + " " + value(*line.stored, field) + " -> " + value(*line.item, field);
    if (field == ItemField::Symbology && line.symbologyOfCode) {
      change += ", as its barcode is a whole code of it";
      symbologySaid = true;
    }
    add(change);
  }
  if (line.symbologyOfCode && !symbologySaid && line.item != nullptr)
    add(std::string(ItemFieldWords(ItemField::Symbology)) + " " + value(*line.item, ItemField::Symbology) +
        ", as its barcode is a whole code of it");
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
  // The lines taken so far, by what they are known by, so that no item is set twice. Items of
  // different stock numbers may share a barcode, so only lines known by their barcode count.
  // The keys are the plan's own texts, which keep their place as lines are added.
  std::unordered_map<std::string_view, int> seenStockNo, seenBarcode;
  std::unordered_map<std::int64_t, int> seenId;

  bool header = true, namesSymbologies = false;
  std::vector<Column> columns;
  std::size_t headerSize = 0;
  MaybeProblem problem;
  CsvShape shape;
  MaybeProblem reading = ReadCsv(file, options.csv, shape, [&](CsvRecord&& record) {
    if (header) {
      header = false;
      headerSize = record.fields.size();
      bool has[kItemFieldCount] = {};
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
      namesSymbologies = has[static_cast<std::size_t>(ItemField::Symbology)];
      if (columns.empty())
        problem = Problem{Problem::Reason::Input, name + ": no column of the header line names an item field"};
      return !problem;
    }
    PlanLine& line = plan.lines.emplace_back();
    line.line = record.line;
    Item fromFile;
    if (std::string why = FillItem(record, columns, headerSize, shape.encoding, fromFile); !why.empty()) {
      line.reason = std::move(why);
      return true;
    }
    const bool byStock = !fromFile.stockNo.empty();
    const std::string& key = byStock ? fromFile.stockNo : fromFile.barcode;
    if (key.empty()) {
      line.reason = "has neither a stock number nor a barcode to know the item by";
      return true;
    }
    if (auto it = seenStockNo.find(fromFile.stockNo); byStock && it != seenStockNo.end()) {
      line.reason = EarlierLineHas(ItemField::StockNo, fromFile.stockNo, it->second);
      return true;
    }
    if (auto it = seenBarcode.find(fromFile.barcode); !byStock && it != seenBarcode.end()) {
      line.reason = EarlierLineHas(ItemField::Barcode, fromFile.barcode, it->second);
      return true;
    }
    const Item* match = nullptr;
    if (byStock) {
      if (const auto found = byStockNo.find(key); found != byStockNo.end()) match = found->second;
    } else if (const auto found = byBarcode.find(key); found != byBarcode.end()) {
      match = found->second.Match();
      if (!match) {
        line.reason = SharedBarcode(key);
        return true;
      }
    }
    Item item;
    if (!match) {
      item = std::move(fromFile);
    } else {
      if (auto it = seenId.find(match->id); it != seenId.end()) {
        line.reason = "is the same item as line " + std::to_string(it->second);
        return true;
      }
      item = *match;
      for (const Column& column : columns) {
        if (column.field == ItemField::Quantity) {
          if (column.index < record.fields.size() && !record.fields[column.index].empty())
            item.quantity = fromFile.quantity;
        } else {
          *ItemText(item, column.field) = *ItemText(fromFile, column.field);
        }
      }
    }
    if (item.symbology.empty()) {
      // A barcode the line brings prints in its own symbology where it is a till's whole code
      // and the file names no symbologies (where it does, as the list's export, none is the
      // window's); one the item keeps prints as it did.
      const bool brought = !match || item.barcode != match->barcode;
      const std::string_view ofCode = brought && !namesSymbologies ? SymbologyOfCode(item.barcode) : "";
      if (!ofCode.empty()) {
        item.symbology = ofCode;
        line.symbologyOfCode = true;
      } else if (std::string why = WrongCheckDigit(item.barcode, options.windowSymbology); !why.empty()) {
        line.reason = std::move(why);
        return true;
      }
    }
    // The item as it would be stored: its symbology may be the stored item's.
    if (std::string why = ItemProblem(item); !why.empty()) {
      line.reason = std::move(why);
      return true;
    }
    if (!match) {
      line.kind = LineKind::New;
    } else {
      line.stored = match;
      seenId.emplace(match->id, line.line);
      line.kind = item.SameContent(*match) ? LineKind::Unchanged : LineKind::Changed;
    }
    if (line.kind == LineKind::Unchanged) {
      line.item = std::shared_ptr<const Item>(std::shared_ptr<const Item>(), match);
    } else {
      line.item = std::make_shared<const Item>(std::move(item));
    }
    if (byStock) {
      seenStockNo.emplace(line.Shown().stockNo, line.line);
    } else {
      seenBarcode.emplace(line.Shown().barcode, line.line);
    }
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
    const auto field = static_cast<ItemField>(i);
    fields[i] = field == ItemField::Quantity ? std::to_string(item.quantity) : *ItemText(item, field);
    if (IsGuarded(fields[i]) || fields[i].starts_with(kGuard)) fields[i].insert(0, 1, kGuard);
  }
  AppendCsvLine(out, fields);
}

std::string ItemsToCsv(const std::vector<Item>& items) {
  std::string out;
  out.reserve(64 + items.size() * 96);
  AppendItemHeader(out);
  for (const Item& item : items) AppendItemLine(out, item);
  return out;
}

MaybeProblem ExportItems(const std::vector<Item>& items, const std::string& path) {
  return WriteWholeFile(path, ItemsToCsv(items));
}

}  // namespace tagwright
