#include "gs1/SyntaxDictionary.h"

#include <charconv>
#include <string>
#include <utility>

#include "gs1/AiPattern.h"
#include "gs1/EmbeddedData.h"
#include "gs1/TextPieces.h"

namespace tagwright::gs1 {
namespace {

// The dictionary's syntax: "AIs [Flags] Format [Attributes...] [# Title]".
constexpr char kComment = '#';
constexpr char kRangeMark = '-';
constexpr std::string_view kBlanks = " \t\r";
// Characters the dictionary keeps for flags; of those, the two that mean something so far.
constexpr std::string_view kFlagCharacters = "*!?\"$%&'()+,-./:;<=>@[\\]^_`{|}~";
constexpr char kPredefinedLength = '*';
constexpr char kLinkAttribute = '?';
constexpr char kOptionalOpen = '[';
constexpr char kOptionalClose = ']';
constexpr std::string_view kVariableLength = "..";
constexpr char kLinterMark = ',';
constexpr char kValueMark = '=';
constexpr char kListMark = ',';
constexpr char kGroupMark = '+';
constexpr char kSequenceMark = '|';
constexpr std::string_view kRequisite = "req";
constexpr std::string_view kExclusion = "ex";
constexpr std::string_view kLinkKey = "dlpkey";

std::string_view Trimmed(std::string_view s) {
  const std::size_t first = s.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(kBlanks) - first + 1);
}

std::vector<std::string_view> Words(std::string_view s) {
  std::vector<std::string_view> words;
  for (;;) {
    const std::size_t first = s.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return words;
    s.remove_prefix(first);
    const std::size_t end = s.find_first_of(kBlanks);
    words.push_back(s.substr(0, end));
    if (end == std::string_view::npos) return words;
    s.remove_prefix(end);
  }
}

bool ReadCount(std::string_view digits, int& n) {
  if (digits.empty()) return false;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  return error == std::errc{} && end == digits.data() + digits.size() && n > 0;
}

// One line's reading; why stays empty while all is well.
class LineReader {
 public:
  explicit LineReader(std::string& why) : why_(why) {}

  bool Fail(std::string text) {
    if (why_.empty()) why_ = std::move(text);
    return false;
  }

  bool Ais(std::string_view word, AiRule& rule) {
    const std::size_t mark = word.find(kRangeMark);
    rule.first = std::string(word.substr(0, mark));
    rule.last = mark == std::string_view::npos ? rule.first : std::string(word.substr(mark + 1));
    if (!IsAiShape(rule.first) || !IsAiShape(rule.last) || rule.first.size() != rule.last.size() ||
        rule.first > rule.last)
      return Fail("\"" + std::string(word) + "\" is no AI and no range of AIs");
    return true;
  }

  bool Flags(std::string_view word, AiRule& rule) {
    for (char c : word) {
      if (c == kPredefinedLength) {
        rule.predefinedLength = true;
      } else if (c == kLinkAttribute) {
        rule.linkAttribute = true;
      } else {
        return Fail(std::string("the flag \"") + c + "\" is one the program does not know");
      }
    }
    return true;
  }

  // "N6,csum", "X..20", "[N3],iso3166", "[N..12]".
  bool Component(std::string_view word, AiRule& rule) {
    const std::string whole(word);
    gs1::Component component;
    const std::size_t linters = word.find(kLinterMark);
    std::string_view format = word.substr(0, linters);
    if (!format.empty() && format.front() == kOptionalOpen) {
      if (format.back() != kOptionalClose) return Fail("\"" + whole + "\" opens a bracket it does not close");
      component.optional = true;
      format = format.substr(1, format.size() - 2);
    }
    if (format.empty() || !SetOfLetter(format[0], component.set))
      return Fail("\"" + whole + "\" has no character set N, X, Y or Z");
    format.remove_prefix(1);
    const bool variable = format.starts_with(kVariableLength);
    if (variable) format.remove_prefix(kVariableLength.size());
    if (!ReadCount(format, component.maxLength)) return Fail("\"" + whole + "\" has no length");
    component.minLength = variable ? 1 : component.maxLength;
    if (linters != std::string_view::npos) {
      for (std::string_view name : Split(word.substr(linters + 1), kLinterMark)) {
        const Linter* linter = FindLinter(name);
        if (!linter) return Fail("the check \"" + std::string(name) + "\" is one the program does not know");
        component.linters.push_back(linter);
      }
    }
    if (!rule.components.empty()) {
      const gs1::Component& before = rule.components.back();
      if (!before.FixedLength()) return Fail("\"" + whole + "\" follows a part of variable length");
      if (before.optional && !component.optional) return Fail("\"" + whole + "\" is needed after an optional part");
    }
    rule.components.push_back(std::move(component));
    return true;
  }

  bool Patterns(std::string_view list, std::vector<std::string>& patterns) {
    for (std::string_view pattern : Split(list, kListMark)) {
      if (!IsAiPattern(pattern)) return Fail("\"" + std::string(pattern) + "\" is no AI and no pattern of AIs");
      patterns.emplace_back(pattern);
    }
    return true;
  }

