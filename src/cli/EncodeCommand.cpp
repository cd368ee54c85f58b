#include "cli/EncodeCommand.h"

#include <charconv>
#include <cstdint>
#include <istream>
#include <nlohmann/json.hpp>
#include <ostream>

#include "barcode/BarcodePipeline.h"
#include "cli/BarcodeOptions.h"
#include "cli/Cli.h"
#include "cli/ExitStatus.h"
#include "cli/Messages.h"
#include "common/Bytes.h"
#include "common/Cp1252.h"

namespace tagwright {
namespace {

// Output is gathered and written in blocks of about this size.
constexpr std::size_t kFlushAt = 1 << 16;

// The bounds of a batch line. A request is one flat object; the longest real one, a barcode
// text of a million characters as text_hex with a blank between bytes, takes 3 MB. A longer
// line is read to its end without being kept, and a deeper one is refused before it is parsed,
// so that no line costs more memory than about its own bytes.
constexpr std::size_t kMostLineBytes = 16u << 20;
constexpr int kMostNesting = 8;

void AppendNumber(std::string& buf, std::uint64_t n) {
  char digits[20];
  const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
  buf.append(digits, end);
}

void AppendCodes(std::string& buf, std::string_view key, std::string_view text) {
  buf += '"';
  buf += key;
  buf += "\":[";
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (i > 0) buf += ',';
    AppendNumber(buf, static_cast<std::uint64_t>(Code(text[i])));
  }
  buf += ']';
}

// The JSON object of one run, with its line end. Written by hand: a batch writes a great many.
void AppendState(std::string& buf, const BarcodePipeline& pipeline, int errors) {
  const BarcodeResult& r = pipeline.Result();
  buf += '{';
  AppendCodes(buf, "StartChar", r.StartChar);
  buf += ',';
  AppendCodes(buf, "StopChar", r.StopChar);
  buf += ',';
  AppendCodes(buf, "CheckDigits", r.CheckDigits);
  buf += ',';
  AppendCodes(buf, "BarcodeOut", r.BarcodeOut);
  buf += ',';
  AppendCodes(buf, "AltText", r.AltText);
  buf += ',';
  AppendCodes(buf, "required", pipeline.ModifiedText());
  buf += ',';
  AppendCodes(buf, "cdigit", pipeline.CheckDigitsReadout());
  buf += ',';
  AppendCodes(buf, "stopc", pipeline.StopReadout());
  buf += ',';
  AppendCodes(buf, "startc", pipeline.StartReadout());
  buf += ',';
  AppendCodes(buf, "alttext", pipeline.AnnotatedText());
  buf += ",\"errors\":";
  AppendNumber(buf, static_cast<std::uint64_t>(errors));
  buf += "}\n";
}

void AppendError(std::string& buf, std::size_t lineNumber, const std::string& problem) {
  // Rare, so the library may do the escaping; a key quoted from the input may hold anything.
  const nlohmann::json line = {{"error", "line " + std::to_string(lineNumber) + ": " + problem}};
  buf += line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  buf += '\n';
}

struct BatchRequest {
  std::string type;  // Windows-1252
  int check = 1;
  std::string text;  // the bytes of text_hex
  bool keep = false;
};

// What a scan of the line finds before the parser sees it: a NUL byte, which JSON never holds
// and the parser would take for the end of the text, or brackets nested deeper than
// kMostNesting outside strings, which the parser would build at great cost.
std::optional<std::string> ScanBatchLine(std::string_view line) {
  int depth = 0;
  bool inString = false;
  bool escaped = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '\0') return "a NUL byte at byte " + std::to_string(i + 1);
    if (inString) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMostNesting) return "nested deeper than " + std::to_string(kMostNesting) + " levels";
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return std::nullopt;
}

bool IsRequestKey(std::string_view key) {
  return key == "type" || key == "check" || key == "text_hex" || key == "keep";
}

