#include "gs1/Gs1Text.h"

#include <cstdio>

#include "common/Bytes.h"

namespace tagwright::gs1::text {
namespace {

constexpr std::string_view kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                            "July",    "August",   "September", "October", "November", "December"};
// Values said back are at most this long (the longest AI value is 90 characters).
constexpr std::size_t kLongestShown = 100;

std::string Bracketed(std::string_view ai) { return "(" + std::string(ai) + ")"; }

std::string Head(std::string_view ai, std::string_view value) {
  return Bracketed(ai) + " " + std::string(value) + ": ";
}

std::string Joined(const std::vector<std::string>& items, std::string_view last) {
  std::string out;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += i + 1 == items.size() ? last : std::string_view(", ");
    out += items[i];
  }
  return out;
}

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

}  // namespace

std::string CheckDigitShouldBe(char digit) { return std::string("the check digit should be ") + digit; }
std::string CheckPairShouldBe(std::string_view pair) {
  return "the two check characters should be " + std::string(pair);
}
std::string CheckPairMissing() { return "it should end in two check characters"; }
std::string NoCompanyPrefix(bool afterFirstDigit) {
  return afterFirstDigit ? "after its first digit it should start with a GS1 company prefix, at least 4 digits"
                         : "it should start with a GS1 company prefix, at least 4 digits";
}
std::string BadPercentEncoding() { return "each % should be followed by two hexadecimal digits"; }
std::string BeyondLatitude() { return "a latitude is at most 1800000000 (90 degrees north)"; }
std::string BeyondLongitude() { return "a longitude is at most 3600000000 (180 degrees east)"; }
std::string NotYesOrNo() { return "it should be 0 (no) or 1 (yes)"; }
std::string NotHyphen() { return "after the temperature only a hyphen (-) may follow, for below zero"; }
std::string NotImporterIndex() { return "the importer index should be one letter, digit, - or _"; }
std::string NoMediaType(std::string_view code) { return "there is no media type " + std::string(code); }
std::string NotBiologicalSex() { return "it should be 0 (not known), 1 (male), 2 (female) or 9 (not applicable)"; }
std::string NotPositionInSequence() { return "it should be a position and a total, such as 1/3"; }
std::string SequenceZeroPrefix() { return "the position and the total cannot start with 0"; }
std::string PositionBeyondEnd() { return "the position is beyond the total"; }
std::string IsZero() { return "a part of it that cannot be zero is zero"; }
std::string NotZero() { return "it should start with 0"; }
std::string NotWinding() { return "the winding direction should be 0, 1 or 9"; }
std::string NotPieceOfTotal() { return "it should end in a piece number and the total of pieces, of the same width"; }
std::string PieceZero() { return "the piece number and the total cannot be zero"; }
std::string PieceBeyondTotal() { return "the piece number is beyond the total of pieces"; }
std::string StartsWithZero() { return "it cannot start with 0"; }
std::string AllDigits() { return "it should hold at least one character that is no digit"; }
std::string IbanShape() {
  return "an IBAN is two capital letters, two check digits and the account in capitals and digits";
}
std::string IbanCountry(std::string_view code) {
  return "an IBAN starts with its country, and there is no country " + std::string(code);
}
std::string IbanCheck() { return "the IBAN's check digits do not match it"; }
std::string NotDate(bool fourDigitYear) {
  return fourDigitYear ? "it should be a date as YYYYMMDD" : "it should be a date as YYMMDD";
}
std::string NoMonth(std::string_view month) { return "there is no month " + std::string(month); }
std::string NoDay(std::string_view day) { return "there is no day " + std::string(day); }
std::string MonthHasDays(int month, int days, bool dependsOnYear) {
  return std::string(kMonthNames[month - 1]) + " has only " + std::to_string(days) + " days" +
         (dependsOnYear ? " that year" : "");
}
std::string NoHour(std::string_view hour) { return "there is no hour " + std::string(hour); }
std::string NoMinute(std::string_view minute) { return "there is no minute " + std::string(minute); }
std::string NoSecond(std::string_view second) { return "there is no second " + std::string(second); }
std::string NoCountry(std::string_view number) { return "no country has the number " + std::string(number); }
std::string NoCountryCode(std::string_view code) { return "no country has the code " + std::string(code); }
std::string NoCurrency(std::string_view number) { return "no currency has the number " + std::string(number); }
std::string NoPackageType(std::string_view code) { return "there is no package type " + Shown(code); }
std::string CouponFieldMissing(std::string_view field) { return "the coupon code lacks its " + std::string(field); }
std::string CouponFieldShort(std::string_view field) { return "the coupon code ends within its " + std::string(field); }
std::string CouponFieldInvalid(std::string_view field) {
  return "the coupon code's " + std::string(field) + " is not valid";
}
std::string CouponRunsOn() { return "the coupon code runs on after its last field"; }
std::string CouponDigitsOnly() { return "a coupon code is digits only"; }
std::string CouponEndsBeforeStart() { return "the coupon expires before it starts"; }

