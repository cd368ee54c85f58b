#pragma once
// What encode and barcode share: their options, TEXT and the one run of the barcode pipeline
// that both make of them.
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "barcode/BarcodePipeline.h"
#include "cli/CommandLine.h"

namespace tagwright {

// The barcode line's font size that --size takes, in points.
inline constexpr double kLeastLinePoints = 4, kMostLinePoints = 400;

// The options of either command; each command refuses the other's own ones.
struct BarcodeOptions {
  std::string type = "Code 39";  // Windows-1252, as the symbology box holds it
  bool typeGiven = false;
  int check = 1;
  bool checkGiven = false;
  bool hex = false;
  bool json = false;   // encode
  bool batch = false;  // encode
  bool help = false;
  std::optional<std::string> text;  // as given on the command line
  double size = 24;                 // barcode: the font size in points
  bool sizeGiven = false;
  std::optional<std::string> outFile;  // barcode
};

// Fills the options from the words after "encode" or "barcode"; gives the first usage error.
UsageMessage ReadBarcodeOptions(std::span<const std::string> args, BarcodeOptions& options);

// The bytes of TEXT: its hexadecimal digits with --hex, else its UTF-8 in Windows-1252. Gives
// the usage error of a TEXT that is missing or breaks that rule.
UsageMessage ReadTextBytes(const BarcodeOptions& options, std::string& bytes);

// Bytes written as pairs of hexadecimal digits ("41 42" or "4142", either case); blanks and tabs
// may stand between bytes but not inside one. Nothing when the text breaks that rule.
std::optional<std::string> ParseHexBytes(std::string_view hex);

// One run of the pipeline in a newly opened window.
struct SingleRun {
  BarcodeOutcome outcome;
  BarcodePipeline pipeline;
  // kExitOk for a clean run; a refusal or a typing error is kExitRefused.
  int Status() const;
};

// Runs the text with the options' symbology and check-digit box; the typing-error boxes that
// the run showed, and an encoder's refusal of the text, go to err.
SingleRun RunInNewWindow(const BarcodeOptions& options, const std::string& text, std::ostream& err);

}  // namespace tagwright
