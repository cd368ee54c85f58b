#pragma once
// The label stock that Tagwright knows: the catalogue file made from glabels-data's templates
// (resources/stock/catalogue.tsv, see scripts/make-stock-catalogue.py), and the user's own
// templates added to it.
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/Problem.h"
#include "stock/Product.h"

namespace tagwright {

struct PaperSize {
  std::string id;    // as templates name it: "A4", "US-Letter"
  std::string name;  // as people do: "US Letter"
  Length width, height;
};

class StockCatalogue {
 public:
  const std::vector<Product>& Products() const { return products_; }
  const std::vector<PaperSize>& Papers() const { return papers_; }
  const PaperSize* FindPaper(std::string_view id) const;
  const Product* Find(std::string_view brand, std::string_view part) const;

  // Adds a product; one of the same brand and part is replaced where it stood.
  void Add(Product product);
  void AddPaper(PaperSize paper);

  // What search compares, kept beside each product: lower case, and the part without its
  // blanks and punctuation.
  struct SearchKeys {
    std::string part;       // "l7160"
    std::string digits;     // the part from its first digit on: "7160"; empty without digits
    std::string brand;      // "avery"
    std::string text;       // the description, lower case
    std::size_t stock = 0;  // products with the same number are the same stock
  };
  const std::vector<SearchKeys>& Keys() const { return keys_; }
  std::size_t StockCount() const { return stocks_.size(); }

 private:
  std::vector<Product> products_;
  std::vector<SearchKeys> keys_;
  std::vector<PaperSize> papers_;
  std::unordered_map<std::string, std::size_t> byName_;  // brand '\n' part: index in products_
  std::unordered_map<std::string, std::size_t> stocks_;  // brand '\n' stock: stock number
};

// How search compares texts: ASCII letters in lower case; and a part's letters and digits
// only, so that "DK-1201" and "dk 1201" are one part.
std::string LowerAscii(std::string_view text);
std::string PartKey(std::string_view part);

// How a name may name a product: the whole name as its part ("L7160"; "DK 1201" with its
// blank), or the words before one of its blanks as the product's brand or the brand's start and
// the words after it as its part ("Avery L7160", "Online Labels OL5000 (case)"), as `stock
// search` writes brand and part; letters in any case, blanks and tabs alike, the part's blanks
// and signs left out. A name of more than a brand, a blank and a part can have (401 characters)
// names no product.
class ProductName {
 public:
  explicit ProductName(std::string_view name);
  bool Names(const StockCatalogue::SearchKeys& keys) const;
  // The name with one blank between its words, as it was read.
  const std::string& Words() const { return words_; }

 private:
  std::string words_;
  // Each part key that the name may give, with the brands (lower case) that may come before
  // it: "" for none.
  std::unordered_map<std::string, std::vector<std::string>> brandsOfPart_;
};

// Reads a catalogue file into catalogue. Gives the problem (reason Input) of a file that cannot
// be read or is not a catalogue, naming the line; the catalogue then holds what came before it.
MaybeProblem LoadCatalogue(const std::string& path, StockCatalogue& catalogue);
// The same from the file's text; name stands for the file in the problem.
MaybeProblem ParseCatalogue(std::string_view text, std::string_view name, StockCatalogue& catalogue);

// Where the program looks for its catalogue: share/tagwright/stock/catalogue.tsv beside the
// directory of its executable, then in the sources it was built from.
std::vector<std::string> CatalogueFiles();
// The first of those that exists; the first of them when none does.
std::string FindCatalogueFile();

}  // namespace tagwright
