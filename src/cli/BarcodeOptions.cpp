#include "cli/BarcodeOptions.h"

#include <charconv>
#include <ostream>
#include <utility>

#include "barcode/EanCheck.h"
#include "barcode/Symbologies.h"
#include "cli/ExitStatus.h"
#include "cli/Messages.h"
#include "cli/SymbolCommand.h"
#include "common/Bytes.h"
#include "common/Cp1252.h"

namespace tagwright {
namespace {

std::string UnknownTypeMessage(std::string_view name) {
  std::string message = "unknown --type \"" + ShownText(name) + "\"; the symbologies are:";
  for (const Symbology& s : Symbologies()) {
    message += "\n  ";
    message += s.name;
  }
  for (const std::string_view symbol : SymbolTypeNames()) message.append("\n  ").append(symbol);
  return message;
}

}  // namespace

// Both commands read every option of either, so that each can name the other's as misplaced.
UsageMessage ReadBarcodeOptions(std::span<const std::string> args, BarcodeOptions& o) {
  std::optional<double> size;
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
                      return "--check takes 0, 1 or 2, not \"" + ShownText(value) + "\"";
                    o.check = value[0] - '0';
                    o.checkGiven = true;
                    return std::nullopt;
                  }),
      NumberOption("--size", kLeastLinePoints, kMostLinePoints, "a number of points", size),
      ValueOption("--out", o.outFile),
      FlagOption("--hex", o.hex),
      FlagOption("--json", o.json),
      FlagOption("--batch", o.batch),
      FlagOption("--help", o.help),
  };
  UsageMessage message = ReadCommandLine(args, options, [&o](const std::string& word) -> UsageMessage {
    if (o.text) return "more than one TEXT (quote a TEXT that holds blanks)";
    o.text = word;
    return std::nullopt;
  });
  if (size) {
    o.size = *size;
    o.sizeGiven = true;
  }
  return message;
}

UsageMessage ReadTextBytes(const BarcodeOptions& options, std::string& bytes) {
  if (!options.text) return "missing TEXT (give \"\" for an empty text)";
  std::optional<std::string> text = options.hex ? ParseHexBytes(*options.text) : Utf8ToCp1252(*options.text);
  if (!text) {
    return options.hex ? "--hex TEXT must be hexadecimal bytes, two digits each, e.g. \"41 42\""
                       : "TEXT has a character that Windows-1252 lacks (give its bytes with --hex)";
  }
  bytes = std::move(*text);
  return std::nullopt;
}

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

int SingleRun::Status() const { return outcome.Clean() ? kExitOk : kExitRefused; }

SingleRun RunInNewWindow(const BarcodeOptions& options, const std::string& text, std::ostream& err) {
  SingleRun run;
  run.pipeline.SetSymbology(options.type);
  run.pipeline.SetCheckDigit(options.check);
  run.pipeline.SetBarcodeText(text);
  run.outcome = run.pipeline.RefreshBarcode();
  ReportTypingErrors(err, run.outcome.typingErrors);
  if (run.outcome.kind == BarcodeOutcome::Kind::Refused) {
    ReportRefusal(err, options.type, run.pipeline.ModifiedText());
    // A scanner's whole code, typed while the check digit is added: how to type it instead.
    if (TypedWithItsCheckDigit(options.type, text, options.check)) err << TypeWithoutCheckDigit(options.type) << '\n';
  }
  return run;
}

}  // namespace tagwright
