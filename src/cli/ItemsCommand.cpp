#include "cli/ItemsCommand.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <vector>

#include "cli/CommandLine.h"
#include "cli/ExitStatus.h"
#include "cli/ItemSelection.h"
#include "cli/Messages.h"
#include "common/Cp1252.h"
#include "items/ColumnNames.h"
#include "items/Csv.h"
#include "items/HeaderMemoryFile.h"
#include "items/ItemExport.h"
#include "items/ItemImport.h"
#include "items/ItemStore.h"
#include "items/PriceRows.h"
#include "settings/SettingsFile.h"

namespace tagwright {
namespace {

constexpr std::string_view kItemsUsage = R"(Usage:
  tagwright-cli items import [--items DB] [--map HEADER=FIELD,...]
                             [--settings FILE] [--] FILE
  tagwright-cli items export [--items DB] [--selection changed|all] --out FILE
  tagwright-cli items list [--items DB] [--selection changed|all] [--json]
  tagwright-cli items history [--items DB] [--json] STOCK_NO

The shop's item list, kept in the SQLite file DB, or on a PostgreSQL server
that several tills share where DB is a URI "postgresql://user@host:port/dbname"
(with ?sslmode=... and the like; the password comes from ~/.pgpass,
PGPASSWORD or a service file, never from the URI). Default: "Items/Location"
in ~/.config/Tagwright/Tagwright.conf, else the program's own file
$XDG_DATA_HOME/Tagwright/items.sqlite.

import reads a till system's item list FILE (comma, semicolon or tab separated,
UTF-8 or Windows-1252, a header line naming the columns), shows what it does
(new, changed, unchanged and rejected lines, and why each rejected line is)
and then stores the new and changed items, all at once or none of them. Lines
are matched to stored items by stock number, else by barcode; each changed
field is shown as old -> new.

A column whose header is not the list's own (see export) fills the field that
--map names for it, else the one the same header filled at an earlier import,
else the one a common header word of tills names ("EAN", "Bezeichnung",
"Prix TTC", "Ilość"); the plan shows what each such column fills, and
once the import went through the choices are kept in Tagwright.conf.

  --map 'EAN=barcode,Preis=normal_price_incl'
                       header names in the file's own words, each with a field
                       name of the list's own header; "Preis=" leaves the
                       column out
  --settings FILE      the settings whose symbology prints the items that name
                       none (default: VomoSett.txt in the working directory,
                       where there is one)

In a file without a symbology column, a barcode that is a whole EAN-13, UPC-A
or EAN-8 code, check digit included, gives its new item that symbology. A whole
code of a wrong check digit is rejected with the right one named: under the
line's symbology, or for an item without one under the settings'.

Prices are kept with the day they take effect: the line's valid_from
(YYYY-MM-DD, or D.M.YYYY), else the day of the import, a later day planning a
change. The list keeps every price it was given (items history shows them), so
that a reduced ticket shows the lowest price of the days before it. Further
columns: special_from and special_to (the special price's first and last day;
empty: open), net_quantity and unit (g, kg, ml, cl, l, mm, cm, m, m², m³,
piece, oz, lb, fl oz, ft, sq ft, cu ft) for the unit price, perishable (yes or
no), and batch, expiry and best_before for the 2D code. A day that is no day,
a unit the list does not know or a batch GS1 cannot carry rejects the line.

export writes the selection to FILE as a comma separated UTF-8 item list with
the header that import knows, an item a line for each day its prices change
(valid_from), so that importing the file again, here or into another list,
gives the same prices on every day; list writes it on standard output the same
way, or with --json as one JSON array of objects keyed by that header's names
(the prices as last set, without valid_from), with id, changed_at and
printed_at (milliseconds since 1970 UTC; null: never).

history writes every price the list keeps of the item of STOCK_NO, in the
order of the days they take effect: valid_from, kind (normal or special),
price_excl, price_incl, special_from, special_to and recorded_at (when it was
stored, milliseconds since 1970 UTC), comma separated under that header, or
with --json as one object with the item's id and stock_no and its history.

