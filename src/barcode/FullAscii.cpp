#include "barcode/FullAscii.h"

#include <array>
#include <string>

#include "common/Bytes.h"

namespace tagwright {
namespace {

struct PairTable {
  std::array<char, 128 * 2> chars{};
  std::array<unsigned char, 128> length{};
  void Set(int code, char a, char b = 0) {
    chars[code * 2] = a;
    chars[code * 2 + 1] = b;
    length[code] = b ? 2 : 1;
  }
  std::string_view Get(int code) const noexcept {
    if (code < 0 || code > 127) return {};
    return {&chars[code * 2], length[code]};
  }
};

constexpr std::string_view kPunct33to47 = "ABCDEFGHIJKL";  // "!" to "," take "/A" to "/L"

PairTable MakeCode39Table() {
  PairTable t;
  for (int c = 1; c <= 26; ++c) t.Set(c, '$', static_cast<char>('A' + c - 1));
  for (int c = 27; c <= 31; ++c) t.Set(c, '%', static_cast<char>('A' + c - 27));
  t.Set(' ', ' ');
  for (int c = '!'; c <= ','; ++c) t.Set(c, '/', kPunct33to47[c - '!']);
  t.Set('-', '-');
  t.Set('.', '.');
  t.Set('/', '/', 'O');
  for (int c = '0'; c <= '9'; ++c) t.Set(c, static_cast<char>(c));
  t.Set(':', '/', 'Z');
  for (int c = ';'; c <= '?'; ++c) t.Set(c, '%', static_cast<char>('F' + c - ';'));
  t.Set('@', '%', 'V');
  for (int c = 'A'; c <= 'Z'; ++c) t.Set(c, static_cast<char>(c));
  for (int c = '['; c <= '_'; ++c) t.Set(c, '%', static_cast<char>('K' + c - '['));
  t.Set('`', '%', 'W');
  for (int c = 'a'; c <= 'z'; ++c) t.Set(c, '+', static_cast<char>('A' + c - 'a'));
  for (int c = '{'; c <= 127; ++c) t.Set(c, '%', static_cast<char>('P' + c - '{'));
  return t;
}

PairTable MakeCode93Table(const PairTable& code39) {
  PairTable t;
  for (int c = 1; c <= 127; ++c) {
    if (c == '$' || c == '%' || c == '+' || c == '/') {
      t.Set(c, static_cast<char>(c));
      continue;
    }
    const std::string_view pair = code39.Get(c);
    if (pair.size() == 1) {
      t.Set(c, pair[0]);
      continue;
    }
    char shift = 0;
    switch (pair[0]) {
      case '$': shift = '*'; break;
      case '%': shift = '['; break;
      case '/': shift = '\\'; break;
      default: shift = ']'; break;  // '+'
    }
    t.Set(c, shift, pair[1]);
  }
  return t;
}

const PairTable& Code39Table() {
  static const PairTable table = MakeCode39Table();
  return table;
}

const PairTable& Code93Table() {
  static const PairTable table = MakeCode93Table(Code39Table());
  return table;
}

}  // namespace

std::string ExpandFullAscii(std::string_view text, std::string_view (*pair)(int) noexcept) {
  std::string out;
  out.reserve(text.size() * 2);
  for (char c : text) out += pair(Code(c));
  return out;
}

std::string_view Code39FullAsciiPair(int code) noexcept { return Code39Table().Get(code); }
std::string_view Code93FullAsciiPair(int code) noexcept { return Code93Table().Get(code); }

}  // namespace tagwright
