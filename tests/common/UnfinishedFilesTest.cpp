// A signal that ends the program while WriteWholeFile has its new file open removes that file
// first (RemoveUnfinishedFilesOnSignals), then ends the program as the signal says: in
// processes of the test's own, one writer on each of two threads, and in the real tagwright-cli
// cut short in a long render. A file that a writer killed with SIGKILL left beside its output
// is removed by the next render of that file.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "TestFolder.h"
#include "common/WholeFile.h"
#include "settings/SettingsFile.h"
#include "settings/TicketSettings.h"

extern char** environ;

namespace tagwright {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::string kOld = "the old file, which must stay as it is\n";

// Bounds that only a process that hangs reaches.
constexpr auto kBound = 60s;

// The status of a process of the test's own once it has ended, or nothing when it runs past
// the bound (it is then killed).
std::optional<int> WaitFor(pid_t pid) {
  const auto deadline = std::chrono::steady_clock::now() + kBound;
  for (;;) {
    int status = 0;
    const pid_t ended = ::waitpid(pid, &status, WNOHANG);
    if (ended == pid) return status;
    if (ended < 0) return std::nullopt;
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      return std::nullopt;
    }
    std::this_thread::sleep_for(10ms);
  }
}

// A pipe between the test and a process of its own.
class Pipe {
 public:
  ~Pipe() { Close(); }
  void Open() {
    Close();
    EXPECT_EQ(::pipe(ends_), 0);
  }
  void Close() {
    CloseReading();
    CloseWriting();
  }
  void CloseReading() { CloseEnd(ends_[0]); }
  void CloseWriting() { CloseEnd(ends_[1]); }
  int Reading() const { return ends_[0]; }
  int Writing() const { return ends_[1]; }

 private:
  static void CloseEnd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
  int ends_[2] = {-1, -1};
};

class UnfinishedFiles : public ::testing::Test {
 protected:
  // Forks a process that, after `prepare`, calls RemoveUnfinishedFilesOnSignals and writes
  // each of paths with WriteWholeFile on a thread of its own. Each writer writes a little, says
  // so on ready_ and waits for a byte on go_ before it finishes; the process ends with status 0
  // once every file is written. Gives once every writer has its new file open.
  pid_t StartWriters(const std::vector<std::string>& paths, void (*prepare)()) {
    ready_.Open();
    go_.Open();
    const pid_t pid = ::fork();
    if (pid == 0) {
      ready_.CloseReading();
      go_.CloseWriting();
      if (prepare != nullptr) prepare();
      RemoveUnfinishedFilesOnSignals();
      std::vector<std::thread> writers;
      std::atomic<bool> failed = false;
      for (const std::string& path : paths) {
        writers.emplace_back([this, path, &failed] {
          const MaybeProblem problem = WriteWholeFile(path, [this](FileSink& sink) {
            sink.Write("new");
            sink.Flush();
            char byte = 'r';
            if (::write(ready_.Writing(), &byte, 1) != 1) sink.Fail("the test's pipe");
            if (::read(go_.Reading(), &byte, 1) != 1) sink.Fail("the test's pipe");
          });
          if (problem) failed = true;
        });
      }
      for (std::thread& writer : writers) writer.join();
      ::_exit(failed ? 1 : 0);
    }
    ready_.CloseWriting();
    go_.CloseReading();
    for (std::size_t k = 0; k < paths.size(); ++k) {
      char byte = 0;
      EXPECT_EQ(::read(ready_.Reading(), &byte, 1), 1) << "a writer did not start";
    }
    return pid;
  }

