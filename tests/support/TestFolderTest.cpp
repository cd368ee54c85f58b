// The tests' own folder: nothing of it is left once it goes, however the test ended and whatever
// the test did inside it, and the environment is as it was before.
#include "TestFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>

namespace tagwright::testing {
namespace {

namespace fs = std::filesystem;

std::optional<std::string> Variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::optional<std::string>(value) : std::nullopt;
}

// Whether a file system is mounted at `path`, as the kernel lists this process's mounts.
bool MountedAt(const fs::path& path) {
  std::ifstream mounts("/proc/self/mounts");
  for (std::string device, at, rest; mounts >> device >> at && std::getline(mounts, rest);)
    if (at == path.string()) return true;
  return false;
}

TEST(TestFolder, IsNewAndOfItsOwnInTheTemporaryFolder) {
  TestFolder first("job"), second("job");
  EXPECT_NE(first.Root(), second.Root());
  EXPECT_TRUE(fs::equivalent(first.Root().parent_path(), fs::temp_directory_path())) << first.Root();
  EXPECT_TRUE(first.Root().filename().string().starts_with("tagwright-job-")) << first.Root();
  EXPECT_TRUE(first.Listing().empty());
  // Nobody else may look into it or put anything there.
  EXPECT_EQ(fs::status(first.Root()).permissions(), fs::perms::owner_all);
}

TEST(TestFolder, NamesFilesInsideAndReadsWhatWasWritten) {
  TestFolder folder;
  const std::string bytes("line\r\n\0\xff", 8);
  EXPECT_EQ(folder.Write("a/b/file.bin", bytes), (folder.Root() / "a" / "b" / "file.bin").string());
  EXPECT_EQ(folder.Read("a/b/file.bin"), bytes);
  EXPECT_EQ(folder.Read(folder / "a/b/file.bin"), bytes) << "an absolute path stays as it is";
  EXPECT_EQ(folder.Read("absent"), "");
  EXPECT_EQ(folder.Listing(), std::set<std::string>{"a"});
  EXPECT_EQ(folder.Listing("a/b"), std::set<std::string>{"file.bin"});
  EXPECT_TRUE(fs::is_directory(folder.Folder("x/y")));
}

// Whatever the test left inside goes with it: folders it took every right from, a pipe, a link
// to a file outside (the link goes, the file it names stays).
TEST(TestFolder, GoesWithAllItHoldsButNothingOutside) {
  TestFolder outside("outside");
  const std::string kept = outside.Write("kept.txt", "kept");
  fs::path root;
  {
    TestFolder folder;
    root = folder.Root();
    folder.Write("locked/deep/file.txt", "x");
    folder.Write("unreadable/file.txt", "x");
    ASSERT_EQ(::mkfifo(folder.Path("pipe").c_str(), 0600), 0);
    fs::create_symlink(kept, folder / "link");
    fs::create_directory_symlink(outside.Root(), folder / "folder-link");
    ::chmod(folder.Path("locked/deep").c_str(), 0500);
    ::chmod(folder.Path("locked").c_str(), 0500);
    ::chmod(folder.Path("unreadable").c_str(), 0);
    ::chmod(root.c_str(), 0500);
  }
  EXPECT_FALSE(fs::exists(root));
  EXPECT_EQ(outside.Read(kept), "kept");
  EXPECT_EQ(outside.Listing(), std::set<std::string>{"kept.txt"});
}

TEST(TestFolder, GoesWhenTheTestStopsHalfWay) {
  fs::path root;
  EXPECT_THROW(
      {
        TestFolder folder;
        root = folder.Root();
        folder.Write("file.txt", "x");
        throw std::runtime_error("the test stopped");
      },
      std::runtime_error);
  EXPECT_FALSE(root.empty());
  EXPECT_FALSE(fs::exists(root));
}

// A full disk: the file system of its own takes what fits and refuses the rest; it is let go
// before its folder is removed, so neither stays.
TEST(TestFolder, ADiskMountedInsideIsLetGoFirst) {
  fs::path disk;
  {
    TestFolder folder;
    const std::string why = folder.MountDisk("disk", "16k");
    if (!why.empty()) GTEST_SKIP() << why;
    disk = folder / "disk";
    EXPECT_TRUE(MountedAt(disk));
    folder.Write("disk/small", std::string(4096, 's'));
    std::ofstream big(disk / "big", std::ios::binary);
    big << std::string(64 * 1024, 'b') << std::flush;
    EXPECT_FALSE(big.good()) << "more than the disk holds";
  }
  EXPECT_FALSE(MountedAt(disk));
  EXPECT_FALSE(fs::exists(disk.parent_path()));
}

// HOME, XDG_CONFIG_HOME, XDG_DATA_HOME and TMPDIR name folders inside while it lives, a folder
// made meanwhile is inside it, and afterwards each variable is as it was, set or not.
TEST(TestFolder, AHomeOfItsOwnIsPutBackAfterwards) {
  ScopedEnvironment before;
  before.Set("HOME", "/home/someone");
  before.Unset("XDG_CONFIG_HOME");
  before.Set("XDG_DATA_HOME", "/home/someone/data");
  before.Unset("TMPDIR");
  {
    TestFolder home("home");
    home.BecomeHome();
    EXPECT_EQ(Variable("HOME"), home.Root().string());
    EXPECT_EQ(Variable("XDG_CONFIG_HOME"), home.Path("config"));
    EXPECT_EQ(Variable("XDG_DATA_HOME"), home.Path("data"));
    EXPECT_EQ(Variable("TMPDIR"), home.Path("tmp"));
    EXPECT_TRUE(fs::is_directory(home / "config"));
    EXPECT_TRUE(fs::is_directory(home / "data"));
    TestFolder inner;
    EXPECT_EQ(inner.Root().parent_path(), home / "tmp");
    home.Environment().Set("HOME", "/elsewhere");
    home.Environment().Unset("XDG_DATA_HOME");
  }
  EXPECT_EQ(Variable("HOME"), "/home/someone");
  EXPECT_EQ(Variable("XDG_CONFIG_HOME"), std::nullopt);
  EXPECT_EQ(Variable("XDG_DATA_HOME"), "/home/someone/data");
  EXPECT_EQ(Variable("TMPDIR"), std::nullopt);
}

TEST(ScopedEnvironment, AVariableChangedTwiceGetsItsFirstValueBack) {
  ScopedEnvironment outer;
  outer.Set("TAGWRIGHT_TEST_VARIABLE", "first");
  {
    ScopedEnvironment inner;
    inner.Set("TAGWRIGHT_TEST_VARIABLE", "second");
    inner.Unset("TAGWRIGHT_TEST_VARIABLE");
    inner.Set("TAGWRIGHT_TEST_VARIABLE", "third");
    EXPECT_EQ(Variable("TAGWRIGHT_TEST_VARIABLE"), "third");
  }
  EXPECT_EQ(Variable("TAGWRIGHT_TEST_VARIABLE"), "first");
  outer.Restore();
  EXPECT_EQ(Variable("TAGWRIGHT_TEST_VARIABLE"), std::nullopt);
}

}  // namespace
}  // namespace tagwright::testing
