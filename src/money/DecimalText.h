#pragma once
// The digits of a number as shops write them, for prices and net quantities alike: a decimal
// comma or point, thousands grouped by a point, a comma, a blank or an apostrophe ("1.234,56",
// "1,234.56", "1 234,56", "1'234.50"), ".5" and "12." as well. How the number was written is
// kept, so that a number computed from it is written back the same way.
#include <string>
#include <string_view>

#include "money/Decimal.h"

namespace tagwright {

// The most digits a number may have, and the most of them after the decimal separator: more
// than any shop's price or pack needs, and well inside what a Decimal holds.
inline constexpr int kMostDigits = 15;
inline constexpr int kMostDecimals = 6;

struct NumberForm {
  char decimalSeparator = 0;   // ',' or '.'; 0 where the number was written without one
  std::string groupSeparator;  // between groups of three digits (UTF-8); empty where none was written
  int decimals = 0;            // the digits written after the decimal separator

  bool operator==(const NumberForm&) const = default;
};

// The decimal separator a form stands for: the one written, else the other of a point or a
// comma that groups ("1.234.567" groups with points, so decimals follow a comma); 0 where the
// form tells none.
char ImpliedDecimalSeparator(const NumberForm& form);

// The blanks a number may stand between: space, tab, the no-break and the narrow no-break
// space (UTF-8). The number of bytes of the blank text begins with; 0 where it begins otherwise.
std::size_t BlankAt(std::string_view text);
// The text without blanks before and after.
std::string_view WithoutBlanks(std::string_view text);

// Reads a whole text of digits and separators (no sign, no blanks around) into value and form.
// A single point or comma followed by exactly three digits may be either separator ("1.234");
// knownDecimalSeparator (',' or '.', 0 where not known) settles it, else the text is refused as
// ambiguous. Gives why the text is no number, as the end of a sentence ("it has no digits"),
// and empty where it is one.
std::string ReadDecimalText(std::string_view text, char knownDecimalSeparator, Decimal& value, NumberForm& form);

}  // namespace tagwright
