#include "cli/StockCommand.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <ostream>

#include "cli/CommandLine.h"
#include "cli/ExitStatus.h"
#include "cli/Messages.h"
#include "common/Cp1252.h"
#include "stock/StockChoice.h"
#include "stock/StockSearch.h"
#include "stock/StockText.h"
#include "stock/Templates.h"

namespace tagwright {
namespace {

constexpr std::string_view kStockUsage = R"(Usage:
  tagwright-cli stock search [--json] [--limit N] [--] TEXT...

search lists the label sheets and rolls that TEXT finds, best first, one a line:
brand, part, description, labels per sheet, label size and paper, separated by
tabs. TEXT may be a product number ("L7160", "7160": the part itself, then
the same part after its letters, then clones of the same stock, then parts
that start with it or, from three characters on, hold it), a label size in
millimetres ("63.5 x 38.1", or "63.5" for either side, within 0.05 mm), a
number of labels per sheet ("21"), a brand or words of the description. Every
word must match. Several TEXT words are one text, of at most 16 words and 400
characters.

The products come from the catalogue made from glabels-data's templates and
from the user's own *.template files in $XDG_CONFIG_HOME/libglabels/templates
(~/.config/libglabels/templates) and ~/.glabels; a template file that cannot
be read is named on standard error and left out.

Options:
  --json     print one JSON array of products instead, lengths in millimetres
  --limit N  at most N products, 1 to 10000 (default 20)

Exit status:
  0  the search ran (finding nothing is no failure)
  1  the catalogue could not be read
  2  the command line was wrong
  3  the output could not be written
)";

constexpr long long kDefaultLimit = 20;
constexpr long long kMostLimit = 10000;

// To the micrometre, for JSON.
double JsonMm(Length length) { return std::round(length.Millimetres() * 1000) / 1000; }

std::string OneLine(const Product& p) {
  return p.brand + '\t' + p.part + '\t' + p.description + '\t' + std::to_string(p.LabelsPerSheet()) + '\t' +
         LabelSizeText(p) + '\t' + PaperText(p) + '\n';
}

nlohmann::json AsJson(const Product& p) {
  nlohmann::json layouts = nlohmann::json::array();
  for (const Layout& l : p.layouts) {
    layouts.push_back({{"nx", l.nx},
                       {"ny", l.ny},
                       {"x0", JsonMm(l.x0)},
                       {"y0", JsonMm(l.y0)},
                       {"dx", JsonMm(l.dx)},
                       {"dy", JsonMm(l.dy)}});
  }
  nlohmann::json j = {
      {"brand", p.brand},
      {"part", p.part},
      {"description", p.description},
      {"stock", p.stock},
      {"labelsPerSheet", p.LabelsPerSheet()},
      {"shape", ShapeName(p.shape)},
      {"width", JsonMm(p.width)},
      {"height", JsonMm(p.height)},
      {"radius", JsonMm(p.radius)},
      {"paper", p.paper.id},
      {"paperWidth", JsonMm(p.paper.width)},
      {"paperHeight", JsonMm(p.paper.height)},
      {"roll", p.IsRoll()},
      {"layouts", layouts},
  };
  if (p.shape == LabelShape::Cd) j["hole"] = JsonMm(p.hole);
  if (!p.file.empty()) j["file"] = p.file;
  return j;
}

int RunSearch(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
  bool help = false, json = false;
  long long limit = kDefaultLimit;
  std::string text;
  bool textGiven = false;
  const Option options[] = {
      HelpOption(help),
      FlagOption("--json", json),
      ValueOption("--limit",
                  [&limit](std::string_view value) -> UsageMessage {
                    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), limit);
                    if (ec != std::errc() || end != value.data() + value.size() || limit < 1 || limit > kMostLimit) {
                      return "--limit takes a whole number from 1 to 10000, not \"" + ShownText(EchoedText(value)) +
                             "\"";
                    }
                    return std::nullopt;
                  }),
  };
  const auto operand = [&](const std::string& word) -> UsageMessage {
    if (textGiven) text += ' ';
    text += word;
    textGiven = true;
    return std::nullopt;
  };
  if (const UsageMessage message = ReadCommandLine(args, options, operand))
    return ReportUsageError(err, *message, "stock");
  if (help) return ShowUsage(out, err, kStockUsage);
  if (!textGiven) return ReportUsageError(err, "stock search needs a TEXT to search for", "stock");
  if (const std::optional<std::string> why = SearchTextTooLong(text)) return ReportUsageError(err, *why, "stock");

  StockCatalogue catalogue;
  if (const MaybeProblem problem = LoadCatalogue(FindCatalogueFile(), catalogue)) {
    ReportFailure(err, problem->text);
    return kExitRefused;
  }
  for (const std::string& message : LoadUserTemplates(catalogue)) ReportFailure(err, ShownText(message));

  const std::vector<StockHit> hits = SearchStock(catalogue, text, static_cast<std::size_t>(limit));
  if (json) {
    nlohmann::json list = nlohmann::json::array();
    for (const StockHit& hit : hits) list.push_back(AsJson(*hit.product));
    out << list.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
  } else {
    for (const StockHit& hit : hits) out << OneLine(*hit.product);
  }
  return FinishOutput(out, err, kExitOk);
}

}  // namespace

const std::string_view kSheetStockUsage =
    R"usage(--stock PRODUCT lays the tickets out on that label stock for this run: the
product number as 'tagwright-cli stock search' finds it ("L7160", or "Avery
L7160" where several brands have the number; brand and part as the search
writes them, "Online Labels OL5000 (case)") sets the settings' left and top
start margins, the gaps between columns and rows and the tickets across and
down to the stock's first layout (a roll: one across and "Roll"), measured
from the printable area of the printer (render: from the page's corner).

)usage";

int UseNamedStock(const std::string& name, double leftMm, double topMm, TicketSettings& settings,
                  std::string_view command, std::ostream& err) {
  StockCatalogue catalogue;
  if (const MaybeProblem problem = LoadCatalogue(FindCatalogueFile(), catalogue)) {
    ReportFailure(err, problem->text);
    return kExitRefused;
  }
  for (const std::string& message : LoadUserTemplates(catalogue)) ReportFailure(err, ShownText(message));
  const Outcome<const Product*> product = NamedProduct(catalogue, name);
  if (!product) return ReportUsageError(err, "--stock: " + ShownText(product.problem()->text), command);
  ApplyStock(settings, **product, PrintableMargins{Length::FromMillimetres(leftMm), Length::FromMillimetres(topMm)});
  return kExitOk;
}

int RunStockCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
  if (!args.empty() && (args[0] == "--help" || args[0] == "help")) return ShowUsage(out, err, kStockUsage);
  if (args.empty() || args[0] != "search") return ReportUsageError(err, "stock takes the word search", "stock");
  return RunSearch(args.subspan(1), out, err);
}

}  // namespace tagwright
