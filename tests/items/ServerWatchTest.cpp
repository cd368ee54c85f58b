// A server that stops answering after the login: a listener of the test's own that logs libpq
// in and then reads and never answers, and the tests' own server with the backend of the store's
// connection frozen (SIGSTOP). Neither applies its statement_timeout nor closes the connection;
// the program's own watch tells each within seconds, and the next action after the server is
// back works again.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <thread>

#include "ItemsTestFolder.h"
#include "items/ItemImport.h"

namespace tagwright {
namespace {

using Seconds = std::chrono::duration<double>;

// The program's own limit at the server's 15 s, the cancel's two seconds, and room to spare.
constexpr double kDefaultBound = 20;

// A PostgreSQL server as far as the login: it answers an SSL or GSS request with "N" and a
// start-up with AuthenticationOk, the parameters libpq reads, the backend's key and
// ReadyForQuery; then it reads what comes and never answers. A cancel it takes and keeps.
class SilentServer {
 public:
  SilentServer() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        ::listen(listener_, 8) != 0 || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
      ADD_FAILURE() << "no listener: " << std::strerror(errno);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  ~SilentServer() {
    stop_ = true;
    thread_.join();
    ::close(listener_);
  }
  SilentServer(const SilentServer&) = delete;
  SilentServer& operator=(const SilentServer&) = delete;

  int Port() const { return port_; }
  // Logins answered, and messages read after one (queries never answered).
  int Logins() const { return logins_; }
  int Unanswered() const { return unanswered_; }

 private:
  struct Peer {
    int socket;
    bool loggedIn = false;
    std::string bytes;
  };

  static void Put32(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
  }
  static std::uint32_t Get32(const std::string& in, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(in[at + i]);
    return value;
  }
  static void Message(std::string& out, char type, const std::string& body) {
    out.push_back(type);
    Put32(out, static_cast<std::uint32_t>(body.size() + 4));
    out += body;
  }

  // Answers what the peer has sent whole.
  void Take(Peer& peer) {
    for (;;) {
      if (peer.loggedIn) {
        // Type, then the length of the rest.
        if (peer.bytes.size() < 5 || peer.bytes.size() < 1 + Get32(peer.bytes, 1)) return;
        peer.bytes.erase(0, 1 + Get32(peer.bytes, 1));
        ++unanswered_;
        continue;
      }
      if (peer.bytes.size() < 8 || peer.bytes.size() < Get32(peer.bytes, 0)) return;
      const std::uint32_t length = Get32(peer.bytes, 0), code = Get32(peer.bytes, 4);
      peer.bytes.erase(0, length);
      std::string answer;
      if (code == 80877103 || code == 80877104) {  // SSLRequest, GSSENCRequest
        answer = "N";
      } else if (code == 196608) {  // StartupMessage, protocol 3.0
        Message(answer, 'R', std::string(4, '\0'));
        for (const auto& [name, value] : {std::pair{"server_version", "15.0"},
                                          {"client_encoding", "UTF8"},
                                          {"standard_conforming_strings", "on"},
                                          {"integer_datetimes", "on"},
                                          {"DateStyle", "ISO, MDY"}})
          Message(answer, 'S', std::string(name) + '\0' + value + '\0');
        std::string key;
        Put32(key, 4242);
        Put32(key, 1234567);
        Message(answer, 'K', key);
        Message(answer, 'Z', "I");
        peer.loggedIn = true;
        ++logins_;
      } else {  // a CancelRequest: taken, and never acted on
        continue;
      }
      if (::send(peer.socket, answer.data(), answer.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(answer.size()))
        return;
    }
  }

  void Serve() {
    std::vector<Peer> peers;
    while (!stop_) {
      std::vector<pollfd> fds{{listener_, POLLIN, 0}};
      for (const Peer& peer : peers) fds.push_back({peer.socket, POLLIN, 0});
      if (::poll(fds.data(), fds.size(), 100) <= 0) continue;
      if (fds[0].revents & POLLIN) {
        const int socket = ::accept(listener_, nullptr, nullptr);
        if (socket >= 0) peers.push_back({socket, false, {}});
      }
      for (std::size_t i = 1; i < fds.size(); ++i) {
        if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        Peer& peer = peers[i - 1];
        char buffer[4096];
        const ssize_t got = ::recv(peer.socket, buffer, sizeof buffer, 0);
        if (got <= 0) {
          ::close(peer.socket);
          peer.socket = -1;
          continue;
        }
        peer.bytes.append(buffer, static_cast<std::size_t>(got));
        Take(peer);
      }
      std::erase_if(peers, [](const Peer& peer) { return peer.socket < 0; });
    }
    for (const Peer& peer : peers) ::close(peer.socket);
  }

  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> logins_{0}, unanswered_{0};
  std::thread thread_;
};

class ServerWatchTest : public ItemsTest {
 protected:
  void TearDown() override {
    // The frozen backends go on (and end, their connection gone) before their databases go.
    for (const pid_t pid : frozen_) ::kill(pid, SIGCONT);
    for (const std::string& uri : databases_) DropServerDatabase(uri);
    ItemsTest::TearDown();
  }

