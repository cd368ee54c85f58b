/*
 * Reads days from text and finds the local calendar day of a timestamp. ReadDay checks the written
 * form first and the calendar second, and sets its result only when both pass; an empty return
 * means success.
 */
#include "items/ItemDays.h"

#include <chrono>
#include <ctime>

namespace tagwright {
namespace {

// Digits only, at most `most` of them.
bool ReadNumber(std::string_view text, std::size_t most, int& value) {
  // The cap on length also keeps the sum within an int: four digits reach 9999 at most.
  if (text.empty() || text.size() > most) return false;
  value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return true;
}

constexpr std::size_t kYearDigits = 4, kDayDigits = 2;

}  // namespace

std::string ReadDay(std::string_view text, Day& day) {
  int year = 0, month = 0, date = 0;
  bool read = false;
  if (const std::size_t dash = text.find('-'); dash != std::string_view::npos) {
    // Year, month and day, as ISO 8601 writes them: the digits in full.
    const std::size_t second = text.find('-', dash + 1);
    // In "2025-03-01" the dashes stand at 4 and 7 and the size is 10. "2025-3-1" fails here, as
    // month and day need two digits each.
    read = second != std::string_view::npos && dash == kYearDigits && second == dash + 3 && text.size() == second + 3 &&
           ReadNumber(text.substr(0, dash), kYearDigits, year) &&
           ReadNumber(text.substr(dash + 1, 2), kDayDigits, month) &&
           ReadNumber(text.substr(second + 1), kDayDigits, date);
  } else if (const std::size_t dot = text.find('.'); dot != std::string_view::npos) {
    const std::size_t second = text.find('.', dot + 1);
    // Day and month may have one digit or two, the year needs four: "1.3.2025" has dots at 1 and 3
    // and a size of 8. A third dot fails as a non-digit.
    read = second != std::string_view::npos && ReadNumber(text.substr(0, dot), kDayDigits, date) &&
           ReadNumber(text.substr(dot + 1, second - dot - 1), kDayDigits, month) &&
           text.size() == second + 1 + kYearDigits && ReadNumber(text.substr(second + 1), kYearDigits, year);
  }
  if (!read) return "it is no day written as 2025-03-01 or 1.3.2025";
  const std::chrono::year_month_day ymd{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                                        std::chrono::day{static_cast<unsigned>(date)}};
  // "2025-02-29" has the right form but stops here; converted unchecked, it would become 1 March.
  if (!ymd.ok()) return "it is no day of the calendar";
  day = std::chrono::sys_days{ymd};
  return {};
}

Day LocalDay(Timestamp at) {
  const std::time_t seconds = static_cast<std::time_t>(at / 1000);
  std::tm local{};
  // Uses the time zone of the process. tm counts years from 1900 and months from 0, so 125, 2 and
  // 1 stand for 2025-03-01.
  localtime_r(&seconds, &local);
  return std::chrono::sys_days{std::chrono::year{local.tm_year + 1900} /
                               std::chrono::month{static_cast<unsigned>(local.tm_mon + 1)} /
                               std::chrono::day{static_cast<unsigned>(local.tm_mday)}};
}

Day Today() {
  return LocalDay(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
          .count());
}

}  // namespace tagwright
