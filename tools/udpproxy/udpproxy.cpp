// The lossy UDP proxy's relay: one thread polling every listening and
// upstream socket, a queue of datagrams waiting for their time, and one
// generator per direction drawn the same number of times per datagram, so
// a seed and an order of arrival give the same decisions.
#include "udpproxy.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <queue>
#include <thread>
#include <tuple>

namespace {

// splitmix64: small, fast and the same everywhere.
struct Generator {
  uint64_t state;
  uint64_t Next() {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Keeps the top 53 bits, as many as a double holds exactly, and scales by 2^-53. The result is
  // at least 0 and below 1, so with a strict less-than a rate of 0 never hits and a rate of 1
  // always does.
  double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
};

using Clock = std::chrono::steady_clock;

int64_t MsSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// Listening sockets take loopback; upstream sockets any address, so a target
// elsewhere can be reached.
int MakeSocket(uint32_t address, uint16_t port, std::string* error) {
  int fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    if (error) *error = std::string("socket: ") + std::strerror(errno);
    return -1;
  }
  // Asks for a megabyte each way, so that a burst can wait in the kernel between two passes of the
  // thread. The results are not checked: the socket works with smaller buffers too.
  int size = 1 << 20;
  setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
  setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &size, sizeof size);
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_addr.s_addr = address;
  sa.sin_port = htons(port);
  if (bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) < 0) {
    // The message is built before close, which may change errno.
    if (error) *error = "bind port " + std::to_string(port) + ": " + std::strerror(errno);
    close(fd);
    return -1;
  }
  return fd;
}

uint16_t BoundPort(int fd) {
  sockaddr_in sa{};
  socklen_t len = sizeof sa;
  getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &len);
  return ntohs(sa.sin_port);
}

struct Client {
  uint32_t address;  // network order
  uint16_t port;
  int upstream;      // socket towards the target
};

// A datagram with all that is needed to send it later. Times are milliseconds since the proxy's
// start. from_fd is borrowed: the sockets stay open until the thread has ended. Route, direction
// and client_port name the flow, and the first two also pick the counters.
struct Pending {
  int64_t due_ms;
  uint64_t order;
  int from_fd;
  uint32_t to_address;
  uint16_t to_port;
  int route;
  int direction;
  uint16_t client_port;
  std::vector<uint8_t> bytes;
  // Equal times fall back to the order of scheduling: due 40 with order 7 goes before due 40 with
  // order 8, but after due 39 with order 9.
  bool operator>(const Pending& o) const { return due_ms != o.due_ms ? due_ms > o.due_ms : order > o.order; }
};

struct Held {
  Pending datagram;
  int arrivals_left;
  int64_t since_ms;
};

// A held datagram goes out at the latest this long after it was held, so a
// pause in the traffic does not keep it for ever.
constexpr int64_t kMaxHoldMs = 250;

}  // namespace

// The relay thread and the public functions share this object. The mutex guards clients, counts,
// the queue, held datagrams and the silences; config, listen and start are settled before the
// thread begins and only read while it runs.
struct UdpProxy {
  UdpProxyConfig config;
  Clock::time_point start;
  std::vector<int> listen;
  std::vector<std::vector<Client>> clients;  // per route
  std::vector<UdpProxyCounts> counts;        // route * 2 + direction
  Generator generators[2];
  std::vector<Held> held[2];
  // When each flow's (route, client, direction) last datagram is due: a
  // varying delay keeps a flow's order; reordering is a fault of its own.
  std::map<std::tuple<int, uint16_t, int>, int64_t> last_due;
  // std::greater turns the queue round, so the top is the datagram due first.
  std::priority_queue<Pending, std::vector<Pending>, std::greater<Pending>> queue;
  uint64_t order = 0;
  // Times start at 0, so -1 means no silence is in force.
  int64_t silence_until[2] = {-1, -1};
  uint16_t silenced_client = 0;
  int64_t client_silence_until = -1;
  mutable std::mutex mutex;
  std::atomic<bool> stop{false};
  std::thread thread;

  const UdpProxyFaults& Faults(int direction) const { return direction == UDPPROXY_UP ? config.up : config.down; }

  // Joins the silence asked for at run time with the configured windows. A window includes its
  // start but not its end: start 100 and span 50 cover 100 to 149.
  bool Silenced(int direction, int64_t now) const {
    if (now < silence_until[direction]) return true;
    for (const UdpProxySilence& s : Faults(direction).silences)
      if (now >= s.start_ms && now < static_cast<int64_t>(s.start_ms) + s.span_ms) return true;
    return false;
  }

  // due_ms must be final before this call, since the queue sorts by it. The number given here
  // keeps datagrams with the same time in sequence.
  void Schedule(Pending p) {
    p.order = order++;
    queue.push(std::move(p));
  }

