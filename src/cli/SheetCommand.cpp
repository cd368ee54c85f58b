#include "cli/SheetCommand.h"

#include <utility>

#include "cli/ExitStatus.h"
#include "cli/Messages.h"
#include "cli/StockCommand.h"
#include "common/Cp1252.h"
#include "items/ItemDays.h"
#include "settings/LinesFile.h"
#include "settings/SettingsFile.h"
#include "tickets/LinkDomain.h"
#include "tickets/TicketBarcode.h"
#include "tickets/TicketSheet.h"

namespace tagwright {

const std::string_view kSheetLinesUsage = R"(The ticket lines that the settings file has no room for (prior price,
reduction, unit price, promotion and the 2D code) come from the lines file
beside it (VomoSett-lines.txt for VomoSett.txt), as Save Settings writes it;
where there is none, a reduced item's prior price and an item's unit price
print below their price. A 2D code's GS1 Digital Link starts with the domain
that DigitalLink/Domain in Tagwright.conf names, else https://id.gs1.org.

)";

void SheetOptions::AddTo(std::vector<Option>& options) {
  options.push_back(ValueOption("--settings", settingsFile));
  options.push_back(ValueOption("--stock", stock));
  options.push_back(WholeNumberOption("--first", 1, kMostTicketsPerSheet, first));
  items.AddTo(options);
}

UsageMessage SheetCommand::LoadSettings() {
  // A missing default file is a window that was never saved; a file named on the command
  // line must be there.
  const std::string path = options_.settingsFile.value_or(std::string(kSettingsFileName));
  const Restored restored = RestoreSettings(settings_, path);
  if (restored.outcome != RestoreOutcome::Restored) {
    if (options_.settingsFile) return "the settings file " + ShownText(*options_.settingsFile) + " could not be read";
    ReportNewWindowValues(err_);
  }
  // The ticket lines beside it; where there are none, those the law asks for.
  RestoreLines(settings_, path);
  if (options_.items.path) return std::nullopt;
  const int errors = EncodeBarcodeLine(settings_).outcome.typingErrors;
  typingErrors_ += errors;
  ReportTypingErrors(err_, errors);
  return std::nullopt;
}

int SheetCommand::UseStock(double leftMm, double topMm) {
  if (!options_.stock) return kExitOk;
  return UseNamedStock(*options_.stock, leftMm, topMm, Settings(), command_, err_);
}

MaybeProblem SheetCommand::AttachItems() {
  if (!options_.items.path) return std::nullopt;
  std::vector<std::int64_t> ids;
  const TicketDay tickets = options_.items.Tickets();
  if (MaybeProblem problem = ReadSelectionIds(store_, *options_.items.path,
                                              options_.items.selection.value_or(ItemSelection::All), ids, tickets))
    return problem;
  settings_.Set(fields::AutoCount, options_.items.autoCount.value_or(std::string(kItemQuantityAutoCount)));
  SheetRun& run = NewRun(std::make_unique<ItemCursor>(store_, std::move(ids), tickets));
  if (run.Items()->Empty()) return std::nullopt;
  try {
    run.HandOverCurrent();
  } catch (const TicketSheetError& e) {
    return e.problem();
  }
  // Its barcode is encoded as the item is handed over, as the window's boxes encode it.
  run.Barcode();
  const int errors = run.TakeTypingErrors();
  typingErrors_ += errors;
  ReportTypingErrors(err_, errors);
  return std::nullopt;
}

Day SheetCommand::RunDay() const { return options_.items.forDate.value_or(Today()); }

bool SheetCommand::EmptySelection() const { return run_ && run_->Items() != nullptr && run_->Items()->Empty(); }

SheetRun& SheetCommand::Run() {
  if (!run_) NewRun(nullptr);
  return *run_;
}

SheetRun& SheetCommand::NewRun(std::unique_ptr<ItemSource> items) {
  SheetRun& run = run_.emplace(settings_, std::move(items));
  run.SetLinkDomain(ConfiguredLinkDomain());
  return run;
}

void SheetCommand::SayTypingErrors() {
  SheetRun& run = Run();
  // Without items the run's barcode is the settings' own, said already.
  if (run.Items() == nullptr) return;
  const int errors = run.TakeTypingErrors();
  typingErrors_ += errors;
  ReportTypingErrors(err_, errors);
}

int SheetCommand::SayRefused(bool printing) {
  const std::vector<std::string> refused = Run().TakeRefused();
  for (const std::string& why : refused) ReportFailure(err_, why + (printing ? "; it was not marked printed" : ""));
  if (ItemSource* items = Run().Items())
    for (const std::string& note : items->TakeNotes()) ReportFailure(err_, "note: " + note);
  return !refused.empty() || typingErrors_ > 0 ? kExitRefused : kExitOk;
}

}  // namespace tagwright
