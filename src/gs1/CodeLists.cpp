// Countries (ISO 3166-1), currencies (ISO 4217) and package types, from the lists built into
// the program.
#include <algorithm>
#include <set>
#include <string>
#include <string_view>

#include "gs1/EmbeddedData.h"
#include "gs1/Gs1Text.h"
#include "gs1/LinterChecks.h"

namespace tagwright::gs1 {
namespace {

// The words of a list's lines: with a column, that column of "NUMBER CODE" lines; lines
// starting with '#' are comments.
std::set<std::string, std::less<>> Column(std::string_view text, std::size_t column) {
  std::set<std::string, std::less<>> words;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    if (line.empty() || line[0] == '#') continue;
    for (std::size_t i = 0; i < column; ++i) {
      const std::size_t blank = line.find(' ');
      line = blank == std::string_view::npos ? std::string_view{} : line.substr(blank + 1);
    }
    line = line.substr(0, line.find(' '));
    if (!line.empty()) words.emplace(line);
  }
  return words;
}

const std::set<std::string, std::less<>>& CountryNumbers() {
  static const auto numbers = Column(CountriesText(), 0);
  return numbers;
}

const std::set<std::string, std::less<>>& CountryCodes() {
  static const auto codes = Column(CountriesText(), 1);
  return codes;
}

const std::set<std::string, std::less<>>& CurrencyNumbers() {
  static const auto numbers = Column(CurrenciesText(), 0);
  return numbers;
}

const std::set<std::string, std::less<>>& PackageTypes() {
  static const auto codes = Column(PackageTypesText(), 0);
  return codes;
}

// "999" where the country is not told (a processor's country in (7030) to (7039)).
constexpr std::string_view kNoCountry = "999";

}  // namespace

bool IsCountryAlpha2(std::string_view code) { return CountryCodes().contains(code); }

LintFault CountryNumber(std::string_view part) {
  if (!CountryNumbers().contains(part)) return text::NoCountry(part);
  return std::nullopt;
}

LintFault CountryNumberOr999(std::string_view part) {
  if (part == kNoCountry) return std::nullopt;
  return CountryNumber(part);
}

LintFault CountryAlpha2(std::string_view part) {
  if (!IsCountryAlpha2(part)) return text::NoCountryCode(part);
  return std::nullopt;
}

LintFault CurrencyNumber(std::string_view part) {
  if (!CurrencyNumbers().contains(part)) return text::NoCurrency(part);
  return std::nullopt;
}

LintFault PackageType(std::string_view part) {
  if (!PackageTypes().contains(part)) return text::NoPackageType(part);
  return std::nullopt;
}

}  // namespace tagwright::gs1