  // One datagram arrived in a direction: the faults decide what becomes of it.
  void Arrive(Pending p, int64_t now) {
    const int direction = p.direction;
    UdpProxyCounts& c = counts[static_cast<size_t>(p.route * 2 + direction)];
    const UdpProxyFaults& f = Faults(direction);
    Generator& g = generators[direction];
    ++c.received;
    // Four draws for every datagram, whatever becomes of it.
    const double lossDraw = g.Unit(), dupDraw = g.Unit(), reorderDraw = g.Unit();
    const uint64_t jitterDraw = g.Next();

    // Datagrams held back count this arrival when it is of their flow.
    std::vector<Pending> released;
    // The countdown drops only for the same route and client, as it is the last part of the
    // condition. A depth of 2 lets one arrival pass and releases on the second. Arrivals that are
    // later silenced or dropped count as well. The index stays put after an erase because the next
    // element has moved into its place.
    for (size_t i = 0; i < held[direction].size();) {
      const Pending& h = held[direction][i].datagram;
      if (h.route == p.route && h.client_port == p.client_port && --held[direction][i].arrivals_left <= 0) {
        released.push_back(std::move(held[direction][i].datagram));
        held[direction].erase(held[direction].begin() + static_cast<std::ptrdiff_t>(i));
      } else {
        ++i;
      }
    }

    // Gives the released datagrams a time even when this one is silenced or dropped.
    int64_t triggerDue = now + f.delay_ms;
    // Silence is judged on arrival, so datagrams already queued still go out. It comes before
    // loss, so a datagram is counted under one of the two at most.
    if (Silenced(direction, now) || (p.client_port == silenced_client && now < client_silence_until)) {
      ++c.silenced;
    } else if (lossDraw < f.loss) {
      ++c.dropped;
    } else {
      // The remainder by jitter_ms + 1 gives 0 to jitter_ms inclusive. With now 1000, delay 100,
      // jitter 20 and a draw of 50, 50 % 21 is 8 and the datagram is due at 1108.
      p.due_ms = now + f.delay_ms + (f.jitter_ms > 0 ? static_cast<int64_t>(jitterDraw % (f.jitter_ms + 1)) : 0);
      // A new flow's entry starts at 0, which holds nothing back.
      int64_t& last = last_due[{p.route, p.client_port, direction}];
      // If the flow's last datagram is due at 1108 and this one would be at 1102, it waits until
      // 1108 too and follows by its order number.
      if (p.due_ms < last) p.due_ms = last;
      last = p.due_ms;
      triggerDue = p.due_ms;
      if (dupDraw < f.duplicate) {
        ++c.duplicated;
        // Queues a copy, so it must come before p is moved away below. The copy keeps its time
        // even when the original is held back.
        Schedule(p);
      }
      if (reorderDraw < f.reorder) {
        ++c.reordered;
        held[direction].push_back(Held{std::move(p), f.reorder_depth, now});
      } else {
        Schedule(std::move(p));
      }
    }
    // Released datagrams go right after this one.
    for (Pending& r : released) {
      // The time set before holding is replaced. As these are scheduled later, they get higher
      // order numbers and follow the arrival when the times are equal.
      r.due_ms = triggerDue;
      Schedule(std::move(r));
    }
  }

  // Catches held datagrams whose flow has gone quiet. They become due at once, without a further
  // delay, so the SendDue that follows in the same pass sends them.
  void ReleaseStale(int64_t now) {
    for (int d = 0; d < 2; ++d) {
      for (size_t i = 0; i < held[d].size();) {
        if (now - held[d][i].since_ms >= kMaxHoldMs) {
          Pending p = std::move(held[d][i].datagram);
          p.due_ms = now;
          Schedule(std::move(p));
          held[d].erase(held[d].begin() + static_cast<std::ptrdiff_t>(i));
        } else {
          ++i;
        }
      }
    }
  }

  // Each due datagram gets one attempt. A failed send is not counted as sent, and the datagram
  // leaves the queue all the same.
  void SendDue(int64_t now) {
    while (!queue.empty() && queue.top().due_ms <= now) {
      // This refers to the queue's own element, so the pop has to wait until its last use.
      const Pending& p = queue.top();
      sockaddr_in to{};
      to.sin_family = AF_INET;
      to.sin_addr.s_addr = p.to_address;
      to.sin_port = htons(p.to_port);
      if (sendto(p.from_fd, p.bytes.data(), p.bytes.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to) >= 0)
        ++counts[static_cast<size_t>(p.route * 2 + p.direction)].sent;
      queue.pop();
    }
  }

