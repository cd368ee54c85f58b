#pragma once
// For test programs that print on the tests' own CUPS server (test-cupsd.sh), started by the
// CTest fixture TestCups; the program is built with TEST_CUPSD_SCRIPT, TEST_CUPS_DIR and
// TEST_CUPS_PORT.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace tagwright::testing::cups {

namespace fs = std::filesystem;

// The tests' own print server (test-cupsd.sh): this program and every command it runs reach
// it through CUPS_SERVER, and its queue TagwrightPDF is the default printer through LPDEST.
// Set before anything asks libcups for its server.
inline const bool kTestCupsChosen = [] {
  setenv("CUPS_SERVER", "127.0.0.1:" TEST_CUPS_PORT, 1);
  setenv("LPDEST", "TagwrightPDF", 1);
  return true;
}();
inline std::string TestCupsFolder() { return TEST_CUPS_DIR; }
inline std::string TestCupsPort() { return TEST_CUPS_PORT; }

// Where the test queue's device writes each job as a PDF.
inline fs::path OutputDir() { return fs::path(TestCupsFolder()) / "out"; }

// The set-up script's command for the tests' own print server: "stop" or "reset".
inline std::string TestCups(const std::string& action) {
  return "bash '" TEST_CUPSD_SCRIPT "' " + action + " '" + TestCupsFolder() + "' " + TestCupsPort() + " >/dev/null";
}

inline std::string Output(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  std::array<char, 4096> buffer{};
  while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) out += buffer.data();
  pclose(pipe);
  return out;
}

// Once no job is left, every job's file is complete.
inline void WaitForEmptyQueue() {
  for (int i = 0; i < 600 && !Output("lpstat -o 2>/dev/null").empty(); ++i) Output("sleep 0.1");
  ASSERT_EQ(Output("lpstat -o 2>/dev/null"), "") << "the queue did not empty";
}

// The PDF files of the jobs that a queue's device wrote into its out folder.
inline std::vector<fs::path> PrintedFiles(const fs::path& folder = OutputDir()) {
  std::vector<fs::path> files;
  if (!fs::exists(folder)) return files;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().extension() == ".pdf") files.push_back(entry.path());
  return files;
}

}  // namespace tagwright::testing::cups