// Fills the request from one input line; gives the problem when the line is not a request.
std::optional<std::string> ParseBatchRequest(std::string_view line, BatchRequest& request) {
  using nlohmann::json;
  if (std::optional<std::string> problem = ScanBatchLine(line)) return problem;
  // Only what a request can use is kept as it is read: the top object's members of the four
  // keys, each value without its contents. A line of a million members or array elements then
  // takes no more memory than a request; a member's value still shows its kind.
  bool topIsObject = false;
  std::optional<std::string> unknownKey;
  const json::parser_callback_t usable = [&](int depth, json::parse_event_t event, json& parsed) {
    using Event = json::parse_event_t;
    if (depth == 0) {
      if (event == Event::object_start) topIsObject = true;
      return true;
    }
    switch (event) {
      case Event::object_end:
      case Event::array_end: return true;
      case Event::key:
        if (depth > 1) return false;
        if (IsRequestKey(parsed.get_ref<const std::string&>())) return true;
        if (!unknownKey) unknownKey = parsed.get<std::string>();
        return false;
      default: return depth == 1 && topIsObject;
    }
  };
  json j;
  try {
    j = json::parse(line, usable);
  } catch (const json::parse_error& e) {
    return "bad JSON at byte " + std::to_string(e.byte);
  }
  if (!j.is_object()) return "a request must be a JSON object";
  // A misspelt "keep" would silently start from a new window, so unknown keys are refused.
  if (unknownKey) return "unknown key \"" + *unknownKey + "\"";

  const auto type = j.find("type");
  if (type == j.end()) return "missing key \"type\"";
  if (!type->is_string()) return "\"type\" must be a string";
  std::optional<std::string> typeBytes = Utf8ToCp1252(type->get_ref<const std::string&>());
  if (!typeBytes) return "\"type\" has a character that Windows-1252 lacks";

  const auto check = j.find("check");
  if (check == j.end()) return "missing key \"check\"";
  // The parser keeps every non-negative whole number as unsigned.
  if (!check->is_number_unsigned() || check->get<std::uint64_t>() > 2) return "\"check\" must be the number 0, 1 or 2";

  const auto textHex = j.find("text_hex");
  if (textHex == j.end()) return "missing key \"text_hex\"";
  if (!textHex->is_string()) return "\"text_hex\" must be a string";
  std::optional<std::string> text = ParseHexBytes(textHex->get_ref<const std::string&>());
  if (!text) return "\"text_hex\" must be hexadecimal bytes, two digits each";

  bool keep = false;
  if (const auto k = j.find("keep"); k != j.end()) {
    if (!k->is_boolean()) return "\"keep\" must be true or false";
    keep = k->get<bool>();
  }

  request.type = std::move(*typeBytes);
  request.check = static_cast<int>(check->get<std::uint64_t>());
  request.text = std::move(*text);
  request.keep = keep;
  return std::nullopt;
}

// Reads the next line, without its line end, into `line`; false at the end of the input. A
// line longer than kMostLineBytes is read to its end but not kept: `line` is then left empty
// and `tooLong` set.
bool ReadBatchLine(std::streambuf& in, std::string& line, bool& tooLong) {
  using Traits = std::streambuf::traits_type;
  line.clear();
  tooLong = false;
  int c = in.sbumpc();
  if (Traits::eq_int_type(c, Traits::eof())) return false;
  for (; !Traits::eq_int_type(c, Traits::eof()) && c != '\n'; c = in.sbumpc()) {
    if (tooLong) continue;
    if (line.size() == kMostLineBytes) {
      tooLong = true;
      line.clear();
      continue;
    }
    line.push_back(Traits::to_char_type(c));
  }
  return true;
}

bool Flush(std::string& buf, std::ostream& out) {
  out.write(buf.data(), static_cast<std::streamsize>(buf.size()));
  buf.clear();
  return static_cast<bool>(out);
}

int RunBatch(std::istream& in, std::ostream& out, std::ostream& err) {
  const BarcodePipeline fresh;
  // Assigning a fresh pipeline's state, as a newly opened window's boxes hold it, rather than
  // building another pipeline keeps the strings' storage from request to request.
  BarcodePipeline pipeline = fresh;

  std::string line;
  bool tooLong = false;
  std::string buf;
  buf.reserve(kFlushAt + 4096);
  BatchRequest request;
  for (std::size_t lineNumber = 1; in.rdbuf() != nullptr && ReadBatchLine(*in.rdbuf(), line, tooLong); ++lineNumber) {
    if (tooLong) {
      AppendError(buf, lineNumber, "longer than " + std::to_string(kMostLineBytes) + " bytes");
    } else if (const auto problem = ParseBatchRequest(line, request)) {
      AppendError(buf, lineNumber, *problem);
    } else {
      if (!request.keep) pipeline = fresh;
      pipeline.SetSymbology(request.type);
      pipeline.SetCheckDigit(request.check);
      pipeline.SetBarcodeText(request.text);
      AppendState(buf, pipeline, pipeline.RefreshBarcode().typingErrors);
    }
    if (buf.size() >= kFlushAt && !Flush(buf, out)) break;
  }
  Flush(buf, out);
  return FinishOutput(out, err, kExitOk);
}

}  // namespace

int RunEncodeCommand(std::span<const std::string> args, std::istream& in, std::ostream& out, std::ostream& err) {
  BarcodeOptions options;
  if (const UsageMessage message = ReadBarcodeOptions(args, options)) return ReportUsageError(err, *message);
  if (options.help) return ShowUsage(out, err, kCliUsage);
  if (options.sizeGiven || options.outFile)
    return ReportUsageError(err, "--size and --out belong to the barcode command");
  if (options.batch) {
    if (options.text || options.typeGiven || options.checkGiven || options.hex)
      return ReportUsageError(err, "--batch takes its requests from standard input, not from the command line");
    return RunBatch(in, out, err);
  }
  std::string text;
  if (const UsageMessage message = ReadTextBytes(options, text)) return ReportUsageError(err, *message);

  const SingleRun run = RunInNewWindow(options, text, err);
  if (options.json) {
    std::string buf;
    AppendState(buf, run.pipeline, run.outcome.typingErrors);
    out << buf;
  } else if (run.outcome.kind != BarcodeOutcome::Kind::Refused) {
    // A refusal is no font text: it went to err.
    out << Cp1252ToUtf8(run.pipeline.ModifiedText()) << '\n';
  }
  return FinishOutput(out, err, run.Status());
}

}  // namespace tagwright
