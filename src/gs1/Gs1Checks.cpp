// GS1 data as a whole: each value, AIs given twice, and the AIs that exclude or need others.
#include "gs1/Gs1Checks.h"

#include <algorithm>
#include <utility>

#include "gs1/AiPattern.h"

namespace tagwright::gs1 {
namespace {

bool Present(const std::vector<Element>& elements, std::string_view pattern) {
  return std::any_of(elements.begin(), elements.end(), [&](const Element& e) { return Matches(pattern, e.ai); });
}

// "(01) GTIN" for an AI, "(31nn)" for a pattern.
std::string Described(std::string_view pattern) {
  if (IsWildcard(pattern)) return text::AiWithTitle(pattern, {});
  const AiRule* rule = Dictionary().Find(pattern);
  return text::AiWithTitle(pattern, rule ? std::string_view(rule->title) : std::string_view{});
}

// The first AI of the dictionary that the pattern stands for, with its title.
std::string Example(std::string_view pattern) {
  for (const std::string& ai : Dictionary().Ais())
    if (Matches(pattern, ai)) return Described(ai);
  return text::AiWithTitle(pattern, {});
}

// What is missing of a requisite, said with the ways that miss the fewest AIs: the AIs all of
// those ways need, and what else each of them needs.
// Where it names a pattern, example is an AI of the first one.
std::string Missing(const std::vector<AiGroup>& ways, const std::vector<Element>& elements, std::string& example) {
  std::vector<std::vector<std::string>> missing;
  for (const AiGroup& way : ways) {
    std::vector<std::string>& lacking = missing.emplace_back();
    for (const std::string& pattern : way)
      if (!Present(elements, pattern)) lacking.push_back(pattern);
  }
  std::size_t fewest = missing.front().size();
  for (const auto& lacking : missing) fewest = std::min(fewest, lacking.size());
  std::vector<const std::vector<std::string>*> nearest;
  for (const auto& lacking : missing)
    if (lacking.size() == fewest) nearest.push_back(&lacking);

  std::vector<std::string> common;
  for (const std::string& pattern : *nearest.front()) {
    if (std::all_of(nearest.begin(), nearest.end(), [&](const std::vector<std::string>* lacking) {
          return std::find(lacking->begin(), lacking->end(), pattern) != lacking->end();
        }))
      common.push_back(pattern);
  }
  std::string wildcard;
  const auto note = [&](const std::string& pattern) {
    if (wildcard.empty() && IsWildcard(pattern)) wildcard = pattern;
    return Described(pattern);
  };
  std::vector<std::string> commonWords;
  for (const std::string& pattern : common) commonWords.push_back(note(pattern));
  std::vector<std::string> wayWords;
  for (const std::vector<std::string>* lacking : nearest) {
    std::vector<std::string> words;
    for (const std::string& pattern : *lacking)
      if (std::find(common.begin(), common.end(), pattern) == common.end()) words.push_back(note(pattern));
    if (words.empty()) continue;
    std::string way = text::Together(words);
    if (std::find(wayWords.begin(), wayWords.end(), way) == wayWords.end()) wayWords.push_back(std::move(way));
  }
  if (!wildcard.empty()) example = Example(wildcard);
  return text::NeedsWhat(commonWords, wayWords);
}

MaybeProblem Twice(std::vector<Element>& elements) {
  std::vector<Element> kept;
  for (Element& element : elements) {
    const auto before = std::find_if(kept.begin(), kept.end(), [&](const Element& k) { return k.ai == element.ai; });
    if (before == kept.end()) {
      kept.push_back(std::move(element));
    } else if (before->value != element.value) {
      return Refusal(text::GivenTwice(element.ai, text::Shown(before->value), text::Shown(element.value)));
    }
  }
  elements = std::move(kept);
  return std::nullopt;
}

}  // namespace

Problem Refusal(std::string text) { return Problem{Problem::Reason::Gs1Data, std::move(text)}; }

const AiRule* RuleOf(std::string_view ai, MaybeProblem& problem) {
  const AiRule* rule = Dictionary().Find(ai);
  if (!rule) problem = Refusal(text::UnknownAi(text::Shown(ai)));
  return rule;
}

MaybeProblem CheckData(Gs1Data& data) {
  std::vector<Element>& elements = data.elements;
  for (const Element& element : elements) {
    MaybeProblem problem;
    const AiRule* rule = RuleOf(element.ai, problem);
    if (!rule) return problem;
    if (MaybeProblem fault = CheckValue(element.ai, *rule, element.value)) return fault;
  }
  if (MaybeProblem problem = Twice(elements)) return problem;
  // An AI does not exclude itself, even where it matches one of its patterns.
  for (const Element& element : elements) {
    const AiRule& rule = *Dictionary().Find(element.ai);
    for (const std::string& pattern : rule.exclusions) {
      for (const Element& other : elements) {
        if (other.ai == element.ai || !Matches(pattern, other.ai)) continue;
        const AiRule& otherRule = *Dictionary().Find(other.ai);
        return Refusal(text::CannotStandTogether(element.ai, rule.title, other.ai, otherRule.title));
      }
    }
  }
  for (const Element& element : elements) {
    const AiRule& rule = *Dictionary().Find(element.ai);
    for (const std::vector<AiGroup>& ways : rule.requisites) {
      const bool met = std::any_of(ways.begin(), ways.end(), [&](const AiGroup& way) {
        return std::all_of(way.begin(), way.end(), [&](const std::string& p) { return Present(elements, p); });
      });
      if (met) continue;
      std::string example;
      const std::string what = Missing(ways, elements, example);
      return Refusal(text::Needs(element.ai, rule.title, what, example));
    }
  }
  return std::nullopt;
}

}  // namespace tagwright::gs1
