#include "cli/EncodeCommand.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <istream>
#include <nlohmann/json.hpp>
#include <ostream>

#include "barcode/BarcodePipeline.h"
#include "barcode/EncodeContext.h"
#include "barcode/Symbologies.h"
#include "cli/BarcodeFile.h"
#include "cli/CommandLine.h"
#include "cli/Messages.h"
#include "cli/RenderCommand.h"
#include "common/Bytes.h"
#include "common/Cp1252.h"

namespace tagwright {
namespace {

constexpr std::string_view kUsage = R"(Usage:
  tagwright-cli encode [--type NAME] [--check 0|1|2] [--hex] [--json] [--] TEXT
  tagwright-cli encode --batch
  tagwright-cli barcode [--type NAME] [--check 0|1|2] [--size POINTS] [--hex] [--] TEXT --out FILE
  tagwright-cli render [--settings FILE] [--pages N] --out FILE
  tagwright-cli print [--settings FILE]
  tagwright-cli --help

encode turns TEXT into the barcode-font text of a symbology, as the main window's
"Modified Barcode text" box shows it, and prints it as UTF-8 with a line end.
Blanks come out as character 159 ("Ÿ"), as the barcode font needs them.

barcode draws the same barcode as bars, with its quiet zones, into FILE: SVG,
PNG (300 dpi) or PDF, chosen by the file's ending. POINTS is the barcode line's
font size (default 24, where one module is 0.33 mm). A text that has no bars
(a refusal text) is drawn as plain text. Exit statuses as for encode.

render lays out ticket sheets from a settings file into a PDF or PNG; see
'tagwright-cli render --help'.

print sends the settings' number of pages to the default printer, as the main
window's Print does; see 'tagwright-cli print --help'.

Options:
  --type NAME    the symbology, written exactly as the symbology list names it
                 (default "Code 39"); a wrong name lists the names
  --check 0|1|2  "Include check-digits": 0 clear, 1 ticked (default), 2 greyed
  --hex          TEXT is bytes 0 to 255 in hexadecimal, two digits per byte,
                 for example "41 42" or "4142"; blanks and tabs may stand
                 between bytes but not inside one
  --json         print one JSON object instead of the text (see below)
  --size POINTS  barcode: the font size, 4 to 400 points (default 24)
  --out FILE     barcode: the file to write
  --batch        read JSON requests from standard input (see below)
  --             ends the options, for a TEXT that starts with "--"

TEXT is UTF-8 and every character must exist in Windows-1252; use --hex for
any other byte. TEXT may be empty ("").

JSON output: one object on one line with the keys StartChar, StopChar,
CheckDigits, BarcodeOut, AltText (the encoder's fields) and required, cdigit,
stopc, startc, alttext (the window's boxes), each an array of character codes
0 to 255, and errors, the number of "Barcode Typing Error" boxes the run showed.

Batch: each line of standard input is one request
  {"type": NAME, "check": 0|1|2, "text_hex": HEX}   optionally with "keep": true
and gives one line of output, the JSON object above. A request starts from a
newly opened window; with "keep": true it goes on from the state that the
request before it left. An unknown type name is taken as a name typed into
the window: nothing is encoded and the state is shown as it stands. A line
that is not such a request gives {"error": "..."} and changes no state.

Exit status:
  0  a barcode was written; for --batch, the input was read to its end
  1  the encoder refused the text, or a "Barcode Typing Error" arose
     (its message goes to standard error)
  2  the command line was wrong
  3  the output could not be written
)";


// Output is gathered and written in blocks of about this size.
constexpr std::size_t kFlushAt = 1 << 16;

struct EncodeOptions {
  std::string type = "Code 39";  // Windows-1252, as the symbology box holds it
  bool typeGiven = false;
  int check = 1;
  bool checkGiven = false;
  bool hex = false;
  bool json = false;
  bool batch = false;
  bool help = false;
  std::optional<std::string> text;  // as given on the command line
  double size = 24;                 // barcode: the font size in points
  bool sizeGiven = false;
  std::optional<std::string> outFile;
};

std::string UnknownTypeMessage(std::string_view name) {
  std::string message = "unknown --type \"" + std::string(name) + "\"; the symbologies are:";
  for (const Symbology& s : Symbologies()) {
    message += "\n  ";
    message += s.name;
  }
  return message;
}

// Fills the options from the words after "encode" or "barcode"; gives the first usage error.
// Both commands read every option of either, so that each can name the other's as misplaced.
UsageMessage ReadEncodeOptions(std::span<const std::string> args, EncodeOptions& o) {
  const Option options[] = {
      ValueOption("--type",
                  [&o](std::string_view value) -> UsageMessage {
                    // The names are plain ASCII; a name that Windows-1252 lacks cannot match any of them.
                    const std::optional<std::string> cp1252 = Utf8ToCp1252(value);
                    if (!cp1252 || !FindSymbology(*cp1252)) return UnknownTypeMessage(value);
                    o.type = *cp1252;
                    o.typeGiven = true;
                    return std::nullopt;
                  }),
      ValueOption("--check",
                  [&o](std::string_view value) -> UsageMessage {
                    if (value.size() != 1 || value[0] < '0' || value[0] > '2')
                      return "--check takes 0, 1 or 2, not \"" + std::string(value) + "\"";
                    o.check = value[0] - '0';
                    o.checkGiven = true;
                    return std::nullopt;
                  }),
      ValueOption("--size",
                  [&o](std::string_view value) -> UsageMessage {
                    double size = 0;
                    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), size);
                    if (ec != std::errc() || end != value.data() + value.size() || !(size >= 4 && size <= 400))
                      return "--size takes a number of points from 4 to 400, not \"" + std::string(value) + "\"";
                    o.size = size;
                    o.sizeGiven = true;
                    return std::nullopt;
                  }),
      ValueOption("--out", o.outFile),
      FlagOption("--hex", o.hex),
      FlagOption("--json", o.json),
      FlagOption("--batch", o.batch),
      FlagOption("--help", o.help),
  };
  return ReadCommandLine(args, options, [&o](const std::string& word) -> UsageMessage {
    if (o.text) return "more than one TEXT (quote a TEXT that holds blanks)";
    o.text = word;
    return std::nullopt;
  });
}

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
void AppendState(std::string& buf, const BarcodePipeline& window, int errors) {
  const BarcodeResult& r = window.Result();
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
  AppendCodes(buf, "required", window.ModifiedText());
  buf += ',';
  AppendCodes(buf, "cdigit", window.Cdigit());
  buf += ',';
  AppendCodes(buf, "stopc", window.Stopc());
  buf += ',';
  AppendCodes(buf, "startc", window.Startc());
  buf += ',';
  AppendCodes(buf, "alttext", window.Alttext());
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

// Fills the request from one input line; gives the problem when the line is not a request.
std::optional<std::string> ParseBatchRequest(std::string_view line, BatchRequest& request) {
  using nlohmann::json;
  json j;
  try {
    j = json::parse(line);
  } catch (const json::parse_error& e) {
    return "bad JSON at byte " + std::to_string(e.byte);
  }
  if (!j.is_object()) return "a request must be a JSON object";
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    // A misspelt "keep" would silently start from a new window, so unknown keys are refused.
    if (key != "type" && key != "check" && key != "text_hex" && key != "keep")
      return "unknown key \"" + key + "\"";
  }

  const auto type = j.find("type");
  if (type == j.end()) return "missing key \"type\"";
  if (!type->is_string()) return "\"type\" must be a string";
  std::optional<std::string> typeBytes = Utf8ToCp1252(type->get_ref<const std::string&>());
  if (!typeBytes) return "\"type\" has a character that Windows-1252 lacks";

  const auto check = j.find("check");
  if (check == j.end()) return "missing key \"check\"";
  // The parser keeps every non-negative whole number as unsigned.
  if (!check->is_number_unsigned() || check->get<std::uint64_t>() > 2)
    return "\"check\" must be the number 0, 1 or 2";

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

int OutputFailed(std::ostream& err) {
  ReportFailure(err, "the output could not be written");
  return kExitOutputFailed;
}

bool Flush(std::string& buf, std::ostream& out) {
  out.write(buf.data(), static_cast<std::streamsize>(buf.size()));
  buf.clear();
  return static_cast<bool>(out);
}

int RunBatch(std::istream& in, std::ostream& out, std::ostream& err) {
  const BarcodePipeline newWindow;
  // Assigning the new window's state, rather than building another window, keeps the
  // strings' storage from request to request.
  BarcodePipeline window = newWindow;

  std::string line;
  std::string buf;
  buf.reserve(kFlushAt + 4096);
  BatchRequest request;
  for (std::size_t lineNumber = 1; std::getline(in, line); ++lineNumber) {
    if (const auto problem = ParseBatchRequest(line, request)) {
      AppendError(buf, lineNumber, *problem);
    } else {
      if (!request.keep) window = newWindow;
      window.SetCtype(request.type);
      window.SetCheckDigit(request.check);
      window.SetText1(request.text);
      AppendState(buf, window, window.RefreshBarcode().typingErrors);
    }
    if (buf.size() >= kFlushAt && !Flush(buf, out)) break;
  }
  if (!Flush(buf, out) || !out.flush()) return OutputFailed(err);
  return kExitOk;
}

// One run in a new window; the typing-error boxes it showed go to err, one line each.
struct SingleRun {
  BarcodeOutcome outcome;
  BarcodePipeline window;
  int Status() const { return outcome.Clean() ? kExitOk : kExitRefused; }
};

void RunOnce(const EncodeOptions& options, const std::string& text, SingleRun& run, std::ostream& err) {
  run.window.SetCtype(options.type);
  run.window.SetCheckDigit(options.check);
  run.window.SetText1(text);
  run.outcome = run.window.RefreshBarcode();
  ReportTypingErrors(err, run.outcome.typingErrors);
}

int RunBarcode(const EncodeOptions& options, const std::string& text, std::ostream& err) {
  SingleRun run;
  RunOnce(options, text, run, err);
  if (const MaybeProblem problem =
          WriteBarcodeFile(*options.outFile, options.type, run.window.ModifiedText(), options.size))
    return ReportProblem(err, *problem);
  return run.Status();
}

int RunEncode(const EncodeOptions& options, const std::string& text, std::ostream& out,
              std::ostream& err) {
  SingleRun run;
  RunOnce(options, text, run, err);
  const BarcodePipeline& window = run.window;
  const int errors = run.outcome.typingErrors;
  if (options.json) {
    std::string buf;
    AppendState(buf, window, errors);
    out << buf;
  } else {
    out << Cp1252ToUtf8(window.ModifiedText()) << '\n';
  }
  if (!out.flush()) return OutputFailed(err);
  return run.Status();
}

}  // namespace

std::optional<std::string> ParseHexBytes(std::string_view hex) {
  const auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::string bytes;
  bytes.reserve(hex.size() / 2);
  for (std::size_t i = 0; i < hex.size();) {
    if (hex[i] == ' ' || hex[i] == '\t') {
      ++i;
      continue;
    }
    if (i + 1 >= hex.size()) return std::nullopt;
    const int high = digit(hex[i]);
    const int low = digit(hex[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    bytes.push_back(Byte(high * 16 + low));
    i += 2;
  }
  return bytes;
}

int RunCli(std::span<const std::string> args, std::istream& in, std::ostream& out, std::ostream& err) {
  if (args.empty()) {
    err << kUsage;
    return kExitUsage;
  }
  if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    out << kUsage;
    return kExitOk;
  }
  if (args[0] == "render") return RunRender(args.subspan(1), out, err);
  if (args[0] == "print") return RunPrintCommand(args.subspan(1), out, err);
  const bool barcode = args[0] == "barcode";
  if (args[0] != "encode" && !barcode) return ReportUsageError(err, "unknown command \"" + args[0] + "\"");

  EncodeOptions options;
  if (const UsageMessage message = ReadEncodeOptions(args.subspan(1), options)) return ReportUsageError(err, *message);
  if (options.help) {
    out << kUsage;
    return kExitOk;
  }
  if (barcode) {
    if (options.json || options.batch) return ReportUsageError(err, "barcode takes neither --json nor --batch");
    if (!options.outFile) return ReportUsageError(err, "barcode needs --out FILE");
    if (!IsBarcodeFileName(*options.outFile))
      return ReportUsageError(err, "--out FILE must end in .svg, .png or .pdf");
  } else if (options.sizeGiven || options.outFile) {
    return ReportUsageError(err, "--size and --out belong to the barcode command");
  }
  if (options.batch) {
    if (options.text || options.typeGiven || options.checkGiven || options.hex)
      return ReportUsageError(err, "--batch takes its requests from standard input, not from the command line");
    return RunBatch(in, out, err);
  }
  if (!options.text) return ReportUsageError(err, "missing TEXT (give \"\" for an empty text)");

  const std::optional<std::string> text =
      options.hex ? ParseHexBytes(*options.text) : Utf8ToCp1252(*options.text);
  if (!text) {
    return ReportUsageError(err, options.hex
                               ? "--hex TEXT must be hexadecimal bytes, two digits each, e.g. \"41 42\""
                               : "TEXT has a character that Windows-1252 lacks (give its bytes with --hex)");
  }
  return barcode ? RunBarcode(options, *text, err) : RunEncode(options, *text, out, err);
}

}  // namespace tagwright