  --selection changed  the items this till never printed, or changed since it
                       last did (the till is "Items/Till" in Tagwright.conf,
                       else the host name)
  --selection all      every item (the default)

Exit status:
  0  done
  1  FILE or the item list could not be read, or the item list not written
  2  the command line was wrong
  3  the output could not be written
  4  import: nothing to store (every line unchanged or rejected)
)";

constexpr std::string_view kItemsWords = "items takes the word import, export, list or history";

int ReadItemsLine(std::span<const std::string> args, std::span<const Option> options, std::ostream& out,
                  std::ostream& err, bool& help, const OperandTaker& operand = {}) {
  if (const UsageMessage message = ReadCommandLine(args, options, operand))
    return ReportUsageError(err, *message, "items");
  if (help) return ShowUsage(out, err, kItemsUsage);
  return -1;
}

// The file's header line as the operator reads it (UTF-8), and as its bytes; none where the
// file cannot be read, which planning then says.
struct FileHeader {
  std::vector<std::string> raw, shown;
};
FileHeader ReadFileHeader(const std::string& path) {
  CsvTable table;
  FileHeader header;
  if (ReadCsv(CsvFile(path), {}, table, 1) || table.records.empty()) return header;
  header.raw = std::move(table.records[0].fields);
  for (const std::string& name : header.raw) header.shown.push_back(ForReading(name, table.encoding));
  return header;
}

void ShowPlan(std::ostream& out, const ImportPlan& plan, const FileHeader& header,
              const std::vector<ColumnChoice>& choices) {
  out << plan.Summary() << '\n';
  for (std::size_t i = 0; i < choices.size(); ++i)
    if (choices[i].field && choices[i].source != ColumnSource::ListHeader)
      out << "column \"" << ShownText(header.shown[i]) << "\" fills the " << ItemFieldWords(*choices[i].field) << " ("
          << ColumnSourceWords(choices[i].source) << ")\n";
  for (const std::string& column : plan.ignoredColumns) out << "column \"" << ShownText(column) << "\" ignored\n";
  for (const auto& [symbology, count] : plan.NewBySymbologyOfCode())
    out << "symbology " << ShownText(symbology) << " given to " << count << " new item" << (count == 1 ? "" : "s")
        << ", whose barcode" << (count == 1 ? " is a whole code" : "s are whole codes") << " of it\n";
  for (const PlanLine& line : plan.lines) {
    if (line.kind == LineKind::Changed)
      out << "line " << line.line << " changed: " << ShownText(ChangesInWords(line)) << '\n';
    if (line.kind == LineKind::Rejected) out << "line " << line.line << " rejected: " << ShownText(line.reason) << '\n';
  }
}

