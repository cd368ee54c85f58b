#pragma once
// The character sets that GS1 values are made of: N (digits), X (CSET 82), Y (CSET 39) and
// Z (CSET 64, base64url).
#include <string_view>

namespace tagwright::gs1 {

enum class CharacterSet { Numeric, Cset82, Cset39, Cset64 };

// The set of a dictionary letter ('N', 'X', 'Y', 'Z'); false for any other letter.
bool SetOfLetter(char letter, CharacterSet& set);

// Where the value breaks the set: the offset of its first character outside it, or npos.
// In CSET 64 one or two "=" may end the value (base64 padding) and stand nowhere else.
std::size_t FirstOutside(CharacterSet set, std::string_view value);

// The characters of CSET 82 in their order: a character's offset is its value in the check
// characters of alphanumeric keys.
inline constexpr std::string_view kCset82 =
    "!\"%&'()*+,-./0123456789:;<=>?ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz";
// The characters of CSET 32, the check characters of alphanumeric keys, in their order.
inline constexpr std::string_view kCset32 = "23456789ABCDEFGHJKLMNPQRSTUVWXYZ";

}  // namespace tagwright::gs1
