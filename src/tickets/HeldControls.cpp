#include "tickets/HeldControls.h"

#include "settings/SettingsFields.h"
#include "tickets/TicketSheet.h"

namespace tagwright {

HeldControls::HeldControls() {
  for (const SettingsField& f : SettingsFields()) {
    if (f.kind == FieldKind::Text) {
      texts_[std::string(f.control)] = std::string(f.defaultText);
    } else {
      checks_[std::string(f.control)] = f.defaultCheck;
    }
  }
  // Boxes of a new window that the settings file does not keep.
  texts_[std::string(kSymbologyControl)] = "Code 39";
  texts_[std::string(kAutoCountControl)] = "No change";
  texts_[std::string(kBarcodeOutControl)] = "";
}

std::string HeldControls::GetText(std::string_view control) {
  const std::string* text = FindText(control);
  return text ? *text : std::string();
}

int HeldControls::GetCheck(std::string_view control) {
  const int* check = FindCheck(control);
  return check ? *check : 0;
}

void HeldControls::SetText(std::string_view control, std::string_view value) {
  texts_.insert_or_assign(std::string(control), std::string(value));
}

void HeldControls::SetCheck(std::string_view control, int value) {
  checks_.insert_or_assign(std::string(control), value);
}

}  // namespace tagwright
