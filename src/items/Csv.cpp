#include "items/Csv.h"

#include <csv.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

namespace tagwright {
namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr std::size_t kReadBytes = std::size_t{1} << 20;

// libcsv's states between fields (its ROW_NOT_BEGUN and FIELD_BEGUN).
constexpr int kBetweenRecords = 0;
constexpr int kInsideField = 2;

// Whether a stream of bytes is well-formed UTF-8, fed a piece at a time: a character cut by
// the end of a piece is finished with the next.
class Utf8Stream {
 public:
  void Feed(std::string_view bytes) {
    if (!valid_) return;
    if (!held_.empty()) {
      const std::size_t need = Length(static_cast<unsigned char>(held_[0])) - held_.size();
      const std::size_t take = std::min(need, bytes.size());
      held_.append(bytes.substr(0, take));
      bytes.remove_prefix(take);
      if (held_.size() < Length(static_cast<unsigned char>(held_[0]))) return;
      valid_ = IsUtf8(held_);
      held_.clear();
      if (!valid_) return;
    }
    // A lead byte within the last three begins a character the next piece may finish.
    std::size_t cut = bytes.size();
    for (std::size_t back = 1; back <= 3 && back <= bytes.size(); ++back) {
      const auto b = static_cast<unsigned char>(bytes[bytes.size() - back]);
      if ((b & 0xC0) == 0x80) continue;
      if (b >= 0xC0 && Length(b) > back) cut = bytes.size() - back;
      break;
    }
    valid_ = IsUtf8(bytes.substr(0, cut));
    held_.assign(bytes.substr(cut));
  }
  bool Valid() const { return valid_ && held_.empty(); }
  bool Invalid() const { return !valid_; }

 private:
  static std::size_t Length(unsigned char lead) { return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2; }

  bool valid_ = true;
  std::string held_;
};

// The separator the header line (up to its first line break outside quotes) holds most of; a
// comma where it holds none.
class SeparatorCount {
 public:
  void Feed(std::string_view bytes) {
    for (char c : bytes) {
      if (done_) return;
      if (c == '"') quoted_ = !quoted_;
      if (quoted_) continue;
      if (c == '\n' || c == '\r') done_ = true;
      comma_ += c == ',';
      semicolon_ += c == ';';
      tab_ += c == '\t';
    }
  }
  bool Done() const { return done_; }
  char Separator() const {
    if (tab_ > comma_ && tab_ >= semicolon_) return '\t';
    if (semicolon_ > comma_) return ';';
    return ',';
  }

