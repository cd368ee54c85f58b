#include "stock/StockSearch.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

#include "stock/StockText.h"

namespace tagwright {
namespace {

constexpr int kMatchCount = static_cast<int>(StockMatch::Words) + 1;
constexpr std::uint8_t kNoMatch = 0xff;

struct Word {
  enum class Kind { Text, Number, Size } kind = Kind::Text;
  std::string text;     // lower case, as typed
  std::string part;     // letters and digits only: compared with parts
  double a = 0, b = 0;  // millimetres: a number, or a size's width and height
  bool whole = false;   // a whole number, without decimals or unit: also a count or a part
  std::int64_t count = 0;
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The text that search reads: its first kMostSearchCharacters characters.
std::string_view SearchedText(std::string_view text) { return FirstCharacters(text, kMostSearchCharacters); }

// "63.5", "63,5", "38.1mm", "21": a number of millimetres, or a count.
bool ReadNumber(std::string_view text, Word& word) {
  const bool millimetres = text.size() > 2 && text.ends_with("mm");
  if (millimetres) text.remove_suffix(2);
  if (text.empty() || text.size() > 15) return false;
  std::string plain;
  bool separator = false;
  for (char c : text) {
    if (c == '.' || c == ',') {
      if (separator) return false;
      separator = true;
      plain += '.';
    } else if (IsDigit(c)) {
      plain += c;
    } else {
      return false;
    }
  }
  if (plain == ".") return false;
  // from_chars reads the same whatever the locale says of decimal points.
  const char* end = plain.data() + plain.size();
  if (std::from_chars(plain.data(), end, word.a).ptr != end) return false;
  word.kind = Word::Kind::Number;
  word.whole = !separator && !millimetres;
  if (word.whole && std::from_chars(plain.data(), end, word.count).ptr != end) return false;
  return true;
}

// Whether a blank-free piece of text, split at its x's, is a size or a part of one: numbers
// with one "x" between each two ("63.5x38.1"), one before the first ("x38.1") or after the
// last ("63.5x", being typed). A word of x's alone ("xxx"), or x's together ("63.5xx38.1"), or
// anything but numbers between them, is no size but a word.
bool IsSize(const std::vector<std::string>& parts) {
  if (parts.size() < 2) return false;
  bool number = false;
  for (std::size_t k = 0; k < parts.size(); ++k) {
    Word probe;
    if (!parts[k].empty()) {
      if (!ReadNumber(parts[k], probe)) return false;
      number = true;
    } else if (k != 0 && k + 1 != parts.size()) {
      return false;
    }
  }
  return number;
}

// The words of the text, sizes joined: "63.5 x 38.1", "63.5x38.1" and "63.5 x38.1" are one.
// Only the first kMostSearchCharacters characters and mostWords words count.
std::vector<Word> ReadWords(std::string_view typed, std::size_t mostWords = kMostSearchWords) {
  const std::string lower = LowerAscii(SearchedText(typed));
  std::string text;
  for (std::size_t i = 0; i < lower.size(); ++i) {
    const char c = lower[i];
    if (c == '\xc3' && i + 1 < lower.size() && lower[i + 1] == '\x97') {  // "×"
      text += " x ";
      ++i;
    } else if (c == '*') {
      text += " x ";
    } else {
      text += c;
    }
  }
  // Blank-separated, then split at each "x" that stands between numbers.
  std::vector<std::string> pieces;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    std::size_t end = i;
    while (end < text.size() && text[end] != ' ' && text[end] != '\t') ++end;
    if (end == i) break;
    const std::string token = text.substr(i, end - i);
    i = end;
    std::vector<std::string> parts;
    for (std::size_t start = 0; start <= token.size();) {
      const std::size_t x = std::min(token.find('x', start), token.size());
      parts.push_back(token.substr(start, x - start));
      start = x + 1;
    }
    if (!IsSize(parts)) {
      pieces.push_back(token);
      continue;
    }
    for (std::size_t k = 0; k < parts.size(); ++k) {
      if (k > 0) pieces.emplace_back("x");
      if (!parts[k].empty()) pieces.push_back(parts[k]);
    }
  }

  std::vector<Word> words;
  for (std::size_t k = 0; k < pieces.size() && words.size() < mostWords; ++k) {
    Word word;
    word.text = pieces[k];
    if (ReadNumber(pieces[k], word)) {
      Word other;
      if (k + 2 < pieces.size() && pieces[k + 1] == "x" && ReadNumber(pieces[k + 2], other)) {
        word.kind = Word::Kind::Size;
        word.b = other.a;
        word.text += " x " + pieces[k + 2];
        k += 2;
      } else if (k + 1 < pieces.size() && pieces[k + 1] == "x") {
        ++k;  // a size still being typed
      }
      // The unit as a word of its own: "63.5 x 38.1 mm", "21 mm" (a length, not a count).
      if (k + 1 < pieces.size() && pieces[k + 1] == "mm") {
        word.whole = false;
        ++k;
      }
    } else if (word.text == "x" && !words.empty() && words.back().kind != Word::Kind::Text) {
      continue;  // "63.5 x", being typed; "1x1x1", a size and one x too many
    }
    word.part = PartKey(word.text);
    words.push_back(std::move(word));
  }
  return words;
}

bool Near(double mm, double wanted) { return std::fabs(mm - wanted) <= kSizeToleranceMm + 1e-9; }

StockMatch PartMatch(const StockCatalogue::SearchKeys& keys, const std::string& part, bool& matched) {
  matched = true;
  if (keys.part == part) return StockMatch::Part;
  if (keys.digits == part) return StockMatch::PartDigits;
  if (keys.part.starts_with(part) || keys.digits.starts_with(part)) return StockMatch::PartStart;
  if (part.size() >= 3 && keys.part.find(part) != std::string::npos) return StockMatch::PartInside;
  matched = false;
  return StockMatch::Words;
}

bool SameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
           return lower(x) == lower(y);
         });
}

