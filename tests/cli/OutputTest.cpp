// The files that barcode and render write, under faults: a full disk, a link to /dev/full, a
// picture that cannot be written in its format and a sheet that stops with the "Settings
// Error" each give a non-zero exit status and leave the file that was there byte for byte.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "TestFolder.h"
#include "settings/SettingsFile.h"
#include "settings/TicketSettings.h"

namespace tagwright {
namespace {

namespace fs = std::filesystem;

const std::string kOld = "the old file, which must stay as it is\n";

struct Outcome {
  int status = -1;
  std::string err;
};

class Output : public ::testing::Test {
 protected:
  // Runs tagwright-cli in the test's folder with these words (our own, shell-quoted where
  // needed); standard output is dropped.
  Outcome Cli(const std::string& words) const {
    const std::string errFile = folder_.Path("stderr.txt");
    const std::string command =
        "cd '" + folder_.Root().string() + "' && '" + TAGWRIGHT_CLI + "' " + words + " >/dev/null 2>'" + errFile + "'";
    const int status = std::system(command.c_str());
    Outcome run;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.err = folder_.Read(errFile);
    fs::remove(errFile);
    return run;
  }

  // VomoSett.txt in the test's folder: a loaded window's values with the given ones set.
  void Settings(const std::vector<std::pair<TextField, std::string>>& texts) const {
    TicketSettings settings = TicketSettings::Loaded();
    for (const auto& [field, value] : texts) {
      settings.Set(field, value);
      EXPECT_EQ(settings.Text(field), value) << "the settings did not take it";
    }
    std::ofstream(folder_.Path("VomoSett.txt"), std::ios::binary) << FormatSettingsLine(settings).bytes;
  }

  testing::TestFolder folder_{"output"};
};

// Each kind of file, with words that write a few pages or a long barcode into it.
struct Kind {
  const char* file;
  std::string words;  // the command, up to --out
};

std::vector<Kind> Kinds() {
  const std::string barcode = "barcode --type 'Code 128 - type B' " + std::string(200, 'A') + " --out ";
  return {{"b.svg", barcode},
          {"b.png", barcode},
          {"b.pdf", barcode},
          {"r.pdf", "render --pages 20 --out "},
          {"r.png", "render --out "}};
}

// The disk has room for the old file and nothing more.
TEST_F(Output, AFullDiskKeepsTheOldFile) {
  // A file system of 16 KiB of its own at "disk".
  if (const std::string why = folder_.MountDisk("disk", "16k"); !why.empty()) GTEST_SKIP() << why;
  Settings({});
  for (const Kind& kind : Kinds()) {
    SCOPED_TRACE(kind.file);
    const std::string path = folder_.Path("disk/") + kind.file;
    std::ofstream(path, std::ios::binary) << kOld;
    {
      std::ofstream filler(folder_.Path("disk/filler"), std::ios::binary);
      const std::string block(1024, 'f');
      while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) {}
    }
    const Outcome run = Cli(kind.words + "disk/" + kind.file);
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.err,
              "tagwright-cli: disk/" + std::string(kind.file) + " could not be written: No space left on device\n");
    EXPECT_TRUE(folder_.Read(path) == kOld) << "the old file changed";
    EXPECT_EQ(folder_.Listing("disk"), (std::set<std::string>{kind.file, "filler"}));
    fs::remove(path);
    fs::remove(folder_.Path("disk/filler"));
  }
}

// A link to a device is written through, and the device stays what it is.
TEST_F(Output, ALinkToDevFullFailsAndStaysALink) {
  Settings({});
  for (const Kind& kind : Kinds()) {
    SCOPED_TRACE(kind.file);
    fs::create_directory(folder_.Path("out"));
    fs::create_symlink("/dev/full", folder_.Path("out/") + kind.file);
    const Outcome run = Cli(kind.words + "out/" + kind.file);
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.err,
              "tagwright-cli: out/" + std::string(kind.file) + " could not be written: No space left on device\n");
    EXPECT_TRUE(fs::is_symlink(folder_.Path("out/") + kind.file));
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
    EXPECT_EQ(folder_.Listing("out"), std::set<std::string>{kind.file});
    fs::remove_all(folder_.Path("out"));
  }
}

