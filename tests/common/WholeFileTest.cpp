// WriteWholeFile: a file is replaced whole or left as it was, a device or a pipe is written
// directly, and what a killed writer left beside a file goes with its next write. Its use for
// the settings file is tested with SaveSettings, signals in UnfinishedFilesTest.
#include "common/WholeFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>

#include "TestFolder.h"

namespace tagwright {
namespace {

namespace fs = std::filesystem;

class WholeFileTest : public ::testing::Test {
 protected:
  testing::TestFolder folder_{"files"};
};

// Pieces of every size, some larger than a block, arrive whole and in order.
TEST_F(WholeFileTest, ManyWritesMakeOneWholeFile) {
  std::string expected;
  const MaybeProblem problem = WriteWholeFile(folder_.Path("out.bin"), [&expected](FileSink& sink) {
    for (std::size_t size = 1; size < 200'000; size = size * 3 + 1) {
      const std::string piece(size, static_cast<char>('a' + size % 26));
      expected += piece;
      EXPECT_TRUE(sink.Write(piece));
    }
  });
  ASSERT_FALSE(problem) << problem->text;
  EXPECT_EQ(folder_.Read("out.bin"), expected);
  EXPECT_EQ(folder_.Listing(), std::set<std::string>{"out.bin"});
}

// The PID of a child that has ended and been waited for: no process runs under it now.
pid_t EndedPid() {
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(0);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return pid;
}

// The new file beside the target names its writer, so that the next write can tell whether
// it is still being written: ".NAME.tagwright-PID-" and six letters.
TEST_F(WholeFileTest, TheNewFileNamesItsWriter) {
  std::set<std::string> during;
  const MaybeProblem problem =
      WriteWholeFile(folder_.Path("out.pdf"), [this, &during](FileSink&) { during = folder_.Listing(); });
  ASSERT_FALSE(problem) << problem->text;
  ASSERT_EQ(during.size(), 1u);
  const std::string name = *during.begin();
  const std::string start = ".out.pdf.tagwright-" + std::to_string(::getpid()) + "-";
  EXPECT_EQ(name.rfind(start, 0), 0u) << name;
  EXPECT_EQ(name.size(), start.size() + 6) << name;
}

// What writers that have ended (killed with SIGKILL) left beside a file is removed by its next
// write. The new files of live processes, those of other files and names of any other shape
// stay.
TEST_F(WholeFileTest, TheNextWriteRemovesWhatEndedWritersLeft) {
  const pid_t endedPid = EndedPid();
  ASSERT_TRUE(::kill(endedPid, 0) != 0 && errno == ESRCH) << "PID " << endedPid << " runs again";
  const std::string ended = std::to_string(endedPid);
  const std::string self = std::to_string(::getpid());
  const std::string parent = std::to_string(::getppid());
  const struct {
    std::string name;
    bool removed;
  } cases[] = {
      {".out.pdf.tagwright-" + ended + "-aB3xYz", true},
      {".out.pdf.tagwright-" + ended + "-000000", true},
      {".out.pdf.tagwright-" + self + "-aB3xYz", false},    // this process: another thread's write
      {".out.pdf.tagwright-" + parent + "-aB3xYz", false},  // another live process
      {".out.pdf.tagwright-1-aB3xYz", false},
      {".other.pdf.tagwright-" + ended + "-aB3xYz", false},  // another file's
      {".out.pdf.aB3xYz", false},                            // no writer named
      {".out.pdf.tagwright-" + ended + "-aB3xY", false},
      {".out.pdf.tagwright-" + ended + "-aB3x.z", false},
      {".out.pdf.tagwright-" + ended + "-aB3xYz.bak", false},
      {".out.pdf.tagwright-0" + ended + "-aB3xYz", false},
      {".out.pdf.tagwright--" + ended + "-aB3xYz", false},
      {".out.pdf.tagwright-" + ended + "x-aB3xYz", false},
      {".out.pdf.tagwright-99999999999999999999-aB3xYz", false},
      {"out.pdf.tagwright-" + ended + "-aB3xYz", false},
  };
  std::set<std::string> expected = {"out.pdf"};
  for (const auto& c : cases) {
    std::ofstream(folder_.Path(c.name), std::ios::binary) << "left";
    if (!c.removed) expected.insert(c.name);
  }
  // A folder of such a name is no file of ours.
  const std::string folder = ".out.pdf.tagwright-" + ended + "-folder";
  fs::create_directory(folder_.Path(folder));
  expected.insert(folder);

  const MaybeProblem problem = WriteWholeFile(folder_.Path("out.pdf"), "new");
  ASSERT_FALSE(problem) << problem->text;
  EXPECT_EQ(folder_.Listing(), expected);
  EXPECT_EQ(folder_.Read("out.pdf"), "new");
}

// A name as long as a folder entry may be is written too: the new file's name is cut short,
// and what an ended writer left of it is found by the same cut.
TEST_F(WholeFileTest, ANameOfTheMostBytesIsWritten) {
  const std::string name(NAME_MAX, 'n');
  std::set<std::string> during;
  const MaybeProblem problem = WriteWholeFile(folder_.Path(name), [this, &during](FileSink& sink) {
    during = folder_.Listing();
    sink.Write("first");
  });
  ASSERT_FALSE(problem) << problem->text;
  ASSERT_EQ(during.size(), 1u);
  const std::string temp = *during.begin();
  const std::string mark = ".tagwright-" + std::to_string(::getpid()) + "-";
  const std::size_t at = temp.find(mark);
  ASSERT_NE(at, std::string::npos) << temp;

  const std::string left = temp.substr(0, at) + ".tagwright-" + std::to_string(EndedPid()) + "-aB3xYz";
  std::ofstream(folder_.Path(left), std::ios::binary) << "left";
  ASSERT_FALSE(WriteWholeFile(folder_.Path(name), "second"));
  EXPECT_EQ(folder_.Read(name), "second");
  EXPECT_EQ(folder_.Listing(), std::set<std::string>{name});
}

// A writer that gives up, or throws, leaves the old file and nothing beside it.
TEST_F(WholeFileTest, AWriterThatFailsKeepsTheOldFile) {
  const std::string path = folder_.Path("out.png");
  std::ofstream(path, std::ios::binary) << "old";
  const MaybeProblem refused = WriteWholeFile(path, [](FileSink& sink) {
    sink.Write(std::string(100'000, 'n'));
    sink.Fail("the encoder refused the picture");
    EXPECT_FALSE(sink.Write("more"));
    sink.Fail("a later reason");
  });
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->reason, Problem::Reason::Output);
  EXPECT_EQ(refused->text, path + " could not be written: the encoder refused the picture");
  EXPECT_EQ(folder_.Read(path), "old");
  EXPECT_EQ(folder_.Listing(), std::set<std::string>{"out.png"});

  EXPECT_THROW(static_cast<void>(WriteWholeFile(path,
                                                [](FileSink& sink) {
                                                  sink.Write(std::string(100'000, 'n'));
                                                  throw std::runtime_error("the sheet failed");
                                                })),
               std::runtime_error);
  EXPECT_EQ(folder_.Read(path), "old");
  EXPECT_EQ(folder_.Listing(), std::set<std::string>{"out.png"});
}

// A device is written directly, through a link to it too: /dev/full refuses every byte and
// stays the device it is; no file is made beside the link.
TEST_F(WholeFileTest, ADeviceIsWrittenDirectly) {
  struct Case {
    const char* device;
    bool fails;
  };
  for (const Case& c : {Case{"/dev/full", true}, Case{"/dev/null", false}}) {
    SCOPED_TRACE(c.device);
    const std::string link = folder_.Path("link.pdf");
    fs::create_symlink(c.device, link);
    const MaybeProblem problem = WriteWholeFile(link, std::string(100'000, 'x'));
    EXPECT_EQ(static_cast<bool>(problem), c.fails);
    if (c.fails && problem) {
      EXPECT_EQ(problem->text, link + " could not be written: No space left on device");
    }
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_TRUE(fs::is_character_file(c.device));
    EXPECT_EQ(folder_.Listing(), std::set<std::string>{"link.pdf"});
    fs::remove(link);
  }
}

TEST_F(WholeFileTest, APipeIsWrittenDirectly) {
  const std::string fifo = folder_.Path("pipe.svg");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string read;
  std::thread reader([&] { read = folder_.Read(fifo); });
  const std::string bytes(300'000, 'p');
  const MaybeProblem problem = WriteWholeFile(fifo, bytes);
  reader.join();
  EXPECT_FALSE(problem);
  EXPECT_EQ(read, bytes);
  EXPECT_EQ(fs::status(fifo).type(), fs::file_type::fifo);
  EXPECT_EQ(folder_.Listing(), std::set<std::string>{"pipe.svg"});
}

}  // namespace
}  // namespace tagwright
