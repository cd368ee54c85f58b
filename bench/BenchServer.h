#pragma once
// The benchmarks of the item list on a PostgreSQL server: TAGWRIGHT_BENCH_SERVER names its
// maintenance database ("postgresql://tagwright@127.0.0.1:PORT/postgres", as
// bench/items-on-postgres.sh sets it); a benchmark makes a new database there for each list.
#include <cstdlib>
#include <optional>
#include <string>

namespace tagwright::bench {

inline std::optional<std::string> BenchServer() {
  const char* uri = std::getenv("TAGWRIGHT_BENCH_SERVER");
  if (uri == nullptr || *uri == '\0') return std::nullopt;
  return std::string(uri);
}

// A new, empty database of that name on the server (an older one dropped); its URI, or empty
// where psql failed.
inline std::string NewServerDatabase(const std::string& server, const std::string& name) {
  const std::string command = "psql -q -v ON_ERROR_STOP=1 '" + server + "' -c 'DROP DATABASE IF EXISTS " + name +
                              " WITH (FORCE)' -c 'CREATE DATABASE " + name + "' >/dev/null";
  if (std::system(command.c_str()) != 0) return {};
  return server.substr(0, server.rfind('/') + 1) + name;
}

}  // namespace tagwright::bench
