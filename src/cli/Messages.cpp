#include "cli/Messages.h"

#include <ostream>

#include "barcode/BarcodePipeline.h"
#include "cli/ExitStatus.h"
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

void ReportFailure(std::ostream& err, std::string_view text) { err << "tagwright-cli: " << text << '\n'; }

int ReportUsageError(std::ostream& err, std::string_view message, std::string_view command) {
  ReportFailure(err, message);
  err << "Run 'tagwright-cli ";
  if (!command.empty()) err << command << ' ';
  err << "--help' for usage.\n";
  return kExitUsage;
}

void ReportTypingErrors(std::ostream& err, int count) {
  for (int i = 0; i < count; ++i) err << kTypingErrorTitle << ": " << kTypingErrorText << '\n';
}

int ReportSettingsError(std::ostream& err, std::string_view detail) {
  err << kSettingsErrorTitle << ": " << kSettingsErrorText << '\n';
  if (!detail.empty()) err << detail << '\n';
  return kExitRefused;
}

int ReportProblem(std::ostream& err, const Problem& problem) {
  const bool ownSentence = problem.reason == Problem::Reason::Input || problem.reason == Problem::Reason::Database;
  if (problem.reason != Problem::Reason::Output && !ownSentence) return ReportSettingsError(err, problem.detail);
  ReportFailure(err, problem.text);
  return ownSentence ? kExitRefused : kExitOutputFailed;
}

void ReportNoMoreItems(std::ostream& err) { err << kNoMoreItemsTitle << ": " << kNoMoreItemsText << '\n'; }

int ReportEmptySelection(std::ostream& err) {
  ReportFailure(err, "the selection holds no items; nothing was laid out");
  return kExitNothingDone;
}

}  // namespace tagwright