int RunImport(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
  bool help = false;
  std::optional<std::string> path, file, settingsFile;
  HeaderFields told;
  const Option options[] = {HelpOption(help), ValueOption("--items", path), ValueOption("--settings", settingsFile),
                            ValueOption("--map", [&told](std::string_view value) -> UsageMessage {
                              if (std::optional<std::string> why = ReadColumnMap(value, told)) return "--map: " + *why;
                              return std::nullopt;
                            })};
  const auto operand = [&file](const std::string& word) -> UsageMessage {
    if (file) return "items import takes one FILE, not also \"" + ShownText(word) + "\"";
    file = word;
    return std::nullopt;
  };
  if (const int status = ReadItemsLine(args, options, out, err, help, operand); status >= 0) return status;
  if (!file) return ReportUsageError(err, "items import needs the FILE to import", "items");

  // The symbology that prints the items naming none: the settings' (a new window's without them).
  TicketSettings window = TicketSettings::Loaded();
  if (RestoreSettings(window, settingsFile.value_or(std::string(kSettingsFileName))).outcome !=
          RestoreOutcome::Restored &&
      settingsFile)
    return ReportUsageError(err, "the settings file " + ShownText(*settingsFile) + " could not be read", "items");
  const FileHeader header = ReadFileHeader(*file);
  // A file that cannot be read is said by planning; a map of one that can names its columns.
  for (const HeaderFields::Entry& entry : told.Entries())
    if (!header.raw.empty() && std::none_of(header.shown.begin(), header.shown.end(), [&](const std::string& name) {
          return FoldedHeader(name) == FoldedHeader(entry.header);
        }))
      return ReportUsageError(err,
                              "--map names the column \"" + ShownText(entry.header) + "\", which the header of " +
                                  ShownText(*file) + " lacks",
                              "items");

  ItemStore store;
  std::vector<Item> stored;
  if (const MaybeProblem problem = ReadSelection(store, path, ItemSelection::All, stored))
    return ReportProblem(err, *problem);
  HeaderFields remembered = RememberedColumns();
  const std::vector<ColumnChoice> choices = ChooseColumns(header.shown, told, remembered);
  ImportOptions importOptions;
  UseColumnChoices(header.raw, choices, importOptions);
  importOptions.windowSymbology = window.Text(fields::T1);
  ImportPlan plan;
  if (const MaybeProblem problem = PlanImportFile(*file, stored, importOptions, plan))
    return ReportProblem(err, *problem);
  ShowPlan(out, plan, header, choices);
  const bool nothing = plan.Count(LineKind::New) + plan.Count(LineKind::Changed) == 0;
  if (!nothing) {
    if (const MaybeProblem problem = store.Apply(plan)) return ReportProblem(err, *problem);
  }
  // The columns as this import took them fill themselves next time.
  KeepColumnsOfImport(header.shown, choices, remembered);
  if (nothing) {
    out << "nothing to store\n";
    return FinishOutput(out, err, kExitNothingDone);
  }
  out << "stored\n";
  return FinishOutput(out, err, kExitOk);
}

nlohmann::json AsJson(const Item& item) {
  nlohmann::json j = {{"id", item.id}};
  for (std::size_t f = 0; f < kItemFieldCount; ++f) {
    const auto field = static_cast<ItemField>(f);
    const std::string key(kItemHeader[f]);
    if (field == ItemField::ValidFrom) continue;  // a line's, not the item's
    if (field == ItemField::Quantity) {
      j[key] = item.quantity;
    } else if (field == ItemField::Perishable) {
      j[key] = item.perishable;
    } else {
      j[key] = *ItemText(item, field);
    }
  }
  j["changed_at"] = item.changedAt;
  j["printed_at"] = item.printedAt ? nlohmann::json(*item.printedAt) : nlohmann::json(nullptr);
  return j;
}

// export (out: the file) and list (out: standard output).
int RunWriteOut(std::string_view command, std::span<const std::string> args, std::ostream& out, std::ostream& err) {
  bool help = false, json = false;
  std::optional<std::string> path, outFile;
  std::optional<ItemSelection> selection;
  std::vector<Option> options = {HelpOption(help), ValueOption("--items", path), SelectionOption(selection)};
  if (command == "export") {
    options.push_back(ValueOption("--out", outFile));
  } else {
    options.push_back(FlagOption("--json", json));
  }
  if (const int status = ReadItemsLine(args, options, out, err, help); status >= 0) return status;
  if (command == "export" && !outFile) return ReportUsageError(err, "items export needs --out FILE", "items");

  // Written as it is read, a page of items at a time, from one state of the list.
  ItemStore store;
  std::vector<std::int64_t> ids;
  if (const MaybeProblem problem = ReadSelectionIds(store, path.value_or(ItemStore::ConfiguredLocation()),
                                                    selection.value_or(ItemSelection::All), ids))
    return ReportProblem(err, *problem);
  if (outFile) {
    if (const MaybeProblem problem = ExportItems(store, ids, *outFile)) return ReportProblem(err, *problem);
    return kExitOk;
  }
  std::string text;
  if (json) {
    out << '[';
  } else {
    AppendItemHeader(text);
    out << text;
  }
  bool first = true;
  const MaybeProblem problem = store.ForEach(ids, [&](const Item& item) {
    if (json) {
      out << (first ? "" : ",") << AsJson(item).dump();
    } else {
      text.clear();
      AppendItemLines(text, item);
      out << text;
    }
    first = false;
    return bool(out);
  });
  if (json) out << "]\n";
  if (problem) return ReportProblem(err, *problem);
  return FinishOutput(out, err, kExitOk);
}

