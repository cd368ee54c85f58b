// How often a print run asks the print server what, read from the tests' own server's access
// log: the printer and its paper once for the whole run, and for each page only whether the
// queue takes it now, never the server's whole list again.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "print/PrintRun.h"
#include "print/TestCups.h"
#include "settings/TicketSettings.h"

namespace tagwright {
namespace {

using namespace testing::cups;

// The requests of one operation the server logged, from a line of the log on.
int Requests(const std::string& operation, std::size_t fromLine) {
  std::ifstream log(fs::path(TestCupsFolder()) / "log" / "access_log");
  int count = 0;
  std::size_t n = 0;
  for (std::string line; std::getline(log, line); ++n)
    if (n >= fromLine && line.find(" " + operation + " ") != std::string::npos) ++count;
  return count;
}
std::size_t LogLines() {
  std::ifstream log(fs::path(TestCupsFolder()) / "log" / "access_log");
  std::size_t n = 0;
  for (std::string line; std::getline(log, line);) ++n;
  return n;
}

TEST(PrintExchanges, ARunOfThreePagesListsThePrintersOnce) {
  ASSERT_EQ(std::system(TestCups("reset").c_str()), 0);
  TicketSettings settings = TicketSettings::Loaded();
  settings.Set(fields::NoOfPages, "3");
  settings.Set(fields::Company, "ACME");
  SheetRun run(settings);
  PrinterState printer;
  const std::size_t from = LogLines();
  const PrintRunResult result = RunPrint(run, printer, {});
  ASSERT_FALSE(result.Failed()) << result.problem->text;
  EXPECT_EQ(result.pagesSent, 3);
  WaitForEmptyQueue();
  EXPECT_EQ(Requests("CUPS-Get-Printers", from), 1);
  EXPECT_EQ(Requests("Create-Job", from), 3);
  for (const fs::path& f : PrintedFiles()) fs::remove(f);
}

}  // namespace
}  // namespace tagwright
