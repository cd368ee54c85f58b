#include "items/PromotionDays.h"

namespace tagwright {
namespace {

// A day as {d} and {m} without leading zeros; the days of a promotion with {first} and {last}.
struct PromotionWords {
  std::string_view country;
  std::string_view day;
  std::string_view both, from, until;
};
constexpr PromotionWords kWords[] = {
    {"DE", "{d}.{m}.", "{first}\xE2\x80\x93{last}", "ab {first}", "bis {last}"},
    {"GB", "{d}/{m}", "{first}\xE2\x80\x93{last}", "from {first}", "until {last}"},
    {"US", "{m}/{d}", "{first}\xE2\x80\x93{last}", "from {first}", "through {last}"},
};

std::string Filled(std::string_view pattern, std::string_view name, const std::string& value) {
  std::string out(pattern);
  if (const std::size_t at = out.find(name); at != std::string::npos) out.replace(at, name.size(), value);
  return out;
}

std::string DayWords(const PromotionWords& words, Day day) {
  const std::chrono::year_month_day date{day};
  return Filled(Filled(words.day, "{d}", std::to_string(static_cast<unsigned>(date.day()))), "{m}",
                std::to_string(static_cast<unsigned>(date.month())));
}

}  // namespace

std::string PromotionText(std::string_view country, std::optional<Day> first, std::optional<Day> last) {
  const PromotionWords* words = &kWords[0];
  for (const PromotionWords& w : kWords)
    if (w.country == country) words = &w;
  if (first && last)
    return Filled(Filled(words->both, "{first}", DayWords(*words, *first)), "{last}", DayWords(*words, *last));
  if (first) return Filled(words->from, "{first}", DayWords(*words, *first));
  if (last) return Filled(words->until, "{last}", DayWords(*words, *last));
  return {};
}

}  // namespace tagwright