// The best match of one word, or kNoMatch.
std::uint8_t MatchOf(const Word& word, const Product& product, const StockCatalogue::SearchKeys& keys) {
  int best = kNoMatch;
  const auto take = [&best](StockMatch m) { best = std::min(best, static_cast<int>(m)); };
  const double width = product.width.Millimetres(), height = product.height.Millimetres();
  switch (word.kind) {
    case Word::Kind::Size:
      if (Near(width, word.a) && Near(height, word.b)) take(StockMatch::LabelSize);
      if (Near(width, word.b) && Near(height, word.a)) take(StockMatch::LabelSizeTurned);
      return static_cast<std::uint8_t>(best);
    case Word::Kind::Number:
      if (word.whole && product.LabelsPerSheet() == word.count) take(StockMatch::LabelsPerSheet);
      if (Near(width, word.a) || Near(height, word.a)) take(StockMatch::LabelSize);
      if (!word.whole) return static_cast<std::uint8_t>(best);
      break;
    case Word::Kind::Text: break;
  }
  if (!word.part.empty()) {
    bool matched = false;
    const StockMatch m = PartMatch(keys, word.part, matched);
    if (matched) take(m);
  }
  if (keys.brand.starts_with(word.text)) take(StockMatch::Brand);
  if (keys.text.find(word.text) != std::string::npos || SameText(product.paper.id, word.text)) take(StockMatch::Words);
  return static_cast<std::uint8_t>(best);
}

}  // namespace

std::optional<std::string> SearchTextTooLong(std::string_view text) {
  if (const std::size_t characters = CharacterCount(text); characters > kMostSearchCharacters) {
    return "the text to search for has " + std::to_string(characters) + " characters; a search takes at most " +
           std::to_string(kMostSearchCharacters);
  }
  // All its words: no more than it has characters.
  if (const std::size_t words = ReadWords(text, kMostSearchCharacters).size(); words > kMostSearchWords) {
    return "the text to search for has " + std::to_string(words) + " words; a search takes at most " +
           std::to_string(kMostSearchWords);
  }
  return std::nullopt;
}

std::vector<StockHit> SearchStock(const StockCatalogue& catalogue, std::string_view text, std::size_t limit) {
  const std::vector<Product>& products = catalogue.Products();
  const auto& keys = catalogue.Keys();
  const std::vector<Word> words = ReadWords(text);

  // Each product's rank: its best word, or kNoMatch where any word misses it.
  std::vector<std::uint8_t> rank(products.size(), words.empty() ? 0 : kNoMatch);
  std::vector<bool> missed(products.size(), false);
  std::vector<std::uint8_t> match(products.size());
  std::vector<bool> stockFound;
  for (const Word& word : words) {
    stockFound.assign(catalogue.StockCount(), false);
    for (std::size_t i = 0; i < products.size(); ++i) {
      match[i] = MatchOf(word, products[i], keys[i]);
      if (match[i] <= static_cast<std::uint8_t>(StockMatch::PartDigits)) stockFound[keys[i].stock] = true;
    }
    for (std::size_t i = 0; i < products.size(); ++i) {
      if (stockFound[keys[i].stock]) match[i] = std::min(match[i], static_cast<std::uint8_t>(StockMatch::SameStock));
      if (match[i] == kNoMatch) missed[i] = true;
      rank[i] = std::min(rank[i], match[i]);
    }
  }

  // The whole text is a product number too, its blanks and signs left out: "L 7160" is L7160;
  // or a brand and a product number as the search writes them: "Best Office 75753".
  const std::string whole = PartKey(SearchedText(text));
  const ProductName named(SearchedText(text));
  // Such a product goes first among those of its rank.
  std::vector<bool> wholePart(products.size(), false);
  if (words.size() > 1 && !whole.empty()) {
    for (std::size_t i = 0; i < products.size(); ++i) {
      bool matched = false;
      StockMatch m = PartMatch(keys[i], whole, matched);
      if (!(matched && m <= StockMatch::PartDigits) && named.Names(keys[i])) {
        matched = true;
        m = StockMatch::Part;
      }
      if (matched && m <= StockMatch::PartDigits) {
        missed[i] = false;
        rank[i] = std::min(rank[i], static_cast<std::uint8_t>(m));
        wholePart[i] = true;
      }
    }
  }

  std::vector<StockHit> hits;
  for (int level = 0; level < kMatchCount; ++level) {
    for (const bool first : {true, false}) {
      for (std::size_t i = 0; i < products.size() && hits.size() < limit; ++i) {
        if (!missed[i] && rank[i] == level && wholePart[i] == first)
          hits.push_back({&products[i], static_cast<StockMatch>(level)});
      }
    }
  }
  return hits;
}

}  // namespace tagwright
