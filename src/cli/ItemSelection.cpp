#include "cli/ItemSelection.h"

#include <utility>

#include "cli/ExitStatus.h"
#include "cli/Messages.h"
#include "common/Cp1252.h"
#include "items/ItemDays.h"
#include "tickets/TicketSheet.h"

namespace tagwright {

namespace {
constexpr std::size_t kIsoDayLength = 10;  // "2025-03-01"
}  // namespace

const std::string_view kSheetItemsUsage = R"(--items DB steps through the shop's item list (see 'tagwright-cli items
--help') as the item window does: each ticket shows the current item of the
selection (--selection all, the default, or changed: those never printed or
changed since), its barcode line encoded from the item's barcode. After
--auto-count N tickets (1 to 6), or after each item's own quantity ("quantity",
the default), the next item comes. Where the selection ends during a sheet,
"No More Items" is shown on standard error, that sheet is the last one, and
the exit status stays 0: the selection was laid out. Where the selection holds
no item, nothing is laid out and the exit status is 4; an item list that
cannot be opened or read gives status 1.

The tickets are for today, or for the day --for-date YYYY-MM-DD names: each
item's prices in force that day (a special price only within its promotion's
days), its prior price and reduction, unit price and 2D data, by the rules of
"Prices/Country" in Tagwright.conf (DE by default; GB and US have unit price
rules of their own). --selection changed takes too the items whose ticket
changes between the day they were last printed for and that day. An item
whose special price is no reduction is said on standard error with why, as
one whose barcode cannot be printed (status 1); what the run notes of the
price histories (one covering fewer days than the prior price is the lowest
of) is said after the run.

)";

Option SelectionOption(std::optional<ItemSelection>& selection) {
  return ValueOption("--selection", [&selection](std::string_view value) -> UsageMessage {
    if (value == "all") {
      selection = ItemSelection::All;
    } else if (value == "changed") {
      selection = ItemSelection::Changed;
    } else {
      return "--selection takes \"changed\" or \"all\", not \"" + ShownText(value) + "\"";
    }
    return std::nullopt;
  });
}

Option AutoCountOption(std::optional<std::string>& autoCount) {
  return ValueOption("--auto-count", [&autoCount](std::string_view value) -> UsageMessage {
    if (value == "quantity") {
      autoCount = std::string(kItemQuantityAutoCount);
    } else if (value.size() == 1 && value[0] >= '1' && value[0] <= '6') {
      autoCount = std::string(value);
    } else {
      return "--auto-count takes 1 to 6 or \"quantity\", not \"" + ShownText(value) + "\"";
    }
    return std::nullopt;
  });
}

MaybeProblem ReadSelection(ItemStore& store, const std::optional<std::string>& path, ItemSelection selection,
                           std::vector<Item>& items) {
  if (MaybeProblem problem = path ? store.Open(*path) : store.Open()) return problem;
  return selection == ItemSelection::Changed ? store.ChangedSincePrinted(items) : store.All(items);
}

MaybeProblem ReadSelectionIds(ItemStore& store, const std::string& path, ItemSelection selection,
                              std::vector<std::int64_t>& ids, const TicketDay& tickets) {
  if (MaybeProblem problem = store.Open(path)) return problem;
  // The run reads one state of the list, whatever other tills store while it runs.
  if (MaybeProblem problem = store.BeginReading()) return problem;
  return selection == ItemSelection::Changed ? store.ChangedSincePrintedIds(ids, tickets)
                                             : store.AllIds(ItemOrder::Id, ids);
}

void SheetItemOptions::AddTo(std::vector<Option>& options) {
  options.push_back(ValueOption("--items", path));
  options.push_back(SelectionOption(selection));
  options.push_back(AutoCountOption(autoCount));
  options.push_back(ValueOption("--for-date", [this](std::string_view value) -> UsageMessage {
    Day day;
    if (value.size() != kIsoDayLength || !ReadDay(value, day).empty())
      return "--for-date takes a day written YYYY-MM-DD, not \"" + ShownText(value) + "\"";
    forDate = day;
    return std::nullopt;
  }));
}

UsageMessage SheetItemOptions::Check() const {
  if (!path && (selection || autoCount || forDate))
    return "--selection, --auto-count and --for-date go with --items DB";
  return std::nullopt;
}

TicketDay SheetItemOptions::Tickets() const { return ConfiguredTicketDay(forDate.value_or(Today())); }

}  // namespace tagwright
