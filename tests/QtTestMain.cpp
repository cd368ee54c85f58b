// The main of every test program that draws with Qt: tests run without a display unless a
// test run chooses one (QT_QPA_PLATFORM), so that test discovery at build time works too.
// The user's configuration (QSettings) and item list are a folder of the build tree, one to each program,
// set before anything reads it, so that no test reads or changes the user's own; Qt's runtime
// folder is one of the program's own (TestFolder.h).
#include <gtest/gtest.h>

#include <QApplication>
#include <filesystem>

#include "TestFolder.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  const std::filesystem::path program = argc > 0 ? std::filesystem::path(argv[0]).filename() : "tests";
  qputenv("XDG_CONFIG_HOME", (std::filesystem::path(TAGWRIGHT_TEST_CONFIG_HOME) / program).string().c_str());
  // The item list too: a window that opens it by default opens the test's own.
  qputenv("XDG_DATA_HOME", (std::filesystem::path(TAGWRIGHT_TEST_CONFIG_HOME) / program / "data").string().c_str());
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
