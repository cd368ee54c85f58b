#include "common/Cp1252.h"

#include <array>

namespace tagwright {
namespace {

// Codes 128 to 159; the rest of the code page equals Latin-1.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

std::optional<unsigned char> UnicodeToCp1252(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<unsigned char>(cp);
  for (std::size_t i = 0; i < kHigh.size(); ++i)
    if (kHigh[i] == cp) return static_cast<unsigned char>(0x80 + i);
  return std::nullopt;
}

// The code point that starts at utf8[i], moving i behind it; nothing, with i where it was, where
// no well-formed UTF-8 sequence starts there.
std::optional<char32_t> DecodeUtf8(std::string_view utf8, std::size_t& i) {
  const auto b0 = static_cast<unsigned char>(utf8[i]);
  int extra = 0;
  char32_t cp = 0;
  if (b0 < 0x80) {
    cp = b0;
  } else if ((b0 & 0xE0) == 0xC0 && b0 >= 0xC2) {
    extra = 1, cp = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2, cp = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0 && b0 <= 0xF4) {
    extra = 3, cp = b0 & 0x07;
  } else {
    return std::nullopt;
  }
  for (int k = 1; k <= extra; ++k) {
    if (i + k >= utf8.size()) return std::nullopt;
    const auto b = static_cast<unsigned char>(utf8[i + k]);
    if ((b & 0xC0) != 0x80) return std::nullopt;
    cp = (cp << 6) | (b & 0x3F);
  }
  if ((extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000)) return std::nullopt;  // overlong
  if ((cp >= 0xD800 && cp < 0xE000) || cp > 0x10FFFF) return std::nullopt;              // no character
  i += 1 + extra;
  return cp;
}

}  // namespace

char32_t Cp1252ToUnicode(unsigned char byte) noexcept {
  return (byte >= 0x80 && byte < 0xA0) ? kHigh[byte - 0x80] : byte;
}

std::string Cp1252ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char c : bytes) AppendUtf8(out, Cp1252ToUnicode(static_cast<unsigned char>(c)));
  return out;
}

std::optional<std::string> Utf8ToCp1252(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const std::optional<char32_t> cp = DecodeUtf8(utf8, i);
    const std::optional<unsigned char> byte = cp ? UnicodeToCp1252(*cp) : std::nullopt;
    if (!byte) return std::nullopt;
    out.push_back(static_cast<char>(*byte));
  }
  return out;
}

FittedCp1252 Utf8ToCp1252Fitted(std::string_view utf8) {
  FittedCp1252 fitted;
  fitted.bytes.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const std::size_t at = i;
    const std::optional<char32_t> cp = DecodeUtf8(utf8, i);
    if (!cp) ++i;  // a byte that starts no character counts as one letter lost
    const std::optional<unsigned char> byte = cp ? UnicodeToCp1252(*cp) : std::nullopt;
    if (byte) {
      fitted.bytes.push_back(static_cast<char>(*byte));
      continue;
    }
    fitted.bytes.push_back('?');
    const std::string_view letter = cp ? utf8.substr(at, i - at) : std::string_view("\xEF\xBF\xBD");
    if (fitted.lost.find(letter) == std::string::npos) fitted.lost.append(letter);
  }
  return fitted;
}

namespace {
// Behind the character that starts at i; a byte that starts no character counts as one.
std::size_t CharacterEnd(std::string_view utf8, std::size_t i) {
  if (!DecodeUtf8(utf8, i)) ++i;
  return i;
}
}  // namespace

std::size_t CharacterCount(std::string_view utf8) noexcept {
  std::size_t count = 0;
  for (std::size_t i = 0; i < utf8.size(); i = CharacterEnd(utf8, i)) ++count;
  return count;
}

std::string_view FirstCharacters(std::string_view utf8, std::size_t count) noexcept {
  std::size_t i = 0;
  for (std::size_t n = 0; n < count && i < utf8.size(); ++n) i = CharacterEnd(utf8, i);
  return utf8.substr(0, i);
}

std::string EchoedText(std::string_view utf8, std::size_t most) {
  const std::string_view first = FirstCharacters(utf8, most);
  if (first.size() == utf8.size()) return std::string(utf8);
  return std::string(first) + "\u2026";
}

std::string ShownText(std::string_view utf8) {
  static constexpr char kDigits[] = "0123456789abcdef";
  const auto escaped = [](std::string& out, unsigned code) {
    ((out += "\\x") += kDigits[code / 16]) += kDigits[code % 16];
  };
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const std::size_t at = i;
    const std::optional<char32_t> cp = DecodeUtf8(utf8, i);
    if (!cp) {
      escaped(out, static_cast<unsigned char>(utf8[i++]));
    } else if (*cp < 0x20 || (*cp >= 0x7F && *cp < 0xA0)) {
      escaped(out, static_cast<unsigned>(*cp));
    } else {
      out.append(utf8.substr(at, i - at));
    }
  }
  return out;
}

}  // namespace tagwright
