#include "gs1/DigitalLink.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "common/Bytes.h"
#include "gs1/Gs1Checks.h"
#include "gs1/TextPieces.h"

namespace tagwright::gs1 {
namespace {

constexpr std::string_view kUnreserved = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~";
constexpr std::string_view kSchemes[] = {"https://", "http://"};
constexpr char kPathMark = '/';
constexpr char kQueryMark = '?';
constexpr char kFragmentMark = '#';
constexpr char kAttributeMark = '&';
constexpr char kValueMark = '=';
constexpr char kPercent = '%';
// A GTIN given shorter in a link stands for its 14 digits, zeros before it.
constexpr std::string_view kGtin = "01";
constexpr std::size_t kGtinDigits = 14;
constexpr std::size_t kShorterGtins[] = {8, 12, 13};

std::string Encoded(std::string_view value) {
  std::string out;
  for (char c : value) {
    if (kUnreserved.find(c) != std::string_view::npos) {
      out += c;
    } else {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", Code(c));
      out += buf;
    }
  }
  return out;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool Decoded(std::string_view part, std::string& out) {
  out.clear();
  for (std::size_t i = 0; i < part.size(); ++i) {
    if (part[i] != kPercent) {
      out += part[i];
      continue;
    }
    if (i + 2 >= part.size() || HexValue(part[i + 1]) < 0 || HexValue(part[i + 2]) < 0) return false;
    out += Byte(HexValue(part[i + 1]) * 16 + HexValue(part[i + 2]));
    i += 2;
  }
  return true;
}

// The key's orders of qualifiers; a key without qualifiers has one, empty.
std::vector<std::vector<std::string>> Orders(const AiRule& key) {
  if (key.linkQualifiers.empty()) return {{}};
  return key.linkQualifiers;
}

std::string OrderWords(const std::vector<std::string>& order) {
  std::vector<std::string> ais;
  for (const std::string& ai : order) ais.push_back(text::AiWithTitle(ai, {}));
  return text::Together(ais);
}

std::string KeyList() {
  std::vector<std::string> keys;
  for (const AiRule& rule : Dictionary().Rules())
    if (rule.linkKey) keys.push_back(text::AiWithTitle(rule.first, rule.title));
  return text::Alternatives(keys);
}

struct LinkPlan {
  std::vector<const Element*> path;  // the key, then its qualifiers
  std::vector<const Element*> query;
  const Element* stray = nullptr;  // an AI that fits neither
};

// The path takes those of the data's AIs that one order of the key's qualifiers holds, in that
// order; the order is the one that leaves no AI that cannot be a query attribute, and of
// those the one that takes most into the path.
LinkPlan Plan(const Gs1Data& data, const Element& key, const AiRule& keyRule) {
  LinkPlan best;
  bool found = false;
  for (const std::vector<std::string>& order : Orders(keyRule)) {
    LinkPlan plan;
    plan.path.push_back(&key);
    for (const std::string& qualifier : order) {
      for (const Element& e : data.elements)
        if (&e != &key && e.ai == qualifier) plan.path.push_back(&e);
    }
    for (const Element& e : data.elements) {
      if (std::find(plan.path.begin(), plan.path.end(), &e) != plan.path.end()) continue;
      plan.query.push_back(&e);
      const AiRule* rule = Dictionary().Find(e.ai);
      if (!plan.stray && !(rule && rule->linkAttribute)) plan.stray = &e;
    }
    const bool better =
        !found || (best.stray && !plan.stray) || (!best.stray == !plan.stray && plan.path.size() > best.path.size());
    if (better) {
      best = plan;
      found = true;
    }
  }
  return best;
}

}  // namespace

MaybeProblem MakeDigitalLink(const Gs1Data& data, std::string& uri, std::string_view domain) {
  const Element* key = nullptr;
  const AiRule* keyRule = nullptr;
  for (const Element& e : data.elements) {
    const AiRule* rule = Dictionary().Find(e.ai);
    if (rule && rule->linkKey) {
      key = &e;
      keyRule = rule;
      break;
    }
  }
  if (!key) return Refusal(text::NoLinkKey(KeyList()));
  const LinkPlan plan = Plan(data, *key, *keyRule);
  if (plan.stray) {
    const AiRule* rule = Dictionary().Find(plan.stray->ai);
    return Refusal(text::NotInLink(plan.stray->ai, rule ? std::string_view(rule->title) : std::string_view{}));
  }
  while (!domain.empty() && domain.back() == kPathMark) domain.remove_suffix(1);
  std::string link(domain);
  for (const Element* e : plan.path) link += kPathMark + e->ai + kPathMark + Encoded(e->value);
  for (std::size_t i = 0; i < plan.query.size(); ++i) {
    link += i == 0 ? kQueryMark : kAttributeMark;
    link += plan.query[i]->ai + kValueMark + Encoded(plan.query[i]->value);
  }
  uri = std::move(link);
  return std::nullopt;
}

MaybeProblem ReadDigitalLink(std::string_view uri, Gs1Data& data) {
  std::string_view rest = uri.substr(0, uri.find(kFragmentMark));
  const auto scheme =
      std::find_if(std::begin(kSchemes), std::end(kSchemes), [&](std::string_view s) { return rest.starts_with(s); });
  if (scheme == std::end(kSchemes)) return Refusal(text::NotWebAddress(uri));
  rest.remove_prefix(scheme->size());
  const std::size_t queryAt = rest.find(kQueryMark);
  const std::string_view query = queryAt == std::string_view::npos ? std::string_view{} : rest.substr(queryAt + 1);
  rest = rest.substr(0, queryAt);
  const std::size_t pathAt = rest.find(kPathMark);
  if (pathAt == std::string_view::npos) return Refusal(text::NoKeyInPath(uri));
  std::vector<std::string_view> segments = Split(rest.substr(pathAt + 1), kPathMark);
  if (!segments.empty() && segments.back().empty()) segments.pop_back();

  std::size_t keyAt = 0;
  const AiRule* keyRule = nullptr;
  for (; keyAt + 1 < segments.size(); ++keyAt) {
    const AiRule* rule = AllDigits(segments[keyAt]) ? Dictionary().Find(segments[keyAt]) : nullptr;
    if (rule && rule->linkKey) {
      keyRule = rule;
      break;
    }
  }
  if (!keyRule) return Refusal(text::NoKeyInPath(uri));

  Gs1Data read;
  const auto value = [&](std::string_view part, std::string& out) -> MaybeProblem {
    if (!Decoded(part, out)) return Refusal(text::BadPercentInLink(part));
    return std::nullopt;
  };
  Element key{std::string(segments[keyAt]), {}};
  if (MaybeProblem problem = value(segments[keyAt + 1], key.value)) return problem;
  if (key.ai == kGtin && AllDigits(key.value) &&
      std::find(std::begin(kShorterGtins), std::end(kShorterGtins), key.value.size()) != std::end(kShorterGtins))
    key.value.insert(0, kGtinDigits - key.value.size(), '0');
  read.elements.push_back(std::move(key));

  // The qualifiers keep to one of the key's orders: the one that holds the first of them.
  const std::vector<std::string>* order = nullptr;
  std::size_t next = 0;  // where in the order the next qualifier may stand
  for (std::size_t i = keyAt + 2; i < segments.size(); i += 2) {
    const std::string ai(segments[i]);
    if (i + 1 >= segments.size()) return Refusal(text::PathValueMissing(text::Shown(ai)));
    const std::vector<std::vector<std::string>> orders = Orders(*keyRule);
    const auto holds = [&](const std::vector<std::string>& o) { return std::find(o.begin(), o.end(), ai) != o.end(); };
    if (std::none_of(orders.begin(), orders.end(), holds))
      return Refusal(text::NotQualifier(segments[i], read.elements.front().ai));
    if (!order) {
      order = &*std::find_if(keyRule->linkQualifiers.begin(), keyRule->linkQualifiers.end(), holds);
    }
    const auto at = std::find(order->begin() + static_cast<std::ptrdiff_t>(next), order->end(), ai);
    if (at == order->end()) return Refusal(text::QualifierOrder(ai, read.elements.back().ai, OrderWords(*order)));
    next = static_cast<std::size_t>(at - order->begin()) + 1;
    Element qualifier{ai, {}};
    if (MaybeProblem problem = value(segments[i + 1], qualifier.value)) return problem;
    read.elements.push_back(std::move(qualifier));
  }

  for (std::string_view attribute : Split(query, kAttributeMark)) {
    const std::size_t mark = attribute.find(kValueMark);
    const std::string_view name = attribute.substr(0, mark);
    if (!AllDigits(name)) continue;
    MaybeProblem problem;
    const AiRule* rule = RuleOf(name, problem);
    if (!rule) return problem;
    if (!rule->linkAttribute) return Refusal(text::NotQueryAttribute(name, rule->title));
    Element element{std::string(name), {}};
    if (mark != std::string_view::npos) {
      if (MaybeProblem bad = value(attribute.substr(mark + 1), element.value)) return bad;
    }
    read.elements.push_back(std::move(element));
  }
  if (MaybeProblem problem = CheckData(read)) return problem;
  data = std::move(read);
  return std::nullopt;
}

}  // namespace tagwright::gs1
