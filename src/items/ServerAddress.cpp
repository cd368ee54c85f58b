#include "items/ServerAddress.h"

#include <libpq-fe.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <string_view>
#include <utility>
#include <vector>

#include "items/StoreProblems.h"

namespace tagwright {
namespace {

// The program's bounds of a statement on the server, where the URI's options set none.
constexpr std::pair<const char*, const char*> kServerBounds[] = {
    {"statement_timeout", "15000"},
    {"lock_timeout", "10000"},
};
constexpr std::chrono::milliseconds kStatementTimeout{15000};

// Single-quoted for a libpq connection string.
std::string Quoted(const std::string& value) {
  std::string quoted = "'";
  for (char c : value) {
    if (c == '\'' || c == '\\') quoted.push_back('\\');
    quoted.push_back(c);
  }
  return quoted + "'";
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// "%xx" decoded, as libpq decodes a URI's parts; a "%" that starts no such pair stays.
std::string Decoded(std::string_view text) {
  std::string decoded;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 && HexDigit(text[i + 2]) >= 0) {
      decoded.push_back(static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2])));
      i += 2;
    } else {
      decoded.push_back(text[i]);
    }
  }
  return decoded;
}

// Whether a URI's query key names a password libpq takes ("password", "sslpassword"), however
// it is spelt.
bool IsPasswordKey(std::string_view key) { return Lower(Decoded(key)).ends_with("password"); }

// Where the passwords of the URIs in a text stand, as [begin, end) ranges: the user's
// "user:PASSWORD@" (up to the last "@" before the path, the widest that libpq or a reader may
// take), and the values of query keys that name one (up to the next "&", else the text's end).
std::vector<std::pair<std::size_t, std::size_t>> PasswordRanges(std::string_view text) {
  std::vector<std::pair<std::size_t, std::size_t>> ranges;
  for (std::size_t at = text.find("://"); at != std::string_view::npos; at = text.find("://", at + 3)) {
    const std::size_t user = at + 3;
    const std::size_t end = std::min(text.find('/', user), text.size());
    const std::size_t sign = text.rfind('@', end);
    if (sign == std::string_view::npos || sign < user) continue;
    const std::size_t colon = text.find(':', user);
    if (colon < sign) ranges.emplace_back(colon + 1, sign);
  }
  for (std::size_t at = text.find_first_of("?&"); at != std::string_view::npos; at = text.find_first_of("?&", at + 1)) {
    const std::size_t key = at + 1;
    const std::size_t sign = text.find_first_of("=&?", key);
    if (sign == std::string_view::npos || text[sign] != '=' || !IsPasswordKey(text.substr(key, sign - key))) continue;
    ranges.emplace_back(sign + 1, std::min(text.find('&', sign + 1), text.size()));
  }
  return ranges;
}

// libpq's word on a URI it cannot read may quote a part of it alone ("invalid percent-encoded
// token: ..."): every password the URI holds, as written and decoded, is masked there too.
std::string WithoutPasswords(std::string text, const std::string& uri) {
  for (const auto& [begin, end] : PasswordRanges(uri)) {
    for (const std::string& secret : {uri.substr(begin, end - begin), Decoded(uri.substr(begin, end - begin))}) {
      if (secret.empty()) continue;
      for (std::size_t at = text.find(secret); at != std::string::npos; at = text.find(secret, at + 3))
        text.replace(at, secret.size(), "***");
    }
  }
  return MaskedAddress(std::move(text));
}

