#pragma once
// How many pages one run makes at the most: Print and tagwright-cli print refuse a larger
// number of pages before the first page, and tagwright-cli render makes no more. Without it,
// "1000000" kept the window busy queueing jobs until the print server refused more.
#include <cstdint>

namespace tagwright {

inline constexpr std::int64_t kMostPagesPerRun = 100000;

}  // namespace tagwright