  // Times an action on the store: it gives a problem within bound seconds.
  template <typename Action>
  MaybeProblem Timed(double bound, Action action) {
    const auto start = std::chrono::steady_clock::now();
    MaybeProblem problem = action();
    const double took = Seconds(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(took, bound) << (problem ? problem->text : "no problem");
    return problem;
  }

  // A list of n items in a database of the test's own on the tests' server; query ends the URI.
  std::string Stocked(int n, ItemStore& store, const std::string& query = "") {
    databases_.push_back(NewServerDatabase("items_watch"));
    const std::string location = databases_.back() + query;
    EXPECT_EQ(store.Open(location), std::nullopt);
    StockItems(store, n);
    return location;
  }

  // Freezes the server's backend of the store's connection (the one connection of its
  // database that calls itself Tagwright), as a server that stops would be.
  void Freeze(const std::string& location) {
    const std::string uri = location.substr(0, location.find('?'));
    const std::string database = uri.substr(uri.rfind('/') + 1);
    const QVariant pid =
        RunSqlAt(TestServer(), {"SELECT pid FROM pg_stat_activity WHERE datname = '" + database +
                                "' AND application_name = 'Tagwright' ORDER BY backend_start DESC LIMIT 1"});
    ASSERT_TRUE(pid.isValid()) << "no backend of the store's connection";
    frozen_.push_back(static_cast<pid_t>(pid.toInt()));
    ASSERT_EQ(::kill(frozen_.back(), SIGSTOP), 0) << std::strerror(errno);
  }

  void Thaw() {
    for (const pid_t pid : frozen_) ::kill(pid, SIGCONT);
    frozen_.clear();
  }

  static void ExpectUnanswered(const MaybeProblem& problem, const std::string& location, const std::string& after) {
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->reason, Problem::Reason::Database);
    EXPECT_EQ(problem->text, location + ": the item server does not answer (the statement was stopped after " + after +
                                 "; the next action tries again)");
  }

  std::vector<std::string> databases_;
  std::vector<pid_t> frozen_;
};

// The listener logs the store in and then answers nothing: opening is given up within the bound,
// with the operator's sentence, not left waiting.
TEST_F(ServerWatchTest, AServerSilentAfterTheLoginIsToldWithinSeconds) {
  SilentServer silent;
  const std::string location = "postgresql://tagwright@127.0.0.1:" + std::to_string(silent.Port()) + "/items";
  ItemStore store;
  const MaybeProblem problem = Timed(kDefaultBound, [&] { return store.Open(location); });
  ExpectUnanswered(problem, location, "16 s");
  EXPECT_FALSE(store.IsOpen());
  EXPECT_GE(silent.Logins(), 1);
  EXPECT_GE(silent.Unanswered(), 1);
}

// The server's backend freezes between two actions: the next read waits on a server that neither
// answers nor drops the connection, and is stopped within the bound; once the backend goes on,
// the next read connects again and reads.
TEST_F(ServerWatchTest, AFrozenServerIsToldWithinSeconds) {
  ItemStore store;
  const std::string location = Stocked(10, store);
  Freeze(location);
  std::vector<std::int64_t> ids;
  ExpectUnanswered(Timed(kDefaultBound, [&] { return store.AllIds(ItemOrder::Id, ids); }), location, "16 s");
  Thaw();
  ASSERT_EQ(store.AllIds(ItemOrder::Id, ids), std::nullopt);
  EXPECT_EQ(ids.size(), 10u);
}

// The URI's own statement_timeout sets the watch's limit (it and a second): each kind of action
// on a frozen backend is stopped that much sooner, and the list is as it was.
TEST_F(ServerWatchTest, TheURIsStatementTimeoutBoundsEachAction) {
  ItemStore store(Clock());
  const std::string location = Stocked(10, store, "?options=-c%20statement_timeout%3D2000");
  std::vector<std::int64_t> ids;
  ASSERT_EQ(store.AllIds(ItemOrder::Id, ids), std::nullopt);
  std::vector<Item> stored;
  ASSERT_EQ(store.All(stored), std::nullopt);
  ImportPlan plan;
  ASSERT_EQ(PlanImport("stock_no,item_name\nS1,Changed\nN1,New\n", "shop.csv", stored, {}, plan), std::nullopt);
  const std::pair<const char*, std::function<MaybeProblem()>> kActions[] = {
      {"a read",
       [&] {
         std::vector<std::int64_t> read;
         return store.AllIds(ItemOrder::Id, read);
       }},
      {"a run's read",
       [&] {
         if (MaybeProblem problem = store.BeginReading()) return problem;
         std::vector<Item> items;
         MaybeProblem problem = store.FetchByIds(ids, items);
         store.EndReading();
         return problem;
       }},
      {"a change",
       [&] {
         Item item = stored[0];
         item.name = "Changed";
         return store.Update(item);
       }},
      {"an import", [&] { return store.Apply(plan); }},
      {"a print mark", [&] { return store.MarkPrinted(ids); }},
  };
  for (const auto& [what, action] : kActions) {
    SCOPED_TRACE(what);
    // The connection the last action lost is made again first, then its backend frozen.
    std::int64_t count = 0;
    ASSERT_EQ(store.Count(count), std::nullopt);
    Freeze(location);
    ExpectUnanswered(Timed(8, action), location, "3 s");
    Thaw();
  }
  std::vector<Item> items;
  ASSERT_EQ(store.All(items), std::nullopt);
  ASSERT_EQ(items.size(), 10u);
  for (const Item& item : items) EXPECT_EQ(item.name.rfind("Item ", 0), 0u) << item.name;
  std::vector<std::int64_t> changed;
  ASSERT_EQ(store.ChangedSincePrintedIds(changed), std::nullopt);
  EXPECT_EQ(changed.size(), 10u);
}

}  // namespace
}  // namespace tagwright