// A time setting as the server reads it ("15000", "15s", "1.5 min"), in milliseconds; -1 where
// it is none.
double Milliseconds(std::string_view value) {
  while (!value.empty() && std::isspace(static_cast<unsigned char>(value.front()))) value.remove_prefix(1);
  double number = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
  if (error != std::errc() || !std::isfinite(number) || number < 0) return -1;
  std::string unit(end, value.data() + value.size());
  unit.erase(std::remove_if(unit.begin(), unit.end(), [](unsigned char c) { return std::isspace(c); }), unit.end());
  static const std::pair<const char*, double> kUnits[] = {
      {"", 1}, {"us", 0.001}, {"ms", 1}, {"s", 1000}, {"min", 60'000}, {"h", 3'600'000}, {"d", 86'400'000}};
  for (const auto& [name, factor] : kUnits)
    if (unit == name) return number * factor;
  return -1;
}

}  // namespace

std::string MaskedAddress(std::string text) {
  std::vector<std::pair<std::size_t, std::size_t>> ranges = PasswordRanges(text);
  // Ranges that overlap are masked as one, from the last to the first, so that each still stands
  // where it was found.
  std::sort(ranges.begin(), ranges.end());
  std::vector<std::pair<std::size_t, std::size_t>> masked;
  for (const auto& range : ranges) {
    if (!masked.empty() && range.first <= masked.back().second)
      masked.back().second = std::max(masked.back().second, range.second);
    else
      masked.push_back(range);
  }
  for (auto it = masked.rbegin(); it != masked.rend(); ++it) text.replace(it->first, it->second - it->first, "***");
  return text;
}

std::map<std::string, std::string> OptionSettings(const std::string& options) {
  std::vector<std::string> words(1);
  for (std::size_t i = 0; i < options.size(); ++i) {
    if (options[i] == '\\' && i + 1 < options.size()) {
      words.back().push_back(options[++i]);
    } else if (std::isspace(static_cast<unsigned char>(options[i]))) {
      if (!words.back().empty()) words.emplace_back();
    } else {
      words.back().push_back(options[i]);
    }
  }
  std::map<std::string, std::string> settings;
  for (std::size_t i = 0; i < words.size(); ++i) {
    std::string setting;
    if (words[i] == "-c" && i + 1 < words.size()) {
      setting = words[++i];
    } else if (words[i].starts_with("--") || words[i].starts_with("-c")) {
      setting = words[i].substr(2);
    } else {
      continue;
    }
    const std::size_t sign = setting.find('=');
    if (sign == std::string::npos) continue;
    std::string name = Lower(setting.substr(0, sign));
    std::replace(name.begin(), name.end(), '-', '_');
    settings[name] = setting.substr(sign + 1);
  }
  return settings;
}

MaybeProblem ServerConnection(const std::string& uri, std::string& connection) {
  char* error = nullptr;
  PQconninfoOption* options = PQconninfoParse(uri.c_str(), &error);
  if (options == nullptr) {
    std::string why = error != nullptr ? error : "out of memory";
    PQfreemem(error);
    while (!why.empty() && why.back() == '\n') why.pop_back();
    return Refused(MaskedAddress(uri), "opened", WithoutPasswords(why, uri));
  }
  std::map<std::string, std::string> given;
  for (const PQconninfoOption* o = options; o->keyword != nullptr; ++o)
    if (o->val != nullptr && *o->val != '\0') given[o->keyword] = o->val;
  PQconninfoFree(options);
  if (given.count("password") || given.count("sslpassword"))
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
  // The server takes the last setting of a name: the program's bounds go first, and those the
  // URI's options set are left out.
  std::string& serverOptions = given["options"];
  const std::map<std::string, std::string> own = OptionSettings(serverOptions);
  std::string bounds;
  for (const auto& [name, value] : kServerBounds)
    if (!own.count(name)) bounds += std::string(bounds.empty() ? "" : " ") + "-c " + name + "=" + value;
  serverOptions = bounds + (bounds.empty() || serverOptions.empty() ? "" : " ") + serverOptions;
  connection.clear();
  for (const auto& [key, value] : given) {
    if (value.empty()) continue;
    // Qt's driver takes ";" between options.
    if (value.find(';') != std::string::npos)
      return Refused(MaskedAddress(uri), "opened", "its " + key + " holds a \";\", which the connection cannot carry");
    connection += (connection.empty() ? "" : " ") + key + "=" + Quoted(value);
  }
  return std::nullopt;
}

std::chrono::milliseconds ServerStatementTimeout(const std::string& uri) {
  PQconninfoOption* options = PQconninfoParse(uri.c_str(), nullptr);
  if (options == nullptr) return kStatementTimeout;
  std::string given;
  for (const PQconninfoOption* o = options; o->keyword != nullptr; ++o)
    if (o->val != nullptr && std::string_view(o->keyword) == "options") given = o->val;
  PQconninfoFree(options);
  const std::map<std::string, std::string> settings = OptionSettings(given);
  const auto it = settings.find("statement_timeout");
  if (it == settings.end()) return kStatementTimeout;
  // A value the server cannot read ends the login itself; the program's own stands meanwhile.
  const double ms = Milliseconds(it->second);
  if (ms < 0) return kStatementTimeout;
  return std::chrono::milliseconds(std::llround(std::min(ms, 2147483647.0)));
}

}  // namespace tagwright
