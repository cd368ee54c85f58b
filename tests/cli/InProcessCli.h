#pragma once
// tagwright-cli run in-process through RunCli, with no standard input.
#include <sstream>
#include <string>
#include <vector>

#include "cli/Cli.h"

namespace tagwright::testing {

struct Outcome {
  int status = -1;
  std::string out, err;
  std::vector<std::string> lines;  // of out
};

inline Outcome Cli(const std::vector<std::string>& args) {
  std::istringstream in;
  std::ostringstream out, err;
  Outcome run;
  run.status = RunCli(args, in, out, err);
  run.out = out.str();
  run.err = err.str();
  std::istringstream lines(run.out);
  for (std::string line; std::getline(lines, line);) run.lines.push_back(line);
  return run;
}

}  // namespace tagwright::testing
