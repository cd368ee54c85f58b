// WriteWholeFile: a file is replaced whole or left as it was, and a device or a pipe is
// written directly. Its use for the settings file is tested with SaveSettings.
#include "common/WholeFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>

#include "TempFolder.h"

namespace tagwright {
namespace {

namespace fs = std::filesystem;

using WholeFileTest = TempFolderTest;

// Pieces of every size, some larger than a block, arrive whole and in order.
TEST_F(WholeFileTest, ManyWritesMakeOneWholeFile) {
  std::string expected;
  const MaybeProblem problem = WriteWholeFile(Path("out.bin"), [&expected](FileSink& sink) {
    for (std::size_t size = 1; size < 200'000; size = size * 3 + 1) {
      const std::string piece(size, static_cast<char>('a' + size % 26));
      expected += piece;
      EXPECT_TRUE(sink.Write(piece));
    }
  });
  ASSERT_FALSE(problem) << problem->text;
  EXPECT_EQ(ReadFile(Path("out.bin")), expected);
  EXPECT_EQ(Listing(), std::set<std::string>{"out.bin"});
}

// A writer that gives up, or throws, leaves the old file and nothing beside it.
TEST_F(WholeFileTest, AWriterThatFailsKeepsTheOldFile) {
  const std::string path = Path("out.png");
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
  EXPECT_EQ(ReadFile(path), "old");
  EXPECT_EQ(Listing(), std::set<std::string>{"out.png"});

  EXPECT_THROW(WriteWholeFile(path,
                              [](FileSink& sink) {
                                sink.Write(std::string(100'000, 'n'));
                                throw std::runtime_error("the sheet failed");
                              }),
               std::runtime_error);
  EXPECT_EQ(ReadFile(path), "old");
  EXPECT_EQ(Listing(), std::set<std::string>{"out.png"});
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
    const std::string link = Path("link.pdf");
    fs::create_symlink(c.device, link);
    const MaybeProblem problem = WriteWholeFile(link, std::string(100'000, 'x'));
    EXPECT_EQ(static_cast<bool>(problem), c.fails);
    if (c.fails && problem) {
      EXPECT_EQ(problem->text, link + " could not be written: No space left on device");
    }
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_TRUE(fs::is_character_file(c.device));
    EXPECT_EQ(Listing(), std::set<std::string>{"link.pdf"});
    fs::remove(link);
  }
}

TEST_F(WholeFileTest, APipeIsWrittenDirectly) {
  const std::string fifo = Path("pipe.svg");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string read;
  std::thread reader([&] { read = ReadFile(fifo); });
  const std::string bytes(300'000, 'p');
  const MaybeProblem problem = WriteWholeFile(fifo, bytes);
  reader.join();
  EXPECT_FALSE(problem);
  EXPECT_EQ(read, bytes);
  EXPECT_EQ(fs::status(fifo).type(), fs::file_type::fifo);
  EXPECT_EQ(Listing(), std::set<std::string>{"pipe.svg"});
}

}  // namespace
}  // namespace tagwright
