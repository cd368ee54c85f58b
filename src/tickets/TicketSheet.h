#pragma once
// One sheet of tickets: Down rows of Across tickets, each of up to seven lines, drawn on a
// TicketSurface from a run's settings. The print run calls it once per page, the preview once.
//
// Every value is read from the run's settings where it is used, ticket by ticket and line by
// line: the auto-count step hands the next item over into them between two tickets.
//
// Failures are thrown as TicketSheetError at the place where they arise, so that what was
// drawn before stays on the surface and nothing after it is drawn. Exceptions suit this: the
// failures arise deep in the walk and inside the surface's own calls, which have no result to
// carry them, and the callers catch every failure alike to show the one "Settings Error".
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "common/NumberReading.h"
#include "common/Problem.h"
#include "settings/TicketSettings.h"
#include "tickets/SheetRun.h"
#include "tickets/TicketSurface.h"

namespace tagwright {

// A failure of the sheet, carried up from where it arose as the Problem it is.
class TicketSheetError : public std::runtime_error {
 public:
  using Reason = Problem::Reason;

  explicit TicketSheetError(Problem problem) : std::runtime_error(problem.text), problem_(std::move(problem)) {}
  // field: the settings field whose value failed ("FS3"), or "" where none did; what: a
  // sentence for logs and tests; detail: what the operator is told below the one "Settings
  // Error" message: the box that is wrong and its value, or what else happened (a printer that
  // does not answer, too many tickets).
  TicketSheetError(Reason reason, std::string field, const std::string& what, std::string detail = {})
      : TicketSheetError(Problem{reason, what, std::move(detail), std::move(field)}) {}

  const Problem& problem() const noexcept { return problem_; }
  Reason reason() const noexcept { return problem_.reason; }
  const std::string& field() const noexcept { return problem_.field; }
  const std::string& detail() const noexcept { return problem_.detail; }

 private:
  Problem problem_;
};

// No sheet holds more tickets than this; a larger Across or Down is refused before the first
// ticket is drawn instead of keeping the window busy for hours ("1000000" each is 10^12).
inline constexpr std::int64_t kMostTicketsPerSheet = 10000;

// The sheet's own failures, for whatever else reads the sheet's fields (the calibration page,
// the print run's number of pages). Each names the box that holds the field and its text on the
// informative line:
// "Left Start Margin (twips)" is "5OO", which is not a number.
TicketSheetError NotANumberError(TextField field, const std::string& text);
// "Font Color" of Item Name is 99; colours are 0 to 15.
TicketSheetError ColorOutOfRangeError(TextField field, const std::string& text, std::int64_t color);
// "Column Gap (twips)" is "1e308", which places a ticket beyond the largest position.
TicketSheetError BeyondLargestPositionError(TextField field, const std::string& text, double twips);
// "Font Size" of Script is "0"; font sizes are above 0 and at most 2048. why: the surface's own words.
TicketSheetError FontSizeRefusedError(TextField field, const std::string& text, const std::string& why);

// "Module Size (mm)" of 2D Code is "50"; modules are 0.1 to 10 mm.
TicketSheetError ModuleOutOfRangeError(TextField field, const std::string& text);

// A field's strict reading (see StrictNumber), or the NotANumberError naming it.
double StrictField(const TicketSettings& settings, TextField field, const NumberFormat& numbers = UserNumberFormat());
// Across read leniently: "3x" is 3, and a text without a leading number is 0 tickets.
double AcrossReading(const TicketSettings& settings);
// A sheet holds at most 10000 tickets: make "# Impressions across" or "# Impressions down" smaller.
TicketSheetError TooManyTicketsError();

// The one message of every failure of Preview and Print, and its box's title.
inline constexpr std::string_view kSettingsErrorTitle = "Settings Error";
inline constexpr std::string_view kSettingsErrorText =
    "There is some error with your settings (eg: Alpha instead of Numerals). Please remedy and retry.";

// The auto-count text that steps after each item's own number of tickets, beyond the plain
// counts that the list offers.
inline constexpr std::string_view kItemQuantityAutoCount = "Item quantity";

// The box of the end of the selection of items, and its title.
inline constexpr std::string_view kNoMoreItemsTitle = "No More Items";
inline constexpr std::string_view kNoMoreItemsText =
    "The last item in your Inventory Database selection has been reached. If you want to print more tickets using "
    "cycling inventory data, please Close this form and reset the database to your requirements (eg: go to First "
    "record) then repeat procedure.";

// How a sheet ended: every ticket drawn, or the selection of items ended before a ticket, whose
// run ends there with "No More Items" (what was drawn stays).
enum class SheetEnd { Complete, NoMoreItems };

// Draws one sheet of the run; returns how it ended, throws TicketSheetError where it fails.
// firstTicket: the cell of the first ticket drawn, counted row by row from 1, the cells before
// it left empty (a sheet of labels partly used); the auto-count step counts the drawn tickets
// only. numbers: the separators of the strict readings, the user's by default.
SheetEnd DrawTicketSheet(TicketSurface& surface, SheetRun& run, std::int64_t firstTicket = 1,
                         const NumberFormat& numbers = UserNumberFormat());

}  // namespace tagwright
