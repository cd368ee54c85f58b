#include "settings/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>

namespace tagwright {

int OpenRegularFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return -1;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

bool ReadRegularFile(const std::string& path, std::size_t most, std::string& bytes) {
  const int fd = OpenRegularFile(path);
  if (fd < 0) return false;
  std::string read;
  bool failed = false;
  try {
    char buffer[64 * 1024];
    while (read.size() < most) {
      const ssize_t got = ::read(fd, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) failed = true;
      if (got <= 0) break;
      read.append(buffer, std::min(static_cast<std::size_t>(got), most - read.size()));
    }
  } catch (const std::bad_alloc&) {
    failed = true;
  }
  ::close(fd);
  if (failed) return false;
  bytes = std::move(read);
  return true;
}

}  // namespace tagwright
