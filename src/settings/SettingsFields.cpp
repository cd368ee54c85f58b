#include "settings/SettingsFields.h"

#include "common/NameTable.h"

namespace tagwright {

std::span<const SettingsField> SettingsFields() noexcept {
  return std::span<const SettingsField>(kRecordFields).first(kSettingsFieldCount);
}

namespace {

// Names 0 to N-1 are the fields' names, N to 2N-1 their controls'.
constexpr std::string_view NameOf(std::size_t i) noexcept {
  return i < kRecordFields.size() ? kRecordFields[i].field : kRecordFields[i - kRecordFields.size()].control;
}
constexpr auto kSlotTable = HashNames<512>(2 * kRecordFields.size(), NameOf);

}  // namespace

const SettingsField* FindSettingsField(std::string_view fieldOrControl) noexcept {
  const int i = FindName(kSlotTable, fieldOrControl, NameOf);
  return i < 0 ? nullptr : &kRecordFields[static_cast<std::size_t>(i) % kRecordFields.size()];
}

std::string_view ControlOf(std::string_view field) noexcept {
  const SettingsField* f = FindSettingsField(field);
  return f != nullptr ? f->control : field;
}

std::string BoxName(const SettingsField& field) {
  std::string name = "\"";
  name += field.caption;
  name += '"';
  if (!field.line.empty()) (name += " of ") += field.line;
  return name;
}

std::string BoxName(std::string_view fieldOrControl) {
  if (const SettingsField* f = FindSettingsField(fieldOrControl)) return BoxName(*f);
  return "\"" + std::string(fieldOrControl) + "\"";
}

}  // namespace tagwright
