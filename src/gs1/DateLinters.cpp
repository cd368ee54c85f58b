// Dates (YYMMDD, YYYYMMDD) and times of day in GS1 values.
#include <algorithm>
#include <string_view>

#include "gs1/Gs1Text.h"
#include "gs1/LinterChecks.h"
#include "gs1/TextPieces.h"

namespace tagwright::gs1 {
namespace {

constexpr int kMonths = 12;
constexpr int kDaysInMonth[kMonths] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr int kFebruary = 2;
constexpr int kFebruaryCommonYear = 28;
constexpr int kHours = 24;
constexpr int kMinutes = 60;
constexpr int kSeconds = 60;

int SmallNumber(std::string_view digits) { return static_cast<int>(Number(digits)); }

// A two-digit year is a leap year where it is divisible by 4: a two-digit year stands for one
// within 50 years of today (GS1's rule), and the only century year among those until 2050, 2000,
// is a leap year.
bool LeapYear(int year, bool twoDigits) {
  if (twoDigits) return year % 4 == 0;
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// YYMMDD or YYYYMMDD; day 00 stands for a whole month where dayZero is allowed.
LintFault Date(std::string_view part, bool fourDigitYear, bool dayZero) {
  const std::size_t yearDigits = fourDigitYear ? 4 : 2;
  if (part.size() != yearDigits + 4 || !AllDigits(part)) return text::NotDate(fourDigitYear);
  const int year = SmallNumber(part.substr(0, yearDigits));
  const std::string_view monthDigits = part.substr(yearDigits, 2);
  const std::string_view dayDigits = part.substr(yearDigits + 2, 2);
  const int month = SmallNumber(monthDigits);
  const int day = SmallNumber(dayDigits);
  if (month < 1 || month > kMonths) return text::NoMonth(monthDigits);
  if (day == 0) {
    if (dayZero) return std::nullopt;
    return text::NoDay(dayDigits);
  }
  const bool february = month == kFebruary;
  const int days = february && !LeapYear(year, !fourDigitYear) ? kFebruaryCommonYear : kDaysInMonth[month - 1];
  if (day > days) return text::MonthHasDays(month, days, february);
  return std::nullopt;
}

LintFault Within(std::string_view part, int count, std::string (*fault)(std::string_view)) {
  if (part.size() != 2 || !AllDigits(part) || SmallNumber(part) >= count) return fault(part);
  return std::nullopt;
}

}  // namespace

LintFault DateYymmd0(std::string_view part) { return Date(part, false, true); }
LintFault DateYymmdd(std::string_view part) { return Date(part, false, false); }
LintFault DateYyyymmdd(std::string_view part) { return Date(part, true, false); }

LintFault Hour(std::string_view part) { return Within(part, kHours, text::NoHour); }
LintFault Minute(std::string_view part) { return Within(part, kMinutes, text::NoMinute); }
LintFault Second(std::string_view part) { return Within(part, kSeconds, text::NoSecond); }

LintFault HourMinute(std::string_view part) {
  if (part.size() != 4) return text::NoHour(part);
  if (LintFault fault = Hour(part.substr(0, 2))) return fault;
  return Minute(part.substr(2, 2));
}

}  // namespace tagwright::gs1
