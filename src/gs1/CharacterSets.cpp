#include "gs1/CharacterSets.h"

namespace tagwright::gs1 {
namespace {

constexpr std::string_view kDigits = "0123456789";
constexpr std::string_view kCset39 = "#-/0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::string_view kCset64 = "-0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz";
constexpr char kPadding = '=';
constexpr std::size_t kMostPadding = 2;

struct SetLetter {
  char letter;
  CharacterSet set;
  std::string_view characters;
};

constexpr SetLetter kSets[] = {
    {'N', CharacterSet::Numeric, kDigits},
    {'X', CharacterSet::Cset82, kCset82},
    {'Y', CharacterSet::Cset39, kCset39},
    {'Z', CharacterSet::Cset64, kCset64},
};

std::string_view CharactersOf(CharacterSet set) {
  for (const SetLetter& s : kSets)
    if (s.set == set) return s.characters;
  return {};
}

}  // namespace

bool SetOfLetter(char letter, CharacterSet& set) {
  for (const SetLetter& s : kSets) {
    if (s.letter == letter) {
      set = s.set;
      return true;
    }
  }
  return false;
}

std::size_t FirstOutside(CharacterSet set, std::string_view value) {
  std::string_view body = value;
  if (set == CharacterSet::Cset64) {
    const std::size_t end = body.find_last_not_of(kPadding);
    const std::size_t padding = end == std::string_view::npos ? body.size() : body.size() - end - 1;
    if (padding <= kMostPadding && padding < body.size()) body.remove_suffix(padding);
  }
  const std::size_t at = body.find_first_not_of(CharactersOf(set));
  return at;
}

}  // namespace tagwright::gs1
