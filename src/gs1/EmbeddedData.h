#pragma once
// The data built into the program (src/gs1/EmbedData.cmake writes their definitions).
#include <string_view>

namespace tagwright::gs1 {

// resources/gs1/gs1-syntax-dictionary.txt as it is.
std::string_view DictionaryText();
// resources/gs1/package-types.txt as it is.
std::string_view PackageTypesText();
// "NUMBER ALPHA-2" a line, each country of ISO 3166-1 ("276 DE").
std::string_view CountriesText();
// "NUMBER CODE" a line, each currency of ISO 4217 ("978 EUR").
std::string_view CurrenciesText();

}  // namespace tagwright::gs1
