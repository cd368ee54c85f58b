#pragma once
// A folder of the test's own: made new by mkdtemp in the system's temporary folder (TMPDIR, or
// /tmp), and removed with all it holds when it goes out of scope, whether the test passed,
// failed or ended in an exception. A file system mounted in it is let go first, and the
// environment variables pointed into it are put back as they were before, so that a test that
// stops half way leaves neither a mount, nor a folder, nor a variable naming a folder that is
// gone.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace tagwright::testing {

// Environment variables changed for a while: each is put back as it was, set or not, when this
// goes (or at Restore).
class ScopedEnvironment {
 public:
  ScopedEnvironment() = default;
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
  ~ScopedEnvironment() { Restore(); }

  void Set(const std::string& name, const std::string& value) {
    Keep(name);
    ::setenv(name.c_str(), value.c_str(), 1);
  }
  void Unset(const std::string& name) {
    Keep(name);
    ::unsetenv(name.c_str());
  }
  // Every variable changed back, the last change first, so that the value before the first
  // change is the one that stays.
  void Restore() {
    for (auto kept = before_.rbegin(); kept != before_.rend(); ++kept) {
      if (kept->second) {
        ::setenv(kept->first.c_str(), kept->second->c_str(), 1);
      } else {
        ::unsetenv(kept->first.c_str());
      }
    }
    before_.clear();
  }

 private:
  void Keep(const std::string& name) {
    const char* now = std::getenv(name.c_str());
    before_.emplace_back(name, now ? std::optional<std::string>(now) : std::nullopt);
  }

  std::vector<std::pair<std::string, std::optional<std::string>>> before_;
};

// The folder itself; see above.
class TestFolder {
 public:
  // A new folder "tagwright-JOB-XXXXXX" in the temporary folder. Where none can be made, the
  // exception fails the test that wanted it.
  explicit TestFolder(std::string_view job = "test") {
    std::string pattern =
        (std::filesystem::temp_directory_path() / ("tagwright-" + std::string(job) + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) {
      const int why = errno;
      throw std::system_error(why, std::generic_category(), "no folder of the test's own as " + pattern);
    }
    root_ = pattern;
  }
  TestFolder(const TestFolder&) = delete;
  TestFolder& operator=(const TestFolder&) = delete;
  ~TestFolder() {
    // A child forked by the test that unwinds leaves its parent's folder alone.
    if (::getpid() != owner_) return;
    environment_.Restore();
    for (auto mount = mounts_.rbegin(); mount != mounts_.rend(); ++mount) ::umount2(mount->c_str(), MNT_DETACH);
    // A folder the test made unwritable or unreadable is opened again, so that all of it goes.
    std::error_code ec;
    std::filesystem::permissions(root_, std::filesystem::perms::owner_all, ec);
    for (auto entry = std::filesystem::recursive_directory_iterator(root_, ec);
         !ec && entry != std::filesystem::recursive_directory_iterator(); entry.increment(ec)) {
      std::error_code ignored;
      if (entry->is_directory(ignored) && !entry->is_symlink(ignored))
        std::filesystem::permissions(entry->path(), std::filesystem::perms::owner_all, ignored);
    }
    std::filesystem::remove_all(root_, ec);
    if (ec) ADD_FAILURE() << root_.string() << " was left behind: " << ec.message();
  }

  const std::filesystem::path& Root() const { return root_; }
  // A name inside the folder (an absolute path stays as it is).
  std::filesystem::path operator/(const std::filesystem::path& name) const { return root_ / name; }
  std::string Path(const std::filesystem::path& name) const { return (root_ / name).string(); }

  // A folder inside, made with the folders above it.
  std::filesystem::path Folder(const std::filesystem::path& name) const {
    std::filesystem::create_directories(root_ / name);
    return root_ / name;
  }
  // A file inside holding exactly `bytes`, its folders made; its path.
  std::string Write(const std::filesystem::path& name, std::string_view bytes) const {
    std::filesystem::create_directories((root_ / name).parent_path());
    std::ofstream out(root_ / name, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    EXPECT_FALSE(out.fail()) << Path(name) << " could not be written";
    return Path(name);
  }
  // What a file holds, byte for byte; empty where it cannot be read.
  std::string Read(const std::filesystem::path& name) const {
    std::ifstream in(root_ / name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return std::move(bytes).str();
  }
  // The names in a folder inside.
  std::set<std::string> Listing(const std::filesystem::path& folder = ".") const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(root_ / folder))
      names.insert(entry.path().filename().string());
    return names;
  }

  // A file system in memory of its own at the folder `name` inside (made), of `size` as mount
  // takes it ("16k"): a disk that fills up. Empty when mounted; otherwise why not, for the test
  // to skip on. It is unmounted before the folder goes.
  std::string MountDisk(const std::filesystem::path& name, std::string_view size) {
    const std::filesystem::path at = Folder(name);
    const std::string options = "size=" + std::string(size);
    if (::mount("tagwright-test-disk", at.c_str(), "tmpfs", 0, options.c_str()) != 0) {
      const int why = errno;
      return std::string("no right to mount a file system here: ") + std::strerror(why);
    }
    mounts_.push_back(at);
    return {};
  }

  // `variable` names the folder `name` inside (made) until this folder goes.
  std::filesystem::path PointAt(const std::string& variable, const std::filesystem::path& name) {
    const std::filesystem::path folder = Folder(name);
    environment_.Set(variable, folder.string());
    return folder;
  }
  // A home of the test's own: HOME is this folder, XDG_CONFIG_HOME its "config", XDG_DATA_HOME
  // its "data" and TMPDIR its "tmp", so that neither the user's configuration, nor their data,
  // nor anything a library keeps in the temporary folder is touched.
  void BecomeHome() {
    environment_.Set("HOME", root_.string());
    PointAt("XDG_CONFIG_HOME", "config");
    PointAt("XDG_DATA_HOME", "data");
    PointAt("TMPDIR", "tmp");
  }
  // Other variables a test changes while the folder lives, put back with the folder's own.
  ScopedEnvironment& Environment() { return environment_; }

 private:
  std::filesystem::path root_;
  pid_t owner_ = ::getpid();
  std::vector<std::filesystem::path> mounts_;
  ScopedEnvironment environment_;
};

// Qt keeps its runtime files in XDG_RUNTIME_DIR and, where that is not set, makes
// TMPDIR/runtime-USER and leaves it there. Every test program, and every program it starts,
// has a runtime folder of its own instead, removed when the test program ends.
inline const std::unique_ptr<TestFolder> kProgramRuntimeFolder = []() -> std::unique_ptr<TestFolder> {
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) return nullptr;
  ::testing::UnitTest::GetInstance();  // made first, so that it is still there as the folder goes
  auto folder = std::make_unique<TestFolder>("runtime");
  folder->Environment().Set("XDG_RUNTIME_DIR", folder->Root().string());
  return folder;
}();

}  // namespace tagwright::testing
