#include "settings/SettingsFields.h"

#include <array>

#include "common/NameTable.h"

namespace tagwright {
namespace {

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
constexpr std::string_view kFontLines[] = {"Company",      "Item Name",     "Inventory No", "Normal Price",
                                           "Special Price", "Barcode",      "Script"};

// Check21 is the barcode set's italic box.
constexpr std::string_view FontColumnCaption(std::string_view field) {
  const std::string_view prefix = field == "Check21" ? "IF" : field.substr(0, 2);
  for (const FontColumn& c : kFontColumns)
    if (c.prefix == prefix) return c.caption;
  return "";
}

// A field of the font table: set is the set's number, 0 to 6.
constexpr SettingsField Font(int n, std::string_view field, int set, std::string_view control,
                             std::string_view value) {
  return {n, field, control, FieldKind::Text, value, 0, FontColumnCaption(field), kFontLines[set]};
}
constexpr SettingsField FontCheck(int n, std::string_view field, int set, std::string_view control, int value) {
  return {n, field, control, FieldKind::Check, "", value, FontColumnCaption(field), kFontLines[set]};
}

// The font blocks follow the window's rows (sets 0, 1, 2, 6, 3, 4, 5), not the set numbers.
constexpr std::array<SettingsField, kSettingsFieldCount> kFields = {{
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
}};

}  // namespace

std::span<const SettingsField> SettingsFields() noexcept { return kFields; }

namespace {

// The sheet looks a field up for every value it reads, some seventy a ticket: names 0 to 69
// are the fields' names, 70 to 139 their controls'.
constexpr std::string_view NameOf(std::size_t i) noexcept {
  return i < kFields.size() ? kFields[i].field : kFields[i - kFields.size()].control;
}
constexpr auto kSlotTable = HashNames<256>(2 * kFields.size(), NameOf);

}  // namespace

const SettingsField* FindSettingsField(std::string_view fieldOrControl) noexcept {
  const int i = FindName(kSlotTable, fieldOrControl, NameOf);
  return i < 0 ? nullptr : &kFields[static_cast<std::size_t>(i) % kFields.size()];
}

std::string_view ControlOf(std::string_view field) noexcept {
  const SettingsField* f = FindSettingsField(field);
  return f != nullptr ? f->control : field;
}

std::string BoxName(std::string_view fieldOrControl) {
  const SettingsField* f = FindSettingsField(fieldOrControl);
  std::string name = "\"";
  name += f != nullptr ? f->caption : fieldOrControl;
  name += '"';
  if (f != nullptr && !f->line.empty()) (name += " of ") += f->line;
  return name;
}

}  // namespace tagwright
