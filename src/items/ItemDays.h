#pragma once
// The days of the item list: as shops write them in a list file, the calendar day of a moment
// where the till stands, and today.
#include <string>
#include <string_view>

#include "items/Item.h"
#include "pricing/Days.h"

namespace tagwright {

// Reads "2025-03-01", or the day first with dots as German and many other tills write it
// ("1.3.2025", "01.03.2025"). Gives why the text is no day, as the end of a sentence ("it is no
// day of the calendar"); empty where day is set.
std::string ReadDay(std::string_view text, Day& day);

// The calendar day, where the program runs, of a moment.
Day LocalDay(Timestamp at);
// The calendar day it is now where the program runs.
Day Today();

}  // namespace tagwright
