// A value against the parts of its AI's format.
#include <algorithm>
#include <string>

#include "gs1/Gs1Checks.h"

namespace tagwright::gs1 {
namespace {

constexpr char kSetLetters[] = {'N', 'X', 'Y', 'Z'};

char LetterOf(CharacterSet set) {
  for (char letter : kSetLetters) {
    CharacterSet s;
    if (SetOfLetter(letter, s) && s == set) return letter;
  }
  return '?';
}

bool DigitsOnly(const AiRule& rule) {
  return std::all_of(rule.components.begin(), rule.components.end(),
                     [](const Component& c) { return c.set == CharacterSet::Numeric; });
}

// The character at offset as said back: a whole UTF-8 sequence where one starts there.
std::string CharacterAt(std::string_view value, std::size_t offset) {
  const auto lead = static_cast<unsigned char>(value[offset]);
  std::size_t length = 1;
  if (lead >= 0xF0) {
    length = 4;
  } else if (lead >= 0xE0) {
    length = 3;
  } else if (lead >= 0xC0) {
    length = 2;
  }
  return text::Shown(value.substr(offset, length));
}

}  // namespace

std::vector<text::LengthRange> Lengths(const AiRule& rule) {
  // A value may end after all its needed parts or after any optional part.
  std::vector<text::LengthRange> ranges;
  text::LengthRange sum{0, 0};
  for (const Component& component : rule.components) {
    if (component.optional && (ranges.empty() || ranges.back().most != sum.most)) ranges.push_back(sum);
    sum.least += component.minLength;
    sum.most += component.maxLength;
  }
  ranges.push_back(sum);
  // Ranges that touch are one.
  std::vector<text::LengthRange> merged;
  for (const text::LengthRange& range : ranges) {
    if (!merged.empty() && range.least <= merged.back().most + 1) {
      merged.back().most = std::max(merged.back().most, range.most);
    } else {
      merged.push_back(range);
    }
  }
  return merged;
}

MaybeProblem CheckValue(std::string_view ai, const AiRule& rule, std::string_view value) {
  if (value.empty()) return Refusal(text::NoValue(ai));
  const auto wrongLength = [&] {
    return Refusal(text::WrongLength(ai, text::LengthWords(Lengths(rule), DigitsOnly(rule))));
  };
  // Each part takes its length off the front; the one part of variable length is the last.
  std::vector<std::string_view> parts;
  std::string_view rest = value;
  for (const Component& component : rule.components) {
    if (rest.empty() && component.optional) break;
    if (rest.size() < static_cast<std::size_t>(component.minLength)) return wrongLength();
    const std::string_view part = rest.substr(0, static_cast<std::size_t>(component.maxLength));
    const std::size_t outside = FirstOutside(component.set, part);
    if (outside != std::string_view::npos) {
      return Refusal(text::WrongCharacter(ai, text::Shown(value), CharacterAt(part, outside),
                                          text::SetWords(LetterOf(component.set))));
    }
    parts.push_back(part);
    rest.remove_prefix(part.size());
  }
  if (!rest.empty()) return wrongLength();
  for (std::size_t i = 0; i < parts.size(); ++i) {
    for (const Linter* linter : rule.components[i].linters) {
      if (LintFault fault = linter->check(parts[i])) return Refusal(text::PartFault(ai, text::Shown(value), *fault));
    }
  }
  return std::nullopt;
}

}  // namespace tagwright::gs1
