#pragma once
// Writing a file so that it is never half written: the settings file and every file that the
// command-line tool writes go through here. No Qt: a Qt writer hands its bytes to a FileSink
// through a device of its own.
#include <functional>
#include <string>
#include <string_view>

#include "common/Problem.h"

namespace tagwright {

// Where a writer puts the bytes of a file. Bytes are gathered and written in blocks of 64 KiB;
// the first failure is kept, and every write after it is refused, so that a writer may go on
// as if nothing had happened and only look at Failed() where stopping early saves work.
class FileSink {
 public:
  explicit FileSink(int fd) : fd_(fd) {}
  FileSink(const FileSink&) = delete;
  FileSink& operator=(const FileSink&) = delete;

  // False once anything has failed.
  bool Write(std::string_view bytes);
  // Stops the writing for a reason of the writer's own ("the PNG encoder refused the
  // picture"); a failure already kept stays the one reported.
  void Fail(std::string reason);
  bool Failed() const { return !reason_.empty(); }
  // Writes out the gathered bytes; false once anything has failed.
  bool Flush();
  // Why the writing failed ("No space left on device"), or empty while nothing has.
  const std::string& Reason() const { return reason_; }

 private:
  void FailWith(int error);

  int fd_;
  std::string buffer_;
  std::string reason_;
};

// Writes the whole content of a file through the sink.
using FileWriter = std::function<void(FileSink&)>;

// Writes the file at path whole or not at all.
// - A regular file, or none yet: the bytes go to a new file beside it
//   (".NAME.tagwright-PID-xxxxxx", PID the writing process), made with the old file's
//   permissions, flushed to disk and renamed over it only once every write and the close have
//   succeeded; then the folder is flushed too. On any failure the new file is removed and the
//   old one is as it was, so that at every moment the file is the whole old one or the whole
//   new one. Such files of the same NAME whose process has ended (killed with SIGKILL, or cut
//   off by the power) are removed first; those of a live process are left to it. A NAME too
//   long to take the additions is cut short in the new file's name.
// - A symbolic link is followed: the link stays and the file it points to is replaced; a link
//   to nowhere is replaced by the file.
// - A directory is refused ("Is a directory"), and nothing is created.
// - Anything else (a device, a pipe, a link to one) is written directly, every write checked;
//   no file is made or renamed beside it.
// The problem (reason Output) names the path as given and why: "out.pdf could not be written:
// No space left on device". A writer that throws leaves the old file as well, and the
// exception goes on.
MaybeProblem WriteWholeFile(const std::string& path, const FileWriter& write);
MaybeProblem WriteWholeFile(const std::string& path, std::string_view bytes);

// The problem of a file that could not be written, for the reason given.
Problem CannotWrite(const std::string& path, std::string_view reason);

// From now on SIGINT, SIGTERM and SIGHUP remove the new files that WriteWholeFile has open
// before the signal does what it did before: end the program by its default action (so that
// the exit status still tells the signal), or run the handler that was there. A signal that is
// ignored stays ignored. For the program's entry points, once at their start; a second call
// does nothing.
void RemoveUnfinishedFilesOnSignals();

}  // namespace tagwright
