#pragma once
// The settings record's fields: the 70 that the settings file keeps, in the order of the file;
// after them the one the window holds without saving it, and then the ticket lines that the
// lines file beside the settings file keeps (prior price, reduction, unit price, promotion and
// the 2D code). For each its field name, the window's control that holds it, whether it is a
// text or a check box, the value a newly created window holds, and the caption by which the
// window shows it.
#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <string_view>

namespace tagwright {

enum class FieldKind { Text, Check };

struct SettingsField {
  int number;                // 1 to 70, the place in the file; 0 for a field the file does not keep
  std::string_view field;    // the settings record's name: "LSM", "FN5", "Check21"
  std::string_view control;  // the window's control: "Text6", "Combo1", "Check21"
  FieldKind kind;
  std::string_view defaultText;  // text fields; "" for check fields
  int defaultCheck;              // check fields (0, 1 or 2); 0 for text fields
  // The caption the window shows beside the box ("Left Start Margin (twips)"); in the font
  // table, the caption of its column ("Font Color"). The window's labels are these captions.
  std::string_view caption;
  // In the font table, the caption of its row, the ticket line it formats ("Item Name"); else "".
  std::string_view line;
  // Kept by the lines file (LinesFile.h) rather than the settings file.
  bool linesFile = false;
  // A text that takes only these entries, separated by '|' ("None|GS1 DataMatrix|…"); any
  // other text leaves the field as it was. Empty: any text.
  std::string_view choices = "";
};

inline constexpr int kSettingsFieldCount = 70;
// The four text lines of the lines file, nine fields each, and the 2D code's five.
inline constexpr int kTextLineCount = 4;
inline constexpr int kTextLineFieldCount = 9;
inline constexpr int kCodeFieldCount = 5;
inline constexpr int kLinesFieldCount = kTextLineCount * kTextLineFieldCount + kCodeFieldCount;
inline constexpr int kRecordFieldCount = kSettingsFieldCount + 1 + kLinesFieldCount;

// Where a line of the lines file goes: below the price it belongs to, or below one of the
// ticket's lines, named as the font table's rows name them, in the order a ticket draws them.
inline constexpr std::string_view kBelowChoices =
    "Its price|Company|Item Name|Inventory No|Normal Price|Special Price|Script|Barcode";
// The 2D code: none, GS1 data as a GS1 DataMatrix, or as a GS1 Digital Link URI in a QR code;
// below the ticket's last line, or at the offsets within the ticket.
inline constexpr std::string_view kCodeKindChoices = "None|GS1 DataMatrix|QR with GS1 Digital Link";
inline constexpr std::string_view kCodePlaceChoices = "Below the lines|At Left and Top";

// The entry's place in a field's choices, or -1 where it is none of them.
constexpr int ChoiceIndex(std::string_view choices, std::string_view entry) {
  for (int i = 0;; ++i) {
    const std::size_t bar = choices.find('|');
    if (choices.substr(0, bar) == entry) return i;
    if (bar == std::string_view::npos) return -1;
    choices.remove_prefix(bar + 1);
  }
}

namespace fieldtable {

constexpr SettingsField Text(int n, std::string_view field, std::string_view control, std::string_view value,
                             std::string_view caption) {
  return {n, field, control, FieldKind::Text, value, 0, caption, ""};
}
constexpr SettingsField Check(int n, std::string_view field, std::string_view control, int value,
                              std::string_view caption) {
  return {n, field, control, FieldKind::Check, "", value, caption, ""};
}

// The font table: its columns, by the letters that begin their fields' names, and its rows by
// set number (the window shows them in the order 0, 1, 2, 6, 3, 4, 5).
struct FontColumn {
  std::string_view prefix, caption;
};
constexpr FontColumn kFontColumns[] = {
    {"FS", "Font Size"}, {"FC", "Font Color"}, {"FN", "Font Name"}, {"BF", "Bold?"}, {"IF", "Italic?"},
};
constexpr std::string_view kFontLines[] = {"Company",       "Item Name", "Inventory No", "Normal Price",
                                           "Special Price", "Barcode",   "Script"};

// Check21 is the barcode set's italic box.
constexpr std::string_view FontColumnCaption(std::string_view field) {
  const std::string_view prefix = field == "Check21" ? "IF" : field.substr(0, 2);
  for (const FontColumn& c : kFontColumns)
    if (c.prefix == prefix) return c.caption;
  return "";
}

// A field of the font table: set is the set's number, 0 to 6.
constexpr SettingsField Font(int n, std::string_view field, int set, std::string_view control, std::string_view value) {
  return {n, field, control, FieldKind::Text, value, 0, FontColumnCaption(field), kFontLines[set]};
}
constexpr SettingsField FontCheck(int n, std::string_view field, int set, std::string_view control, int value) {
  return {n, field, control, FieldKind::Check, "", value, FontColumnCaption(field), kFontLines[set]};
}

// The lines file's fields: a table of its own, a row a line; each field's control has the
// field's name.
namespace lines {
constexpr std::string_view kPrint = "Print?", kWords = "Words before it", kBelow = "Below",
                           kAsAbove = "As the line above, \u2154 size";
constexpr SettingsField Text(std::string_view field, std::string_view line, std::string_view caption,
                             std::string_view value, std::string_view choices = "") {
  return {0, field, field, FieldKind::Text, value, 0, caption, line, true, choices};
}
constexpr SettingsField Check(std::string_view field, std::string_view line, std::string_view caption, int value) {
  return {0, field, field, FieldKind::Check, "", value, caption, line, true};
}
// A font field of a line: the caption of the font table's column of that prefix.
constexpr SettingsField Font(std::string_view field, std::string_view line, std::string_view prefix,
                             std::string_view value) {
  for (const FontColumn& c : kFontColumns)
    if (c.prefix == prefix) return Text(field, line, c.caption, value);
  throw "no font column has this prefix";
}
constexpr SettingsField FontCheck(std::string_view field, std::string_view line, std::string_view prefix, int value) {
  for (const FontColumn& c : kFontColumns)
    if (c.prefix == prefix) return Check(field, line, c.caption, value);
  throw "no font column has this prefix";
}
}  // namespace lines

// The font blocks follow the window's rows (sets 0, 1, 2, 6, 3, 4, 5), not the set numbers.
inline constexpr std::array<SettingsField, kRecordFieldCount> kRecordFields = {{
    Text(1, "LSM", "Text6", "500", "Left Start Margin (twips)"),
    Text(2, "TSM", "Text8", "500", "Top Start Margin (twips)"),
    Text(3, "GBC", "Text3", "2000", "Column Gap (twips)"),
    Text(4, "GBR", "Text7", "500", "Row gap (twips)"),
    Text(5, "Across", "Combo2", "3", "# Impressions across"),
    Text(6, "Down", "Combo4", "6", "# Impressions down"),
    Text(7, "NoOfPages", "Combo6", "1", "Number of pages"),
    Text(8, "LorP", "List1", "", "Orientation"),
    Check(9, "Coy", "Check25", 1, "Company"),
    Check(10, "ItemName", "Check3", 1, "Item Name"),
    Check(11, "StockNo", "Check4", 1, "Stock No"),
    Check(12, "ScriptOn", "Check11", 1, "Script"),
    Check(13, "NPET", "Check6", 1, "Normal Price Excl Tax"),
    Check(14, "NPIT", "Check7", 1, "Normal Price Incl Tax"),
    Check(15, "SPET", "Check8", 0, "Special Price Excl Tax"),
    Check(16, "SPIT", "Check9", 0, "Special Price Incl Tax"),
    Check(17, "SPText", "Check10", 0, "Special Price Text"),
    Check(18, "BC", "Check5", 1, "Barcode"),
    Check(19, "Strikeout", "Check16", 0, "Strike-thru Normal Price?"),
    Text(20, "Company", "Text16", "", "Company"),
    Text(21, "Text2", "Text2", "", "Item  Name"),
    Text(22, "Text4", "Text4", "", "Inventory number"),
    Text(23, "Script", "Text5", "", "Script"),
    Text(24, "Invent", "Text13", "Inv No", "Inventory number caption"),
    Text(25, "ExclTax", "Text14", "excl tax", "Excl tax word"),
    Text(26, "InclTax", "Text15", "incl tax", "Incl tax word"),
    Text(27, "Text9", "Text9", "", "Normal Price Excl Tax"),
    Text(28, "Text10", "Text10", "", "Normal Price Incl Tax"),
    Text(29, "NormalPP", "Combo23", "", "Normal Price Prefix"),
    Text(30, "Text11", "Text11", "", "Special Price Excl Tax"),
    Text(31, "Text12", "Text12", "", "Special Price Incl Tax"),
    Text(32, "SpecialPP", "Combo10", "", "Special Price Prefix"),
    Font(33, "FS0", 0, "Combo26", "8"),
    Font(34, "FS1", 1, "Combo14", "12"),
    Font(35, "FS2", 2, "Combo8", "8"),
    Font(36, "FS6", 6, "Combo13", "8"),
    Font(37, "FS3", 3, "Combo21", "12"),
    Font(38, "FS4", 4, "Combo12", "12"),
    Font(39, "FS5", 5, "Combo5", "24"),
    Font(40, "FC0", 0, "Combo25", "0"),
    Font(41, "FC1", 1, "Combo17", "13"),
    Font(42, "FC2", 2, "Combo18", "0"),
    Font(43, "FC6", 6, "Combo19", "0"),
    Font(44, "FC3", 3, "Combo20", "9"),
    Font(45, "FC4", 4, "Combo11", "12"),
    Font(46, "FC5", 5, "Combo3", "0"),
    Font(47, "FN0", 0, "Combo24", "Times New Roman"),
    Font(48, "FN1", 1, "Combo9", "Arial"),
    Font(49, "FN2", 2, "Combo7", "Arial"),
    Font(50, "FN6", 6, "Combo16", "Arial"),
    Font(51, "FN3", 3, "Combo22", "Arial"),
    Font(52, "FN4", 4, "Combo15", "Arial"),
    Font(53, "FN5", 5, "Combo1", "b28n"),
    FontCheck(54, "BF0", 0, "Check24", 0),
    FontCheck(55, "BF1", 1, "Check2", 0),
    FontCheck(56, "BF2", 2, "Check14", 0),
    FontCheck(57, "BF6", 6, "Check12", 0),
    FontCheck(58, "BF3", 3, "Check15", 1),
    FontCheck(59, "BF4", 4, "Check13", 1),
    FontCheck(60, "BF5", 5, "Check1", 0),
    FontCheck(61, "IF0", 0, "Check23", 0),
    FontCheck(62, "IF1", 1, "Check22", 1),
    FontCheck(63, "IF2", 2, "Check18", 0),
    FontCheck(64, "IF6", 6, "Check20", 0),
    FontCheck(65, "IF3", 3, "Check17", 0),
    FontCheck(66, "IF4", 4, "Check19", 0),
    FontCheck(67, "Check21", 5, "Check21", 0),  // the barcode set's italic box has no field name of its own
    Text(68, "T1", "ctype", "", "Barcode Type"),
    Check(69, "CheckDigit", "CheckDigit", 1, "Include check-digits"),
    Text(70, "Text1", "Text1", "", "Barcode Text"),
    // Beyond the file: the window holds it, and the sheet reads it.
    Text(0, "AutoCount", "Combo27", "No change", "Inventory item count before auto-change"),
    // The lines file's. Where it is missing the lines that the law asks for are on: a reduced
    // ticket's prior price and an item's unit price, each below its price in that price's font
    // at two thirds of its size.
    lines::Check("PriorOn", "Prior Price", lines::kPrint, 1),
    lines::Text("PriorWords", "Prior Price", lines::kWords, "Lowest price of the last 30 days:"),
    lines::Text("PriorBelow", "Prior Price", lines::kBelow, "Its price", kBelowChoices),
    lines::Check("PriorAsAbove", "Prior Price", lines::kAsAbove, 1),
    lines::Font("PriorFS", "Prior Price", "FS", "8"),
    lines::Font("PriorFC", "Prior Price", "FC", "0"),
    lines::Font("PriorFN", "Prior Price", "FN", "Arial"),
    lines::FontCheck("PriorBF", "Prior Price", "BF", 0),
    lines::FontCheck("PriorIF", "Prior Price", "IF", 0),
    lines::Check("ReductionOn", "Reduction", lines::kPrint, 0),
    lines::Text("ReductionWords", "Reduction", lines::kWords, ""),
    lines::Text("ReductionBelow", "Reduction", lines::kBelow, "Its price", kBelowChoices),
    lines::Check("ReductionAsAbove", "Reduction", lines::kAsAbove, 1),
    lines::Font("ReductionFS", "Reduction", "FS", "8"),
    lines::Font("ReductionFC", "Reduction", "FC", "12"),
    lines::Font("ReductionFN", "Reduction", "FN", "Arial"),
    lines::FontCheck("ReductionBF", "Reduction", "BF", 1),
    lines::FontCheck("ReductionIF", "Reduction", "IF", 0),
    lines::Check("UnitOn", "Unit Price", lines::kPrint, 1),
    lines::Text("UnitWords", "Unit Price", lines::kWords, ""),
    lines::Text("UnitBelow", "Unit Price", lines::kBelow, "Its price", kBelowChoices),
    lines::Check("UnitAsAbove", "Unit Price", lines::kAsAbove, 1),
    lines::Font("UnitFS", "Unit Price", "FS", "8"),
    lines::Font("UnitFC", "Unit Price", "FC", "0"),
    lines::Font("UnitFN", "Unit Price", "FN", "Arial"),
    lines::FontCheck("UnitBF", "Unit Price", "BF", 0),
    lines::FontCheck("UnitIF", "Unit Price", "IF", 0),
    lines::Check("PromotionOn", "Promotion", lines::kPrint, 0),
    lines::Text("PromotionWords", "Promotion", lines::kWords, "Offer valid"),
    lines::Text("PromotionBelow", "Promotion", lines::kBelow, "Its price", kBelowChoices),
    lines::Check("PromotionAsAbove", "Promotion", lines::kAsAbove, 1),
    lines::Font("PromotionFS", "Promotion", "FS", "8"),
    lines::Font("PromotionFC", "Promotion", "FC", "0"),
    lines::Font("PromotionFN", "Promotion", "FN", "Arial"),
    lines::FontCheck("PromotionBF", "Promotion", "BF", 0),
    lines::FontCheck("PromotionIF", "Promotion", "IF", 0),
    // The 2D code: off where the lines file is missing. Its module is never drawn below the
    // least that a till is asked to read.
    lines::Text("CodeKind", "2D Code", "Kind", "None", kCodeKindChoices),
    lines::Text("CodeModule", "2D Code", "Module Size (mm)", "0.495"),
    lines::Text("CodePlace", "2D Code", "Place", "Below the lines", kCodePlaceChoices),
    lines::Text("CodeLeft", "2D Code", "Left within the ticket (twips)", "0"),
    lines::Text("CodeTop", "2D Code", "Top within the ticket (twips)", "0"),
}};
static_assert(std::ranges::none_of(kRecordFields, [](const SettingsField& f) { return f.field.empty(); }),
              "every field of the record is in the table");

}  // namespace fieldtable

// Every field of the record: the file's 70 in file order, then the window's own.
using fieldtable::kRecordFields;

// The 70 fields in file order, with a new window's values. T1's value is "": only the
// window's loading makes it "Code 39".
std::span<const SettingsField> SettingsFields() noexcept;

// The field whose field name or control name equals the text exactly (case-sensitive), or
// nothing. No field's name is another field's control name, so the answer is never ambiguous.
const SettingsField* FindSettingsField(std::string_view fieldOrControl) noexcept;

// The control that holds a field ("NoOfPages" gives "Combo6"); a name that is no field's is
// given back as it is.
std::string_view ControlOf(std::string_view field) noexcept;

// How a sentence for the operator names a field's box: its caption in double quotes, followed
// in the font table by the line it formats: "Left Start Margin (twips)", "Font Color" of Item
// Name. A name that is no field's is given back in quotes as it is.
std::string BoxName(std::string_view fieldOrControl);
std::string BoxName(const SettingsField& field);

}  // namespace tagwright
