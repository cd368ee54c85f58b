#pragma once
// zint, an independent barcode encoder, run as a child process: its symbols as module rows
// (--dump), for comparing our check characters and bars with it.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/Bytes.h"

extern char** environ;

namespace tagwright::testing::zint {

using tagwright::Code;

// Data for messages: control and high characters as \xNN.
inline std::string Shown(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (Code(c) >= 32 && Code(c) < 127) {
      out += c;
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", Code(c));
      out += buf;
    }
  }
  return out;
}

inline std::string ReadAll(int fd) {
  std::string text;
  char buf[4096];
  for (ssize_t n; (n = read(fd, buf, sizeof buf)) != 0;) {
    if (n < 0) throw std::runtime_error("reading from zint failed");
    text.append(buf, static_cast<std::size_t>(n));
  }
  return text;
}

// Runs zint with --dump; no shell, so data go through byte for byte, blanks, "$" and "\" too.
// zint's messages are small enough for its stderr pipe to wait until stdout is drained.
inline std::pair<int, std::string> RunZint(std::vector<std::string> args, std::string& messages) {
  args.insert(args.begin(), ZINT_EXECUTABLE);
  args.push_back("--dump");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  int out[2], err[2];
  if (pipe(out) != 0 || pipe(err) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  for (int fd : {out[0], out[1], err[0], err[1]}) posix_spawn_file_actions_addclose(&actions, fd);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, ZINT_EXECUTABLE, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  close(err[1]);
  std::string dump;
  if (spawned == 0) {
    dump = ReadAll(out[0]);
    messages = ReadAll(err[0]);
  }
  close(out[0]);
  close(err[0]);
  if (spawned != 0) throw std::runtime_error("cannot start " ZINT_EXECUTABLE);
  int status = 0;
  waitpid(pid, &status, 0);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, dump};
}

// A symbol as zint draws it: per row, one '1' (dark) or '0' (light) per module.
struct Symbol {
  std::vector<std::string> rows;

  std::size_t Width() const { return rows.front().size(); }
  // Columns [from, to) of every row, rows joined by '|'; the pattern of a symbol character.
  std::string Columns(std::size_t from, std::size_t to) const {
    if (from > to || to > Width()) throw std::out_of_range("columns outside the symbol");
    std::string s;
    for (const std::string& row : rows) s += (s.empty() ? "" : "|") + row.substr(from, to - from);
    return s;
  }
  bool operator==(const Symbol&) const = default;
};

// zint's symbol for the arguments; zint refusing them (a wrong check digit, say) is a failure.
inline Symbol Draw(const std::vector<std::string>& args) {
  std::string messages;
  const auto [status, dump] = RunZint(args, messages);
  std::string shown;
  for (const std::string& a : args) shown += " " + Shown(a);
  if (status != 0) throw std::runtime_error("zint" + shown + ": " + messages);
  Symbol s;
  std::string row;
  for (char c : dump + "\n") {
    if (c == '\n') {
      if (!row.empty()) s.rows.push_back(row);
      row.clear();
    } else if (c != ' ') {
      const int nibble = std::stoi(std::string(1, c), nullptr, 16);
      for (int bit = 3; bit >= 0; --bit) row += (nibble >> bit & 1) ? '1' : '0';
    }
  }
  if (s.rows.empty()) throw std::runtime_error("zint" + shown + " drew nothing");
  // The hex rows pad the last nibble with light modules; every symbol here ends in a bar (but
  // Telepen, which is read from its start), so light columns at the right end are dropped.
  std::size_t width = 0;
  for (const std::string& r : s.rows) width = std::max(width, r.find_last_of('1') + 1);
  for (std::string& r : s.rows) r.resize(width, '0');
  return s;
}

}  // namespace tagwright::testing::zint
