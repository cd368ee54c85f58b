#pragma once
// How every operation that can fail says so: it gives a Problem, or nothing when it worked
// (MaybeProblem). The reason tells callers apart (the command line picks its exit status by
// it); the texts, in UTF-8, are what the operator and the logs read.
#include <optional>
#include <string>
#include <utility>

namespace tagwright {

struct Problem {
  enum class Reason {
    NotANumber,       // a margin, pitch, count, font size or colour that is no number
    ColorOutOfRange,  // a colour number whose nearest whole number lies outside 0 to 15
    TooManyTickets,   // a sheet of more tickets than one sheet may hold
    TooManyPages,     // a print run of more pages than one run may make
    FirstTicket,      // a first ticket beyond the cells of one sheet
    NoHost,           // the auto-count asks for the next item while no item list is attached
    Surface,          // the drawing target failed (a font size it refused, a page not started)
    Printer,          // the print server or the printer
    NoSuchPrinter,    // a printer the print server does not know
    Output,           // a file that could not be written
    Input,            // a file that could not be read
    Database,         // the item list's database: not opened, read or written
    Gs1Data,          // GS1 data (an element string, a Digital Link) that breaks a rule of GS1's
    Barcode,          // data that a symbology cannot carry (a 2D symbol's, a weighed item's code)
    Price,            // a price that is no amount, a reduction that is none, a price history out of order
  };

  Reason reason;
  // One sentence for the operator and the logs: "VomoSett.txt could not be written: Permission
  // denied", "the printer TagwrightPDF is stopped".
  std::string text;
  // Where a fixed message box stands for the failure ("Settings Error"): the line it shows
  // below its fixed text, or empty where the fixed text says all.
  std::string detail = {};
  // The settings field whose value failed ("FS3"), where one did.
  std::string field = {};
};

// A Problem, or nothing: it worked. A result that is dropped unread does not compile, so that
// no failure goes unsaid.
class [[nodiscard]] MaybeProblem : public std::optional<Problem> {
 public:
  using std::optional<Problem>::optional;
  MaybeProblem(std::optional<Problem> problem) : std::optional<Problem>(std::move(problem)) {}
};

// A value, or the Problem why there is none.
template <class T>
class [[nodiscard]] Outcome {
 public:
  Outcome(T value) : value_(std::move(value)) {}
  Outcome(Problem problem) : problem_(std::move(problem)) {}
  explicit operator bool() const noexcept { return !problem_; }
  T& operator*() { return *value_; }
  const T& operator*() const { return *value_; }
  T* operator->() { return &*value_; }
  const T* operator->() const { return &*value_; }
  // Where there is no value: why.
  const MaybeProblem& problem() const noexcept { return problem_; }

 private:
  std::optional<T> value_;
  MaybeProblem problem_;
};

}  // namespace tagwright