std::string NotBracketed(std::string_view text) {
  return "GS1 data starts with an AI in brackets, such as (01), where it reads " + Quoted(Shown(text));
}
std::string Unclosed(std::string_view ai) { return "(" + Shown(ai) + " has no closing bracket"; }
std::string UnknownAi(std::string_view ai) { return Bracketed(ai) + " is no GS1 application identifier"; }
std::string NoValue(std::string_view ai) { return Bracketed(ai) + " has no value"; }
std::string WrongLength(std::string_view ai, std::string_view lengths) {
  return Bracketed(ai) + " is " + std::string(lengths);
}
std::string WrongCharacter(std::string_view ai, std::string_view value, std::string_view character,
                           std::string_view set) {
  return Head(ai, value) + Bracketed(ai) + " cannot carry " + Quoted(character) + " (it takes " + std::string(set) +
         ")";
}
std::string PartFault(std::string_view ai, std::string_view value, std::string_view fault) {
  return Head(ai, value) + std::string(fault);
}
std::string GivenTwice(std::string_view ai, std::string_view first, std::string_view second) {
  return Bracketed(ai) + " is given twice with different values, " + std::string(first) + " and " + std::string(second);
}
std::string CannotStandTogether(std::string_view ai, std::string_view title, std::string_view other,
                                std::string_view otherTitle) {
  return AiWithTitle(ai, title) + " and " + AiWithTitle(other, otherTitle) + " cannot stand together";
}
std::string Needs(std::string_view ai, std::string_view title, std::string_view what, std::string_view example) {
  return AiWithTitle(ai, title) + " needs " + std::string(what) + " beside it" +
         (example.empty() ? std::string() : ", such as " + std::string(example));
}

std::string NoLinkKey(std::string_view keys) { return "a GS1 Digital Link needs one of the keys " + std::string(keys); }
std::string NotInLink(std::string_view ai, std::string_view title) {
  return AiWithTitle(ai, title) + " cannot go into a GS1 Digital Link with these AIs";
}
std::string NotWebAddress(std::string_view uri) {
  return Quoted(Shown(uri)) + " is no web address starting with http:// or https://";
}
std::string NoKeyInPath(std::string_view uri) {
  return Quoted(Shown(uri)) + " has no GS1 key in its path, such as /01/ and a GTIN";
}
std::string PathValueMissing(std::string_view ai) { return "the path ends with " + Bracketed(ai) + " and no value"; }
std::string NotQualifier(std::string_view segment, std::string_view key) {
  return "the path holds " + Quoted(Shown(segment)) + " after the key " + Bracketed(key) +
         ", which is none of its qualifiers";
}
std::string QualifierOrder(std::string_view ai, std::string_view before, std::string_view order) {
  return Bracketed(ai) + " cannot follow " + Bracketed(before) + " in the path, whose order is " + std::string(order);
}
std::string NotQueryAttribute(std::string_view ai, std::string_view title) {
  return AiWithTitle(ai, title) + " cannot be a query attribute of a GS1 Digital Link";
}
std::string BadPercentInLink(std::string_view part) {
  return "in " + Quoted(Shown(part)) + " of the link, each % should be followed by two hexadecimal digits";
}

std::string LengthWords(const std::vector<LengthRange>& ranges, bool digitsOnly) {
  const std::string unit = digitsOnly ? " digits" : " characters";
  if (ranges.size() == 1) {
    const LengthRange& r = ranges.front();
    if (r.least == r.most)
      return std::to_string(r.least) + (r.least == 1 ? (digitsOnly ? " digit" : " character") : unit);
    if (r.least == 1) return "at most " + std::to_string(r.most) + unit;
  }
  std::vector<std::string> items;
  for (const LengthRange& r : ranges) {
    if (r.least == r.most) {
      items.push_back(std::to_string(r.least));
    } else if (r.most == r.least + 1) {
      items.push_back(std::to_string(r.least));
      items.push_back(std::to_string(r.most));
    } else {
      items.push_back(std::to_string(r.least) + " to " + std::to_string(r.most));
    }
  }
  return Alternatives(items) + unit;
}

std::string SetWords(char letter) {
  switch (letter) {
    case 'N': return "digits only";
    case 'Y': return "digits, capital letters, # - and /";
    case 'Z': return "letters, digits, - and _";
    default: return "letters, digits and ! \" % & ' ( ) * + , - . / : ; < = > ? _";
  }
}

std::string AiWithTitle(std::string_view ai, std::string_view title) {
  if (title.empty()) return Bracketed(ai);
  return Bracketed(ai) + " " + std::string(title);
}

std::string Alternatives(const std::vector<std::string>& items) { return Joined(items, " or "); }
std::string Together(const std::vector<std::string>& items) { return Joined(items, " and "); }

std::string NeedsWhat(const std::vector<std::string>& common, const std::vector<std::string>& ways) {
  std::string what = Together(common);
  if (ways.empty()) return what;
  if (what.empty()) return Alternatives(ways);
  return what + " and " + (ways.size() > 1 ? "one of " : "") + Alternatives(ways);
}

std::string Shown(std::string_view value) {
  std::string out;
  for (char c : value.substr(0, kLongestShown)) {
    if (Code(c) < 0x20 || Code(c) == 0x7F) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", Code(c));
      out += buf;
    } else {
      out += c;
    }
  }
  if (value.size() > kLongestShown) out += "...";
  return out;
}

}  // namespace tagwright::gs1::text
