#pragma once
// Item list files as till systems write them: fields separated by a comma, a semicolon or a
// tab, quoted as RFC 4180 has it (a quoted field may hold separators, line breaks and doubled
// quotes), in UTF-8 with or without a byte order mark, or in Windows-1252.
// The fields are split by libcsv (Debian's libcsv-dev), which takes any separator and quoted
// line breaks; the separator, the encoding and the line numbers are ours.
//
// A file is read as a stream, a piece at a time, and its records handed on one by one, so that
// reading costs the memory of one record whatever the file's size. Files and records are
// bounded: a file of more than kMostItemFileBytes or a record of more than kMostRecordBytes is
// no item list (a device such as /dev/zero is one endless line).
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/Problem.h"

namespace tagwright {

inline constexpr std::size_t kMostItemFileBytes = std::size_t{256} << 20;  // 256 MiB
inline constexpr std::size_t kMostRecordBytes = std::size_t{64} << 10;     // 64 KiB

enum class CsvEncoding {
  Detect,  // UTF-8 where the whole file is valid UTF-8, else Windows-1252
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

// What a file was found to be, or was told it is.
struct CsvShape {
  char separator = ',';
  CsvEncoding encoding = CsvEncoding::Utf8;  // never Detect
  bool byteOrderMark = false;
};

// Where an item list file's bytes come from: read from the start as often as asked.
class CsvSource {
 public:
  virtual ~CsvSource() = default;
  // What problems call the file ("items.csv").
  virtual const std::string& Name() const = 0;
  // Hands the bytes from the start to take, piece by piece, until the end or until take gives
  // false; a file that cannot be read is a problem (reason Input).
  virtual MaybeProblem Read(const std::function<bool(std::string_view)>& take) const = 0;
};

// Bytes at hand.
class CsvBytes : public CsvSource {
 public:
  CsvBytes(std::string_view bytes, std::string name) : bytes_(bytes), name_(std::move(name)) {}
  const std::string& Name() const override { return name_; }
  MaybeProblem Read(const std::function<bool(std::string_view)>& take) const override;

 private:
  std::string_view bytes_;
  std::string name_;
};

// A file, read a mebibyte at a time; the problem names its path.
class CsvFile : public CsvSource {
 public:
  explicit CsvFile(std::string path) : path_(std::move(path)) {}
  const std::string& Name() const override { return path_; }
  MaybeProblem Read(const std::function<bool(std::string_view)>& take) const override;

 private:
  std::string path_;
};

// Splits the file: shape gets its separator and encoding (detected where options leave them
// open), and each record, the header first, goes to onRecord in the order of the file, its
// fields as the file has them (UTF-8 or Windows-1252 bytes), the byte order mark removed; blank
// lines give no record. onRecord may stop the reading by giving false. A quoted field left open
// at the end of the file, a file or a record beyond its bound are problems (reason Input).
MaybeProblem ReadCsv(const CsvSource& source, const CsvOptions& options, CsvShape& shape,
                     const std::function<bool(CsvRecord&&)>& onRecord);

// The whole table at once, for files known to be small: at most limit records.
struct CsvTable : CsvShape {
  std::vector<CsvRecord> records;
};
MaybeProblem ReadCsv(std::string_view bytes, const CsvOptions& options, CsvTable& table, const std::string& name,
                     std::size_t limit = static_cast<std::size_t>(-1));
MaybeProblem ReadCsv(const CsvSource& source, const CsvOptions& options, CsvTable& table,
                     std::size_t limit = static_cast<std::size_t>(-1));

// "items.csv could not be read: why" (reason Input).
Problem CannotRead(const std::string& name, const std::string& why);

// True where the bytes are well-formed UTF-8.
bool IsUtf8(std::string_view bytes);

// One line of a file, ended by CRLF as RFC 4180 has it: a field is quoted where it holds the
// separator, a quote or a line break.
void AppendCsvLine(std::string& out, const std::vector<std::string>& fields, char separator = ',');

}  // namespace tagwright