  // Lets every waiting writer finish.
  void Go(std::size_t writers) {
    const std::string bytes(writers, 'g');
    EXPECT_EQ(::write(go_.Writing(), bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }

  // A settings file whose sheets take long to draw: a barcode of a long text.
  std::string SlowSettings() const {
    TicketSettings settings = TicketSettings::Loaded();
    settings.Set(fields::T1, "Code 128 - type B");
    settings.Set(fields::Text1, std::string(5000, '7'));
    const std::string path = folder_.Path("VomoSett.txt");
    std::ofstream(path, std::ios::binary) << FormatSettingsLine(settings).bytes;
    return path;
  }

  // Starts tagwright-cli with these words, the ending signals at their default action
  // whatever the test was started with.
  static pid_t StartCli(const std::vector<std::string>& words) {
    std::vector<std::string> args = {TAGWRIGHT_CLI};
    args.insert(args.end(), words.begin(), words.end());
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults, none;
    sigemptyset(&defaults);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&defaults, signal);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    pid_t pid = -1;
    const int error = ::posix_spawn(&pid, TAGWRIGHT_CLI, nullptr, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    return error == 0 ? pid : -1;
  }

  // Waits until a name starting with start and not in known stands in the folder; gives it,
  // or empty once the bound has passed.
  std::string WaitForNewName(const std::string& start, const std::set<std::string>& known) const {
    const auto deadline = std::chrono::steady_clock::now() + kBound;
    while (std::chrono::steady_clock::now() < deadline) {
      for (const std::string& name : folder_.Listing())
        if (name.rfind(start, 0) == 0 && !known.contains(name)) return name;
      std::this_thread::sleep_for(10ms);
    }
    return {};
  }

  testing::TestFolder folder_{"files"};
  Pipe ready_, go_;
};

const char* NameOf(int signal) { return signal == SIGINT ? "SIGINT" : signal == SIGTERM ? "SIGTERM" : "SIGHUP"; }

// Each ending signal removes the new files of both writers, and ends the process as the
// signal's default action does; the old file stays as it was.
TEST_F(UnfinishedFiles, ASignalRemovesTheNewFileOfEveryWriter) {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(NameOf(signal));
    std::ofstream(folder_.Path("a.pdf"), std::ios::binary) << kOld;
    const pid_t child = StartWriters({folder_.Path("a.pdf"), folder_.Path("b.pdf")}, nullptr);
    ASSERT_GT(child, 0);
    EXPECT_EQ(folder_.Listing().size(), 3u) << "the two new files beside a.pdf";
    ::kill(child, signal);
    const std::optional<int> status = WaitFor(child);
    ASSERT_TRUE(status) << "the writers did not end";
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == signal) << "status " << *status;
    EXPECT_EQ(folder_.Listing(), std::set<std::string>{"a.pdf"});
    EXPECT_TRUE(folder_.Read("a.pdf") == kOld) << "the old file changed";
  }
}

// A handler that was there before runs after the new file is removed; here it ends the
// process with a status of its own.
TEST_F(UnfinishedFiles, AHandlerThatWasThereRunsAfterwards) {
  std::ofstream(folder_.Path("a.pdf"), std::ios::binary) << kOld;
  const pid_t child = StartWriters({folder_.Path("a.pdf")}, [] {
    struct sigaction before = {};
    before.sa_handler = [](int) { ::_exit(7); };
    sigemptyset(&before.sa_mask);
    ::sigaction(SIGTERM, &before, nullptr);
  });
  ASSERT_GT(child, 0);
  ::kill(child, SIGTERM);
  const std::optional<int> status = WaitFor(child);
  ASSERT_TRUE(status) << "the writer did not end";
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 7) << "status " << *status;
  EXPECT_EQ(folder_.Listing(), std::set<std::string>{"a.pdf"});
  EXPECT_TRUE(folder_.Read("a.pdf") == kOld) << "the old file changed";
}

// A signal ignored as the program started (nohup) stays ignored: the write goes on and
// replaces the file whole.
TEST_F(UnfinishedFiles, AnIgnoredSignalStaysIgnored) {
  std::ofstream(folder_.Path("a.pdf"), std::ios::binary) << kOld;
  const pid_t child = StartWriters({folder_.Path("a.pdf")}, [] { std::signal(SIGHUP, SIG_IGN); });
  ASSERT_GT(child, 0);
  ::kill(child, SIGHUP);  // an ignored signal is discarded as it is sent
  Go(1);
  const std::optional<int> status = WaitFor(child);
  ASSERT_TRUE(status) << "the writer did not end";
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "status " << *status;
  EXPECT_EQ(folder_.Listing(), std::set<std::string>{"a.pdf"});
  EXPECT_EQ(folder_.Read("a.pdf"), "new");
}