 private:
  bool done_ = false, quoted_ = false;
  std::size_t comma_ = 0, semicolon_ = 0, tab_ = 0;
};

// The line ends in bytes: a CR, an LF, or the two as CRLF.
int LineEnds(const char* bytes, std::size_t size) {
  int ends = 0;
  for (std::size_t i = 0; i < size; ++i)
    if (bytes[i] == '\r' || (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r'))) ++ends;
  return ends;
}

struct Collector {
  const std::function<bool(CsvRecord&&)>* onRecord = nullptr;
  int line = 1;  // the line of the bytes being fed
  bool inRecord = false;
  bool stopped = false;  // onRecord asked to stop
  int lastEnd = 0;       // the line on which the last record ended
  CsvRecord record;
};

void OnField(void* data, std::size_t size, void* context) {
  auto* c = static_cast<Collector*>(context);
  if (!c->inRecord) {
    c->inRecord = true;
    // A quoted first field may hold line breaks: the record began that many lines earlier.
    c->record.line = c->line - LineEnds(static_cast<const char*>(data), size);
  }
  c->record.fields.push_back(size ? std::string(static_cast<const char*>(data), size) : std::string());
}

void OnRecordEnd(int, void* context) {
  auto* c = static_cast<Collector*>(context);
  if (!c->stopped && !(*c->onRecord)(std::move(c->record))) c->stopped = true;
  c->record = {};
  c->inRecord = false;
  c->lastEnd = c->line;
}

// Blanks are part of a field: "  1,99" is what the file says.
int NoSpace(unsigned char) { return 0; }

Problem TooLarge(const std::string& name) {
  return CannotRead(name, "it is larger than 256 MiB, more than any item list file");
}

Problem TooLong(const std::string& name, int line) {
  return CannotRead(name, "line " + std::to_string(line) + " is longer than 65536 bytes, more than any item list has");
}

// The file's separator and encoding, where the options leave them to be found: the encoding
// needs the whole file, the separator its header line.
MaybeProblem DetectShape(const CsvSource& source, const CsvOptions& options, CsvShape& shape) {
  shape.separator = options.separator;
  shape.encoding = options.encoding;
  if (shape.separator != 0 && shape.encoding != CsvEncoding::Detect) return std::nullopt;
  Utf8Stream utf8;
  SeparatorCount separators;
  std::size_t total = 0, sinceLineEnd = 0;
  int lines = 1;
  bool first = true, tooLarge = false, tooLong = false;
  MaybeProblem problem = source.Read([&](std::string_view piece) {
    if (first && piece.starts_with(kBom)) piece.remove_prefix(kBom.size());
    first = false;
    if ((total += piece.size()) > kMostItemFileBytes) return !(tooLarge = true);
    // No record is longer than its bound, so neither is a stretch without a line end: such a
    // file (a device that gives zeros without end) is refused before it is read through.
    for (std::size_t at = 0; at < piece.size();) {
      const std::size_t end = piece.find_first_of("\r\n", at);
      if ((sinceLineEnd += std::min(end, piece.size()) - at) > kMostRecordBytes) return !(tooLong = true);
      if (end == std::string_view::npos) break;
      sinceLineEnd = 0;
      lines += piece[end] == '\r' || end == 0 || piece[end - 1] != '\r';
      at = end + 1;
    }
    separators.Feed(piece);
    if (shape.encoding == CsvEncoding::Detect) utf8.Feed(piece);
    const bool separatorKnown = shape.separator != 0 || separators.Done();
    return !(separatorKnown && (shape.encoding != CsvEncoding::Detect || utf8.Invalid()));
  });
  if (problem) return problem;
  if (tooLarge) return TooLarge(source.Name());
  if (tooLong) return TooLong(source.Name(), lines);
  if (shape.separator == 0) shape.separator = separators.Separator();
  if (shape.encoding == CsvEncoding::Detect)
    shape.encoding = utf8.Valid() ? CsvEncoding::Utf8 : CsvEncoding::Windows1252;
  return std::nullopt;
}

struct ParserFree {
  void operator()(csv_parser* parser) const {
    csv_free(parser);
    delete parser;
  }
};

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
    if ((more == 2 && cp < 0x800) || (more == 3 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
      return false;
    i += more + 1;
  }
  return true;
}

MaybeProblem CsvBytes::Read(const std::function<bool(std::string_view)>& take) const {
  if (!bytes_.empty()) take(bytes_);
  return std::nullopt;
}

MaybeProblem CsvFile::Read(const std::function<bool(std::string_view)>& take) const {
  const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return CannotRead(path_, std::strerror(errno));
  std::string buffer(kReadBytes, '\0');
  MaybeProblem problem;
  for (;;) {
    // A piece is filled whole where the file has the bytes, so that a byte order mark comes in
    // the first.
    std::size_t filled = 0;
    while (filled < buffer.size()) {
      const ssize_t got = ::read(fd, buffer.data() + filled, buffer.size() - filled);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) {
        problem = CannotRead(path_, std::strerror(errno));
        break;
      }
      if (got == 0) break;
      filled += static_cast<std::size_t>(got);
    }
    if (problem || filled == 0 || !take(std::string_view(buffer.data(), filled)) || filled < buffer.size()) break;
  }
  ::close(fd);
  return problem;
}

MaybeProblem ReadCsv(const CsvSource& source, const CsvOptions& options, CsvShape& shape,
                     const std::function<bool(CsvRecord&&)>& onRecord) {
  shape = {};
  if (MaybeProblem problem = DetectShape(source, options, shape)) return problem;

  std::unique_ptr<csv_parser, ParserFree> parser(new csv_parser);
  if (csv_init(parser.get(), 0) != 0) {
    delete parser.release();
    return CannotRead(source.Name(), "out of memory");
  }
  csv_set_delim(parser.get(), static_cast<unsigned char>(shape.separator));
  csv_set_space_func(parser.get(), NoSpace);

  // Fed a line at a time, so that each record knows its line.
  Collector collector;
  collector.onRecord = &onRecord;
  std::size_t total = 0, sinceRecord = 0;
  bool first = true, afterCr = false;
  MaybeProblem problem;
  const auto feed = [&](std::string_view bytes) {
    if ((sinceRecord += bytes.size()) > kMostRecordBytes) {
      problem = TooLong(source.Name(), collector.line);
      return false;
    }
    if (csv_parse(parser.get(), bytes.data(), bytes.size(), OnField, OnRecordEnd, &collector) != bytes.size()) {
      problem = CannotRead(source.Name(), csv_strerror(csv_error(parser.get())));
      return false;
    }
    if (parser->pstate == kBetweenRecords) sinceRecord = 0;
    return !collector.stopped;
  };
  MaybeProblem reading = source.Read([&](std::string_view piece) {
    if (first) {
      if (piece.starts_with(kBom)) {
        shape.byteOrderMark = true;
        piece.remove_prefix(kBom.size());
      }
      first = false;
    }
    if ((total += piece.size()) > kMostItemFileBytes) {
      problem = TooLarge(source.Name());
      return false;
    }
    std::size_t from = 0;
    for (std::size_t i = 0; i < piece.size(); ++i) {
      const char c = piece[i];
      if (c != '\r' && c != '\n') {
        afterCr = false;
        continue;
      }
      // The LF of a CRLF ends no line of its own.
      const bool newLine = c == '\r' || !afterCr;
      afterCr = c == '\r';
      if (!feed(piece.substr(from, i + 1 - from))) return false;
      from = i + 1;
      if (newLine) ++collector.line;
    }
    return from == piece.size() || feed(piece.substr(from));
  });
  if (!problem) problem = std::move(reading);
  // libcsv ends a quoted field left open at the end as if it were closed; its state says so.
  if (!problem && !collector.stopped && parser->quoted && parser->pstate == kInsideField)
    problem = Problem{Problem::Reason::Input, source.Name() + ": a quoted field after line " +
                                                  std::to_string(collector.lastEnd) + " is never closed"};
  if (!problem && !collector.stopped) csv_fini(parser.get(), OnField, OnRecordEnd, &collector);
  return problem;
}

MaybeProblem ReadCsv(const CsvSource& source, const CsvOptions& options, CsvTable& table, std::size_t limit) {
  table = {};
  MaybeProblem problem = ReadCsv(source, options, table, [&table, limit](CsvRecord&& record) {
    if (table.records.size() < limit) table.records.push_back(std::move(record));
    return table.records.size() < limit;
  });
  if (problem) table.records.clear();
  return problem;
}

MaybeProblem ReadCsv(std::string_view bytes, const CsvOptions& options, CsvTable& table, const std::string& name,
                     std::size_t limit) {
  return ReadCsv(CsvBytes(bytes, name), options, table, limit);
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
