#pragma once
// The settings file, VomoSett.txt: one line of the 70 settings of the main window, written by
// Save Settings and read back when the window opens. Free of Qt: it reads and writes the
// settings as values.
//
// The line: the 70 values in the order of SettingsFields(), separated by single commas, ended
// by CR LF. A text is written between double quotes exactly as its control holds it, except
// that a double quote inside it becomes character 148 (the typographic closing quote): the
// format has no escape, and a bare quote would end the text early and shift later values. A
// check value is written bare as 0, 1 or 2. The file's texts are Windows-1252 bytes, the
// settings' UTF-8: a letter beyond Windows-1252 is written as "?", and said.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "common/Cp1252.h"
#include "common/Problem.h"
#include "settings/SettingsFields.h"
#include "settings/TicketSettings.h"

namespace tagwright {

// A box's letters that the file cannot keep: it keeps "?" in their place.
struct LostLetters {
  const SettingsField* field;
  std::string letters;  // UTF-8, each once
};

// The settings file's name in the working directory, where the window saves and restores it.
inline constexpr std::string_view kSettingsFileName = "VomoSett.txt";

// The line exactly as it is saved, line end included, from the settings' values, and the
// letters of each box that Windows-1252 lacks.
struct SettingsLine {
  std::string bytes;
  std::vector<LostLetters> lost;
};
SettingsLine FormatSettingsLine(const TicketSettings& settings);

// Writes the line to a new file beside the target and renames it over the target once it is
// complete and on disk, so that the file is at every moment either the old or the new one. On
// failure the old file stays as it was and the new one is removed. A symbolic link at the path
// is followed, so the link stays and the file it points to is replaced. The problem's text
// names the file and the reason: "VomoSett.txt could not be written: Permission denied".
struct SaveOutcome {
  MaybeProblem problem;
  std::vector<LostLetters> lost;  // of a line that was written
};
[[nodiscard]] SaveOutcome SaveSettings(const TicketSettings& settings, const std::string& path = "VomoSett.txt");

// The longest value the file gives a control, in bytes (characters of the window's boxes,
// which hold as much): a million-character barcode text fits, and 70 values at most keep a
// restore within 70 MiB however large the file. A longer value is skipped (read as empty),
// so that a damaged file of gigabytes on one line cannot exhaust the memory.
inline constexpr std::size_t kMostSettingsValueBytes = std::size_t{1} << 20;

// Restored: the file was read and all 70 values were put into the settings in file order.
// NotOpened: no regular file could be opened at the path (missing, a directory, a dangling
// link, no permission), or reading it failed part way (out of memory too); nothing was
// touched.
enum class RestoreOutcome { Restored, NotOpened };

struct Restored {
  RestoreOutcome outcome = RestoreOutcome::NotOpened;
  // The fields whose value was longer than kMostSettingsValueBytes, in file order.
  std::vector<const SettingsField*> skipped;
  FieldSet changed;  // the fields that the restore changed, by their rules too
};

// Reads the first 70 values of the file, and only as far as them, then puts them into the
// settings one by one in file order, so that the rules act as the values arrive:
// - a text field takes a text as it is (Windows-1252), a number as its decimal text (see
//   FormatFileNumber), an empty or missing value as "";
// - a check field takes an empty or missing value as 0, a number rounded half to even, a text
//   that reads wholly as a number (blanks around it allowed) rounded the same way; 0, 1 or 2
//   then sets the box, anything else leaves it untouched;
// - a value longer than kMostSettingsValueBytes counts as empty and is named in `skipped`.
Restored RestoreSettings(TicketSettings& settings, const std::string& path = "VomoSett.txt");

// One value as read from the file.
struct SettingsValue {
  // Empty: nothing between the separators, or not in the file. Text: a quoted value, or a bare
  // one that is no number. Number: a bare value that reads wholly as a number; text then holds
  // it as written.
  enum Kind { Empty, Text, Number } kind = Empty;
  std::string text;
  double number = 0;
  // The value was longer than kMostSettingsValueBytes and was passed over: it is Empty.
  bool tooLong = false;
};

// The reading on its own: the first 70 values of the file's bytes.
// - Values are separated by commas and line ends; CR, LF and CR LF each count as one line end.
// - Blanks (code 32) before a value are skipped.
// - A value that begins with a double quote is the text up to the next double quote; anything
//   after that quote up to the next separator is skipped, so later values keep their places.
//   A quote that is never closed runs to the end of the file.
// - Any other value runs up to the next separator, without trailing blanks, and is a number
//   when the whole of it reads as one (see ReadFileNumber).
// - Values after the 70th are not read; values that the file lacks stay Empty.
// - A value longer than kMostSettingsValueBytes is Empty and tooLong: its bytes are passed
//   over, not kept. The length counts a quoted value's text between its quotes, and a bare
//   value as written up to its separator.
// NUL and other control characters are ordinary characters.
std::array<SettingsValue, kSettingsFieldCount> ParseSettingsLine(std::string_view bytes);

// The file's number: an optional sign, digits with at most one decimal point (at least one
// digit), and an optional exponent (e or E, optional sign, digits). Always a point, whatever
// the locale. Nothing else is allowed around it, and a number beyond the range of a double
// (either way) does not count as one. Gives false when the text is no such number.
bool ReadFileNumber(std::string_view text, double& value) noexcept;

// A number as a text field takes it: the shortest digits that read back as the same number,
// in plain decimals from 0.000001 up to below 1e21 ("500", "1.5", "0.25", "7" for 007),
// otherwise with an exponent ("1e+21", "1.5e-07"). Negative zero gives "0".
std::string FormatFileNumber(double value);

}  // namespace tagwright
