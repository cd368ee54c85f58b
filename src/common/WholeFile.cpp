#include "common/WholeFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>
#include <random>
#include <system_error>
#include <utility>

namespace tagwright {
namespace {

constexpr std::size_t kBlock = 64 * 1024;

std::string ErrorText(int error) { return std::generic_category().message(error); }

// Gives 0, or the errno of the write that failed.
int WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

// The file that a write replaces: the path itself, or where a symbolic link there points, so
// that the link survives the rename. A link to nowhere is replaced by the file.
std::string RealTarget(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  char* resolved = ::realpath(path.c_str(), nullptr);
  if (resolved == nullptr) return path;
  std::string target = resolved;
  std::free(resolved);
  return target;
}

// The new files of a write stand in a fixed table while they are open, so that a signal handler,
// which may neither allocate nor lock, finds their paths. Each slot passes between its writer
// and the handler by its state alone.
enum SlotState : int { kFree, kFilling, kHeld, kRemoving };
static_assert(std::atomic<int>::is_always_lock_free, "a signal handler may use lock-free atomics only");

struct UnfinishedSlot {
  std::atomic<int> state{kFree};
  char path[PATH_MAX];
};

// Room for more files written at once than the program has threads that write; a file beyond
// them is not removed by a signal, and is left to the next write of its name instead.
UnfinishedSlot gUnfinished[16];

// Takes a held slot back from the handler. It waits only while a handler on another thread
// removes the slot's file, which is one unlink; on this thread the handler has finished first.
void TakeBack(UnfinishedSlot& slot, int next) {
  for (int expected = kHeld; !slot.state.compare_exchange_weak(expected, next, std::memory_order_acquire);
       expected = kHeld)
    ::sched_yield();
}

// The path of a new file of this writer's, removed by a signal from Hold until Forget.
class UnfinishedFile {
 public:
  UnfinishedFile() = default;
  UnfinishedFile(const UnfinishedFile&) = delete;
  UnfinishedFile& operator=(const UnfinishedFile&) = delete;
  ~UnfinishedFile() { Forget(); }

  // Held before the file is made, so that a signal just after the open finds it: the name holds
  // this process's PID, and no other process makes a file of that name.
  void Hold(const std::string& path) {
    if (path.size() >= PATH_MAX) return Forget();  // open refuses so long a path anyway
    if (slot_ != nullptr) {
      TakeBack(*slot_, kFilling);
    } else {
      for (UnfinishedSlot& slot : gUnfinished) {
        int expected = kFree;
        if (slot.state.compare_exchange_strong(expected, kFilling, std::memory_order_acquire)) {
          slot_ = &slot;
          break;
        }
      }
      if (slot_ == nullptr) return;
    }
    std::memcpy(slot_->path, path.c_str(), path.size() + 1);
    slot_->state.store(kHeld, std::memory_order_release);
  }

  // The file is renamed over the target or removed: a signal leaves its name alone.
  void Forget() {
    if (slot_ == nullptr) return;
    TakeBack(*slot_, kFree);
    slot_ = nullptr;
  }

