#pragma once
// The ticket settings as values: every setting of the main window that the sheet, the print
// run, the settings file and the command line read, each addressed by a typed handle made from
// the field table at compile time, so that a misspelt field does not compile. The window shows
// these values and writes the operator's edits into them; a run works on a copy of its own.
//
// Texts are UTF-8. The window's own rules between fields (the roll rule, the special-price
// rule) are the record's: setting a field applies them at once, as an edit of its box would.
#include <array>
#include <bitset>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "settings/SettingsFields.h"

namespace tagwright {

// A text field of the record, and a check field: the field's place in kRecordFields.
struct TextField {
  std::uint8_t index;
  constexpr const SettingsField& Table() const { return kRecordFields[index]; }
  friend constexpr bool operator==(TextField, TextField) = default;
};
struct CheckField {
  std::uint8_t index;
  constexpr const SettingsField& Table() const { return kRecordFields[index]; }
  friend constexpr bool operator==(CheckField, CheckField) = default;
};

namespace fieldtable {

consteval std::uint8_t IndexNamed(std::string_view name, FieldKind kind) {
  for (std::size_t i = 0; i < kRecordFields.size(); ++i) {
    if (kRecordFields[i].field == name) {
      if (kRecordFields[i].kind != kind) throw std::logic_error("the field is of the other kind");
      return static_cast<std::uint8_t>(i);
    }
  }
  throw std::logic_error("no field has this name");
}
consteval TextField TextNamed(std::string_view name) { return {IndexNamed(name, FieldKind::Text)}; }
consteval CheckField CheckNamed(std::string_view name) { return {IndexNamed(name, FieldKind::Check)}; }

}  // namespace fieldtable

// The handles, by the field names of the table. A handle of a name the table lacks, or of the
// other kind, stops the compilation.
namespace fields {
using fieldtable::CheckNamed;
using fieldtable::TextNamed;
// The sheet's grid and the run.
inline constexpr TextField LSM = TextNamed("LSM"), TSM = TextNamed("TSM"), GBC = TextNamed("GBC"),
                           GBR = TextNamed("GBR"), Across = TextNamed("Across"), Down = TextNamed("Down"),
                           NoOfPages = TextNamed("NoOfPages"), LorP = TextNamed("LorP"),
                           AutoCount = TextNamed("AutoCount");
// The lines printed, and the strike-through of the normal price.
inline constexpr CheckField Coy = CheckNamed("Coy"), ItemName = CheckNamed("ItemName"), StockNo = CheckNamed("StockNo"),
                            ScriptOn = CheckNamed("ScriptOn"), NPET = CheckNamed("NPET"), NPIT = CheckNamed("NPIT"),
                            SPET = CheckNamed("SPET"), SPIT = CheckNamed("SPIT"), SPText = CheckNamed("SPText"),
                            BC = CheckNamed("BC"), Strikeout = CheckNamed("Strikeout");
// The ticket's texts. Text2, Text4, Script and the four prices are an item's, where items are
// attached.
inline constexpr TextField Company = TextNamed("Company"), Text2 = TextNamed("Text2"), Text4 = TextNamed("Text4"),
                           Script = TextNamed("Script"), Invent = TextNamed("Invent"), ExclTax = TextNamed("ExclTax"),
                           InclTax = TextNamed("InclTax"), Text9 = TextNamed("Text9"), Text10 = TextNamed("Text10"),
                           NormalPP = TextNamed("NormalPP"), Text11 = TextNamed("Text11"), Text12 = TextNamed("Text12"),
                           SpecialPP = TextNamed("SpecialPP");
// The barcode: symbology, check-digit option and text.
inline constexpr TextField T1 = TextNamed("T1"), Text1 = TextNamed("Text1");
inline constexpr CheckField CheckDigit = CheckNamed("CheckDigit");
// The fonts of the lines, by set (kFontSets gives them by number).
inline constexpr TextField FN0 = TextNamed("FN0"), FN1 = TextNamed("FN1"), FN2 = TextNamed("FN2"),
                           FN3 = TextNamed("FN3"), FN4 = TextNamed("FN4"), FN5 = TextNamed("FN5"),
                           FN6 = TextNamed("FN6");
inline constexpr TextField FS0 = TextNamed("FS0"), FS1 = TextNamed("FS1"), FS2 = TextNamed("FS2"),
                           FS3 = TextNamed("FS3"), FS4 = TextNamed("FS4"), FS5 = TextNamed("FS5"),
                           FS6 = TextNamed("FS6");
inline constexpr TextField FC0 = TextNamed("FC0"), FC1 = TextNamed("FC1"), FC2 = TextNamed("FC2"),
                           FC3 = TextNamed("FC3"), FC4 = TextNamed("FC4"), FC5 = TextNamed("FC5"),
                           FC6 = TextNamed("FC6");
inline constexpr CheckField BF0 = CheckNamed("BF0"), BF1 = CheckNamed("BF1"), BF2 = CheckNamed("BF2"),
                            BF3 = CheckNamed("BF3"), BF4 = CheckNamed("BF4"), BF5 = CheckNamed("BF5"),
                            BF6 = CheckNamed("BF6");
inline constexpr CheckField IF0 = CheckNamed("IF0"), IF1 = CheckNamed("IF1"), IF2 = CheckNamed("IF2"),
                            IF3 = CheckNamed("IF3"), IF4 = CheckNamed("IF4"), IF6 = CheckNamed("IF6"),
                            Check21 = CheckNamed("Check21");
// The 2D code: its kind, module, place and offsets.
inline constexpr TextField CodeKind = TextNamed("CodeKind"), CodeModule = TextNamed("CodeModule"),
                           CodePlace = TextNamed("CodePlace"), CodeLeft = TextNamed("CodeLeft"),
                           CodeTop = TextNamed("CodeTop");
}  // namespace fields

// The five settings of one ticket line's font.
struct FontFields {
  TextField name, size, color;
  CheckField bold, italic;
};

// The fields of one line of the lines file: whether it prints, the words before the item's
// value, the line it goes below, whether it takes that line's font at two thirds of its size,
// and its own font otherwise.
struct TextLineFields {
  CheckField on;
  TextField words, below;
  CheckField asAbove;
  FontFields font;
};
namespace fieldtable {
consteval TextLineFields TextLineNamed(std::string_view line) {
  // The fields' names: the line's name and the column's ("Prior" and "FS": "PriorFS").
  const auto at = [line](std::string_view column) {
    for (std::size_t i = 0; i < kRecordFields.size(); ++i) {
      const std::string_view name = kRecordFields[i].field;
      if (name.size() == line.size() + column.size() && name.starts_with(line) && name.ends_with(column)) return i;
    }
    throw std::logic_error("no field has this name");
  };
  const auto text = [&](std::string_view column) {
    const std::size_t i = at(column);
    if (kRecordFields[i].kind != FieldKind::Text) throw std::logic_error("the field is of the other kind");
    return TextField{static_cast<std::uint8_t>(i)};
  };
  const auto check = [&](std::string_view column) {
    const std::size_t i = at(column);
    if (kRecordFields[i].kind != FieldKind::Check) throw std::logic_error("the field is of the other kind");
    return CheckField{static_cast<std::uint8_t>(i)};
  };
  return {check("On"),
          text("Words"),
          text("Below"),
          check("AsAbove"),
          {text("FN"), text("FS"), text("FC"), check("BF"), check("IF")}};
}
}  // namespace fieldtable
// The lines of the lines file, in the order a ticket draws those that go below the same line.
namespace fields {
inline constexpr TextLineFields PriorPrice = fieldtable::TextLineNamed("Prior"),
                                Reduction = fieldtable::TextLineNamed("Reduction"),
                                UnitPrice = fieldtable::TextLineNamed("Unit"),
                                Promotion = fieldtable::TextLineNamed("Promotion");
}  // namespace fields
namespace fieldtable {
// A font field's name: two letters and the set's digit.
struct FontName {
  char text[3];
  constexpr operator std::string_view() const { return {text, 3}; }
};
consteval FontFields FontNamed(char set) {
  const auto name = [set](char a, char b) { return FontName{{a, b, set}}; };
  // The barcode set's italic box has no field name of its own.
  return {TextNamed(name('F', 'N')), TextNamed(name('F', 'S')), TextNamed(name('F', 'C')), CheckNamed(name('B', 'F')),
          set == '5' ? CheckNamed("Check21") : CheckNamed(name('I', 'F'))};
}
}  // namespace fieldtable
// The sets by number, 0 to 6: the number is the line's, not its row on the window (the script
// is set 6, the barcode set 5).
inline constexpr FontFields kFontSets[] = {
    fieldtable::FontNamed('0'), fieldtable::FontNamed('1'), fieldtable::FontNamed('2'), fieldtable::FontNamed('3'),
    fieldtable::FontNamed('4'), fieldtable::FontNamed('5'), fieldtable::FontNamed('6'),
};

// Which fields a change changed: the one set and those its rules set in turn.
using FieldSet = std::bitset<kRecordFieldCount>;

// The entries that the orientation offers; any other text leaves the choice as it was.
inline constexpr std::string_view kOrientations[] = {"Portrait", "Landscape", "Roll"};

class TicketSettings {
 public:
  // A newly created window's values: the table's defaults, the symbology still empty.
  TicketSettings();
  // A loaded window's: the symbology "Code 39", as the window's loading selects it.
  static TicketSettings Loaded();

