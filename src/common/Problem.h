#pragma once
// How every operation that can fail says so: it gives a Problem, or nothing when it worked
// (std::optional<Problem>). The reason tells callers apart (the command line picks its exit
// status by it); the texts are what the operator and the logs read.
#include <optional>
#include <string>

namespace tagwright {

struct Problem {
  enum class Reason {
    NotANumber,       // a margin, pitch, count, font size or colour that is no number
    ColorOutOfRange,  // a colour number whose nearest whole number lies outside 0 to 15
    TooManyTickets,   // a sheet of more tickets than one sheet may hold
    TooManyPages,     // a print run of more pages than one run may make
    FirstTicket,      // a first ticket beyond the cells of one sheet
    NoHost,           // a call on the host's inventory window while no host is attached
    Surface,          // the drawing target failed (a font size it refused, a page not started)
    Printer,          // the print server or the printer
    Output,           // a file that could not be written
    Input,            // a file that could not be read
    Database,         // the item list's database: not opened, read or written
    Price,            // a price that is no amount, a reduction that is none, a price history out of order
  };

  Reason reason;
  // One sentence for the operator and the logs: "VomoSett.txt could not be written: Permission
  // denied", "the printer TagwrightPDF is stopped".
  std::string text;
  // Where a fixed message box stands for the failure ("Settings Error"): the line it shows
  // below its fixed text, or empty where the fixed text says all.
  std::string detail = {};
  // The main window's control whose value failed ("Combo21"), where one did.
  std::string control = {};
};

// Nothing: it worked.
using MaybeProblem = std::optional<Problem>;

}  // namespace tagwright