// tagwright-cli render cut short by a signal while its new file stands beside the output: it
// ends by that signal, and leaves the folder as it found it.
TEST_F(UnfinishedFiles, ARenderCutShortLeavesNothingBeside) {
  const struct {
    int signal;
    bool oldOutput;
  } cases[] = {{SIGINT, true}, {SIGTERM, false}, {SIGHUP, true}};
  const std::string settings = SlowSettings();
  for (const auto& c : cases) {
    SCOPED_TRACE(NameOf(c.signal));
    if (c.oldOutput) std::ofstream(folder_.Path("out.pdf"), std::ios::binary) << kOld;
    const std::set<std::string> before = folder_.Listing();
    const pid_t cli =
        StartCli({"render", "--settings", settings, "--pages", "100000", "--out", folder_.Path("out.pdf")});
    ASSERT_GT(cli, 0);
    const std::string temp = WaitForNewName(".out.pdf.", before);
    EXPECT_FALSE(temp.empty()) << "no new file appeared beside out.pdf";
    ::kill(cli, c.signal);
    const std::optional<int> status = WaitFor(cli);
    ASSERT_TRUE(status) << "tagwright-cli did not end";
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == c.signal) << "status " << *status;
    EXPECT_EQ(folder_.Listing(), before);
    if (c.oldOutput) {
      EXPECT_TRUE(folder_.Read("out.pdf") == kOld) << "the old output changed";
    }
    fs::remove(folder_.Path("out.pdf"));
  }
}

// SIGKILL cannot be caught: the render killed leaves its new file. The next render of the same
// output removes it, and one made by hand for a PID that runs no process; a file of a live
// process (the test's own PID) stays, and so does one beside another output.
TEST_F(UnfinishedFiles, TheNextRenderRemovesWhatAKilledRenderLeft) {
  const std::string settings = SlowSettings();
  const std::set<std::string> before = folder_.Listing();
  const pid_t killed =
      StartCli({"render", "--settings", settings, "--pages", "100000", "--out", folder_.Path("out.pdf")});
  ASSERT_GT(killed, 0);
  const std::string left = WaitForNewName(".out.pdf.", before);
  ::kill(killed, SIGKILL);
  const std::optional<int> status = WaitFor(killed);
  ASSERT_TRUE(status && WIFSIGNALED(*status) && WTERMSIG(*status) == SIGKILL);
  ASSERT_FALSE(left.empty()) << "no new file appeared beside out.pdf";
  ASSERT_TRUE(folder_.Listing().contains(left));

  // The PID of a process of the test's own that has ended: none runs under it now.
  const pid_t ended = ::fork();
  if (ended == 0) ::_exit(0);
  const std::optional<int> endedStatus = WaitFor(ended);
  ASSERT_TRUE(endedStatus && *endedStatus == 0);
  ASSERT_TRUE(::kill(ended, 0) != 0 && errno == ESRCH);
  const std::string ofEnded = ".out.pdf.tagwright-" + std::to_string(ended) + "-aB3xYz";
  const std::string ofLive = ".out.pdf.tagwright-" + std::to_string(::getpid()) + "-aB3xYz";
  const std::string ofOther = ".other.pdf.tagwright-" + std::to_string(ended) + "-aB3xYz";
  for (const std::string& name : {ofEnded, ofLive, ofOther})
    std::ofstream(folder_.Path(name), std::ios::binary) << "left";

  const pid_t next = StartCli({"render", "--settings", settings, "--pages", "1", "--out", folder_.Path("out.pdf")});
  ASSERT_GT(next, 0);
  const std::optional<int> nextStatus = WaitFor(next);
  ASSERT_TRUE(nextStatus && WIFEXITED(*nextStatus)) << "tagwright-cli did not end";
  EXPECT_EQ(WEXITSTATUS(*nextStatus), 0);
  EXPECT_EQ(folder_.Listing(), (std::set<std::string>{"VomoSett.txt", "out.pdf", ofLive, ofOther}));
  EXPECT_EQ(folder_.Read("out.pdf").rfind("%PDF-", 0), 0u);
}

}  // namespace
}  // namespace tagwright
