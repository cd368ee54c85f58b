#include "settings/TicketSettings.h"

#include <algorithm>

namespace tagwright {

TicketSettings::TicketSettings() {
  for (std::size_t i = 0; i < kRecordFields.size(); ++i) {
    texts_[i] = std::string(kRecordFields[i].defaultText);
    checks_[i] = kRecordFields[i].defaultCheck;
  }
}

TicketSettings TicketSettings::Loaded() {
  TicketSettings loaded;
  loaded.texts_[fields::T1.index] = "Code 39";
  return loaded;
}

FieldSet TicketSettings::Set(TextField f, std::string_view text) {
  FieldSet changed;
  // A text that is none of the orientation's entries keeps the choice, as the list does.
  if (f == fields::LorP &&
      std::find(std::begin(kOrientations), std::end(kOrientations), text) == std::end(kOrientations))
    return changed;
  if (const std::string_view choices = f.Table().choices; !choices.empty() && ChoiceIndex(choices, text) < 0)
    return changed;
  if (texts_[f.index] == text) return changed;
  texts_[f.index].assign(text);
  changed.set(f.index);
  if (f == fields::LorP) RollRule(changed);
  return changed;
}

FieldSet TicketSettings::Set(CheckField f, int value) {
  FieldSet changed;
  if (value < 0 || value > 2 || checks_[f.index] == value) return changed;
  checks_[f.index] = value;
  changed.set(f.index);
  if (f == fields::SPET || f == fields::SPIT) SpecialPriceRule(changed);
  return changed;
}

void TicketSettings::RollRule(FieldSet& changed) {
  if (PagesLocked()) changed |= Set(fields::NoOfPages, "1");
}

void TicketSettings::SpecialPriceRule(FieldSet& changed) {
  changed |= Set(fields::Strikeout, On(fields::SPET) || On(fields::SPIT) ? 1 : 0);
}

}  // namespace tagwright
