#pragma once
// Small readings of text that the GS1 code shares: pieces between marks, and digits.
#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

namespace tagwright::gs1 {

// The pieces between the marks, empty ones too: "a,,b" is "a", "", "b".
inline std::vector<std::string_view> Split(std::string_view s, char mark) {
  std::vector<std::string_view> parts;
  for (;;) {
    const std::size_t at = s.find(mark);
    parts.push_back(s.substr(0, at));
    if (at == std::string_view::npos) return parts;
    s.remove_prefix(at + 1);
  }
}

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// At least one digit and nothing else.
inline bool AllDigits(std::string_view s) { return !s.empty() && std::all_of(s.begin(), s.end(), IsDigit); }

// The number that digits (no more than 19) write.
inline std::uint64_t Number(std::string_view digits) {
  std::uint64_t n = 0;
  for (char c : digits) n = n * 10 + static_cast<std::uint64_t>(c - '0');
  return n;
}

}  // namespace tagwright::gs1
