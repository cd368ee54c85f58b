#pragma once
// Barcode texts are 8-bit Windows-1252 strings. A plain char may be signed, so every
// read of a character's code goes through these, never through a bare char-to-int.
#include <cstddef>
#include <string>
#include <string_view>

namespace tagwright {

// The code of a character, 0 to 255.
constexpr int Code(char c) noexcept { return static_cast<unsigned char>(c); }

// The character of a code that is known to lie from 0 to 255.
constexpr char Byte(int code) noexcept { return static_cast<char>(static_cast<unsigned char>(code)); }

// A text from a list of codes, for tables and tests: Bytes({167, 'a', 172}).
inline std::string Bytes(std::initializer_list<int> codes) {
  std::string s;
  s.reserve(codes.size());
  for (int c : codes) s.push_back(Byte(c));
  return s;
}

}  // namespace tagwright
