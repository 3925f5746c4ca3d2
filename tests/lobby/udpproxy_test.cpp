// The lossy proxy itself: its loss rate, duplicates and reordering depth as
// set, silence windows, and one upstream port per client.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <set>
#include <thread>

#include "lobby_test_util.h"
#include "udpproxy.h"

namespace {

// Non-blocking, so that Drain can read until nothing is left and return. Port 0 in the bind lets
// the system choose, and PortOf asks for the result.
int Socket() {
  int fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_addr.s_addr = kLoopback;
  bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
  // Asks for 1 MiB of receive buffer, so that a burst waiting for the next Drain is less likely to
  // overflow it and be taken for loss by the proxy.
  int size = 1 << 20;
  setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
  return fd;
}

uint16_t PortOf(int fd) {
  sockaddr_in sa{};
  socklen_t len = sizeof sa;
  getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &len);
  return ntohs(sa.sin_port);
}

// The number travels in host byte order, since sender and reader are the same process.
void SendNumber(int fd, uint16_t port, uint32_t n) {
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_addr.s_addr = kLoopback;
  to.sin_port = htons(port);
  sendto(fd, &n, 4, 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
}

// Everything waiting at fd, with the senders' ports.
void Drain(int fd, std::vector<uint32_t>* numbers, std::vector<uint16_t>* ports = nullptr) {
  uint32_t n;
  sockaddr_in from{};
  socklen_t len = sizeof from;
  // An empty socket returns -1, which ends the loop; so would a datagram shorter than four bytes.
  while (recvfrom(fd, &n, 4, 0, reinterpret_cast<sockaddr*>(&from), &len) == 4) {
    numbers->push_back(n);
    if (ports) ports->push_back(ntohs(from.sin_port));
    // recvfrom overwrites len with the size of the address it stored, so it is set again before
    // the next call.
    len = sizeof from;
  }
}

// Both sockets are opened by their member initialisers, before the constructor's body runs, so the
// sink already has a port when the route is made.
struct Rig {
  int client = Socket();
  int sink = Socket();
  UdpProxy* proxy = nullptr;
  explicit Rig(UdpProxyFaults up, uint64_t seed = 7) {
    UdpProxyConfig c;
    // Listening port 0 leaves the choice to the system; the tests read it back with
    // UdpProxy_ListenPort.
    c.routes.push_back(UdpProxyRoute{0, kLoopback, PortOf(sink)});
    c.up = up;
    c.seed = seed;
    std::string error;
    proxy = UdpProxy_Start(c, &error);
    EXPECT_NE(proxy, nullptr) << error;
  }
  ~Rig() {
    // The proxy stops first, while the sockets at both of its ends are still open.
    UdpProxy_Stop(proxy);
    close(client);
    close(sink);
  }
  // Sends 0..count-1 through the proxy, letting it keep up, and returns
  // what reached the sink in its order.
  std::vector<uint32_t> Run(uint32_t count) {
    std::vector<uint32_t> got;
    const uint16_t port = UdpProxy_ListenPort(proxy, 0);
    for (uint32_t i = 0; i < count; ++i) {
      SendNumber(client, port, i);
      // After every 50 datagrams the sender waits for the proxy: at i = 49 until it has received
      // 50, at i = 99 until 100. This bounds what can pile up in the proxy's socket, and the Drain
      // after it does the same for the sink.
      if (i % 50 == 49) {
        while (UdpProxy_Counts(proxy, 0, UDPPROXY_UP).received < i + 1)
          std::this_thread::sleep_for(std::chrono::microseconds(200));
        Drain(sink, &got);
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the held ones go out
    Drain(sink, &got);
    return got;
  }
};

TEST(UdpProxy, LossDuplicatesAndReorderingAsSet) {
  {
    UdpProxyFaults f;
    f.loss = 0.20;
    Rig r(f);
    std::vector<uint32_t> got = r.Run(10000);
    const double lost = 1.0 - got.size() / 10000.0;
    // Over 10000 draws at 0.20 the standard deviation is about 0.004, so the tolerance of 0.02 is
    // some five deviations wide.
    EXPECT_NEAR(lost, 0.20, 0.02);
    // An exact match: each missing datagram is one the proxy says it dropped, so none was lost in
    // a socket buffer.
    EXPECT_EQ(UdpProxy_Counts(r.proxy, 0, UDPPROXY_UP).dropped, 10000 - got.size());
  }
  {
    UdpProxyFaults f;
    f.duplicate = 0.05;
    Rig r(f);
    std::vector<uint32_t> got = r.Run(10000);
    const double extra = got.size() / 10000.0 - 1.0;
    EXPECT_NEAR(extra, 0.05, 0.02);
    // All 10000 numbers are present, so the surplus consists of second copies and hides no loss.
    EXPECT_EQ(std::set<uint32_t>(got.begin(), got.end()).size(), 10000u);
  }
  {
    UdpProxyFaults f;
    f.reorder = 0.10;
    f.reorder_depth = 3;
    Rig r(f);
    std::vector<uint32_t> got = r.Run(10000);
    ASSERT_EQ(got.size(), 10000u);
    // A datagram held back arrives after at most the next 3.
    int late = 0, deepest = 0;
    uint32_t highest = 0;
    for (size_t i = 0; i < got.size(); ++i) {
      // Late means lower than a number already seen. In the order 1, 2, 3, 0 the 0 is late and its
      // depth is 3 - 0 = 3.
      if (i > 0 && got[i] < highest) {
        ++late;
        deepest = std::max(deepest, static_cast<int>(highest - got[i]));
      }
      highest = std::max(highest, got[i]);
    }
    // Equality checks both sides: the full depth is reached and not exceeded.
    EXPECT_EQ(deepest, 3);
    EXPECT_NEAR(late / 10000.0, 0.10, 0.02);
  }
}

TEST(UdpProxy, ASilenceWindowDropsEverythingInsideIt) {
  UdpProxyFaults f;
  // Starts at 150 ms and lasts 200 ms, so it ends at 350 ms on the proxy's own clock.
  f.silences.push_back(UdpProxySilence{150, 200});
  // Taken before the proxy starts, so the window can fall only later on this clock, not earlier.
  // The check below therefore allows arrivals sent up to 170 ms, 20 ms for the start, and makes no
  // demand on those sent from 350 ms on.
  const auto start = std::chrono::steady_clock::now();
  Rig r(f);
  const uint16_t port = UdpProxy_ListenPort(r.proxy, 0);
  std::vector<uint32_t> got;
  for (;;) {
    const auto ms = static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
    if (ms > 450) break;
    SendNumber(r.client, port, ms);  // the time it was sent
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    Drain(r.sink, &got);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  Drain(r.sink, &got);
  // The proxy started after `start`; nothing sent inside its window arrives.
  for (uint32_t ms : got) EXPECT_TRUE(ms < 170 || ms >= 350) << ms;
  // At one datagram every 2 ms about 100 could fall inside the window; the limit of 40 leaves room
  // for sleeps that run long.
  EXPECT_GT(UdpProxy_Counts(r.proxy, 0, UDPPROXY_UP).silenced, 40u);
  EXPECT_GT(got.size(), 60u);
}

TEST(UdpProxy, TwoClientsGetTwoUpstreamPorts) {
  Rig r(UdpProxyFaults{});
  int second = Socket();
  const uint16_t port = UdpProxy_ListenPort(r.proxy, 0);
  SendNumber(r.client, port, 1);
  SendNumber(second, port, 2);
  std::vector<uint32_t> got;
  std::vector<uint16_t> from;
  // Waits up to about 400 ms, but stops as soon as both have arrived.
  for (int i = 0; i < 200 && got.size() < 2; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    Drain(r.sink, &got, &from);
  }
  ASSERT_EQ(got.size(), 2u);
  EXPECT_NE(from[0], from[1]);
  EXPECT_EQ(UdpProxy_ClientCount(r.proxy, 0), 2);
  // The two may arrive in either order. The second client sent the 2, so the port that came with
  // the 2 must be its upstream port.
  EXPECT_EQ(UdpProxy_UpstreamPort(r.proxy, 0, PortOf(second)), from[got[0] == 2 ? 0 : 1]);
  // Answers go back to the client behind each upstream port.
  for (size_t i = 0; i < 2; ++i) SendNumber(r.sink, from[i], got[i] * 10);
  std::vector<uint32_t> atFirst, atSecond;
  for (int i = 0; i < 200 && (atFirst.empty() || atSecond.empty()); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    Drain(r.client, &atFirst);
    Drain(second, &atSecond);
  }
  // Each answer is ten times the number that came from that port, so the first client must get 10
  // and the second 20, whatever the order of arrival.
  EXPECT_EQ(atFirst, std::vector<uint32_t>{10});
  EXPECT_EQ(atSecond, std::vector<uint32_t>{20});
  // A stranger is not relayed to a client.
  int stranger = Socket();
  SendNumber(stranger, from[0], 99);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  Drain(r.client, &atFirst);
  Drain(second, &atSecond);
  // Drain appends, so a total of two means that nothing joined the 10 and the 20 already read.
  EXPECT_EQ(atFirst.size() + atSecond.size(), 2u);
  close(stranger);
  close(second);
}

}  // namespace
