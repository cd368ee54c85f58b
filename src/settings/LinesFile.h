#pragma once
// The lines file beside the settings file: the ticket lines that the settings file has no room
// for (prior price, reduction, unit price, promotion and the 2D code), so that VomoSett.txt
// keeps its 70 fields byte for byte and a program that knows only them is not disturbed.
//
// Its name is the settings file's with "-lines" before the extension (VomoSett.txt gives
// VomoSett-lines.txt). Its text is UTF-8, a line "Name=value" for each field that it keeps
// (SettingsField::linesFile), in the table's order, each ended by LF; a check's value is 0, 1
// or 2. Reading it, a CR before the LF is dropped, a line of no known name, or without "=", is
// passed over, and a value that its field does not take leaves the field as it was: a later
// program's file reads here for what it shares. A line break within a text cannot be kept and
// is written as a blank.
#include <cstddef>
#include <string>
#include <string_view>

#include "common/Problem.h"
#include "settings/SettingsFile.h"
#include "settings/TicketSettings.h"

namespace tagwright {

// The lines file that goes with a settings file's path.
std::string LinesFilePath(std::string_view settingsPath);

// The file's text from the settings.
std::string FormatLinesFile(const TicketSettings& settings);
// The text's values put into the settings, line by line; gives what changed.
FieldSet ApplyLinesFile(std::string_view text, TicketSettings& settings);

// Writes the lines file beside the settings file, whole or not at all (WriteWholeFile); the
// problem names the lines file and why.
[[nodiscard]] MaybeProblem SaveLines(const TicketSettings& settings, const std::string& settingsPath);

// The longest lines file read: far beyond any that this program writes, so that a damaged file
// of gigabytes costs no memory. Bytes beyond it are not read.
inline constexpr std::size_t kMostLinesFileBytes = std::size_t{1} << 20;

// Reads the lines file beside the settings file into the settings. Where there is none (or it
// cannot be read) nothing is touched: the settings keep the lines a new window has, those the
// law asks for.
struct LinesRestored {
  RestoreOutcome outcome = RestoreOutcome::NotOpened;
  FieldSet changed;
};
LinesRestored RestoreLines(TicketSettings& settings, const std::string& settingsPath);

}  // namespace tagwright
