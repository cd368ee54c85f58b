#pragma once
// Prices change from one day to the next: a day is a calendar day, without a time of day.
#include <chrono>
#include <string>

namespace tagwright {

using Day = std::chrono::sys_days;

// The day as the operator reads it in a sentence: "2025-03-01".
std::string DayText(Day day);

}  // namespace tagwright