  // The pointer goes into the route's vector and holds only until another client is added there.
  Client* FindClient(int route, uint32_t address, uint16_t port) {
    for (Client& c : clients[static_cast<size_t>(route)])
      if (c.address == address && c.port == port) return &c;
    return nullptr;
  }

  // Reads until the non-blocking socket has nothing left or fails, making a client entry for each
  // new sender.
  void ReadListen(int route, int64_t now) {
    const UdpProxyRoute& r = config.routes[static_cast<size_t>(route)];
    // Larger than any UDP payload over IPv4, so no datagram is cut short.
    uint8_t buffer[65536];
    while (true) {
      sockaddr_in from{};
      socklen_t len = sizeof from;
      ssize_t n = recvfrom(listen[static_cast<size_t>(route)], buffer, sizeof buffer, 0,
                           reinterpret_cast<sockaddr*>(&from), &len);
      if (n < 0) return;
      Client* c = FindClient(route, from.sin_addr.s_addr, ntohs(from.sin_port));
      if (c == nullptr) {
        // Each client gets a socket of its own on a free port, so the socket a reply arrives on
        // tells which client it is for.
        int up = MakeSocket(htonl(INADDR_ANY), 0, nullptr);
        if (up < 0) continue;
        clients[static_cast<size_t>(route)].push_back(Client{from.sin_addr.s_addr, ntohs(from.sin_port), up});
        c = &clients[static_cast<size_t>(route)].back();
      }
      // The two zeros are due_ms and order, filled in by Arrive and Schedule. An empty datagram (n
      // of 0) is relayed like the rest.
      Pending p{0, 0, c->upstream, r.target_address, r.target_port, route, UDPPROXY_UP, c->port,
                std::vector<uint8_t>(buffer, buffer + n)};
      Arrive(std::move(p), now);
    }
  }

  void ReadUpstream(int route, size_t index, int64_t now) {
    const UdpProxyRoute& r = config.routes[static_cast<size_t>(route)];
    uint8_t buffer[65536];
    while (true) {
      // Clients are only appended while the thread runs, so an index taken before the poll still
      // names the same client after the vector has grown.
      Client c = clients[static_cast<size_t>(route)][index];
      sockaddr_in from{};
      socklen_t len = sizeof from;
      ssize_t n = recvfrom(c.upstream, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &len);
      if (n < 0) return;
      // Only the route's target speaks to a client through it.
      if (from.sin_addr.s_addr != r.target_address || ntohs(from.sin_port) != r.target_port) continue;
      // Replies leave through the listening socket, so the client sees them come from the address
      // it wrote to.
      Pending p{0, 0, listen[static_cast<size_t>(route)], c.address, c.port, route, UDPPROXY_DOWN, c.port,
                std::vector<uint8_t>(buffer, buffer + n)};
      Arrive(std::move(p), now);
    }
  }

  // Each round lists the sockets under the lock, polls without it so that other threads can get
  // in, then locks again to read and send.
  void Run() {
    std::vector<pollfd> fds;
    std::vector<std::pair<int, int>> owners;  // (route, -1 listen or client index)
    while (!stop.load()) {
      // At most 5 ms asleep, which bounds how late a stop or a stale held datagram is noticed.
      int timeout = 5;
      {
        std::lock_guard<std::mutex> lock(mutex);
        fds.clear();
        owners.clear();
        for (size_t r = 0; r < listen.size(); ++r) {
          fds.push_back(pollfd{listen[r], POLLIN, 0});
          owners.emplace_back(static_cast<int>(r), -1);
          for (size_t i = 0; i < clients[r].size(); ++i) {
            fds.push_back(pollfd{clients[r][i].upstream, POLLIN, 0});
            owners.emplace_back(static_cast<int>(r), static_cast<int>(i));
          }
        }
        if (!queue.empty()) {
          int64_t wait = queue.top().due_ms - MsSince(start);
          // With the top due at 1108 and the time 1105, it sleeps 3 ms. An overdue one gives 0,
          // because a negative timeout would make poll wait without limit.
          if (wait < timeout) timeout = wait < 0 ? 0 : static_cast<int>(wait);
        }
      }
      poll(fds.data(), fds.size(), timeout);
      std::lock_guard<std::mutex> lock(mutex);
      const int64_t now = MsSince(start);
      // owners runs parallel to fds. A client added during this loop is first polled in the next
      // round.
      for (size_t i = 0; i < fds.size(); ++i) {
        if (!(fds[i].revents & POLLIN)) continue;
        if (owners[i].second < 0) ReadListen(owners[i].first, now);
        else ReadUpstream(owners[i].first, static_cast<size_t>(owners[i].second), now);
      }
      ReleaseStale(now);
      SendDue(now);
    }
  }
};

