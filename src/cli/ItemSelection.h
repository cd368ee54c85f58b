#pragma once
// The shop's item list as render, print and items read it: the store named by --items, the
// items chosen by --selection.
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/CommandLine.h"
#include "common/Problem.h"
#include "items/ItemStore.h"
#include "items/TicketDay.h"

namespace tagwright {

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

// The same as ids, for stepping through: the store opened at path, "changed" for the tickets of
// that day.
MaybeProblem ReadSelectionIds(ItemStore& store, const std::string& path, ItemSelection selection,
                              std::vector<std::int64_t>& ids, const TicketDay& tickets = TodaysTickets());

// What render's and print's usage say of the item options, a paragraph of its own.
extern const std::string_view kSheetItemsUsage;

// The item options of render and print; without --items no item window is attached.
struct SheetItemOptions {
  std::optional<std::string> path;  // --items
  std::optional<ItemSelection> selection;
  std::optional<std::string> autoCount;  // the auto-count box's text
  std::optional<Day> forDate;            // --for-date: the day the tickets are for
  void AddTo(std::vector<Option>& options);
  // The usage error of --selection, --auto-count or --for-date without --items.
  UsageMessage Check() const;
  // The day the tickets are for (today unless --for-date), with the configuration's rules.
  TicketDay Tickets() const;
};

}  // namespace tagwright
