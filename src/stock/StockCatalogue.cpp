#include "stock/StockCatalogue.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "stock/StockText.h"

namespace tagwright {
namespace {

std::string NameKey(std::string_view brand, std::string_view part) {
  std::string key(brand);
  key += '\n';
  key += part;
  return key;
}

// The fields of one tab-separated line.
template <std::size_t N>
bool SplitFields(std::string_view line, std::array<std::string_view, N>& fields) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < N; ++i) {
    const std::size_t tab = line.find('\t', start);
    if ((tab == std::string_view::npos) != (i + 1 == N)) return false;
    fields[i] = line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start);
    start = tab + 1;
  }
  return true;
}

bool ReadCount(std::string_view text, int& n) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  return ec == std::errc() && end == text.data() + text.size() && n >= 1 && n <= kMostLabelsPerLine;
}

// One "nx ny x0 y0 dx dy" after another, separated by ';'.
bool ReadLayouts(std::string_view text, std::vector<Layout>& layouts) {
  while (true) {
    const std::size_t end = text.find(';');
    std::string_view one = text.substr(0, end);
    std::array<std::string_view, 6> words;
    for (std::size_t i = 0; i < words.size(); ++i) {
      const std::size_t blank = one.find(' ');
      if ((blank == std::string_view::npos) != (i + 1 == words.size())) return false;
      words[i] = one.substr(0, blank);
      one.remove_prefix(blank == std::string_view::npos ? one.size() : blank + 1);
    }
    Layout layout;
    if (!ReadCount(words[0], layout.nx) || !ReadCount(words[1], layout.ny)) return false;
    Length* lengths[] = {&layout.x0, &layout.y0, &layout.dx, &layout.dy};
    for (std::size_t i = 0; i < 4; ++i) {
      const std::optional<Length> length = ParseTwipsFraction(words[i + 2]);
      if (!length) return false;
      *lengths[i] = *length;
    }
    layouts.push_back(layout);
    if (end == std::string_view::npos) return true;
    text.remove_prefix(end + 1);
  }
}

bool ReadShape(std::string_view text, LabelShape& shape) {
  for (LabelShape s : {LabelShape::Rectangle, LabelShape::Round, LabelShape::Ellipse, LabelShape::Cd}) {
    if (ShapeName(s) == text) {
      shape = s;
      return true;
    }
  }
  return false;
}

bool ReadLength(std::string_view text, Length& length) {
  const std::optional<Length> read = ParseTwipsFraction(text);
  if (read) length = *read;
  return read.has_value();
}

constexpr std::string_view kPaperHeader = "paper\tname\twidth\theight";
constexpr std::string_view kProductHeader =
    "brand\tpart\tdescription\tpaper\tpaper_width\tpaper_height\tshape\twidth\theight\tradius\thole\tlayouts\tstock";

// Gives what is wrong with the line, or nothing.
const char* ReadPaperLine(std::string_view line, StockCatalogue& catalogue) {
  std::array<std::string_view, 4> f;
  if (!SplitFields(line, f)) return "a paper needs 4 fields";
  PaperSize paper{std::string(f[0]), std::string(f[1]), {}, {}};
  if (paper.id.empty() || !ReadLength(f[2], paper.width) || !ReadLength(f[3], paper.height))
    return "a paper's id or size is unreadable";
  catalogue.AddPaper(std::move(paper));
  return nullptr;
}

const char* ReadProductLine(std::string_view line, StockCatalogue& catalogue) {
  std::array<std::string_view, 13> f;
  if (!SplitFields(line, f)) return "a product needs 13 fields";
  Product p;
  p.brand = f[0];
  p.part = f[1];
  p.description = f[2];
  p.paper.id = f[3];
  p.stock = f[12];
  if (p.brand.empty() || p.part.empty() || p.stock.empty()) return "a product needs a brand, a part and a stock";
  if (!ReadLength(f[4], p.paper.width) || !ReadLength(f[5], p.paper.height)) return "the paper's size is unreadable";
  if (!ReadShape(f[6], p.shape)) return "unknown label shape";
  if (!ReadLength(f[7], p.width) || !ReadLength(f[8], p.height) || !ReadLength(f[9], p.radius))
    return "the label's size is unreadable";
  if (!f[10].empty() && !ReadLength(f[10], p.hole)) return "the hole is unreadable";
  if (!ReadLayouts(f[11], p.layouts)) return "the layouts are unreadable";
  catalogue.Add(std::move(p));
  return nullptr;
}

}  // namespace

std::string LowerAscii(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

std::string PartKey(std::string_view part) {
  std::string key;
  key.reserve(part.size());
  for (char c : part) {
    if (c >= 'A' && c <= 'Z') {
      key += static_cast<char>(c - 'A' + 'a');
    } else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || static_cast<unsigned char>(c) >= 0x80) {
      key += c;
    }
  }
  return key;
}

