#pragma once
// What render and print share: their options for the settings, the first ticket, the label
// stock and the items, and the run of sheets they make from them: the settings file read as the
// window reads it when it opens, the items' cursor with its first item handed over, and the
// barcode line's typing errors said as they arise.
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/CommandLine.h"
#include "cli/ItemSelection.h"
#include "items/ItemCursor.h"
#include "items/ItemStore.h"
#include "settings/TicketSettings.h"
#include "tickets/SheetRun.h"

namespace tagwright {

// What the usage of render and print says of the lines file and the Digital Link domain.
extern const std::string_view kSheetLinesUsage;

struct SheetOptions {
  std::optional<std::string> settingsFile;  // --settings
  std::optional<std::string> stock;         // --stock
  std::optional<long long> first;           // --first
  SheetItemOptions items;                   // --items, --selection, --auto-count, --for-date
  void AddTo(std::vector<Option>& options);
  // The usage error of item options without --items.
  UsageMessage Check() const { return items.Check(); }
};

// A command's run of sheets, made step by step in the order each command says its words.
class SheetCommand {
 public:
  SheetCommand(const SheetOptions& options, std::string_view command, std::ostream& err)
      : options_(options), command_(command), err_(err) {}

  // Restores the settings from the settings file named on the command line, or else from
  // VomoSett.txt in the working directory where there is one (err says where there is none),
  // and the ticket lines from the lines file beside it where there is one.
  // Gives the usage error of a named file that cannot be read. Without --items the settings'
  // own barcode is encoded and its typing errors said: with items attached, the first item
  // replaces it before the first ticket, so it is never printed.
  UsageMessage LoadSettings();
  TicketSettings& Settings() { return run_ ? run_->Settings() : settings_; }

  // --stock: the grid of the named stock, laid on a printer whose printable area starts leftMm
  // and topMm from the paper's corner. Gives the exit status: kExitOk, or that of a failure said
  // on err (a catalogue that cannot be read, a name of no stock or of several).
  int UseStock(double leftMm, double topMm);

  // --items: opens the list, reads the selection as ids in one reading of the list, sets the
  // auto-count ("Item quantity" unless given: the settings file does not keep that box) and
  // hands the first item over, its barcode's typing errors said; the items are those of the
  // run's day. Nothing without --items.
  MaybeProblem AttachItems();
  bool EmptySelection() const;
  // The day the run's tickets are for: --for-date, else today.
  Day RunDay() const;

  // The run: the settings and the items' cursor. Made at the first call.
  SheetRun& Run();
  ItemStore& Store() { return store_; }

  // After the run, in this order: the typing errors of the items' barcodes met in the run, said
  // on err; then each item whose barcode could not be printed (printing: and that it was not
  // marked printed). SayRefused gives the exit status so far: kExitRefused where any typing
  // error or refused item arose. Then what the run noted of the items (ItemSource::TakeNotes).
  void SayTypingErrors();
  int SayRefused(bool printing);

 private:
  const SheetOptions& options_;
  std::string_view command_;
  std::ostream& err_;
  TicketSettings settings_ = TicketSettings::Loaded();
  ItemStore store_;
  // The run, with the configuration's Digital Link domain.
  SheetRun& NewRun(std::unique_ptr<ItemSource> items);

  std::optional<SheetRun> run_;
  int typingErrors_ = 0;
};

}  // namespace tagwright