  const std::string& Text(TextField f) const { return texts_[f.index]; }
  int Check(CheckField f) const { return checks_[f.index]; }
  // A switch counts as on exactly when its box is ticked, never when greyed.
  bool On(CheckField f) const { return checks_[f.index] == 1; }

  // Sets a field as an edit of its box does, and applies the rules that the change raises:
  // "Roll" chosen sets the pages to 1; a special price switched on or off sets the
  // strike-through. The orientation takes only one of kOrientations, a field of choices only
  // one of its choices; a check only 0, 1 or 2, anything else leaves the field as it was.
  // Gives what changed.
  FieldSet Set(TextField f, std::string_view text);
  FieldSet Set(CheckField f, int value);

  // The pages box is held at 1 while the orientation is "Roll".
  bool PagesLocked() const { return Text(fields::LorP) == "Roll"; }

  // By a field of the table, for what walks the table (the settings file).
  const std::string& TextAt(const SettingsField& f) const { return texts_[IndexOf(f)]; }
  int CheckAt(const SettingsField& f) const { return checks_[IndexOf(f)]; }
  FieldSet SetAt(const SettingsField& f, std::string_view text) { return Set(TextField{IndexOf(f)}, text); }
  FieldSet SetAt(const SettingsField& f, int value) { return Set(CheckField{IndexOf(f)}, value); }

  friend bool operator==(const TicketSettings&, const TicketSettings&) = default;

 private:
  static std::uint8_t IndexOf(const SettingsField& f) { return static_cast<std::uint8_t>(&f - kRecordFields.data()); }
  void RollRule(FieldSet& changed);
  void SpecialPriceRule(FieldSet& changed);

  std::array<std::string, kRecordFieldCount> texts_;
  std::array<int, kRecordFieldCount> checks_{};
};

}  // namespace tagwright