  bool Attribute(std::string_view word, AiRule& rule) {
    const std::size_t mark = word.find(kValueMark);
    const std::string_view key = word.substr(0, mark);
    const std::string_view value = mark == std::string_view::npos ? std::string_view{} : word.substr(mark + 1);
    const bool hasValue = mark != std::string_view::npos;
    if (key == kRequisite && hasValue) {
      std::vector<AiGroup>& ways = rule.requisites.emplace_back();
      for (std::string_view way : Split(value, kListMark)) {
        AiGroup& group = ways.emplace_back();
        for (std::string_view pattern : Split(way, kGroupMark)) {
          if (!IsAiPattern(pattern)) return Fail("\"" + std::string(pattern) + "\" is no AI and no pattern of AIs");
          group.emplace_back(pattern);
        }
      }
      return true;
    }
    if (key == kExclusion && hasValue) return Patterns(value, rule.exclusions);
    if (key == kLinkKey) {
      rule.linkKey = true;
      if (!hasValue) return true;
      for (std::string_view sequence : Split(value, kSequenceMark)) {
        if (!Patterns(sequence, rule.linkQualifiers.emplace_back())) return false;
      }
      return true;
    }
    return Fail("the attribute \"" + std::string(word) + "\" is one the program does not know");
  }

  bool Line(std::string_view line, AiRule& rule) {
    const std::size_t comment = line.find(kComment);
    if (comment != std::string_view::npos) rule.title = std::string(Trimmed(line.substr(comment + 1)));
    const std::vector<std::string_view> words = Words(line.substr(0, comment));
    if (!Ais(words[0], rule)) return false;
    std::size_t i = 1;
    if (i < words.size() && words[i].find_first_not_of(kFlagCharacters) == std::string_view::npos &&
        words[i][0] != kOptionalOpen) {
      if (!Flags(words[i], rule)) return false;
      ++i;
    }
    for (; i < words.size() && IsComponent(words[i]); ++i)
      if (!Component(words[i], rule)) return false;
    if (rule.components.empty()) return Fail("the entry has no format");
    for (; i < words.size(); ++i) {
      if (IsComponent(words[i])) return Fail("\"" + std::string(words[i]) + "\" stands among the attributes");
      if (!Attribute(words[i], rule)) return false;
    }
    return true;
  }

 private:
  static bool IsComponent(std::string_view word) {
    CharacterSet set;
    const char first = word[0] == kOptionalOpen && word.size() > 1 ? word[1] : word[0];
    return SetOfLetter(first, set) && word.find(kValueMark) == std::string_view::npos;
  }

  std::string& why_;
};

// "3100" to "3105", each of the range's AIs.
std::vector<std::string> Spelt(const AiRule& rule) {
  std::vector<std::string> ais;
  int first = 0;
  int last = 0;
  std::from_chars(rule.first.data(), rule.first.data() + rule.first.size(), first);
  std::from_chars(rule.last.data(), rule.last.data() + rule.last.size(), last);
  for (int n = first; n <= last; ++n) {
    std::string ai = std::to_string(n);
    ai.insert(0, rule.first.size() - ai.size(), '0');
    ais.push_back(std::move(ai));
  }
  return ais;
}

}  // namespace

bool AiRule::Covers(std::string_view ai) const { return ai.size() == first.size() && ai >= first && ai <= last; }

SyntaxDictionary SyntaxDictionary::Read(std::string_view text, std::vector<DictionaryFault>& faults) {
  SyntaxDictionary dictionary;
  int number = 0;
  for (std::string_view line : Split(text, '\n')) {
    ++number;
    const std::string_view content = Trimmed(line);
    if (content.empty() || content.front() == kComment) continue;
    AiRule rule;
    std::string why;
    if (!LineReader(why).Line(content, rule)) {
      faults.push_back({number, why});
      continue;
    }
    const std::size_t index = dictionary.rules_.size();
    bool clash = false;
    for (std::string& ai : Spelt(rule)) {
      if (!dictionary.byAi_.emplace(std::move(ai), index).second) clash = true;
    }
    if (clash) faults.push_back({number, "an AI of " + rule.first + " has an entry before it"});
    dictionary.rules_.push_back(std::move(rule));
  }
  return dictionary;
}

const AiRule* SyntaxDictionary::Find(std::string_view ai) const {
  const auto found = byAi_.find(ai);
  return found == byAi_.end() ? nullptr : &rules_[found->second];
}

std::vector<std::string> SyntaxDictionary::Ais() const {
  std::vector<std::string> ais;
  for (const AiRule& rule : rules_)
    for (std::string& ai : Spelt(rule)) ais.push_back(std::move(ai));
  return ais;
}

const SyntaxDictionary& Dictionary() {
  // The dictionary built in is read whole by the tests, which fail on any line it cannot read.
  static const SyntaxDictionary dictionary = [] {
    std::vector<DictionaryFault> faults;
    return SyntaxDictionary::Read(DictionaryText(), faults);
  }();
  return dictionary;
}

}  // namespace tagwright::gs1
