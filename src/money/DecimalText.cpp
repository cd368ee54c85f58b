#include "money/DecimalText.h"

#include <vector>

namespace tagwright {
namespace {

constexpr std::string_view kBlanks[] = {" ", "\t", "\xC2\xA0", "\xE2\x80\xAF"};
// Between groups of three digits only, never before decimals: the blanks above, the
// apostrophe and the typographic one (Switzerland).
constexpr std::string_view kGroupOnly[] = {" ", "\xC2\xA0", "\xE2\x80\xAF", "'", "\xE2\x80\x99"};

constexpr int kGroup = 3;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t GroupOnlyAt(std::string_view text) {
  for (std::string_view g : kGroupOnly)
    if (text.starts_with(g)) return g.size();
  return 0;
}

// One UTF-8 character at the start of text (a stray byte alone where it is none).
std::string_view CharacterAt(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text.front());
  std::size_t n = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  if (n > text.size()) n = 1;
  for (std::size_t i = 1; i < n; ++i)
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) n = 1;
  return text.substr(0, n);
}

// The text in pieces: runs of digits and the separators between them.
struct Piece {
  std::string_view text;
  bool digits;
};

const char* const kNotGrouped = "its digits are not grouped in threes";

// Whether the pieces of the whole part (digits and group separators) are groups of three after
// a first group of one to three digits.
bool GroupedInThrees(const std::vector<Piece>& pieces, std::size_t end) {
  for (std::size_t i = 0; i < end; ++i) {
    const bool digitsHere = i % 2 == 0;
    if (pieces[i].digits != digitsHere) return false;
    if (!digitsHere) continue;
    const std::size_t n = pieces[i].text.size();
    if (i == 0 ? n > kGroup || (end > 1 && pieces[0].text[0] == '0') : n != kGroup) return false;
  }
  return end % 2 == 1;
}

}  // namespace

char ImpliedDecimalSeparator(const NumberForm& form) {
  if (form.decimalSeparator != 0) return form.decimalSeparator;
  if (form.groupSeparator == ".") return ',';
  if (form.groupSeparator == ",") return '.';
  return 0;
}

std::size_t BlankAt(std::string_view text) {
  for (std::string_view b : kBlanks)
    if (text.starts_with(b)) return b.size();
  return 0;
}

std::string_view WithoutBlanks(std::string_view text) {
  while (std::size_t n = BlankAt(text)) text.remove_prefix(n);
  for (bool trimmed = true; trimmed;) {
    trimmed = false;
    for (std::string_view b : kBlanks)
      if (text.ends_with(b)) text.remove_suffix(b.size()), trimmed = true;
  }
  return text;
}

std::string ReadDecimalText(std::string_view text, char knownDecimalSeparator, Decimal& value, NumberForm& form) {
  value = {};
  form = {};
  std::vector<Piece> pieces;
  bool anyDigit = false;
  std::string_view stray;
  for (std::string_view rest = text; !rest.empty();) {
    std::size_t n = 0;
    bool digits = false;
    if (IsDigit(rest.front())) {
      while (n < rest.size() && IsDigit(rest[n])) ++n;
      digits = anyDigit = true;
    } else if (rest.front() == '.' || rest.front() == ',') {
      n = 1;
    } else if ((n = GroupOnlyAt(rest)) == 0) {
      if (stray.empty()) stray = CharacterAt(rest);
      n = CharacterAt(rest).size();
    }
    pieces.push_back({rest.substr(0, n), digits});
    rest.remove_prefix(n);
  }
  if (!anyDigit) return "it has no digits";
  if (!stray.empty()) return "\"" + std::string(stray) + "\" is no digit, separator or currency sign";

  // Which separator stands before the decimals: of a point and a comma, the last; one that
  // comes more than once groups; a blank or an apostrophe only ever groups.
  int points = 0, commas = 0;
  std::string_view groupOnly, last;
  for (const Piece& p : pieces) {
    if (p.digits) continue;
    if (p.text == ".")
      ++points, last = p.text;
    else if (p.text == ",")
      ++commas, last = p.text;
    else if (groupOnly.empty())
      groupOnly = p.text;
    else if (groupOnly != p.text)
      return kNotGrouped;
  }
  char decimal = 0;
  std::string_view group = groupOnly;
  if (points > 0 && commas > 0) {
    decimal = last.front();
    if ((decimal == '.' ? points : commas) > 1) return "it has more than one decimal separator";
    if (!groupOnly.empty()) return kNotGrouped;
    group = decimal == '.' ? "," : ".";
  } else if (points + commas > 1) {
    if (!groupOnly.empty()) return kNotGrouped;
    group = points > 0 ? "." : ",";
  } else if (points + commas == 1) {
    const char c = last.front();
    std::size_t at = 0;
    while (pieces[at].text != last) ++at;
    const bool threeAfter = at + 2 == pieces.size() && pieces[at + 1].text.size() == kGroup;
    const bool mayGroup = at == 1 && pieces[0].digits && pieces[0].text.size() <= kGroup && pieces[0].text[0] != '0';
    if (!groupOnly.empty() || !threeAfter || !mayGroup || knownDecimalSeparator == c) {
      decimal = c;
    } else if (knownDecimalSeparator != 0) {
      group = last;
    } else {
      const std::string other = c == '.' ? "," : ".";
      return "it may be a thousand and more or have three decimals; write it without the separator (\"" +
             std::string(pieces[0].text) + std::string(pieces[2].text) + "\") or with the decimals (\"" +
             std::string(text) + other + "00\")";
    }
  }

  // The whole part, then the decimals after the decimal separator.
  std::size_t end = 0;
  while (end < pieces.size() && !(decimal != 0 && pieces[end].text.size() == 1 && pieces[end].text.front() == decimal))
    ++end;
  if (end > 0 && (group.empty() ? end != 1 || !pieces[0].digits : !GroupedInThrees(pieces, end))) return kNotGrouped;
  std::string_view decimals;
  if (end < pieces.size()) {
    if (end + 2 < pieces.size() || (end + 1 < pieces.size() && !pieces[end + 1].digits)) return kNotGrouped;
    if (end + 1 < pieces.size()) decimals = pieces[end + 1].text;
  }

  std::string whole;
  for (std::size_t i = 0; i < end; i += 2) whole += pieces[i].text;
  std::size_t leading = 0;
  while (leading < whole.size() && whole[leading] == '0') ++leading;
  const std::string digits = whole.substr(leading) + std::string(decimals);
  if (static_cast<int>(decimals.size()) > kMostDecimals)
    return "it has " + std::to_string(decimals.size()) + " decimals; a number here has at most " +
           std::to_string(kMostDecimals);
  if (static_cast<int>(digits.size()) > kMostDigits)
    return "it has " + std::to_string(digits.size()) + " digits; a number here has at most " +
           std::to_string(kMostDigits);
  for (char d : digits) value.units = value.units * 10 + (d - '0');
  value.scale = static_cast<int>(decimals.size());
  form.decimalSeparator = decimal;
  form.decimals = value.scale;
  // A grouping is known only where it was written.
  if (!group.empty() && end > 1) form.groupSeparator = std::string(group);
  return {};
}

}  // namespace tagwright
