#include "money/MoneyReading.h"

#include <vector>

#include "common/Cp1252.h"
#include "money/Currencies.h"

namespace tagwright {
namespace {

constexpr std::string_view kMinuses[] = {"-", "\xE2\x88\x92"};  // hyphen-minus, minus sign
// After a decimal separator, whole units ("5,-", "5,--", "5,–").
constexpr std::string_view kWholeDashes[] = {"--", "-", "\xE2\x80\x93"};

std::size_t MinusAt(std::string_view text) {
  for (std::string_view m : kMinuses)
    if (text.starts_with(m)) return m.size();
  return 0;
}

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

// A currency's sign or code at one end of the text.
struct Mark {
  const Currency* currency = nullptr;
  std::string_view written;
  bool minor = false;
};

// The marks a price may carry at its front or its back: signs and codes at either end, minor
// units after the digits only. Codes are read without regard to case ("eur").
std::vector<Mark> MarksOf(bool back) {
  std::vector<Mark> marks;
  for (const Currency& c : Currencies()) {
    marks.push_back({&c, c.sign, false});
    marks.push_back({&c, c.code, false});
    if (back) marks.push_back({&c, c.minorSign, true});
  }
  return marks;
}

// The longest mark at the front (back) of text that does not run on into a letter: "EURO" is no
// "EUR", "2,49 pp" no pence.
std::optional<Mark> MarkAt(std::string_view text, bool back) {
  static const std::vector<Mark> front = MarksOf(false), after = MarksOf(true);
  std::optional<Mark> best;
  for (const Mark& mark : back ? after : front) {
    const std::size_t n = mark.written.size();
    if (n == 0 || n > text.size()) continue;
    const std::string_view here = back ? text.substr(text.size() - n) : text.substr(0, n);
    if (!SameLetters(here, mark.written)) continue;
    const bool runsOn = back ? n < text.size() && IsLetter(text[text.size() - n - 1]) && IsLetter(here.front())
                             : n < text.size() && IsLetter(text[n]) && IsLetter(here.back());
    if (runsOn) continue;
    if (!best || n > best->written.size()) best = Mark{mark.currency, here, mark.minor};
  }
  return best;
}

}  // namespace

std::string NotA(std::string_view what, std::string_view text, std::string_view why) {
  return "\"" + ShownText(text) + "\" is no " + std::string(what) + ": " + ShownText(why);
}

MaybeProblem ReadAmount(std::string_view text, std::optional<WrittenAmount>& amount, char knownDecimalSeparator) {
  amount.reset();
  const auto refused = [&](std::string_view why) { return Problem{Problem::Reason::Price, NotA("amount", text, why)}; };
  std::string_view rest = WithoutBlanks(text);
  if (rest.empty()) return std::nullopt;
  WrittenAmount read;
  bool negative = false;
  if (std::size_t n = MinusAt(rest)) negative = true, rest = WithoutBlanks(rest.substr(n));
  if (const std::optional<Mark> mark = MarkAt(rest, false)) {
    read.form.currency = mark->written;
    read.form.currencyCode = mark->currency->code;
    read.form.currencyFirst = true;
    rest.remove_prefix(mark->written.size());
    read.form.currencySpaced = BlankAt(rest) > 0;
    rest = WithoutBlanks(rest);
    if (std::size_t n = MinusAt(rest); n > 0 && !negative) negative = true, rest = WithoutBlanks(rest.substr(n));
  }
  if (const std::optional<Mark> mark = MarkAt(rest, true)) {
    if (!read.form.currency.empty()) return refused("it has more than one currency sign");
    read.form.currency = mark->written;
    read.form.currencyCode = mark->currency->code;
    read.form.minorUnits = mark->minor;
    rest.remove_suffix(mark->written.size());
    read.form.currencySpaced = !rest.empty() && WithoutBlanks(rest).size() < rest.size();
    rest = WithoutBlanks(rest);
  }
  for (std::string_view dash : kWholeDashes) {
    if (rest.size() > dash.size() && rest.ends_with(dash)) {
      const char before = rest[rest.size() - dash.size() - 1];
      if (before == ',' || before == '.') rest.remove_suffix(dash.size());
      break;
    }
  }
  if (std::string why = ReadDecimalText(rest, knownDecimalSeparator, read.amount, read.form.number); !why.empty())
    return refused(why);
  if (read.form.minorUnits) read.amount.scale += CurrencyOfCode(read.form.currencyCode)->minorDigits;
  if (negative) read.amount.units = -read.amount.units;
  amount = std::move(read);
  return std::nullopt;
}

MaybeProblem ReadPrice(std::string_view text, std::optional<WrittenAmount>& price, char knownDecimalSeparator) {
  if (MaybeProblem problem = ReadAmount(text, price, knownDecimalSeparator)) return problem;
  if (price && price->amount.units < 0) {
    price.reset();
    return Problem{Problem::Reason::Price, NotA("price", text, "it is below zero")};
  }
  return std::nullopt;
}

}  // namespace tagwright