 private:
  UnfinishedSlot* slot_ = nullptr;
};

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};
// What each of kEndingSignals did before RemoveUnfinishedFiles took it over.
struct sigaction gBefore[std::size(kEndingSignals)];

void RemoveUnfinishedFiles(int number, siginfo_t* info, void* context) {
  const int savedErrno = errno;
  for (UnfinishedSlot& slot : gUnfinished) {
    int expected = kHeld;
    if (!slot.state.compare_exchange_strong(expected, kRemoving, std::memory_order_acquire)) continue;
    ::unlink(slot.path);
    slot.state.store(kHeld, std::memory_order_release);
  }
  std::size_t k = 0;
  while (k + 1 < std::size(kEndingSignals) && kEndingSignals[k] != number) ++k;
  const struct sigaction& before = gBefore[k];
  if (before.sa_handler == SIG_DFL) {
    // The default action ends the program as the signal says, once this handler has returned
    // (until then the signal is blocked).
    ::sigaction(number, &before, nullptr);
    ::raise(number);
  } else if ((before.sa_flags & SA_SIGINFO) != 0) {
    before.sa_sigaction(number, info, context);
  } else {
    before.sa_handler(number);  // an ignored signal was never taken over
  }
  errno = savedErrno;
}

constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr std::size_t kRandomLetters = 6;
constexpr std::string_view kWriterMark = ".tagwright-";

// The target's folder ("" or ending in a slash) and the start of the names of its new files,
// ".NAME.tagwright-", followed by the writer's PID, a dash and the random letters. A long NAME
// is cut so that the whole name fits in a folder entry.
struct TempNames {
  std::string dir;
  std::string prefix;
};

TempNames TempNamesOf(const std::string& target) {
  const std::size_t slash = target.rfind('/');
  const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  constexpr std::size_t kMostPidDigits = std::numeric_limits<pid_t>::digits10 + 1;
  constexpr std::size_t kRoom = NAME_MAX - 2 - kWriterMark.size() - kMostPidDigits - 1 - kRandomLetters;
  static_assert(kRoom >= 200);
  const std::string_view base = std::string_view(target).substr(nameStart, kRoom);
  return {target.substr(0, nameStart), "." + std::string(base) + std::string(kWriterMark)};
}

// The PID of the writer of a new file named name, or 0 for a name that is no such file's.
pid_t WriterOf(std::string_view name, std::string_view prefix) {
  if (!name.starts_with(prefix)) return 0;
  name.remove_prefix(prefix.size());
  const std::size_t dash = name.find('-');
  if (dash == std::string_view::npos || dash == 0 || name.front() == '0') return 0;
  const std::string_view letters = name.substr(dash + 1);
  if (letters.size() != kRandomLetters || letters.find_first_not_of(kLetters) != std::string_view::npos) return 0;
  pid_t pid = 0;
  const auto [end, error] = std::from_chars(name.data(), name.data() + dash, pid);
  if (error != std::errc() || end != name.data() + dash || pid <= 0) return 0;
  return pid;
}

// Removes the new files beside the target whose writers have ended without removing them:
// killed with SIGKILL, or cut off by the power. A file of a live process is its own; so is one
// of a process that this one may not signal (another user's: EPERM).
void RemoveFilesOfEndedWriters(const TempNames& names) {
  DIR* folder = ::opendir(names.dir.empty() ? "." : names.dir.c_str());
  if (folder == nullptr) return;
  const pid_t self = ::getpid();
  while (const dirent* entry = ::readdir(folder)) {
    const pid_t writer = WriterOf(entry->d_name, names.prefix);
    if (writer == 0 || writer == self) continue;
    if (::kill(writer, 0) == 0 || errno != ESRCH) continue;
    struct stat st;
    if (::fstatat(::dirfd(folder), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
      ::unlinkat(::dirfd(folder), entry->d_name, 0);
  }
  ::closedir(folder);
}

// A new file beside the target, named after it and hidden, made by this call alone and held for
// a signal to remove. Its mode is the default for new files (0666 less the umask), as a plain
// create would give.
int CreateTempBeside(const std::string& target, UnfinishedFile& unfinished, std::string& tempPath) {
  const TempNames names = TempNamesOf(target);
  RemoveFilesOfEndedWriters(names);
  const std::string mine = names.dir + names.prefix + std::to_string(::getpid()) + "-";
  thread_local std::mt19937_64 random{std::random_device{}()};
  for (int attempt = 0; attempt < 100; ++attempt) {
    tempPath = mine;
    for (std::size_t k = 0; k < kRandomLetters; ++k) tempPath += kLetters[random() % kLetters.size()];
    unfinished.Hold(tempPath);
    const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) return fd;
    const int error = errno;
    unfinished.Forget();
    errno = error;
    if (error != EEXIST) return -1;
  }
  return -1;  // errno is EEXIST
}

void SyncDirectoryOf(const std::string& target) {
  const std::size_t slash = target.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);  // the rename is done; a failure here only weakens durability after a power cut
  ::close(fd);
}

// Runs the writer, then writes out what it left in the sink, puts a file on disk (a device or
// a pipe has no disk to flush to) and closes fd. Gives the reason of the first failure, or
// empty. A writer that throws has fd closed, and the exception goes on.
std::string WriteAndClose(int fd, bool toDisk, const FileWriter& write) {
  FileSink sink(fd);
  try {
    write(sink);
  } catch (...) {
    ::close(fd);
    throw;
  }
  std::string reason;
  if (!sink.Flush()) {
    reason = sink.Reason();
  } else if (toDisk && ::fsync(fd) != 0) {
    reason = ErrorText(errno);
  }
  if (::close(fd) != 0 && reason.empty()) reason = ErrorText(errno);
  return reason;
}

MaybeProblem WriteBeside(const std::string& path, const std::string& target, const struct stat* old,
                         const FileWriter& write) {
  std::string tempPath;
  UnfinishedFile unfinished;
  const int fd = CreateTempBeside(target, unfinished, tempPath);
  if (fd < 0) return CannotWrite(path, ErrorText(errno));
  // The replaced file keeps its permissions, as it would if it had been rewritten in place.
  if (old != nullptr) ::fchmod(fd, old->st_mode & 07777);

  std::string reason;
  try {
    reason = WriteAndClose(fd, /*toDisk=*/true, write);
  } catch (...) {
    ::unlink(tempPath.c_str());
    throw;
  }
  if (reason.empty() && ::rename(tempPath.c_str(), target.c_str()) != 0) reason = ErrorText(errno);
  if (!reason.empty()) {
    ::unlink(tempPath.c_str());
    return CannotWrite(path, reason);
  }
  unfinished.Forget();
  SyncDirectoryOf(target);
  return std::nullopt;
}

}  // namespace

