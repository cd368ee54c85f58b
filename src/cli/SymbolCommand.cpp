#include "cli/SymbolCommand.h"

#include <QPainter>
#include <algorithm>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>

#include "barcode/BarcodePipeline.h"
#include "barcodeqt/MatrixDrawing.h"
#include "cli/BarcodeFile.h"
#include "cli/BarcodeOptions.h"
#include "cli/Cli.h"
#include "cli/CommandLine.h"
#include "cli/ElementStringInput.h"
#include "cli/ExitStatus.h"
#include "cli/Messages.h"
#include "common/Cp1252.h"
#include "gs1/DigitalLink.h"
#include "matrix/CarriedData.h"
#include "matrix/MatrixEncoder.h"
#include "tickets/LinkDomain.h"
#include "weighed/WeighedCode.h"

namespace tagwright {
namespace {

constexpr std::string_view kEan13 = "EAN-13";
constexpr std::string_view kEan13Identifier = "]E0";
// Money is written with two decimals (2,49), a weight in kilograms with three (0,750).
constexpr int kPriceDecimals = 2;
constexpr int kWeightDecimals = 3;
// Twelve whole digits and three decimals stay well inside 64 bits.
constexpr std::size_t kMostWholeDigits = 12;
constexpr long long kMostPrefixOption = 999;
constexpr long long kMostNumberOption = 999'999'999'999;

struct SymbolOptions {
  std::string type;
  std::optional<std::string> text;
  std::optional<std::string> outFile;
  std::optional<std::string> layout;
  std::optional<long long> prefix, item;
  std::optional<std::int64_t> price, weight;  // cents, grams
  std::optional<double> moduleMm;
  std::optional<double> size;
  bool hex = false, json = false, help = false;
  bool digitalLink = false;  // QR: TEXT is a GS1 element string, carried as its Digital Link URI
};

// The value of the last --type before the operands begin.
std::optional<std::string_view> GivenType(std::span<const std::string> args) {
  std::optional<std::string_view> type;
  for (std::size_t i = 0; i < args.size() && args[i] != "--"; ++i) {
    if (args[i] == "--type" && i + 1 < args.size()) {
      type = args[++i];
    } else if (args[i].starts_with("--type=")) {
      type = std::string_view(args[i]).substr(std::string_view("--type=").size());
    }
  }
  return type;
}

// A decimal number with at most `decimals` places after a comma or point, in those places'
// units: "2,49" is 249 at two places, "2" is 200.
std::optional<std::int64_t> DecimalUnits(std::string_view text, int decimals) {
  const std::size_t point = text.find_first_of(",.");
  const std::string_view whole = text.substr(0, point);
  const std::string_view fraction = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
  const auto digitsOnly = [](std::string_view part) {
    return std::ranges::all_of(part, [](char c) { return c >= '0' && c <= '9'; });
  };
  if (whole.empty() || whole.size() > kMostWholeDigits || !digitsOnly(whole) || !digitsOnly(fraction) ||
      fraction.size() > static_cast<std::size_t>(decimals) || (point != std::string_view::npos && fraction.empty()))
    return std::nullopt;
  std::int64_t units = 0;
  for (const char c : whole) units = units * 10 + (c - '0');
  for (int place = 0; place < decimals; ++place)
    units = units * 10 + (static_cast<std::size_t>(place) < fraction.size() ? fraction[place] - '0' : 0);
  return units;
}

Option DecimalOption(std::string_view name, int decimals, std::string_view example,
                     std::optional<std::int64_t>& value) {
  return ValueOption(name, [=, &value](std::string_view given) -> UsageMessage {
    value = DecimalUnits(given, decimals);
    if (value) return std::nullopt;
    return std::string(name) + " takes a number such as " + std::string(example) + ", with at most " +
           std::to_string(decimals) + " decimals after a comma or point, not \"" + ShownText(given) + "\"";
  });
}

UsageMessage ReadSymbolOptions(std::span<const std::string> args, SymbolOptions& o) {
  const Option options[] = {
      ValueOption("--type",
                  [&o](std::string_view value) -> UsageMessage {
                    o.type = value;
                    return std::nullopt;
                  }),
      ValueOption("--out", o.outFile),
      ValueOption("--layout", o.layout),
      WholeNumberOption("--prefix", 0, kMostPrefixOption, o.prefix),
      WholeNumberOption("--item", 0, kMostNumberOption, o.item),
      DecimalOption("--price", kPriceDecimals, "2,49", o.price),
      DecimalOption("--weight", kWeightDecimals, "0,750", o.weight),
      NumberOption("--module", kLeastAskedModuleMm, kMostAskedModuleMm, "millimetres", o.moduleMm),
      NumberOption("--size", kLeastLinePoints, kMostLinePoints, "a number of points", o.size),
      FlagOption("--hex", o.hex),
      FlagOption("--digital-link", o.digitalLink),
      FlagOption("--json", o.json),
      FlagOption("--help", o.help),
  };
  return ReadCommandLine(args, options, [&o](const std::string& word) -> UsageMessage {
    if (o.text) return "more than one TEXT (quote a TEXT that holds blanks)";
    o.text = word;
    return std::nullopt;
  });
}

std::string LayoutNames() {
  std::string names;
  for (const WeighedLayout& layout : WeighedLayouts()) names.append("\n  ").append(layout.name);
  return names;
}

// The words the command and the type do not take, or nothing.
UsageMessage MisplacedOptions(std::string_view command, bool weighed, const SymbolOptions& o) {
  const bool barcode = command == "barcode";
  if (barcode && o.json) return std::string("barcode takes no --json");
  if (!barcode && (o.outFile || o.moduleMm || o.size))
    return std::string("--out, --module and --size belong to the barcode command");
  if (weighed && (o.text || o.hex))
    return std::string("EAN-13 price takes no TEXT: give --layout, --prefix, --item and --price or --weight");
  if (weighed && o.digitalLink) return std::string("--digital-link belongs to --type QR");
  if (weighed && o.moduleMm) return std::string("--module is for 2D symbols; EAN-13 price takes --size");
  if (!weighed && (o.layout || o.prefix || o.item || o.price || o.weight))
    return std::string("--layout, --prefix, --item, --price and --weight belong to EAN-13 price");
  if (!weighed && o.size) return std::string("--size is for EAN-13 price; a 2D symbol takes --module");
  if (barcode && !o.outFile) return std::string("barcode needs --out FILE");
  if (barcode && !IsBarcodeFileName(*o.outFile)) return std::string("--out FILE must end in .svg, .png or .pdf");
  return std::nullopt;
}

std::string JsonLine(const nlohmann::json& object) {
  return object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + '\n';
}

int RunMatrix(std::string_view command, const MatrixKindInfo& kind, const SymbolOptions& o, std::ostream& out,
              std::ostream& err) {
  if (kind.gs1 && o.hex)
    return ReportUsageError(err, "--hex is for DataMatrix and QR; a GS1 element string is written out");
  if (o.digitalLink && kind.kind != MatrixKind::Qr) return ReportUsageError(err, "--digital-link belongs to --type QR");
  if (o.digitalLink && o.hex)
    return ReportUsageError(err, "--digital-link takes a GS1 element string, written out, not --hex");
  BarcodeOptions given;
  given.text = o.text;
  given.hex = o.hex;
  std::string data;
  if (const UsageMessage message = ReadTextBytes(given, data)) return ReportUsageError(err, *message);
  gs1::Gs1Data gs1Data;
  if (kind.gs1 || o.digitalLink) {
    if (const MaybeProblem problem = CheckedElementString(data, gs1Data)) return ReportProblem(err, *problem);
  }
  if (o.digitalLink) {
    // The element string as a GS1 Digital Link URI on the shop's domain, as a ticket's QR has it.
    if (const MaybeProblem problem = gs1::MakeDigitalLink(gs1Data, data, ConfiguredLinkDomain()))
      return ReportProblem(err, *problem);
  }
  ModuleMatrix matrix;
  if (const MaybeProblem problem = kind.gs1 ? EncodeMatrix(kind, gs1Data, matrix) : EncodeMatrix(kind, data, matrix))
    return ReportProblem(err, *problem);

  if (command == "barcode") {
    const double moduleMm = o.moduleMm.value_or(kRetailTargetModuleMm);
    const MaybeProblem problem =
        WritePictureFile(*o.outFile, [&](QPainter& painter, QPointF topLeft, double dotsPerInch) {
          MatrixStyle style;
          style.module = ModuleSize::Millimetres(moduleMm);
          style.unitsPerInch = style.deviceDotsPerInch = dotsPerInch;
          return DrawMatrix(painter, topLeft, matrix, style);
        });
    return problem ? ReportProblem(err, *problem) : kExitOk;
  }
  if (o.json) {
    const CarriedTexts texts = kind.gs1 ? TextsOf(gs1Data) : TextsOf(data);
    out << JsonLine({{"type", kind.name},
                     {"identifier", kind.identifier},
                     {"carried", Cp1252ToUtf8(texts.carried)},
                     {"hri", Cp1252ToUtf8(texts.readable)},
                     {"rows", matrix.rows},
                     {"columns", matrix.columns},
                     {"quiet_modules", matrix.quietModules}});
  } else {
    // The modules, a row a line, 1 dark and 0 light, without the quiet zone.
    for (int row = 0; row < matrix.rows; ++row) {
      std::string line;
      for (int column = 0; column < matrix.columns; ++column) line += matrix.Dark(row, column) ? '1' : '0';
      out << line << '\n';
    }
  }
  return FinishOutput(out, err, kExitOk);
}

// The digits as an EAN-13 prints them: the first apart, then two groups of six.
std::string PrintedDigits(const std::string& code) {
  return code.substr(0, 1) + ' ' + code.substr(1, 6) + ' ' + code.substr(7);
}

int RunWeighed(std::string_view command, const SymbolOptions& o, std::ostream& out, std::ostream& err) {
  if (!o.layout) return ReportUsageError(err, "EAN-13 price needs --layout NAME; the layouts are:" + LayoutNames());
  const WeighedLayout* layout = FindWeighedLayout(*o.layout);
  if (!layout)
    return ReportUsageError(err, "unknown --layout \"" + ShownText(*o.layout) + "\"; the layouts are:" + LayoutNames());
  const bool price = layout->value == WeighedValue::Price;
  const std::optional<std::int64_t>& value = price ? o.price : o.weight;
  if (!o.prefix || !o.item || !value || (price ? o.weight : o.price)) {
    return ReportUsageError(err, "the layout " + std::string(layout->name) + " needs --prefix, --item and " +
                                     (price ? "--price (and no --weight)" : "--weight (and no --price)"));
  }
  std::string code;
  const WeighedItem item{static_cast<int>(*o.prefix), *o.item, *value};
  if (const MaybeProblem problem = BuildWeighedCode(*layout, item, code)) return ReportProblem(err, *problem);

  // The bars are the window's EAN-13 of the first twelve digits, which adds the same check digit.
  BarcodePipeline ean;
  ean.SetSymbology(kEan13);
  ean.SetCheckDigit(1);
  ean.SetBarcodeText(code.substr(0, code.size() - 1));
  if (!ean.RefreshBarcode().Clean()) {
    ReportRefusal(err, kEan13, ean.ModifiedText());
    return kExitRefused;
  }
  if (command == "barcode") {
    const MaybeProblem problem =
        WriteBarcodeFile(*o.outFile, kEan13, ean.ModifiedText(), o.size.value_or(BarcodeOptions().size));
    return problem ? ReportProblem(err, *problem) : kExitOk;
  }
  if (o.json) {
    out << JsonLine({{"type", kWeighedSymbology},
                     {"layout", layout->name},
                     {"identifier", kEan13Identifier},
                     {"carried", code},
                     {"hri", PrintedDigits(code)},
                     {"prefix", item.prefix},
                     {"item", item.item},
                     {price ? "price" : "weight", item.value}});
  } else {
    out << Cp1252ToUtf8(ean.ModifiedText()) << '\n';
  }
  return FinishOutput(out, err, kExitOk);
}

}  // namespace

std::vector<std::string_view> SymbolTypeNames() {
  std::vector<std::string_view> names;
  for (const MatrixKindInfo& kind : MatrixKinds()) names.push_back(kind.name);
  names.push_back(kWeighedSymbology);
  return names;
}

bool NamesSymbolType(std::span<const std::string> args) {
  const std::optional<std::string_view> type = GivenType(args);
  const std::vector<std::string_view> names = SymbolTypeNames();
  return type && std::ranges::find(names, *type) != names.end();
}

int RunSymbolCommand(std::string_view command, std::span<const std::string> args, std::ostream& out,
                     std::ostream& err) {
  SymbolOptions options;
  if (const UsageMessage message = ReadSymbolOptions(args, options)) return ReportUsageError(err, *message);
  if (options.help) return ShowUsage(out, err, kCliUsage);
  const bool weighed = options.type == kWeighedSymbology;
  const MatrixKindInfo* kind = FindMatrixKind(options.type);
  // The type is looked for before the words are read: a value that took "--type" for its own
  // ("--out --type QR") leaves another.
  if (!weighed && !kind) return ReportUsageError(err, "unknown --type \"" + ShownText(options.type) + "\"");
  if (const UsageMessage message = MisplacedOptions(command, weighed, options)) return ReportUsageError(err, *message);
  if (weighed) return RunWeighed(command, options, out, err);
  return RunMatrix(command, *kind, options, out, err);
}

}  // namespace tagwright
