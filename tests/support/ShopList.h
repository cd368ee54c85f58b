#pragma once
// An item list file as a till writes it, for tests and benchmarks of many items: semicolons,
// CRLF, UTF-8, a stock number ("S<n>") and a barcode on every line, a name with a comma, an
// accent and a euro sign ("Item <n>, café €"), prices and a quantity.
#include <string>

namespace tagwright::testing {

// Lines from..to (the header before the first), appended to file.
inline void AppendShopList(std::string& file, int from, int to) {
  if (from == 0) file += "stock_no;barcode;item_name;script;normal_price_excl;normal_price_incl;quantity\r\n";
  for (int i = from; i < to; ++i) {
    const std::string n = std::to_string(i);
    file += "S" + n + ";" + std::to_string(4000000000000LL + i) + ";\"Item " + n +
            ", caf\xC3\xA9 \xE2\x82\xAC\";made here;" + std::to_string(i % 100) + ",49;" + std::to_string(i % 100 + 1) +
            ",99;" + std::to_string(i % 5 + 1) + "\r\n";
  }
}

inline std::string ShopListFile(int lines) {
  std::string file;
  AppendShopList(file, 0, lines);
  return file;
}

}  // namespace tagwright::testing