// The history's rows in the order of their days, each as a list file's fields.
constexpr std::string_view kHistoryHeader[] = {"valid_from",   "kind",       "price_excl", "price_incl",
                                               "special_from", "special_to", "recorded_at"};

std::vector<std::string> HistoryFields(const PriceRow& row) {
  const auto day = [](const std::optional<Day>& d) { return d ? DayText(*d) : std::string(); };
  return {DayText(row.from), PriceKindName(row.kind),       row.excl, row.incl, day(row.first),
          day(row.last),     std::to_string(row.recordedAt)};
}

int RunHistory(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
  bool help = false, json = false;
  std::optional<std::string> path, stockNo;
  const Option options[] = {HelpOption(help), ValueOption("--items", path), FlagOption("--json", json)};
  const auto operand = [&stockNo](const std::string& word) -> UsageMessage {
    if (stockNo) return "items history takes one STOCK_NO, not also \"" + ShownText(word) + "\"";
    stockNo = word;
    return std::nullopt;
  };
  if (const int status = ReadItemsLine(args, options, out, err, help, operand); status >= 0) return status;
  if (!stockNo) return ReportUsageError(err, "items history needs the STOCK_NO of the item", "items");
  ItemStore store;
  Item item;
  if (MaybeProblem problem = path ? store.Open(*path) : store.Open()) return ReportProblem(err, *problem);
  if (MaybeProblem problem = store.GetByStockNo(*stockNo, item)) return ReportProblem(err, *problem);
  std::vector<const PriceRow*> rows;
  for (const PriceRow& row : item.history) rows.push_back(&row);
  std::stable_sort(rows.begin(), rows.end(), [](const PriceRow* a, const PriceRow* b) { return a->from < b->from; });
  if (json) {
    nlohmann::json history = nlohmann::json::array();
    for (const PriceRow* row : rows) {
      const std::vector<std::string> fields = HistoryFields(*row);
      nlohmann::json entry;
      for (std::size_t i = 0; i < fields.size(); ++i) entry[std::string(kHistoryHeader[i])] = fields[i];
      entry["recorded_at"] = row->recordedAt;
      history.push_back(std::move(entry));
    }
    out << nlohmann::json{{"id", item.id}, {"stock_no", item.stockNo}, {"history", history}}.dump() << '\n';
  } else {
    std::string text;
    AppendCsvLine(text, std::vector<std::string>(std::begin(kHistoryHeader), std::end(kHistoryHeader)));
    for (const PriceRow* row : rows) AppendCsvLine(text, HistoryFields(*row));
    out << text;
  }
  return FinishOutput(out, err, kExitOk);
}

}  // namespace

int RunItemsCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
  if (!args.empty() && (args[0] == "--help" || args[0] == "help")) return ShowUsage(out, err, kItemsUsage);
  if (args.empty()) return ReportUsageError(err, kItemsWords, "items");
  const std::span<const std::string> words = args.subspan(1);
  if (args[0] == "import") return RunImport(words, out, err);
  if (args[0] == "export" || args[0] == "list") return RunWriteOut(args[0], words, out, err);
  if (args[0] == "history") return RunHistory(words, out, err);
  return ReportUsageError(err, kItemsWords, "items");
}

}  // namespace tagwright
