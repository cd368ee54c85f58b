#pragma once
// The benchmark's own memory, as the kernel counts it: for measuring what one piece of work
// holds at most.
#include <fstream>
#include <string>

namespace tagwright::bench {

// A line of /proc/self/status in KiB ("VmRSS", "VmHWM"); -1 where it cannot be read.
inline long StatusKiB(const std::string& key) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind(key + ":", 0) == 0) return std::stol(line.substr(key.size() + 1));
  return -1;
}

// Sets the peak resident size back to the present one (Linux 4.0 on).
inline bool ResetPeak() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
  clear.flush();
  return static_cast<bool>(clear);
}

}  // namespace tagwright::bench
