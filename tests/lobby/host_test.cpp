// The lobby library's socket and clock layer: what the library above relies
// on holds on the host.
#include <fcntl.h>
#include <unistd.h>

#include <vector>

#include "lobby_test_util.h"

namespace {

// Checks the socket shim and the millisecond clock against the host's real sockets and time.
// NewBoundSocket binds to port 0, so the host picks a free port and the tests ask
// SocketShim_BoundPort for it. ExpectReadiness then sends to that port from a second socket, and
// the clock test swaps in a TestClock for one scope.
int NewBoundSocket() {
  SocketShim_Init();
  int fd = SocketShim_Socket(2, 2, 0);
  EXPECT_GE(fd, 0);
  EXPECT_EQ(SocketShim_Bind(fd, 0), 0);
  return fd;
}

// A zero-time-out test: writable at once; readable only once a datagram
// waits; the datagram then reads back whole.
void ExpectReadiness(int fd) {
  EXPECT_EQ(SocketShim_Ready(fd, true), LOBBY_READY_WRITE);
  EXPECT_EQ(SocketShim_Ready(fd, false), 0);
  int other = NewBoundSocket();
  const uint8_t datagram[5] = {1, 2, 3, 4, 5};
  ASSERT_EQ(SocketShim_SendTo(other, datagram, 5, kLoopback, SocketShim_BoundPort(fd)), 5);
  // Nothing waits between the send and this test: on loopback the datagram is already queued at
  // the receiver when the send returns.
  EXPECT_EQ(SocketShim_Ready(fd, true), LOBBY_READY_READ | LOBBY_READY_WRITE);
  uint8_t buffer[LOBBY_DATAGRAM_MAX];
  uint32_t from = 0;
  uint16_t port = 0;
  EXPECT_EQ(SocketShim_RecvFrom(fd, buffer, sizeof buffer, &from, &port), 5);
  EXPECT_EQ(from, kLoopback);
  EXPECT_EQ(port, SocketShim_BoundPort(other));
  EXPECT_EQ(SocketShim_RecvFrom(fd, buffer, sizeof buffer, &from, &port), -1);  // nothing more waits
  SocketShim_Close(other);
}

TEST(LobbyHost, DatagramSocketReadiness) {
  int fd = NewBoundSocket();
  ExpectReadiness(fd);
  SocketShim_Close(fd);
}

TEST(LobbyHost, DescriptorAbove63Works) {
  std::vector<int> filler;
  while (filler.empty() || filler.back() < 63) filler.push_back(open("/dev/null", O_RDONLY | O_CLOEXEC));
  // open returns the lowest free descriptor, so once the filler has reached 63 the next socket
  // lies above it.
  int fd = NewBoundSocket();
  ASSERT_GT(fd, 63);
  ExpectReadiness(fd);
  SocketShim_Close(fd);
  for (int f : filler) close(f);
}

TEST(LobbyHost, SizeQueryAlwaysFails) {
  int fd = NewBoundSocket();
  int size = 0;
  // Both requests return -1, so the last error tells them apart and has to be read before the next
  // call.
  EXPECT_EQ(SocketShim_Ioctl(fd, LOBBY_IOCTL_PENDING_SIZE, &size), -1);
  EXPECT_EQ(SocketShim_LastError(), LOBBY_SOCKET_ERROR_NO_SIZE);
  EXPECT_EQ(SocketShim_Ioctl(fd, 0x1234, &size), -1);
  EXPECT_EQ(SocketShim_LastError(), LOBBY_SOCKET_ERROR_INVALID);
  SocketShim_Close(fd);
}

TEST(LobbyHost, HostNameIsTheFixedText) {
  char name[32];
  EXPECT_EQ(SocketShim_GetHostName(name, sizeof name), 0);
  EXPECT_STREQ(name, "PS2_HOSTNAME");
  // Four characters and the terminating zero fill the 5 bytes.
  char cut[5];
  SocketShim_GetHostName(cut, sizeof cut);
  EXPECT_STREQ(cut, "PS2_");
}

TEST(LobbyHost, ClockGrowsAndItsSourceCanBeReplaced) {
  uint32_t a = Clock_NowMs();
  usleep(3000);
  uint32_t b = Clock_NowMs();
  EXPECT_GE(static_cast<uint32_t>(b - a), 2u);
  EXPECT_LT(static_cast<uint32_t>(b - a), 1000u);
  {
    // 0xFFFFFFF0 + 0x30 wraps to 0x20, yet the unsigned difference is still 0x30. Elapsed time
    // must therefore be subtracted, not compared as two readings.
    TestClock clock(0xFFFFFFF0u);
    uint32_t before = Clock_NowMs();
    clock.Advance(0x30);
    uint32_t after = Clock_NowMs();
    EXPECT_EQ(after, 0x20u);
    EXPECT_EQ(static_cast<uint32_t>(after - before), 0x30u);  // across the wrap of 2^32
  }
  uint32_t c = Clock_NowMs();  // the monotonic clock is back
  EXPECT_LT(static_cast<uint32_t>(c - b), 1000u);
}

TEST(LobbyHost, AddressTexts) {
  // The result is in network order, like kLoopback; unreadable text and a null pointer both give
  // all ones.
  EXPECT_EQ(SocketShim_ParseAddress("127.0.0.1"), kLoopback);
  EXPECT_EQ(SocketShim_ParseAddress("not an address"), 0xFFFFFFFFu);
  EXPECT_EQ(SocketShim_ParseAddress(nullptr), 0xFFFFFFFFu);
}

}  // namespace
