#include "items/ServerAddress.h"

#include <libpq-fe.h>

#include <algorithm>
#include <map>

#include "items/StoreProblems.h"

namespace tagwright {
namespace {

// Single-quoted for a libpq connection string.
std::string Quoted(const std::string& value) {
  std::string quoted = "'";
  for (char c : value) {
    if (c == '\'' || c == '\\') quoted.push_back('\\');
    quoted.push_back(c);
  }
  return quoted + "'";
}

}  // namespace

std::string MaskedAddress(std::string text) {
  // "scheme://user:PASSWORD@host": the user's part ends at the authority's last "@".
  for (std::size_t at = text.find("://"); at != std::string::npos; at = text.find("://", at + 3)) {
    const std::size_t user = at + 3;
    const std::size_t end = std::min(text.find_first_of("/?\" \n", user), text.size());
    const std::size_t sign = text.rfind('@', end);
    if (sign == std::string::npos || sign < user) continue;
    const std::size_t colon = text.find(':', user);
    if (colon < sign) text.replace(colon + 1, sign - colon - 1, "***");
  }
  // "?password=PASSWORD&..." and "&password=PASSWORD"
  for (std::size_t at = text.find("password="); at != std::string::npos; at = text.find("password=", at + 1)) {
    if (at == 0 || (text[at - 1] != '?' && text[at - 1] != '&')) continue;
    const std::size_t value = at + 9;
    const std::size_t end = std::min(text.find_first_of("&\" \n", value), text.size());
    text.replace(value, end - value, "***");
  }
  return text;
}

MaybeProblem ServerConnection(const std::string& uri, std::string& connection) {
  char* error = nullptr;
  PQconninfoOption* options = PQconninfoParse(uri.c_str(), &error);
  if (options == nullptr) {
    std::string why = error != nullptr ? error : "out of memory";
    PQfreemem(error);
    while (!why.empty() && why.back() == '\n') why.pop_back();
    return Refused(MaskedAddress(uri), "opened", MaskedAddress(why));
  }
  std::map<std::string, std::string> given;
  for (const PQconninfoOption* o = options; o->keyword != nullptr; ++o)
    if (o->val != nullptr && *o->val != '\0') given[o->keyword] = o->val;
  PQconninfoFree(options);
  if (given.count("password"))
    return Refused(MaskedAddress(uri), "opened",
                   "it holds a password; keep the password in ~/.pgpass (or PGPASSWORD, or a service file) instead");
  // Down or silent servers are told within seconds; a statement the server does not finish
  // in time is stopped by the server itself.
  given.try_emplace("connect_timeout", "5");
  given.try_emplace("application_name", "Tagwright");
  given.try_emplace("keepalives_idle", "10");
  given.try_emplace("keepalives_interval", "5");
  given.try_emplace("keepalives_count", "2");
  given.try_emplace("tcp_user_timeout", "15000");
  std::string& serverOptions = given["options"];
  serverOptions += std::string(serverOptions.empty() ? "" : " ") + "-c statement_timeout=15000 -c lock_timeout=10000";
  connection.clear();
  for (const auto& [key, value] : given) {
    // Qt's driver takes ";" between options.
    if (value.find(';') != std::string::npos)
      return Refused(MaskedAddress(uri), "opened", "its " + key + " holds a \";\", which the connection cannot carry");
    connection += (connection.empty() ? "" : " ") + key + "=" + Quoted(value);
  }
  return std::nullopt;
}

}  // namespace tagwright