bool FileSink::Write(std::string_view bytes) {
  if (Failed()) return false;
  if (buffer_.size() + bytes.size() <= kBlock) {
    buffer_ += bytes;
    return true;
  }
  if (!Flush()) return false;
  if (bytes.size() < kBlock) {
    buffer_ += bytes;
    return true;
  }
  if (const int error = WriteAll(fd_, bytes)) FailWith(error);
  return !Failed();
}

void FileSink::Fail(std::string reason) {
  if (!Failed()) reason_ = reason.empty() ? std::string("the writer failed") : std::move(reason);
}

bool FileSink::Flush() {
  if (Failed()) return false;
  const int error = WriteAll(fd_, buffer_);
  buffer_.clear();
  if (error != 0) FailWith(error);
  return !Failed();
}

void FileSink::FailWith(int error) { Fail(ErrorText(error)); }

Problem CannotWrite(const std::string& path, std::string_view reason) {
  return {Problem::Reason::Output, path + " could not be written: " + std::string(reason)};
}

MaybeProblem WriteWholeFile(const std::string& path, const FileWriter& write) {
  const std::string target = RealTarget(path);
  struct stat st;
  if (::stat(target.c_str(), &st) != 0) return WriteBeside(path, target, nullptr, write);
  if (S_ISREG(st.st_mode)) return WriteBeside(path, target, &st, write);
  if (S_ISDIR(st.st_mode)) return CannotWrite(path, ErrorText(EISDIR));

  // A device or a pipe: it is the reader at the other end, not a file to be replaced.
  const int fd = ::open(target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return CannotWrite(path, ErrorText(errno));
  struct stat opened;
  if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode)) {
    // A regular file took the device's place in between: it is replaced whole after all.
    ::close(fd);
    return WriteBeside(path, target, &opened, write);
  }
  const std::string reason = WriteAndClose(fd, /*toDisk=*/false, write);
  if (!reason.empty()) return CannotWrite(path, reason);
  return std::nullopt;
}

MaybeProblem WriteWholeFile(const std::string& path, std::string_view bytes) {
  return WriteWholeFile(path, [bytes](FileSink& sink) { sink.Write(bytes); });
}

void RemoveUnfinishedFilesOnSignals() {
  static std::atomic<bool> installed{false};
  if (installed.exchange(true)) return;
  for (std::size_t k = 0; k < std::size(kEndingSignals); ++k) {
    struct sigaction& before = gBefore[k];
    if (::sigaction(kEndingSignals[k], nullptr, &before) != 0) continue;
    // Ignored as the program started (nohup, a background job): it stays so.
    if (before.sa_handler == SIG_IGN) continue;
    const bool chained = before.sa_handler != SIG_DFL;
    struct sigaction ours = {};
    ours.sa_sigaction = RemoveUnfinishedFiles;
    ours.sa_mask = before.sa_mask;
    for (const int number : kEndingSignals) ::sigaddset(&ours.sa_mask, number);
    ours.sa_flags = SA_SIGINFO | (chained ? before.sa_flags & SA_RESTART : SA_RESTART);
    ::sigaction(kEndingSignals[k], &ours, nullptr);
  }
}

}  // namespace tagwright
