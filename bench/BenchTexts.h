#pragma once
// The texts that the benchmarks encode: what an operator types for each symbology.
#include <string>
#include <string_view>

namespace tagwright {

// A typical text for each symbology: a 12-digit EAN, ten characters for the others.
inline std::string TypicalText(std::string_view name) {
  if (name.rfind("EAN+", 0) == 0) return "590123412345" + std::string(name == "EAN+2" ? "12" : "52495");
  if (name == "EAN-13") return "590123412345";
  if (name.rfind("EAN8", 0) == 0 || name == "EAN-8")
    return "9638507" + std::string(name == "EAN8+2" ? "12" : name == "EAN8+5" ? "52495" : "");
  if (name.rfind("UPCA", 0) == 0 || name == "UPC-A")
    return "03600029145" + std::string(name == "UPCA+2" ? "12" : name == "UPCA+5" ? "52495" : "");
  if (name.rfind("UPCE", 0) == 0 || name == "UPC-E")
    return "425261" + std::string(name == "UPCE+2" ? "12" : name == "UPCE+5" ? "52495" : "");
  if (name == "Extended Code 39" || name == "Extended Code 93" || name == "Telepen ASCII" ||
      name.find("type A") != std::string_view::npos || name.find("type B") != std::string_view::npos)
    return "Tag-1234 x";
  if (name == "Royal Mail") return "SN34RD1AZ9";
  if (name == "Code 39" || name == "Code 93") return "TAG-1234 X";
  return "1234567890";  // the numeric symbologies
}

}  // namespace tagwright
