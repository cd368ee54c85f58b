#include "settings/LinesFile.h"

#include <algorithm>

#include "common/WholeFile.h"
#include "settings/RegularFile.h"

namespace tagwright {
namespace {

constexpr std::string_view kLinesSuffix = "-lines";
constexpr char kNameEnd = '=';

// A field that the lines file keeps, by its name; null for any other name.
const SettingsField* LinesField(std::string_view name) {
  const SettingsField* f = FindSettingsField(name);
  return f != nullptr && f->linesFile && f->field == name ? f : nullptr;
}

FieldSet Apply(TicketSettings& settings, const SettingsField& field, std::string_view value) {
  if (field.kind == FieldKind::Text) return settings.SetAt(field, value);
  if (value.size() != 1 || value[0] < '0' || value[0] > '2') return {};
  return settings.SetAt(field, value[0] - '0');
}

}  // namespace

std::string LinesFilePath(std::string_view settingsPath) {
  const std::size_t slash = settingsPath.rfind('/');
  const std::size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
  const std::size_t dot = settingsPath.rfind('.');
  // A name with no extension, or only a leading dot (".settings"), takes the suffix at its end.
  const std::size_t at = dot == std::string_view::npos || dot <= nameStart ? settingsPath.size() : dot;
  std::string path(settingsPath.substr(0, at));
  path += kLinesSuffix;
  path += settingsPath.substr(at);
  return path;
}

std::string FormatLinesFile(const TicketSettings& settings) {
  std::string text;
  for (const SettingsField& f : kRecordFields) {
    if (!f.linesFile) continue;
    std::string value = f.kind == FieldKind::Text ? settings.TextAt(f) : std::to_string(settings.CheckAt(f));
    std::ranges::replace_if(
        value, [](char c) { return c == '\r' || c == '\n'; }, ' ');
    text.append(f.field).append(1, kNameEnd).append(value).append(1, '\n');
  }
  return text;
}

FieldSet ApplyLinesFile(std::string_view text, TicketSettings& settings) {
  FieldSet changed;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    if (line.ends_with('\r')) line.remove_suffix(1);
    const std::size_t mark = line.find(kNameEnd);
    if (mark == std::string_view::npos) continue;
    if (const SettingsField* f = LinesField(line.substr(0, mark)))
      changed |= Apply(settings, *f, line.substr(mark + 1));
  }
  return changed;
}

MaybeProblem SaveLines(const TicketSettings& settings, const std::string& settingsPath) {
  return WriteWholeFile(LinesFilePath(settingsPath), FormatLinesFile(settings));
}

LinesRestored RestoreLines(TicketSettings& settings, const std::string& settingsPath) {
  LinesRestored restored;
  std::string text;
  if (!ReadRegularFile(LinesFilePath(settingsPath), kMostLinesFileBytes, text)) return restored;
  restored.changed = ApplyLinesFile(text, settings);
  restored.outcome = RestoreOutcome::Restored;
  return restored;
}

}  // namespace tagwright
