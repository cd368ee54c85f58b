// Restoring the settings file from any bytes, the reading on its own and in pieces, and the
// line that the restored settings save.
//
// Input: the file's bytes.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "common/Bytes.h"
#include "common/Cp1252.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsReader.h"
#include "settings/TicketSettings.h"

using namespace tagwright;

namespace {

using Values = std::array<SettingsValue, kSettingsFieldCount>;

// One file per process, made by mkstemp so that it is new and this process's alone, and kept
// open to be rewritten for each input; removed at exit. Plain values, so that no destructor
// runs before the removal.
char gPath[64];
int gFile = -1;

const char* FilePath() {
  if (gFile < 0) {
    std::snprintf(gPath, sizeof gPath, "/tmp/tagwright-fuzz-settings-XXXXXX");
    gFile = ::mkstemp(gPath);
    fuzz::Require(gFile >= 0, "the fuzzer's own file can be created");
    std::atexit([] { ::unlink(gPath); });
  }
  return gPath;
}

void WriteFile(std::string_view bytes) {
  FilePath();
  fuzz::Require(::ftruncate(gFile, 0) == 0, "the fuzzer's own file can be emptied");
  for (off_t at = 0; !bytes.empty();) {
    const ssize_t written = ::pwrite(gFile, bytes.data(), bytes.size(), at);
    fuzz::Require(written > 0, "the fuzzer's own file can be written");
    bytes.remove_prefix(static_cast<std::size_t>(written));
    at += written;
  }
}

bool SameValue(const SettingsValue& a, const SettingsValue& b) {
  return a.kind == b.kind && a.text == b.text && a.tooLong == b.tooLong &&
         (a.kind != SettingsValue::Number || a.number == b.number);
}

bool SameValues(const Values& a, const Values& b) {
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (!SameValue(a[i], b[i])) return false;
  }
  return true;
}

// The text (UTF-8) a text field takes from a value.
std::string FieldText(const SettingsValue& v) {
  switch (v.kind) {
    case SettingsValue::Empty: return "";
    case SettingsValue::Text: return Cp1252ToUtf8(v.text);
    case SettingsValue::Number: return FormatFileNumber(v.number);
  }
  return "";
}

bool IsOrientation(std::string_view text) {
  return std::find(std::begin(kOrientations), std::end(kOrientations), text) != std::end(kOrientations);
}

// A text as the saved line holds it: the format has no escape for a double quote.
std::string AsSaved(std::string text) {
  for (char& c : text) {
    if (c == '"') c = Byte(148);
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const Values whole = ParseSettingsLine(bytes);

  // The file is read in pieces of whatever size the reads give.
  const std::size_t pieceSize = 1 + (size == 0 ? 0 : data[0] % 8);
  SettingsReader reader;
  for (std::size_t at = 0; at < bytes.size(); at += pieceSize) {
    if (!reader.Feed(bytes.substr(at, pieceSize))) break;
  }
  fuzz::Require(SameValues(reader.Finish(), whole), "pieces read the same as the whole");

  // With a limit as short as the input's second byte says, each value is kept as the whole
  // reading has it or skipped as too long, and none moves: a skipped value costs no place.
  const std::size_t most = size < 2 ? 0 : data[1] % 64;
  SettingsReader shortReader(most);
  shortReader.Feed(bytes);
  const Values cut = shortReader.Finish();
  for (std::size_t i = 0; i < cut.size(); ++i) {
    if (cut[i].tooLong) {
      fuzz::Require(cut[i].kind == SettingsValue::Empty && cut[i].text.empty(), "a skipped value is empty");
      fuzz::Require(whole[i].kind != SettingsValue::Empty, "only a value with bytes is skipped");
    } else {
      fuzz::Require(SameValue(cut[i], whole[i]), "a value within the limit is read as without it");
      fuzz::Require(cut[i].text.size() <= most, "no kept value is longer than the limit");
    }
  }

  WriteFile(bytes);
  TicketSettings settings = TicketSettings::Loaded();
  const Restored restored = RestoreSettings(settings, FilePath());
  fuzz::Require(restored.outcome == RestoreOutcome::Restored, "a regular file is restored");

  // Every text field takes its value as read, but the orientation takes only one of its entries,
  // and a roll holds the pages (saved before the orientation) at 1.
  const auto table = SettingsFields();
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (table[i].kind == FieldKind::Text) {
      std::string expected = FieldText(whole[i]);
      if (&table[i] == &fields::LorP.Table() && !IsOrientation(expected)) expected = "";
      if (&table[i] == &fields::NoOfPages.Table() && settings.Text(fields::LorP) == "Roll") expected = "1";
      fuzz::Require(settings.TextAt(table[i]) == expected, "a text field takes its value as read");
    } else {
      const int check = settings.CheckAt(table[i]);
      fuzz::Require(check >= 0 && check <= 2, "a check box holds 0, 1 or 2");
    }
  }

  // What the restored settings save reads back as their values, quotes standing in as 148; every
  // letter a restore gives is one the file keeps.
  const SettingsLine formatted = FormatSettingsLine(settings);
  const std::string& line = formatted.bytes;
  fuzz::Require(formatted.lost.empty(), "a restored text loses no letter when saved");
  fuzz::Require(line.size() >= 2 && line.substr(line.size() - 2) == "\r\n", "the saved line ends in CR LF");
  const Values saved = ParseSettingsLine(line);
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (table[i].kind == FieldKind::Text) {
      const std::optional<std::string> bytes1252 = Utf8ToCp1252(settings.TextAt(table[i]));
      fuzz::Require(bytes1252.has_value(), "a restored text is Windows-1252 text");
      fuzz::Require(saved[i].kind == SettingsValue::Text && saved[i].text == AsSaved(*bytes1252),
                    "a saved text reads back as the same text");
    } else {
      fuzz::Require(saved[i].kind == SettingsValue::Number && saved[i].number == settings.CheckAt(table[i]),
                    "a saved check reads back as the same number");
    }
  }
  return 0;
}
