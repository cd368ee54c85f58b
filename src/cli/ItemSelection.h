#pragma once
// The shop's item list as render, print and items read it: the store named by --items, the
// items chosen by --selection, and for a sheet the inventory window stepping through them.
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/CommandLine.h"
#include "common/Problem.h"
#include "items/ItemStepper.h"
#include "items/ItemStore.h"

namespace tagwright {

struct SheetSettings;

// The items a command works on.
enum class ItemSelection {
  All,      // every item, by id
  Changed,  // the items never printed, or changed since they last were, by id
};

// --selection changed|all.
Option SelectionOption(std::optional<ItemSelection>& selection);

// --auto-count 1..6|quantity: the auto-count box's text ("quantity" is "Item quantity").
Option AutoCountOption(std::optional<std::string>& autoCount);

// Opens the store at path (the default item list where it is empty) and reads the selection.
MaybeProblem ReadSelection(ItemStore& store, const std::optional<std::string>& path, ItemSelection selection,
                           std::vector<Item>& items);

// The same as ids, for stepping through: the store opened at path.
MaybeProblem ReadSelectionIds(ItemStore& store, const std::string& path, ItemSelection selection,
                              std::vector<std::int64_t>& ids);

// What render's and print's usage say of the item options, a paragraph of its own.
extern const std::string_view kSheetItemsUsage;

// The item options of render and print; without --items no item window is attached.
struct SheetItemOptions {
  std::optional<std::string> path;  // --items
  std::optional<ItemSelection> selection;
  std::optional<std::string> autoCount;  // the auto-count box's text
  void AddTo(std::vector<Option>& options);
  // The usage error of --selection or --auto-count without --items.
  UsageMessage Check() const;
};

// The item window attached to a sheet's settings: the selection's first item handed over at
// once, as attaching the window does, and the barcode line encoded again after each hand-over,
// its typing errors reported on err and counted into the sheet's.
class AttachedItems {
 public:
  AttachedItems(SheetSettings& sheet, const ItemStore& store, std::vector<std::int64_t> selection, std::ostream& err);
  // The store and selection of the options, the auto-count box set from them ("Item quantity"
  // unless given: the settings file does not keep that box, and a sheet should step through
  // the items), and the window attached. Nothing is attached without --items.
  static MaybeProblem Attach(const SheetItemOptions& options, SheetSettings& sheet, std::ostream& err,
                             ItemStore& store, std::optional<AttachedItems>& attached);
  ItemStepper& Stepper() { return stepper_; }
  // Says on err each item whose barcode could not be printed (printing: and that it was not
  // marked printed); kExitRefused where there was one.
  int ReportRefused(std::ostream& err, bool printing);
  bool Empty() const { return stepper_.Size() == 0; }

 private:
  ItemStepper stepper_;
};

}  // namespace tagwright
