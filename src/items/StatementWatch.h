#pragma once
// The program's own bound on what it asks of an item server. The server's statement_timeout
// stops a slow statement, but a server that stopped answering (frozen, or one that took the login
// and then nothing) never applies it, and its machine still answers TCP's keepalives: libpq would
// wait for ever. A watch stands around each action of a store on a server; where the server has
// given no answer for the watch's limit (its statement_timeout and a second), one watchdog thread
// for all stores sends the server a cancel, and where the action still waits two seconds later
// it shuts the connection's socket, so that libpq's wait ends as a failure. The action then says
// that the item server does not answer, and the next one connects again.
#include <QSqlDatabase>

#include <chrono>
#include <memory>
#include <string>

#include "common/Problem.h"

typedef struct pg_conn PGconn;

namespace tagwright {

// libpq's connection under a Qt database of the QPSQL driver; null for a file or a database
// that is not open.
PGconn* ServerHandle(const QSqlDatabase& db);

// Where the server connection's transaction stands once the statement it ran has ended (what
// is left of the answer of a failed read, which Qt's driver takes row by row, is let go); None
// for a file or a connection lost.
enum class ServerTransaction { None, Idle, Open, Aborted };
ServerTransaction SettledTransaction(const QSqlDatabase& db);

class StatementWatch {
 public:
  StatementWatch();
  ~StatementWatch();
  StatementWatch(const StatementWatch&) = delete;
  StatementWatch& operator=(const StatementWatch&) = delete;

  // The statement_timeout the server runs the connection under (zero: none, and then no watch):
  // the watch waits for an answer that long and a second more.
  void Bound(std::chrono::milliseconds serverTimeout);

  // Watches while it stands: the statements on db's open connection (each answer the server
  // gives starts the limit again), or, opening, Qt's making of the connection in db.open() (the
  // limit counted from the login). One inside another adds nothing to the outer one.
  class Armed {
   public:
    Armed(StatementWatch& watch, const QSqlDatabase& db, bool opening = false);
    ~Armed();
    Armed(const Armed&) = delete;
    Armed& operator=(const Armed&) = delete;

   private:
    StatementWatch& watch_;
  };

  // Whether an action is being watched now (a connection is not made again inside one).
  bool Watching() const { return depth_ > 0; }
  // Whether the watch stopped the last action watched (until the next begins).
  bool Stopped() const;
  // "LOCATION: the item server does not answer (...)" (reason Database).
  Problem Unanswered(const std::string& location) const;

  struct State;

 private:
  void Arm(const QSqlDatabase& db, bool opening);
  void Disarm();

  std::chrono::milliseconds limit_{0};
  int depth_ = 0;
  bool registered_ = false;
  std::unique_ptr<State> state_;
};

}  // namespace tagwright
