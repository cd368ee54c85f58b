#include "items/Csv.h"

#include <csv.h>

#include <algorithm>
#include <cstring>

namespace tagwright {
namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

// The separator the header line (up to its first line break outside quotes) holds most of;
// a comma where it holds none.
char DetectSeparator(std::string_view bytes) {
  std::size_t comma = 0, semicolon = 0, tab = 0;
  bool quoted = false;
  for (char c : bytes) {
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    if (c == '\n' || c == '\r') break;
    comma += c == ',';
    semicolon += c == ';';
    tab += c == '\t';
  }
  if (tab > comma && tab >= semicolon) return '\t';
  if (semicolon > comma) return ';';
  return ',';
}

struct Collector {
  CsvTable* table = nullptr;
  int line = 1;         // the line of the bytes being fed
  bool inRecord = false;
  int lastEnd = 0;       // the line on which the last record ended
  CsvRecord record;
};

void OnField(void* data, std::size_t size, void* context) {
  auto* c = static_cast<Collector*>(context);
  if (!c->inRecord) {
    c->inRecord = true;
    // A quoted first field may hold line breaks: the record began that many lines earlier.
    const auto* bytes = static_cast<const char*>(data);
    c->record.line = c->line - static_cast<int>(std::count(bytes, bytes + size, '\n'));
  }
  c->record.fields.push_back(size ? std::string(static_cast<const char*>(data), size) : std::string());
}

void OnRecordEnd(int, void* context) {
  auto* c = static_cast<Collector*>(context);
  c->table->records.push_back(std::move(c->record));
  c->record = {};
  c->inRecord = false;
  c->lastEnd = c->line;
}

// Blanks are part of a field: "  1,99" is what the file says.
int NoSpace(unsigned char) { return 0; }

}  // namespace

Problem CannotRead(const std::string& name, const std::string& why) {
  return Problem{Problem::Reason::Input, name + " could not be read: " + why};
}

bool IsUtf8(std::string_view bytes) {
  std::size_t i = 0;
  const std::size_t n = bytes.size();
  while (i < n) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x80) {
      ++i;
      continue;
    }
    std::size_t more;
    char32_t cp;
    if (b >= 0xC2 && b <= 0xDF) {
      more = 1;
      cp = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
      more = 2;
      cp = b & 0x0F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      more = 3;
      cp = b & 0x07;
    } else {
      return false;
    }
    if (n - i <= more) return false;
    for (std::size_t k = 1; k <= more; ++k) {
      const auto t = static_cast<unsigned char>(bytes[i + k]);
      if ((t & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (t & 0x3F);
    }
    // Overlong forms, surrogates and code points beyond Unicode.
    if ((more == 2 && cp < 0x800) || (more == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF))
      return false;
    i += more + 1;
  }
  return true;
}

MaybeProblem ReadCsv(std::string_view bytes, const CsvOptions& options, CsvTable& table,
                     const std::string& name) {
  table = {};
  if (bytes.starts_with(kBom)) {
    table.byteOrderMark = true;
    bytes.remove_prefix(kBom.size());
  }
  table.encoding = options.encoding;
  if (table.encoding == CsvEncoding::Detect)
    table.encoding = IsUtf8(bytes) ? CsvEncoding::Utf8 : CsvEncoding::Windows1252;
  table.separator = options.separator ? options.separator : DetectSeparator(bytes);

  csv_parser parser;
  if (csv_init(&parser, 0) != 0)
    return CannotRead(name, "out of memory");
  csv_set_delim(&parser, static_cast<unsigned char>(table.separator));
  csv_set_space_func(&parser, NoSpace);

  // Fed a line at a time, so that each record knows its line.
  Collector collector;
  collector.table = &table;
  std::size_t pos = 0;
  MaybeProblem problem;
  while (pos < bytes.size()) {
    std::size_t end = bytes.find('\n', pos);
    end = end == std::string_view::npos ? bytes.size() : end + 1;
    const std::size_t size = end - pos;
    if (csv_parse(&parser, bytes.data() + pos, size, OnField, OnRecordEnd, &collector) != size) {
      problem = CannotRead(name, csv_strerror(csv_error(&parser)));
      break;
    }
    if (bytes[end - 1] == '\n') ++collector.line;
    pos = end;
  }
  // libcsv ends a quoted field left open at the end as if it were closed; its state says so.
  constexpr int kInsideField = 2;  // libcsv's FIELD_BEGUN
  if (!problem && parser.quoted && parser.pstate == kInsideField)
    problem = Problem{Problem::Reason::Input,
                      name + ": a quoted field after line " + std::to_string(collector.lastEnd) +
                          " is never closed"};
  if (!problem) csv_fini(&parser, OnField, OnRecordEnd, &collector);
  csv_free(&parser);
  if (problem) table.records.clear();
  return problem;
}

void AppendCsvLine(std::string& out, const std::vector<std::string>& fields, char separator) {
  const char special[] = {separator, '"', '\r', '\n', '\0'};
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i) out.push_back(separator);
    const std::string& f = fields[i];
    if (f.find_first_of(special) == std::string::npos) {
      out += f;
      continue;
    }
    out.push_back('"');
    for (char c : f) {
      if (c == '"') out.push_back('"');
      out.push_back(c);
    }
    out.push_back('"');
  }
  out += "\r\n";
}

}  // namespace tagwright
