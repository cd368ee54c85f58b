#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "cli/Cli.h"
#include "common/WholeFile.h"
#include "items/DriverMessages.h"

int main(int argc, char** argv) {
  // Every write is checked and its failure reported: a pipe whose reader has gone is one such
  // failure ("Broken pipe", status 3), not a signal that ends the tool without a word.
  std::signal(SIGPIPE, SIG_IGN);
  // A batch reads and writes many lines; C stdio is not used, so the streams need not sync.
  std::ios::sync_with_stdio(false);
  tagwright::KeepDriverNoiseOffTheScreen();
  tagwright::RemoveUnfinishedFilesOnSignals();
  const std::vector<std::string> args(argv + 1, argv + argc);
  return tagwright::RunCli(args, std::cin, std::cout, std::cerr);
}