ProductName::ProductName(std::string_view name) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  for (std::size_t i = 0; i < name.size();) {
    while (i < name.size() && blank(name[i])) ++i;
    if (i == name.size()) break;
    if (!words_.empty()) words_ += ' ';
    while (i < name.size() && !blank(name[i])) words_ += name[i++];
  }
  if (CharacterCount(words_) > 2 * kMostNameCharacters + 1) return;
  const std::string_view words = words_;
  if (const std::string whole = PartKey(words); !whole.empty()) brandsOfPart_[whole].emplace_back();
  for (std::size_t at = words.find(' '); at != std::string_view::npos; at = words.find(' ', at + 1)) {
    const std::string part = PartKey(words.substr(at + 1));
    if (!part.empty()) brandsOfPart_[part].push_back(LowerAscii(words.substr(0, at)));
  }
}

bool ProductName::Names(const StockCatalogue::SearchKeys& keys) const {
  const auto it = brandsOfPart_.find(keys.part);
  if (it == brandsOfPart_.end()) return false;
  return std::any_of(it->second.begin(), it->second.end(),
                     [&keys](const std::string& brand) { return keys.brand.starts_with(brand); });
}

const PaperSize* StockCatalogue::FindPaper(std::string_view id) const {
  for (const PaperSize& paper : papers_) {
    if (paper.id == id) return &paper;
  }
  return nullptr;
}

const Product* StockCatalogue::Find(std::string_view brand, std::string_view part) const {
  const auto it = byName_.find(NameKey(brand, part));
  return it == byName_.end() ? nullptr : &products_[it->second];
}

void StockCatalogue::Add(Product product) {
  SearchKeys keys;
  keys.part = PartKey(product.part);
  const std::size_t digit = keys.part.find_first_of("0123456789");
  if (digit != std::string::npos) keys.digits = keys.part.substr(digit);
  keys.brand = LowerAscii(product.brand);
  keys.text = LowerAscii(product.description);
  keys.stock = stocks_.try_emplace(NameKey(product.brand, product.stock), stocks_.size()).first->second;

  const auto [it, added] = byName_.try_emplace(NameKey(product.brand, product.part), products_.size());
  if (added) {
    products_.push_back(std::move(product));
    keys_.push_back(std::move(keys));
  } else {
    products_[it->second] = std::move(product);
    keys_[it->second] = std::move(keys);
  }
}

void StockCatalogue::AddPaper(PaperSize paper) {
  for (PaperSize& known : papers_) {
    if (known.id == paper.id) {
      known = std::move(paper);
      return;
    }
  }
  papers_.push_back(std::move(paper));
}

MaybeProblem ParseCatalogue(std::string_view text, std::string_view name, StockCatalogue& catalogue) {
  enum class Table { None, Papers, Products } table = Table::None;
  std::size_t lineNumber = 0;
  while (!text.empty()) {
    ++lineNumber;
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.empty() || line[0] == '#') continue;

    const char* wrong = nullptr;
    if (line == kPaperHeader) {
      table = Table::Papers;
    } else if (line == kProductHeader) {
      table = Table::Products;
    } else if (table == Table::Papers) {
      wrong = ReadPaperLine(line, catalogue);
    } else if (table == Table::Products) {
      wrong = ReadProductLine(line, catalogue);
    } else {
      wrong = "not a label stock catalogue";
    }
    if (wrong != nullptr) {
      return Problem{Problem::Reason::Input, std::string(name) + ": line " + std::to_string(lineNumber) + ": " + wrong};
    }
  }
  if (table != Table::Products)
    return Problem{Problem::Reason::Input, std::string(name) + ": not a label stock catalogue"};
  return std::nullopt;
}

MaybeProblem LoadCatalogue(const std::string& path, StockCatalogue& catalogue) {
  std::ifstream file(path, std::ios::binary);
  std::string text;
  if (file) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (!ec) text.resize(static_cast<std::size_t>(size));
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(file.gcount()));
  }
  if (!file || std::filesystem::is_directory(path)) {
    return Problem{Problem::Reason::Input, "the label stock catalogue " + path + " could not be read"};
  }
  return ParseCatalogue(text, path, catalogue);
}

std::vector<std::string> CatalogueFiles() {
  namespace fs = std::filesystem;
  std::vector<std::string> files;
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    files.push_back(
        (exe.parent_path() / ".." / "share" / "tagwright" / "stock" / "catalogue.tsv").lexically_normal().string());
  }
#ifdef TAGWRIGHT_SOURCE_STOCK
  // A build tree has no share/ beside its binaries; the sources it was built from do.
  files.push_back(TAGWRIGHT_SOURCE_STOCK "/catalogue.tsv");
#endif
  return files;
}

std::string FindCatalogueFile() {
  const std::vector<std::string> files = CatalogueFiles();
  for (const std::string& file : files) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec)) return file;
  }
  return files.empty() ? std::string("catalogue.tsv") : files.front();
}

}  // namespace tagwright
