#include "app/SettingsModel.h"

namespace tagwright {

FieldSet SettingsModel::Said(FieldSet changed) {
  if (changed.any()) emit Changed(changed);
  return changed;
}

FieldSet SettingsModel::Set(TextField field, std::string_view text) { return Said(values_.Set(field, text)); }

FieldSet SettingsModel::Set(CheckField field, int value) { return Said(values_.Set(field, value)); }

FieldSet SettingsModel::Change(const std::function<FieldSet(TicketSettings&)>& change) { return Said(change(values_)); }

}  // namespace tagwright
