#pragma once
// Bringing the till system's item list in, and writing ours out. An import is planned first
// (what each line of the file would do to the item list) and applied afterwards as a whole
// (ItemStore::Apply), so that the operator sees the plan before anything changes.
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/Problem.h"
#include "items/Csv.h"
#include "items/Item.h"
#include "items/ItemDays.h"

namespace tagwright {

struct ImportOptions {
  CsvOptions csv;
  // Header names of the shop's own (the file's own bytes, in its encoding; compared without
  // regard to the case of ASCII letters and surrounding blanks) and the fields they stand for,
  // on top of kItemHeader.
  std::map<std::string, ItemField> headerNames;
  // The symbology the window prints an item in that names none of its own; empty where it is
  // not known. A line's whole code of it with a wrong check digit is rejected.
  std::string windowSymbology;
  // The day the prices of a line without a valid_from take effect.
  Day today = Today();
};

// The field a column of this header name stands for, as planning reads the header: a name of
// kItemHeader or of options.headerNames (without regard to case and surrounding blanks); none
// where the name stands for no field.
std::optional<ItemField> FieldOfHeader(std::string_view header, const ImportOptions& options);

// What the operator reads of a field of a file in this encoding, in UTF-8.
std::string ForReading(std::string_view field, CsvEncoding encoding);

// Why a line, or an item typed in the item window, cannot be stored: nothing to know its item by
// again (which the import matches lines to, and a till scans).
inline constexpr std::string_view kNoItemKey = "has neither a stock number nor a barcode to know the item by";

enum class LineKind { New, Changed, Unchanged, Rejected };
// What the operator calls a kind of line: "new", "changed", "unchanged", "rejected".
const char* LineKindWords(LineKind kind);

struct PlanLine {
  int line = 0;  // the line of the file
  LineKind kind = LineKind::Rejected;
  // New: the item to add. Changed: the stored item with the file's fields (its id kept).
  // Unchanged: the stored item, one of those the plan was made against (not copied, so that a
  // file of a million unchanged lines costs no second copy of the list). Rejected: none.
  std::shared_ptr<const Item> item;
  std::string reason;  // Rejected: why, in UTF-8 ("the quantity "0" is not ...")
  // Changed and Unchanged: the stored item the line is matched to, one of those the plan was
  // made against.
  const Item* stored = nullptr;
  // New and Changed: the file names no symbology, and the item's barcode, a whole EAN-13, UPC-A
  // or EAN-8 code that the line brings, gave it that one.
  bool symbologyOfCode = false;
  // Changed: the rows the line adds to the item's price history (Item::history has them too),
  // in order; the store stamps them when it stores them. A later line of the same item for a
  // later day (valid_from) adds its rows here, and has no line of its own. New: none, the new
  // item's history being new as a whole.
  std::vector<PriceRow> added;
  // The file has a valid_from column.
  bool dated = false;

  // The line's item; an empty one for a rejected line.
  const Item& Shown() const;
};

// The fields a changed line sets anew, in the order of the list's header; none for other lines.
std::vector<ItemField> ChangedFields(const PlanLine& line);
// What the line does to its item's fields, in the operator's words and UTF-8: each changed field
// as old -> new ("normal price including tax "1,99" -> "2,49"", a price against the one in force
// on its day, and from that day where the file names days), joined by "; ", and a symbology
// that the barcode gave; empty where it changes nothing.
std::string ChangesInWords(const PlanLine& line);

struct ImportPlan {
  char separator = ',';
  CsvEncoding encoding = CsvEncoding::Utf8;
  std::vector<ItemField> fields;            // the fields the file has, in no particular order
  std::vector<std::string> ignoredColumns;  // header names that stand for no field, or for one
                                            // an earlier column has (UTF-8)
  // In the order of the file, the header left out; lines keep their place as more are added.
  std::deque<PlanLine> lines;

  std::size_t Count(LineKind kind) const;
  // The new items whose barcode gave them that symbology ("EAN-13"), a count to each.
  std::map<std::string, std::size_t> NewBySymbologyOfCode() const;
  // One line for the operator: "3 new, 1 changed, 5 unchanged, 2 rejected".
  std::string Summary() const;
};

// Plans the import of a file against the stored items (with their price histories), reading the
// file as a stream; the plan refers to the stored items, which must outlive it. Lines are
// matched to stored items by stock number where the line has one, else by barcode; fields the
// file does not have keep their stored value (a new item's default). The fields of a file in
// Windows-1252 are read as such; a file in UTF-8 brings letters of any script.
//
// A line's prices take effect on its valid_from, else today (options.today): where they differ
// from those in force on that day, the item's price history gets them from that day, a change
// planned for a later day among them; a special price the line changes without promotion days
// of the file's is open. A later line of the same item is a later day of its prices where the
// file has valid_from and the line's is later, so that a list of an item's history (as export
// writes it) comes back as it was; otherwise it is rejected.
//
// A line whose fields cannot be the item's (too long, a NUL byte, a price that is no amount, a
// day that is no day, a unit the list does not know, a batch GS1 cannot carry, a promotion that
// ends before it begins, a barcode of a letter Windows-1252 lacks, a symbology none of the
// window's is, a barcode its symbology cannot hold, a whole EAN or UPC code of a wrong check
// digit) is rejected with why. In a file without a symbology column, an item without a
// symbology whose line brings a barcode that is a whole GTIN-13, GTIN-12 or GTIN-8 (a new item,
// or a barcode changed) gets EAN-13, UPC-A or EAN-8, which print it whatever the window's
// symbology is. A file that cannot be read, is empty or has no column that names a field is a
// problem (reason Input), and the plan is empty.
MaybeProblem PlanImport(const CsvSource& file, const std::vector<Item>& stored, const ImportOptions& options,
                        ImportPlan& plan);
// The same for a file's bytes (name is what problems call the file) and for the file at path.
MaybeProblem PlanImport(std::string_view bytes, const std::string& name, const std::vector<Item>& stored,
                        const ImportOptions& options, ImportPlan& plan);
MaybeProblem PlanImportFile(const std::string& path, const std::vector<Item>& stored, const ImportOptions& options,
                            ImportPlan& plan);

// The items as a file in UTF-8 with the kItemHeader header, comma separated, each a line for
// each day its prices change (valid_from), so that the file imported again, into this list or
// another, gives the same prices on every day. A field that a
// spreadsheet would take for a formula (it begins with =, +, -, @, a tab or a CR) is written
// behind an apostrophe, as is one that begins with an apostrophe; the import takes that one
// apostrophe away again, so that a file written here reads back unchanged.
std::string ItemsToCsv(const std::vector<Item>& items);
// The header line, one line of that file (an item's fields as they are), and the lines of an
// item with its price history: a line for each day it changes (PriceRows.h's HistoryLines).
void AppendItemHeader(std::string& out);
void AppendItemLine(std::string& out, const Item& item);
void AppendItemLines(std::string& out, const Item& item);
// Writes that file whole or not at all (reason Output).
MaybeProblem ExportItems(const std::vector<Item>& items, const std::string& path);

}  // namespace tagwright