// A pipe is written directly, every write checked: a reader that leaves early is a failure.
TEST_F(Output, APipeIsWrittenDirectly) {
  const struct {
    std::size_t reads;  // the bytes the reader takes before it leaves
    int status;
    std::string err;
  } cases[] = {
      {std::string::npos, 0, ""},
      {10, 3, "tagwright-cli: pipe.svg could not be written: Broken pipe\n"},
  };
  // About 700 KB, far more than a pipe holds, so the writer meets a reader that has left.
  const std::string barcode = "barcode --type 'Code 128 - type B' " + std::string(2000, 'A') + " --out pipe.svg";
  ASSERT_EQ(::mkfifo(folder_.Path("pipe.svg").c_str(), 0600), 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reads);
    std::string read;
    std::thread reader([&] {
      std::ifstream pipe(folder_.Path("pipe.svg"), std::ios::binary);
      for (char ch; read.size() < c.reads && pipe.get(ch);) read += ch;
    });
    const Outcome run = Cli(barcode);
    reader.join();
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.err, c.err);
    EXPECT_TRUE(read.starts_with("<?xml")) << read.substr(0, 100);
    if (c.status == 0) {
      EXPECT_TRUE(read.ends_with("</svg>\n")) << read.size();
    }
    EXPECT_EQ(fs::status(folder_.Path("pipe.svg")).type(), fs::file_type::fifo);
    EXPECT_EQ(folder_.Listing(), std::set<std::string>{"pipe.svg"});
  }
}

// A link to a file is followed: the link stays, the file it points to is replaced and keeps
// its permissions.
TEST_F(Output, ALinkToAFileIsFollowed) {
  Settings({});
  fs::create_directory(folder_.Path("shared"));
  for (const Kind& kind : Kinds()) {
    SCOPED_TRACE(kind.file);
    const std::string target = folder_.Path("shared/") + kind.file;
    std::ofstream(target, std::ios::binary) << kOld;
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    fs::create_symlink(target, folder_.Path(kind.file));
    const Outcome run = Cli(kind.words + kind.file);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(fs::is_symlink(folder_.Path(kind.file)));
    EXPECT_TRUE(folder_.Read(target) != kOld);
    EXPECT_GT(fs::file_size(target), 100u);
    EXPECT_EQ(fs::status(target).permissions(), static_cast<fs::perms>(0640));
    EXPECT_EQ(folder_.Listing("shared"), std::set<std::string>{kind.file});
    fs::remove(folder_.Path(kind.file));
    fs::remove(target);
  }
}

// What cannot be written in its format is refused before the file is touched, and a sheet that
// stops part way leaves no page of its own.
TEST_F(Output, RefusalsKeepTheOldFile) {
  const struct {
    const char* file;
    std::string words;
    std::vector<std::pair<TextField, std::string>> settings;
    int status;
    std::string errHas;
  } cases[] = {
      // 1.1 million dots across at 300 dpi: more than the PNG encoder writes.
      {"b.png",
       "barcode --size 4 --type 'Code 128 - type B' " + std::string(100000, 'A') + " --out ",
       {},
       3,
       "b.png could not be written: "},
      // 69,000 points across, where PDF viewers show 14,400.
      {"b.pdf",
       "barcode --type 'Code 128 - type B' " + std::string(7000, 'A') + " --out ",
       {},
       3,
       "b.pdf could not be written: the page would be "},
      {"r.pdf", "render --out ", {{fields::FS5, "0"}}, 1, "Settings Error"},
      {"r.png", "render --out ", {{fields::LSM, "5OO"}}, 1, "Settings Error"},
      {"r.pdf",
       "render --pages 5 --out ",
       {{fields::Across, "1000000"}, {fields::Down, "1000000"}},
       1,
       "at most 10000 tickets"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.words.substr(0, 60));
    Settings(c.settings);
    std::ofstream(folder_.Path(c.file), std::ios::binary) << kOld;
    const Outcome run = Cli(c.words + c.file);
    EXPECT_EQ(run.status, c.status);
    EXPECT_NE(run.err.find(c.errHas), std::string::npos) << run.err;
    EXPECT_TRUE(folder_.Read(c.file) == kOld) << "the old file changed";
    EXPECT_EQ(folder_.Listing(), (std::set<std::string>{c.file, "VomoSett.txt"}));
    fs::remove(folder_.Path(c.file));
  }
}

}  // namespace
}  // namespace tagwright
