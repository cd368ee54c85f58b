#pragma once
// Prices read as shops write them: a decimal comma or point, thousands grouped ("1.234,56",
// "1,234.56", "1 234,56"), a currency sign or code before or after the digits, with or without
// a blank ("€ 2,49", "2,49 €", "$3.29", "£3.00", "3,29 EUR"), a minor unit after them ("99p",
// "40.5¢"), the German "5,-" for whole euros, a minus before the digits or before the sign, and
// blanks around. Texts are UTF-8.
#include <optional>
#include <string>
#include <string_view>

#include "common/Problem.h"
#include "money/Decimal.h"
#include "money/MoneyForm.h"

namespace tagwright {

struct WrittenAmount {
  Decimal amount;  // in the currency's major unit ("99p" is 0,99)
  MoneyForm form;
};

// Reads an amount of money. A blank text is no price, which is no problem: amount is left
// empty. A text that is no amount is a problem (reason Price) whose text says why to the shop
// owner: "\"abc\" is no amount: it has no digits". knownDecimalSeparator (',' or '.', 0 where not
// known) settles "1.234", which could otherwise be a thousand and more or three decimals.
MaybeProblem ReadAmount(std::string_view text, std::optional<WrittenAmount>& amount, char knownDecimalSeparator = 0);

// The same for a price, which is never below zero.
MaybeProblem ReadPrice(std::string_view text, std::optional<WrittenAmount>& price, char knownDecimalSeparator = 0);

// The sentence for a text that is no number of the kind named ("amount", "net quantity"): the
// text as written and why ("it has no digits").
std::string NotA(std::string_view what, std::string_view text, std::string_view why);

}  // namespace tagwright
