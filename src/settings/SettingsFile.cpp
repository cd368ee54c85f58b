#include "settings/SettingsFile.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <new>
#include <optional>
#include <vector>

#include "common/Bytes.h"
#include "common/Cp1252.h"
#include "common/NumberReading.h"
#include "common/WholeFile.h"
#include "settings/RegularFile.h"
#include "settings/SettingsReader.h"

namespace tagwright {
namespace {

// The format cannot escape a double quote, so one inside a text is written as the
// typographic closing quote, which reads back as an ordinary character.
constexpr char kQuoteStandIn = Byte(148);

// A check field's whole number, or nothing when the value gives none.
std::optional<std::int64_t> WholeNumber(const SettingsValue& value) {
  switch (value.kind) {
    case SettingsValue::Empty: return 0;
    case SettingsValue::Number: return RoundHalfEven(value.number);
    case SettingsValue::Text: {
      std::string_view text = value.text;
      const std::size_t first = text.find_first_not_of(' ');
      if (first == std::string_view::npos) return std::nullopt;
      text = text.substr(first, text.find_last_not_of(' ') - first + 1);
      double number = 0;
      if (!ReadFileNumber(text, number)) return std::nullopt;
      return RoundHalfEven(number);
    }
  }
  return std::nullopt;
}

FieldSet Apply(TicketSettings& settings, const SettingsField& field, const SettingsValue& value) {
  if (field.kind == FieldKind::Text) {
    switch (value.kind) {
      case SettingsValue::Empty: return settings.SetAt(field, "");
      case SettingsValue::Text: return settings.SetAt(field, Cp1252ToUtf8(value.text));
      case SettingsValue::Number: return settings.SetAt(field, FormatFileNumber(value.number));
    }
    return {};
  }
  const std::optional<std::int64_t> number = WholeNumber(value);
  if (number && *number >= 0 && *number <= 2) return settings.SetAt(field, static_cast<int>(*number));
  return {};
}

}  // namespace

SettingsLine FormatSettingsLine(const TicketSettings& settings) {
  SettingsLine formatted;
  std::string& line = formatted.bytes;
  for (const SettingsField& field : SettingsFields()) {
    if (field.number > 1) line += ',';
    if (field.kind == FieldKind::Check) {
      line += std::to_string(settings.CheckAt(field));
      continue;
    }
    const FittedCp1252 text = Utf8ToCp1252Fitted(settings.TextAt(field));
    if (!text.lost.empty()) formatted.lost.push_back({&field, text.lost});
    const std::size_t start = line.size() + 1;
    line += '"';
    line += text.bytes;
    line += '"';
    for (std::size_t q = line.find('"', start); q < line.size() - 1; q = line.find('"', q + 1)) {
      line[q] = kQuoteStandIn;
    }
  }
  line += "\r\n";
  return formatted;
}

std::string FormatFileNumber(double value) {
  if (value == 0) return "0";  // negative zero too
  const double magnitude = value < 0 ? -value : value;
  const auto format =
      (magnitude >= 1e-6 && magnitude < 1e21) ? std::chars_format::fixed : std::chars_format::scientific;
  char buffer[64];  // fixed below 1e21 needs at most 22 digits before the point and 17 after 1e-6
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, format);
  if (ec != std::errc()) return "0";  // cannot happen for a finite number in this buffer
  return std::string(buffer, end);
}

SaveOutcome SaveSettings(const TicketSettings& settings, const std::string& path) {
  SettingsLine line = FormatSettingsLine(settings);
  SaveOutcome saved;
  saved.problem = WriteWholeFile(path, line.bytes);
  if (!saved.problem) saved.lost = std::move(line.lost);
  return saved;
}

Restored RestoreSettings(TicketSettings& settings, const std::string& path) {
  Restored restored;
  const int fd = OpenRegularFile(path);
  if (fd < 0) return restored;

  std::array<SettingsValue, kSettingsFieldCount> values;
  bool failed = false;
  // The reader's own limit keeps it small; memory can still run out on a crowded machine, and
  // then the file counts as unread rather than ending the program.
  try {
    SettingsReader reader;
    std::vector<char> buffer(64 * 1024);
    for (;;) {
      const ssize_t got = ::read(fd, buffer.data(), buffer.size());
      if (got < 0) {
        if (errno == EINTR) continue;
        failed = true;  // a file that cannot be read through is treated as one that cannot be opened
        break;
      }
      if (got == 0 || !reader.Feed(std::string_view(buffer.data(), static_cast<std::size_t>(got)))) break;
    }
    if (!failed) values = reader.Finish();
  } catch (const std::bad_alloc&) {
    failed = true;
  }
  ::close(fd);
  if (failed) return restored;

  const auto fields = SettingsFields();
  for (std::size_t i = 0; i < fields.size(); ++i) {
    restored.changed |= Apply(settings, fields[i], values[i]);
    if (values[i].tooLong) restored.skipped.push_back(&fields[i]);
  }
  restored.outcome = RestoreOutcome::Restored;
  return restored;
}

}  // namespace tagwright
