#include "settings/SettingsFields.h"

#include <array>

#include "common/NameTable.h"

namespace tagwright {
namespace {

constexpr SettingsField Text(int n, std::string_view field, std::string_view control,
                             std::string_view value) {
  return {n, field, control, FieldKind::Text, value, 0};
}
constexpr SettingsField Check(int n, std::string_view field, std::string_view control, int value) {
  return {n, field, control, FieldKind::Check, "", value};
}

// The font blocks follow the window's rows (sets 0, 1, 2, 6, 3, 4, 5), not the set numbers.
constexpr std::array<SettingsField, kSettingsFieldCount> kFields = {{
    Text(1, "LSM", "Text6", "500"),
    Text(2, "TSM", "Text8", "500"),
    Text(3, "GBC", "Text3", "2000"),
    Text(4, "GBR", "Text7", "500"),
    Text(5, "Across", "Combo2", "3"),
    Text(6, "Down", "Combo4", "6"),
    Text(7, "NoOfPages", "Combo6", "1"),
    Text(8, "LorP", "List1", ""),
    Check(9, "Coy", "Check25", 1),
    Check(10, "ItemName", "Check3", 1),
    Check(11, "StockNo", "Check4", 1),
    Check(12, "ScriptOn", "Check11", 1),
    Check(13, "NPET", "Check6", 1),
    Check(14, "NPIT", "Check7", 1),
    Check(15, "SPET", "Check8", 0),
    Check(16, "SPIT", "Check9", 0),
    Check(17, "SPText", "Check10", 0),
    Check(18, "BC", "Check5", 1),
    Check(19, "Strikeout", "Check16", 0),
    Text(20, "Company", "Text16", ""),
    Text(21, "Text2", "Text2", ""),
    Text(22, "Text4", "Text4", ""),
    Text(23, "Script", "Text5", ""),
    Text(24, "Invent", "Text13", "Inv No"),
    Text(25, "ExclTax", "Text14", "excl tax"),
    Text(26, "InclTax", "Text15", "incl tax"),
    Text(27, "Text9", "Text9", ""),
    Text(28, "Text10", "Text10", ""),
    Text(29, "NormalPP", "Combo23", ""),
    Text(30, "Text11", "Text11", ""),
    Text(31, "Text12", "Text12", ""),
    Text(32, "SpecialPP", "Combo10", ""),
    Text(33, "FS0", "Combo26", "8"),
    Text(34, "FS1", "Combo14", "12"),
    Text(35, "FS2", "Combo8", "8"),
    Text(36, "FS6", "Combo13", "8"),
    Text(37, "FS3", "Combo21", "12"),
    Text(38, "FS4", "Combo12", "12"),
    Text(39, "FS5", "Combo5", "24"),
    Text(40, "FC0", "Combo25", "0"),
    Text(41, "FC1", "Combo17", "13"),
    Text(42, "FC2", "Combo18", "0"),
    Text(43, "FC6", "Combo19", "0"),
    Text(44, "FC3", "Combo20", "9"),
    Text(45, "FC4", "Combo11", "12"),
    Text(46, "FC5", "Combo3", "0"),
    Text(47, "FN0", "Combo24", "Times New Roman"),
    Text(48, "FN1", "Combo9", "Arial"),
    Text(49, "FN2", "Combo7", "Arial"),
    Text(50, "FN6", "Combo16", "Arial"),
    Text(51, "FN3", "Combo22", "Arial"),
    Text(52, "FN4", "Combo15", "Arial"),
    Text(53, "FN5", "Combo1", "b28n"),
    Check(54, "BF0", "Check24", 0),
    Check(55, "BF1", "Check2", 0),
    Check(56, "BF2", "Check14", 0),
    Check(57, "BF6", "Check12", 0),
    Check(58, "BF3", "Check15", 1),
    Check(59, "BF4", "Check13", 1),
    Check(60, "BF5", "Check1", 0),
    Check(61, "IF0", "Check23", 0),
    Check(62, "IF1", "Check22", 1),
    Check(63, "IF2", "Check18", 0),
    Check(64, "IF6", "Check20", 0),
    Check(65, "IF3", "Check17", 0),
    Check(66, "IF4", "Check19", 0),
    Check(67, "Check21", "Check21", 0),  // the barcode set's italic box has no field name of its own
    Text(68, "T1", "ctype", ""),
    Check(69, "CheckDigit", "CheckDigit", 1),
    Text(70, "Text1", "Text1", ""),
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

}  // namespace tagwright
