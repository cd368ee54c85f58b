#pragma once
// Conversion between the program's 8-bit texts (Windows-1252) and UTF-8 at the edges:
// command line, clipboard, window and files.
#include <optional>
#include <string>
#include <string_view>

namespace tagwright {

// Every byte has a character: the five codes that Windows-1252 leaves unassigned
// (129, 141, 143, 144, 157) map to the control characters of the same number, as Windows does.
std::string Cp1252ToUtf8(std::string_view bytes);

// Gives nothing when the text is not valid UTF-8 or holds a character that Windows-1252 lacks.
std::optional<std::string> Utf8ToCp1252(std::string_view utf8);

// A text from outside (a box's value, a word of the command line) as a sentence for the operator
// shows it: every control character (C0, DEL, C1) and every byte that is not UTF-8 as \xNN
// ("\x1b"), so that a terminal shows it instead of acting on it.
std::string ShownText(std::string_view utf8);

// The Unicode code point of one Windows-1252 byte.
char32_t Cp1252ToUnicode(unsigned char byte) noexcept;

}  // namespace tagwright
