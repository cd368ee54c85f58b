#pragma once
// A PostgreSQL server's address as the operator names it (a libpq URI), and the connection
// Tagwright makes of it: bounded in time where the URI says nothing of it, and never with a
// password, which belongs in libpq's own places (~/.pgpass, PGPASSWORD, a service file).
#include <string>

#include "common/Problem.h"

namespace tagwright {

// A server's URI as the operator may read it: a password in it shown as "***".
std::string MaskedAddress(std::string text);

// The connection string (libpq's "key='value' ..." form) for a server's URI; a URI that libpq
// cannot read or that holds a password is a problem (reason Database) that shows no password.
MaybeProblem ServerConnection(const std::string& uri, std::string& connection);

}  // namespace tagwright
