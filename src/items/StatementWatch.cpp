#include "items/StatementWatch.h"

#include <libpq-events.h>
#include <libpq-fe.h>
#include <sys/socket.h>
#include <QSqlDriver>
#include <QVariant>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace tagwright {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

namespace {

// A second above the server's statement_timeout: the server's own word comes first where it can.
constexpr std::chrono::milliseconds kAboveServer = 1s;
// From the cancel to the shutting of the socket.
constexpr std::chrono::milliseconds kGrace = 2s;
// How often Qt's making of a connection is looked at, and how long its connection must stand
// before the watch takes it as made (Qt drops one that failed at once).
constexpr std::chrono::milliseconds kLook = 250ms;
constexpr std::chrono::milliseconds kStanding = 1s;
// Cancels on their way at once, at most (a silent server may keep each waiting).
constexpr int kCancelsAtOnce = 4;

PGconn* DriverHandle(const QSqlDriver* driver) {
  if (driver == nullptr) return nullptr;
  const QVariant handle = driver->handle();
  if (!handle.isValid() || qstrcmp(handle.typeName(), "pg_conn*") != 0) return nullptr;
  return *static_cast<PGconn* const*>(handle.data());
}

// The server's notices ("there is no transaction in progress") are no word for the operator;
// libpq would write them to standard error.
void Unheard(void*, const char*) {}

// Sends the server libpq's cancel of what the connection runs, on a thread of its own: libpq
// waits there until the server closes the cancel's connection, which a silent one never does.
void SendCancel(PGcancel* cancel) {
  static std::atomic<int> sending{0};
  if (cancel == nullptr) return;
  if (sending.fetch_add(1) >= kCancelsAtOnce) {
    --sending;
    PQfreeCancel(cancel);
    return;
  }
  try {
    std::thread([cancel] {
      char why[256];
      PQcancel(cancel, why, sizeof why);
      PQfreeCancel(cancel);
      --sending;
    }).detach();
  } catch (const std::system_error&) {
    --sending;
    PQfreeCancel(cancel);
  }
}

}  // namespace

struct StatementWatch::State {
  enum class Step { Waiting, Cancelled, Shut };

  std::atomic<bool> stopped{false};
  std::chrono::milliseconds limit{0};
  // The connection watched; while Qt makes it (opening), read from its driver.
  PGconn* connection = nullptr;
  const QSqlDriver* driver = nullptr;
  PGcancel* cancel = nullptr;
  int socket = -1;
  // The server's last answer (or the arming, or the login); the limit runs from it.
  Clock::time_point answered;
  // Opening: the connection last read from the driver, and since when it has been there.
  PGconn* seen = nullptr;
  Clock::time_point seenSince;
  Step step = Step::Waiting;
  Clock::time_point cancelled;

  // Takes the connection: its cancel and its socket, read while nothing else uses it.
  void Take(PGconn* made) {
    connection = made;
    cancel = PQgetCancel(made);
    socket = PQsocket(made);
  }
};

namespace {

// One thread for every watch of the program, sleeping until the first limit.
class Watchdog {
 public:
  // It lives as long as the program: a store may be closed during the program's own ending.
  static Watchdog& Get() {
    static Watchdog* dog = new Watchdog;
    return *dog;
  }

  void Add(StatementWatch::State* state) {
    std::lock_guard lock(mutex_);
    watched_.push_back(state);
    wake_.notify_one();
  }

  void Remove(StatementWatch::State* state) {
    std::lock_guard lock(mutex_);
    watched_.erase(std::remove(watched_.begin(), watched_.end(), state), watched_.end());
    PQfreeCancel(state->cancel);
    state->cancel = nullptr;
  }

  // An answer of the server on that connection: its watch's limit runs from now.
  void Answered(const PGconn* connection) {
    std::lock_guard lock(mutex_);
    for (StatementWatch::State* state : watched_)
      if (state->connection == connection && state->step == StatementWatch::State::Step::Waiting)
        state->answered = Clock::now();
  }

 private:
  Watchdog() {
    std::thread([this] { Run(); }).detach();
  }

