// The lines file read from any bytes: what it may change, what each field then holds, and that
// the file the settings then save reads back as the same settings.
//
// Input: the file's text.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "settings/LinesFile.h"
#include "settings/TicketSettings.h"

using namespace tagwright;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const TicketSettings before = TicketSettings::Loaded();
  TicketSettings settings = before;
  const FieldSet changed = ApplyLinesFile(text, settings);
  for (std::size_t i = 0; i < kRecordFields.size(); ++i) {
    const SettingsField& f = kRecordFields[i];
    if (!f.linesFile) {
      fuzz::Require(!changed.test(i), "only the lines file's fields change");
      fuzz::Require(
          f.kind == FieldKind::Text ? settings.TextAt(f) == before.TextAt(f) : settings.CheckAt(f) == before.CheckAt(f),
          "the settings file's fields keep their values");
      continue;
    }
    if (f.kind == FieldKind::Check) {
      fuzz::Require(settings.CheckAt(f) >= 0 && settings.CheckAt(f) <= 2, "a check box holds 0, 1 or 2");
    } else {
      fuzz::Require(f.choices.empty() || ChoiceIndex(f.choices, settings.TextAt(f)) >= 0,
                    "a field of choices holds one of them");
      fuzz::Require(settings.TextAt(f).find('\n') == std::string::npos, "a text holds no line end");
    }
  }

  // Saved and read again, the settings come back, but for a CR within a text, written as a blank.
  TicketSettings again = before;
  ApplyLinesFile(FormatLinesFile(settings), again);
  for (const SettingsField& f : kRecordFields) {
    if (f.kind == FieldKind::Check) {
      fuzz::Require(again.CheckAt(f) == settings.CheckAt(f), "a check reads back as saved");
      continue;
    }
    std::string expected = settings.TextAt(f);
    std::replace(expected.begin(), expected.end(), '\r', ' ');
    fuzz::Require(again.TextAt(f) == expected, "a text reads back as saved");
  }
  return 0;
}
