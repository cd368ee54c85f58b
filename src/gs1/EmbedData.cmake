# Writes EmbeddedData.cpp: the GS1 dictionary and the package types as they are, and the
# numbers and codes of the countries and currencies taken out of iso-codes' JSON files.
#   cmake -DDICTIONARY=... -DPACKAGE_TYPES=... -DCOUNTRIES=... -DCURRENCIES=... -DOUTPUT=... -P EmbedData.cmake
set(delimiter "gs1data")

function(raw_literal name text out)
  string(FIND "${text}" ")${delimiter}\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${name} holds the text that ends the literal: )${delimiter}\"")
  endif()
  set(${out} "std::string_view ${name}() {\n  static constexpr char text[] = R\"${delimiter}(${text})${delimiter}\";\n  return {text, sizeof text - 1};\n}\n" PARENT_SCOPE)
endfunction()

# One line a code: "NUMBER ALPHA" from the list under the JSON file's one key.
function(code_lines file list_key alpha_key out)
  file(READ "${file}" json)
  string(JSON count LENGTH "${json}" "${list_key}")
  math(EXPR last "${count} - 1")
  set(lines "")
  foreach(i RANGE ${last})
    string(JSON number GET "${json}" "${list_key}" ${i} numeric)
    string(JSON alpha GET "${json}" "${list_key}" ${i} ${alpha_key})
    string(APPEND lines "${number} ${alpha}\n")
  endforeach()
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()

file(READ "${DICTIONARY}" dictionary)
file(READ "${PACKAGE_TYPES}" package_types)
code_lines("${COUNTRIES}" "3166-1" alpha_2 countries)
code_lines("${CURRENCIES}" "4217" alpha_3 currencies)

raw_literal(DictionaryText "${dictionary}" dictionary_function)
raw_literal(PackageTypesText "${package_types}" package_function)
raw_literal(CountriesText "${countries}" countries_function)
raw_literal(CurrenciesText "${currencies}" currencies_function)

file(WRITE "${OUTPUT}.new" "// Made by src/gs1/EmbedData.cmake from resources/gs1 and iso-codes: do not edit.
#include \"gs1/EmbeddedData.h\"

namespace tagwright::gs1 {

${dictionary_function}
${package_function}
${countries_function}
${currencies_function}
}  // namespace tagwright::gs1
")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
