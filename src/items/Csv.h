#pragma once
// Item list files as till systems write them: fields separated by a comma, a semicolon or a
// tab, quoted as RFC 4180 has it (a quoted field may hold separators, line breaks and doubled
// quotes), in UTF-8 with or without a byte order mark, or in Windows-1252.
// The fields are split by libcsv (Debian's libcsv-dev), which takes any separator and quoted
// line breaks; the separator, the encoding and the line numbers are ours.
#include <string>
#include <string_view>
#include <vector>

#include "common/Problem.h"

namespace tagwright {

enum class CsvEncoding {
  Detect,       // UTF-8 where the whole file is valid UTF-8, else Windows-1252
  Utf8,
  Windows1252,
};

struct CsvOptions {
  char separator = 0;  // ',', ';' or '\t'; 0: the one the header line has most of
  CsvEncoding encoding = CsvEncoding::Detect;
};

struct CsvRecord {
  int line = 0;  // the line of the file on which the record begins
  std::vector<std::string> fields;
};

struct CsvTable {
  char separator = ',';
  CsvEncoding encoding = CsvEncoding::Utf8;  // as found or given, never Detect
  bool byteOrderMark = false;
  // Every record, the header first; fields as the file has them (UTF-8 or Windows-1252
  // bytes), the byte order mark removed. Blank lines give no record.
  std::vector<CsvRecord> records;
};

// Splits the bytes of a file; name is what the problem calls the file. A quoted field left
// open at the end of the file is a problem (reason Input).
MaybeProblem ReadCsv(std::string_view bytes, const CsvOptions& options, CsvTable& table,
                     const std::string& name);

// "items.csv could not be read: why" (reason Input).
Problem CannotRead(const std::string& name, const std::string& why);

// True where the bytes are well-formed UTF-8.
bool IsUtf8(std::string_view bytes);

// One line of a file, ended by CRLF as RFC 4180 has it: a field is quoted where it holds the
// separator, a quote or a line break.
void AppendCsvLine(std::string& out, const std::vector<std::string>& fields, char separator = ',');

}  // namespace tagwright
