#pragma once
// The item list's schema and its versions: made in an empty database, brought up from an older
// version, refused where it is newer or no item list at all.
#include <QSqlDatabase>

#include "common/Problem.h"

namespace tagwright {

class StoreConnection;

// The schema's version where this program knows it (0 for an empty database); a database of
// something else or of a newer schema is refused. Reads only.
MaybeProblem KnownVersion(const StoreConnection& store, const QSqlDatabase& db, int& version);

// Creates the schema, or brings an older one up, in one transaction under a lock: a file's
// write lock (taken even where nothing is to be done, so that a file that cannot be written
// is told at once), a server's advisory lock.
MaybeProblem PrepareSchema(StoreConnection& store, QSqlDatabase& db);

}  // namespace tagwright