// The caller owns the result and ends it with UdpProxy_Stop. A null return means a listening
// socket could not be made.
UdpProxy* UdpProxy_Start(const UdpProxyConfig& config, std::string* error) {
  auto* p = new UdpProxy;
  p->config = config;
  // Gives the directions different starting states: seed 7 yields 15 and 16.
  p->generators[UDPPROXY_UP].state = config.seed * 2 + 1;
  p->generators[UDPPROXY_DOWN].state = config.seed * 2 + 2;
  p->clients.resize(config.routes.size());
  p->counts.resize(config.routes.size() * 2);
  for (const UdpProxyRoute& r : config.routes) {
    int fd = MakeSocket(htonl(INADDR_LOOPBACK), r.listen_port, error);
    if (fd < 0) {
      // The thread has not started yet, so closing the sockets opened so far and deleting is
      // enough.
      for (int f : p->listen) close(f);
      delete p;
      return nullptr;
    }
    p->listen.push_back(fd);
  }
  // Set before the thread starts, since all its times are measured from here.
  p->start = Clock::now();
  p->thread = std::thread([p] { p->Run(); });
  return p;
}

// Joins before closing anything, because the thread uses the sockets up to its last pass.
// Datagrams still queued or held are discarded. Other calls on p must have finished.
void UdpProxy_Stop(UdpProxy* p) {
  if (p == nullptr) return;
  p->stop.store(true);
  p->thread.join();
  for (int f : p->listen) close(f);
  for (auto& route : p->clients)
    for (Client& c : route) close(c.upstream);
  delete p;
}

// Takes no lock because listen does not change after the start. With a configured port of 0 this
// tells which one the system chose.
uint16_t UdpProxy_ListenPort(const UdpProxy* p, int route) {
  return BoundPort(p->listen[static_cast<size_t>(route)]);
}

UdpProxyCounts UdpProxy_Counts(const UdpProxy* p, int route, UdpProxyDirection direction) {
  std::lock_guard<std::mutex> lock(p->mutex);
  return p->counts[static_cast<size_t>(route * 2 + direction)];
}

// Matches on the port alone and returns 0 until that client has sent something.
uint16_t UdpProxy_UpstreamPort(const UdpProxy* p, int route, uint16_t client_port) {
  std::lock_guard<std::mutex> lock(p->mutex);
  for (const Client& c : p->clients[static_cast<size_t>(route)])
    if (c.port == client_port) return BoundPort(c.upstream);
  return 0;
}

int UdpProxy_ClientCount(const UdpProxy* p, int route) {
  std::lock_guard<std::mutex> lock(p->mutex);
  return static_cast<int>(p->clients[static_cast<size_t>(route)].size());
}

// Bit d of directions stands for direction d, so 3 covers both. A new call replaces the earlier
// end time, and a span of 0 ends such a silence at once.
void UdpProxy_SilenceNow(UdpProxy* p, unsigned directions, uint32_t span_ms) {
  std::lock_guard<std::mutex> lock(p->mutex);
  const int64_t until = MsSince(p->start) + span_ms;
  for (int d = 0; d < 2; ++d)
    if (directions & (1u << d)) p->silence_until[d] = until;
}

// Holds for both directions, since replies carry the client's port too. One client at a time: a
// second call replaces the first.
void UdpProxy_SilenceClient(UdpProxy* p, uint16_t client_port, uint32_t span_ms) {
  std::lock_guard<std::mutex> lock(p->mutex);
  p->silenced_client = client_port;
  p->client_silence_until = MsSince(p->start) + span_ms;
}

// One lock spans all the lines, so the counts belong to the same moment.
std::string UdpProxy_Summary(const UdpProxy* p) {
  std::lock_guard<std::mutex> lock(p->mutex);
  std::string out;
  for (size_t r = 0; r < p->config.routes.size(); ++r) {
    for (int d = 0; d < 2; ++d) {
      const UdpProxyCounts& c = p->counts[r * 2 + static_cast<size_t>(d)];
      char line[256];
      std::snprintf(line, sizeof line,
                    "udpproxy: route %zu %s: %llu received, %llu sent, %llu dropped, %llu duplicated, %llu reordered, "
                    "%llu silenced\n",
                    r, d == UDPPROXY_UP ? "up" : "down", static_cast<unsigned long long>(c.received),
                    static_cast<unsigned long long>(c.sent), static_cast<unsigned long long>(c.dropped),
                    static_cast<unsigned long long>(c.duplicated), static_cast<unsigned long long>(c.reordered),
                    static_cast<unsigned long long>(c.silenced));
      out += line;
    }
  }
  return out;
}
