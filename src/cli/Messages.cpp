#include "cli/Messages.h"

#include <algorithm>
#include <ostream>
#include <string>

#include "barcode/BarcodePipeline.h"
#include "cli/ExitStatus.h"
#include "common/Cp1252.h"
#include "tickets/TicketSheet.h"

namespace tagwright {

int ShowUsage(std::ostream& out, std::ostream& err, std::string_view usage) {
  out << usage;
  return FinishOutput(out, err, kExitOk);
}

int FinishOutput(std::ostream& out, std::ostream& err, int status) {
  if (out.flush()) return status;
  ReportFailure(err, "the output could not be written");
  return kExitOutputFailed;
}

// Every sentence goes out through ShownText, whatever words of the operator or of a file it
// says back: a control character never reaches the terminal raw, nor does a line break split a
// sentence. Words escaped before stay as they were.
void ReportFailure(std::ostream& err, std::string_view text) { err << "tagwright-cli: " << ShownText(text) << '\n'; }

int ReportUsageError(std::ostream& err, std::string_view message, std::string_view command) {
  // A usage message is the tool's own lines (the symbologies, one a line), the operator's words
  // in them escaped where they are put in.
  err << "tagwright-cli: " << message << '\n';
  err << "Run 'tagwright-cli ";
  if (!command.empty()) err << command << ' ';
  err << "--help' for usage.\n";
  return kExitUsage;
}

void ReportTypingErrors(std::ostream& err, int count) {
  for (int i = 0; i < count; ++i) err << kTypingErrorTitle << ": " << kTypingErrorText << '\n';
}

void ReportRefusal(std::ostream& err, std::string_view symbology, std::string_view modifiedText) {
  ReportFailure(err,
                ShownText(Cp1252ToUtf8(symbology)) + " refuses the text: " + Cp1252ToUtf8(RefusalWords(modifiedText)));
}

void ReportNewWindowValues(std::ostream& err) {
  ReportFailure(err,
                "no settings file VomoSett.txt could be read in the working directory, so a new window's "
                "values are laid out");
}

namespace {

// A setting that the layout cannot use: a box's value that failed, or Across and Down together.
bool IsSettingsProblem(const Problem& problem) {
  return !problem.field.empty() || problem.reason == Problem::Reason::TooManyTickets;
}

}  // namespace

int ReportProblem(std::ostream& err, const Problem& problem) {
  if (problem.reason == Problem::Reason::Output) {
    ReportFailure(err, problem.text);
    return kExitOutputFailed;
  }
  if (IsSettingsProblem(problem)) {
    err << kSettingsErrorTitle << ": " << kSettingsErrorText << '\n';
    if (!problem.detail.empty()) err << ShownText(problem.detail) << '\n';
  } else {
    ReportFailure(err, problem.detail.empty() ? problem.text : problem.detail);
  }
  return kExitRefused;
}

void ReportNoMoreItems(std::ostream& err) { err << kNoMoreItemsTitle << ": " << kNoMoreItemsText << '\n'; }

int ReportEmptySelection(std::ostream& err) {
  ReportFailure(err, "the selection holds no items; nothing was laid out");
  return kExitNothingDone;
}

}  // namespace tagwright
