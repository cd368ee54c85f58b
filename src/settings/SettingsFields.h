#pragma once
// The 70 settings that the settings file keeps, in the order of the file: for each its field
// name, the main window's control that holds it, whether it is a text or a check box, the
// value a newly created window holds, and the caption by which the window shows it.
#include <span>
#include <string>
#include <string_view>

namespace tagwright {

enum class FieldKind { Text, Check };

struct SettingsField {
  int number;                   // 1 to 70, the place in the file
  std::string_view field;       // the settings record's name: "LSM", "FN5", "Check21"
  std::string_view control;     // the window's control: "Text6", "Combo1", "Check21"
  FieldKind kind;
  std::string_view defaultText; // text fields; "" for check fields
  int defaultCheck;             // check fields (0, 1 or 2); 0 for text fields
  // The caption the window shows beside the box ("Left Start Margin (twips)"); in the font
  // table, the caption of its column ("Font Color"). The window's labels are these captions.
  std::string_view caption;
  // In the font table, the caption of its row, the ticket line it formats ("Item Name"); else "".
  std::string_view line;
};

inline constexpr int kSettingsFieldCount = 70;

// The 70 fields in file order, with a new window's values. T1's value is "": only the
// window's loading makes it "Code 39".
std::span<const SettingsField> SettingsFields() noexcept;

// The field whose field name or control name equals the text exactly (case-sensitive), or
// nothing. No field's name is another field's control name, so the answer is never ambiguous.
const SettingsField* FindSettingsField(std::string_view fieldOrControl) noexcept;

// The control that holds a field ("NoOfPages" gives "Combo6"); a name that is no field's is
// given back as it is, for the window's controls outside the file ("required", "Combo27").
std::string_view ControlOf(std::string_view field) noexcept;

// How a sentence for the operator names a field's box: its caption in double quotes, followed
// in the font table by the line it formats: "Left Start Margin (twips)", "Font Color" of Item
// Name. A name that is no field's is given back in quotes as it is.
std::string BoxName(std::string_view fieldOrControl);

}  // namespace tagwright
