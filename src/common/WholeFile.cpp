#include "common/WholeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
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

// A new file beside the target, named after it and hidden, made by this call alone. Its mode
// is the default for new files (0666 less the umask), as a plain create would give.
int CreateTempBeside(const std::string& target, std::string& tempPath) {
  const std::size_t slash = target.rfind('/');
  const std::string dir = slash == std::string::npos ? "" : target.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  thread_local std::mt19937_64 random{std::random_device{}()};
  for (int attempt = 0; attempt < 100; ++attempt) {
    tempPath = dir + "." + base + ".";
    for (int k = 0; k < 6; ++k) tempPath += kLetters[random() % (sizeof kLetters - 1)];
    const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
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
  const int fd = CreateTempBeside(target, tempPath);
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

}  // namespace tagwright
