#pragma once
// Price histories for the tests, written as a shop tells them: amounts as texts, days of 2025.
#include <gtest/gtest.h>

#include <vector>

#include "money/MoneyReading.h"
#include "pricing/PriceHistory.h"

namespace tagwright {

inline void PrintTo(const Problem& problem, std::ostream* out) { *out << problem.text; }
inline void PrintTo(const Decimal& d, std::ostream* out) { *out << d.units << "e-" << d.scale; }

}  // namespace tagwright

namespace tagwright::testing {

inline Day D(int month, int day) { return std::chrono::sys_days{std::chrono::year{2025} / month / day}; }

inline Decimal Amount(const char* text) {
  std::optional<WrittenAmount> read;
  EXPECT_EQ(ReadPrice(text, read), std::nullopt) << text;
  return read ? read->amount : Decimal{};
}

// A change of price; a special change without an amount ends the special price.
struct Change {
  const char* amount;
  Day from;
};

struct HistoryCase {
  std::vector<Change> normal;
  std::vector<Change> special = {};
  std::optional<Day> specialFirst = {}, specialLast = {};
  bool perishable = false;
};

inline PriceHistory HistoryOf(const HistoryCase& c) {
  PriceHistory history;
  for (const Change& change : c.normal)
    EXPECT_EQ(history.ChangeNormal(Amount(change.amount), change.from), std::nullopt);
  for (const Change& change : c.special)
    EXPECT_EQ(history.ChangeSpecial(change.amount ? std::optional(Amount(change.amount)) : std::nullopt, change.from),
              std::nullopt);
  EXPECT_EQ(history.SetSpecialDays(c.specialFirst, c.specialLast), std::nullopt);
  history.SetPerishable(c.perishable);
  return history;
}

}  // namespace tagwright::testing
