#pragma once
// What tagwright-cli tells the operator beside its results: a command's usage on standard
// output, and each sentence on standard error, written here once for all its commands.
#include <iosfwd>
#include <string_view>

#include "common/Problem.h"

namespace tagwright {

// The usage text, as --help shows it, on out; gives kExitOk, or what FinishOutput gives where
// out could not be written.
int ShowUsage(std::ostream& out, std::ostream& err, std::string_view usage);

// Flushes out and gives status; where out could not be written (a full disk, a closed
// standard output), says so on err and gives kExitOutputFailed.
int FinishOutput(std::ostream& out, std::ostream& err, int status);

// "tagwright-cli: TEXT": what went wrong where no box of the window stands for it.
void ReportFailure(std::ostream& err, std::string_view text);

// The usage error: the message, then where the usage is found: the command's own --help, or
// the tool's where command is empty. Gives kExitUsage.
int ReportUsageError(std::ostream& err, std::string_view message, std::string_view command = {});

// One line on err for each "Barcode Typing Error" box that the window would have shown.
void ReportTypingErrors(std::ostream& err, int count);

// The encoder's refusal ("Error in code") of a text under the symbology: the modified barcode
// text that the window's box would show, said on err.
void ReportRefusal(std::ostream& err, std::string_view symbology, std::string_view modifiedText);

// No settings file was named and none could be read in the working directory: the sheets are
// laid out from a new window's values, as a window that was never saved holds them.
void ReportNewWindowValues(std::ostream& err);

// A problem of a file, a sheet or a print run: a file that could not be written is its sentence
// and kExitOutputFailed. A setting that the layout cannot use is the window's "Settings Error"
// box: its message, and below it the informative line that names the box. Anything else (a file
// that could not be read, the item list's database, the printer) is its informative line, or
// its sentence where it has none. These give kExitRefused.
int ReportProblem(std::ostream& err, const Problem& problem);

// The "No More Items" box: the selection of items ended during a sheet.
void ReportNoMoreItems(std::ostream& err);

// A selection of items that holds none: nothing to lay out. Gives kExitNothingDone.
int ReportEmptySelection(std::ostream& err);

}  // namespace tagwright