  void Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      const Clock::time_point now = Clock::now();
      Clock::time_point next = Clock::time_point::max();
      for (StatementWatch::State* state : watched_) next = std::min(next, Look(*state, now));
      if (next == Clock::time_point::max())
        wake_.wait(lock);
      else
        wake_.wait_until(lock, next);
    }
  }

  // Does what is due for one watch; gives when to look at it again.
  static Clock::time_point Look(StatementWatch::State& state, Clock::time_point now) {
    using Step = StatementWatch::State::Step;
    if (state.step == Step::Waiting && state.connection == nullptr) {
      // Qt makes its connection inside db.open() and asks the server a few things at once: the
      // connection is read from its driver, and taken once it has stood for a while (one whose
      // login failed is dropped by the driver at once). Its pointer, once there, stays put until
      // open() returns, and the watch is gone before that.
      PGconn* made = DriverHandle(state.driver);
      if (made != state.seen) {
        state.seen = made;
        state.seenSince = now;
      }
      if (made == nullptr || now - state.seenSince < kStanding) return now + kLook;
      state.Take(made);
      state.answered = state.seenSince;
    }
    switch (state.step) {
      case Step::Waiting:
        if (now < state.answered + state.limit) return state.answered + state.limit;
        state.stopped = true;
        SendCancel(state.cancel);
        state.cancel = nullptr;
        state.step = Step::Cancelled;
        state.cancelled = now;
        return now + kGrace;
      case Step::Cancelled:
        if (now < state.cancelled + kGrace) return state.cancelled + kGrace;
        // libpq's wait on the socket ends, as a connection the server dropped.
        if (state.socket >= 0) ::shutdown(state.socket, SHUT_RDWR);
        state.step = Step::Shut;
        return Clock::time_point::max();
      case Step::Shut: break;
    }
    return Clock::time_point::max();
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<StatementWatch::State*> watched_;
};

// libpq's word of each answer (a result, or a row of one read row by row).
int OnEvent(PGEventId id, void* info, void*) {
  if (id == PGEVT_RESULTCREATE) Watchdog::Get().Answered(static_cast<PGEventResultCreate*>(info)->conn);
  return 1;
}

std::string Seconds(std::chrono::milliseconds time) {
  const long long ms = time.count();
  std::string text = std::to_string(ms / 1000);
  if (ms % 1000 != 0) text += "." + std::to_string(ms % 1000 / 100);
  return text + " s";
}

}  // namespace

PGconn* ServerHandle(const QSqlDatabase& db) {
  if (!db.isValid() || !db.isOpen()) return nullptr;
  return DriverHandle(db.driver());
}

ServerTransaction SettledTransaction(const QSqlDatabase& db) {
  PGconn* connection = ServerHandle(db);
  if (connection == nullptr) return ServerTransaction::None;
  if (PQtransactionStatus(connection) == PQTRANS_ACTIVE)
    while (PGresult* rest = PQgetResult(connection)) PQclear(rest);
  switch (PQtransactionStatus(connection)) {
    case PQTRANS_IDLE: return ServerTransaction::Idle;
    case PQTRANS_ACTIVE:
    case PQTRANS_INTRANS: return ServerTransaction::Open;
    case PQTRANS_INERROR: return ServerTransaction::Aborted;
    case PQTRANS_UNKNOWN: break;
  }
  return ServerTransaction::None;
}

StatementWatch::StatementWatch() : state_(std::make_unique<State>()) {}

StatementWatch::~StatementWatch() {
  if (registered_) Watchdog::Get().Remove(state_.get());
}

void StatementWatch::Bound(std::chrono::milliseconds serverTimeout) {
  limit_ = serverTimeout > 0ms ? serverTimeout + kAboveServer : 0ms;
}

bool StatementWatch::Stopped() const { return state_->stopped.load(); }

Problem StatementWatch::Unanswered(const std::string& location) const {
  return Problem{Problem::Reason::Database, location +
                                                ": the item server does not answer (the statement was stopped after " +
                                                Seconds(limit_) + "; the next action tries again)"};
}

StatementWatch::Armed::Armed(StatementWatch& watch, const QSqlDatabase& db, bool opening) : watch_(watch) {
  watch_.Arm(db, opening);
}

StatementWatch::Armed::~Armed() { watch_.Disarm(); }

void StatementWatch::Arm(const QSqlDatabase& db, bool opening) {
  if (depth_++ > 0) return;
  state_->stopped = false;
  PGconn* connection = opening ? nullptr : ServerHandle(db);
  if (connection != nullptr) {
    PQsetNoticeProcessor(connection, Unheard, nullptr);
    // Once per connection: libpq refuses a second registration of the same procedure.
    PQregisterEventProc(connection, OnEvent, "tagwright-statement-watch", nullptr);
  }
  if (limit_ <= 0ms || (!opening && connection == nullptr)) return;
  State& state = *state_;
  state.limit = limit_;
  state.connection = nullptr;
  state.cancel = nullptr;
  state.socket = -1;
  state.driver = opening && db.isValid() ? db.driver() : nullptr;
  state.seen = nullptr;
  state.step = State::Step::Waiting;
  state.answered = state.seenSince = Clock::now();
  if (connection != nullptr) state.Take(connection);
  Watchdog::Get().Add(&state);
  registered_ = true;
}

void StatementWatch::Disarm() {
  if (--depth_ > 0 || !registered_) return;
  Watchdog::Get().Remove(state_.get());
  registered_ = false;
}

}  // namespace tagwright
