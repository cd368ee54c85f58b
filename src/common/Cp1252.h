#pragma once
// Conversion between the program's 8-bit texts (Windows-1252) and UTF-8 at the edges:
// command line, clipboard, window and files.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tagwright {

// Every byte has a character: the five codes that Windows-1252 leaves unassigned
// (129, 141, 143, 144, 157) map to the control characters of the same number, as Windows does.
std::string Cp1252ToUtf8(std::string_view bytes);

// Gives nothing when the text is not valid UTF-8 or holds a character that Windows-1252 lacks.
std::optional<std::string> Utf8ToCp1252(std::string_view utf8);

// A text in Windows-1252 as far as it goes: each letter Windows-1252 lacks (and each byte that is
// not UTF-8) becomes "?", and `lost` names those letters, each once, in UTF-8, so that the
// operator can be told which ones a file or a barcode cannot keep.
struct FittedCp1252 {
  std::string bytes;
  std::string lost;
};
FittedCp1252 Utf8ToCp1252Fitted(std::string_view utf8);

// The characters (code points) of a UTF-8 text; a byte that is not UTF-8 counts as one.
std::size_t CharacterCount(std::string_view utf8) noexcept;
// The first `count` characters of a UTF-8 text (all of it where it is shorter), never a
// character cut in two.
std::string_view FirstCharacters(std::string_view utf8, std::size_t count) noexcept;
// The text as a message says it back: its first `most` characters and "…" after them where it
// is longer.
std::string EchoedText(std::string_view utf8, std::size_t most);

// A text from outside (a box's value, a word of the command line) as a sentence for the operator
// shows it: every control character (C0, DEL, C1) and every byte that is not UTF-8 as \xNN
// ("\x1b"), so that a terminal shows it instead of acting on it.
std::string ShownText(std::string_view utf8);

// The Unicode code point of one Windows-1252 byte.
char32_t Cp1252ToUnicode(unsigned char byte) noexcept;

}  // namespace tagwright
