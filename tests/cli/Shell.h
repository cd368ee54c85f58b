#pragma once
// A command line of the test's own fixed words and paths, run by the shell: its exit status and
// what it wrote to standard output.
#include <stdio.h>
#include <sys/wait.h>

#include <array>
#include <string>
#include <utility>

namespace tagwright::testing {

inline std::pair<int, std::string> Shell(const std::string& command) {
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return {-1, {}};
  std::string out;
  std::array<char, 4096> buf;
  for (std::size_t n; (n = fread(buf.data(), 1, buf.size(), pipe)) > 0;) out.append(buf.data(), n);
  const int status = pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

}  // namespace tagwright::testing
