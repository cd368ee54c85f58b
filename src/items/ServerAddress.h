#pragma once
// A PostgreSQL server's address as the operator names it (a libpq URI), and the connection
// Tagwright makes of it: bounded in time where the URI says nothing of it, and never with a
// password, which belongs in libpq's own places (~/.pgpass, PGPASSWORD, a service file).
#include <chrono>
#include <map>
#include <string>

#include "common/Problem.h"

namespace tagwright {

// A server's URI as the operator may read it: a password in it shown as "***", however the URI
// spells it (a key in any case or percent-encoded, "sslpassword", the user's "user:password@").
std::string MaskedAddress(std::string text);

// The connection string (libpq's "key='value' ..." form) for a server's URI; a URI that libpq
// cannot read or that holds a password is a problem (reason Database) that shows no password.
// The program's bounds on the server's side ("-c statement_timeout=15000 -c lock_timeout=10000")
// come before the URI's own options, and a bound the URI's options set is left out: its own
// value holds.
MaybeProblem ServerConnection(const std::string& uri, std::string& connection);

// The settings a connection's server options make ("-c name=value", "-cname=value",
// "--name=value", as the server reads them: words split at white space that no backslash
// escapes, a "-" in a name taken as "_"), by name in lower case; the last of a name holds.
std::map<std::string, std::string> OptionSettings(const std::string& options);

// The statement_timeout the server runs a connection of this URI under: the URI's own, else the
// program's 15 s; zero where the URI turns it off.
std::chrono::milliseconds ServerStatementTimeout(const std::string& uri);

}  // namespace tagwright
