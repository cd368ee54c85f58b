#pragma once
// The full-ASCII table shared by Extended Code 39 and Extended Code 93: each character of
// code 1 to 127 as the one or two Code 39 characters that stand for it.
#include <string>
#include <string_view>

namespace tagwright {

// The value of a Code 39 character, or -1: "0" to "9", "A" to "Z", then "-", ".", blank, "$",
// "/", "+", "%" and "*" as 36 to 43. Code 93 gives the same values and writes its four shift
// characters, values 43 to 46, as "*", "[", "\" and "]".
constexpr int Code39CharValue(int code) noexcept {
  if (code >= '0' && code <= '9') return code - '0';
  if (code >= 'A' && code <= 'Z') return code - 'A' + 10;
  switch (code) {
    case '-': return 36;
    case '.': return 37;
    case ' ': return 38;
    case '$': return 39;
    case '/': return 40;
    case '+': return 41;
    case '%': return 42;
    case '*': return 43;
    default: return -1;
  }
}

// Code 0 and codes 128 to 255 stand for nothing.
std::string_view Code39FullAsciiPair(int code) noexcept;

// The same for Code 93, whose shift characters the barcode text writes as "*", "[", "\", "]"
// and where "$", "%", "+" and "/" are data characters of their own.
std::string_view Code93FullAsciiPair(int code) noexcept;

// A text with each character replaced by its pair.
std::string ExpandFullAscii(std::string_view text, std::string_view (*pair)(int) noexcept);

}  // namespace tagwright
