// The TCP connection pool against a listener of the test's own on
// 127.0.0.1.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "online/net/tcppool.h"
#include "platform/hostsock.h"

namespace {

// A listening socket on 127.0.0.1 with a port of the system's choice.
class Listener {
 public:
  Listener() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof(a)), 0);
    // The backlog is larger than the pool, so every pooled connection can be established without a
    // single Accept.
    EXPECT_EQ(::listen(fd_, 64), 0);
    // The port is 0 until the bind picks one, so it is read back. `len` must hold the buffer's
    // size going in.
    socklen_t len = sizeof(a);
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
  }
  ~Listener() {
    if (fd_ >= 0) ::close(fd_);
  }
  u16 Port() const { return port_; }
  int Accept() { return ::accept(fd_, nullptr, nullptr); }
  void Close() {
    ::close(fd_);
    // Marks the socket as closed, so the destructor does not close the same number again after the
    // system may have reused it.
    fd_ = -1;
  }

 private:
  int fd_ = -1;
  u16 port_ = 0;
};

// Waits (bounded) until the worker has ended.
bool WaitWorker(TcpConnection* c) {
  // Waits about five seconds at most. The result is false when the worker is still running by
  // then, so callers assert on it.
  for (int i = 0; i < 5000 && c->worker_running.load(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return !c->worker_running.load();
}

class TcpPool : public testing::Test {
 protected:
  void SetUp() override { TcpPool_Init(); }
  void TearDown() override {
    // The holds are lifted first: a worker stuck in one cannot end, and its slot would stay in
    // releasing through the whole wait below.
    HostSock_TestHoldResolver(false);
    HostSock_TestHoldConnect(false);
    for (int i = 0; i < TCP_POOL_SIZE; ++i) {
      // Everything in use is released and closed before the next test.
    }
    // A slot counts as busy here only while it is releasing. Each round services the pool, which
    // frees such a slot once its worker has ended.
    for (int round = 0; round < 5000; ++round) {
      bool busy = false;
      for (int i = 0; i < TCP_POOL_SIZE; ++i) busy = busy || TcpPool_GetSlotState(i) == TCP_SLOT_RELEASING;
      if (!busy) break;
      TcpPool_Service();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  void ReleaseAll(TcpConnection** c, int n) {
    for (int i = 0; i < n; ++i) TcpPool_Release(c[i]);
  }
};

TEST_F(TcpPool, ThirtyTwoConnectionsOpenAtOnceAndTheThirtyThirdAcquireAnswersNone) {
  Listener listener;
  TcpConnection* c[TCP_POOL_SIZE];
  for (int i = 0; i < TCP_POOL_SIZE; ++i) {
    c[i] = TcpPool_Acquire();
    ASSERT_NE(c[i], nullptr) << i;
    // The 1 means that the worker has started, not that the connection is up; `connected` is
    // looked at only after the worker ends.
    ASSERT_EQ(TcpConn_Connect(c[i], "127.0.0.1", listener.Port(), 0), 1);
  }
  EXPECT_EQ(TcpPool_Acquire(), nullptr);
  for (TcpConnection* x : c) {
    ASSERT_TRUE(WaitWorker(x));
    EXPECT_EQ(x->connected.load(), 1);
  }
  ReleaseAll(c, TCP_POOL_SIZE);
  // One service call is enough because every worker has already ended.
  TcpPool_Service();
  for (int i = 0; i < TCP_POOL_SIZE; ++i) EXPECT_EQ(TcpPool_GetSlotState(i), TCP_SLOT_FREE) << i;
  EXPECT_EQ(TcpPool_Acquire(), c[0]);  // the lowest-numbered free slot
  TcpPool_Release(c[0]);
}

TEST_F(TcpPool, ReleasingAWorkerStillResolvingAbortsOnceAndFreesAfterItEnds) {
  HostSock_TestHoldResolver(true);
  // The count is compared with its value now, as earlier tests may have raised it. Waiting for it
  // to move makes sure the worker is inside the held resolver when the release comes.
  const int calls = HostSock_TestResolverCalls();
  TcpConnection* c = TcpPool_Acquire();
  ASSERT_EQ(TcpConn_Connect(c, "localhost", 9, 0), 1);
  while (HostSock_TestResolverCalls() == calls) std::this_thread::yield();
  TcpPool_Release(c);
  EXPECT_EQ(TcpPool_GetSlotState(0), TCP_SLOT_RELEASING);
  TcpPool_Service();
  // The first service call asks the worker to stop. The slot must not be freed yet, since the
  // worker still uses the connection.
  EXPECT_EQ(c->abort_requested.load(), 1);
  TcpPool_Service();
  TcpPool_Service();
  // Further service calls change nothing while the worker runs.
  EXPECT_EQ(TcpPool_GetSlotState(0), TCP_SLOT_RELEASING);
  EXPECT_EQ(c->worker_running.load(), 1);
  HostSock_TestHoldResolver(false);
  ASSERT_TRUE(WaitWorker(c));
  EXPECT_EQ(c->connected.load(), 0);
  TcpPool_Service();
  EXPECT_EQ(TcpPool_GetSlotState(0), TCP_SLOT_FREE);
  // The request to abort is cleared along with the slot, or the next user's worker would stop at
  // once.
  EXPECT_EQ(c->abort_requested.load(), 0);
}

TEST_F(TcpPool, ReleasingAFreeSlotOrAForeignPointerChangesNothing) {
  // Never taken from the pool, so its release must not touch any slot.
  TcpConnection foreign;
  TcpConnection* c = TcpPool_Acquire();
  TcpPool_Release(&foreign);
  TcpPool_Release(nullptr);
  EXPECT_EQ(TcpPool_GetSlotState(0), TCP_SLOT_IN_USE);
  TcpPool_Release(c);
  TcpPool_Service();
  TcpPool_Release(c);  // free now
  EXPECT_EQ(TcpPool_GetSlotState(0), TCP_SLOT_FREE);
  for (int i = 1; i < TCP_POOL_SIZE; ++i) EXPECT_EQ(TcpPool_GetSlotState(i), TCP_SLOT_FREE);
}

TEST_F(TcpPool, ARefusedConnectEndsTheWorkerWithoutConnected) {
  u16 port;
  {
    // The listener lives only in this block. After it the port is known but nobody listens there,
    // so the connect is refused.
    Listener closed;
    port = closed.Port();
  }
  TcpConnection* c = TcpPool_Acquire();
  ASSERT_EQ(TcpConn_Connect(c, "127.0.0.1", port, 0), 1);
  ASSERT_TRUE(WaitWorker(c));
  EXPECT_EQ(c->connected.load(), 0);
  EXPECT_EQ(c->socket.load(), -1);
  // An unknown socket type stops before any socket.
  TcpConnection* d = TcpPool_Acquire();
  // Starting still answers 1 for the unknown type 7; the failure shows only in `connected` once
  // the worker has ended.
  ASSERT_EQ(TcpConn_Connect(d, "127.0.0.1", port, 7), 1);
  ASSERT_TRUE(WaitWorker(d));
  EXPECT_EQ(d->connected.load(), 0);
  TcpPool_Release(c);
  TcpPool_Release(d);
}

TEST_F(TcpPool, NamesAndDottedAddressesConnectAndDataFlowsBothWays) {
  Listener listener;
  for (const char* host : {"127.0.0.1", "localhost"}) {
    TcpConnection* c = TcpPool_Acquire();
    ASSERT_EQ(TcpConn_Connect(c, host, listener.Port(), 0), 1);
    ASSERT_TRUE(WaitWorker(c));
    ASSERT_EQ(c->connected.load(), 1) << host;
    const int peer = listener.Accept();
    ASSERT_GE(peer, 0);
    // Nothing there yet: the receive answers 0 at once.
    char buf[64];
    EXPECT_EQ(TcpConn_Recv(c, buf, sizeof(buf)), 0);
    EXPECT_EQ(TcpConn_Send(c, "hello", 5), 5);
    // Zero-filled and larger than the five bytes expected, so the text ends in a NUL for the
    // comparison.
    char got[8] = {};
    EXPECT_EQ(::recv(peer, got, sizeof(got), 0), 5);
    EXPECT_STREQ(got, "hello");
    ASSERT_EQ(::send(peer, "back", 4, 0), 4);
    int n = 0;
    // Receiving does not wait, so arrival is polled for up to about a second.
    for (int i = 0; i < 1000 && n == 0; ++i) {
      n = TcpConn_Recv(c, buf, sizeof(buf));
      if (n == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(std::string(buf, static_cast<size_t>(n)), "back");
    // The peer's close clears `connected`.
    ::close(peer);
    for (int i = 0; i < 1000 && c->connected.load(); ++i) {
      // The close is noticed by a receive, so the loop has to keep calling it; waiting on the flag
      // alone would not end.
      TcpConn_Recv(c, buf, sizeof(buf));
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(c->connected.load(), 0) << host;
    EXPECT_EQ(TcpConn_Send(c, "x", 1), 0);
    TcpPool_Release(c);
    TcpPool_Service();
  }
}

TEST_F(TcpPool, PartialSendsContinueOnLaterCalls) {
  Listener listener;
  TcpConnection* c = TcpPool_Acquire();
  ASSERT_EQ(TcpConn_Connect(c, "127.0.0.1", listener.Port(), 0), 1);
  ASSERT_TRUE(WaitWorker(c));
  const int peer = listener.Accept();
  ASSERT_GE(peer, 0);
  // Far more than the socket buffers hold while the peer reads nothing.
  std::string data(8 << 20, '\0');
  // A pattern that repeats only every 256 bytes shows a piece sent twice, lost or out of order,
  // which equal bytes would hide.
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 7);
  // Returns how much was taken, less than asked when the buffers fill. The caller keeps the
  // position and passes the rest later.
  size_t sent = static_cast<size_t>(TcpConn_Send(c, data.data(), static_cast<int>(data.size())));
  EXPECT_GT(sent, 0u);
  EXPECT_LT(sent, data.size());
  std::string received;
  char buf[65536];
  // One thread plays both sides, so neither may block: each round offers the rest and then drains
  // what has arrived, which makes room for more.
  while (received.size() < data.size()) {
    if (sent < data.size())
      sent += static_cast<size_t>(TcpConn_Send(c, data.data() + sent, static_cast<int>(data.size() - sent)));
    const ssize_t n = ::recv(peer, buf, sizeof(buf), MSG_DONTWAIT);
    if (n > 0) received.append(buf, static_cast<size_t>(n));
  }
  // Compared inside EXPECT_TRUE so that a failure does not print both 8 MiB strings.
  EXPECT_TRUE(received == data);
  ::close(peer);
  TcpPool_Release(c);
}

// EXPECT_EXIT runs the block in a child process, so the held connect and the exit do not reach the
// other tests. The short sleep after the resolver call gives the worker time to get from there
// into the connect.
TEST(TcpPoolExit, TheProgramEndsWithAWorkerBlockedInAConnect) {
  // The child's exit closes every connection: the blocked connect sees its
  // abort within its 10 ms poll. A hang here runs into the test's limit.
  EXPECT_EXIT(
      {
        TcpPool_Init();
        HostSock_TestHoldConnect(true);
        TcpConnection* c = TcpPool_Acquire();
        TcpConn_Connect(c, "127.0.0.1", 9, 0);
        while (HostSock_TestResolverCalls() == 0) std::this_thread::yield();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::exit(7);
      },
      testing::ExitedWithCode(7), "");
}

}  // namespace
