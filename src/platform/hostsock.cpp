/*
 * Wraps the host's IPv4 sockets in calls that report through their return value, with -1 for
 * failure. A caller turns a name or dotted text into an entry, makes a socket, connects it with a
 * 16-byte address record, then sends and receives without blocking. Name look-ups and connects
 * hold up the calling thread. A failed connect leaves the socket open, so the caller still has to
 * pass it to HostSock_Close. Atomics shared with the test controls at the end can stall or fail
 * look-ups and stall connects.
 */
#include "platform/hostsock.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

namespace {
// Test controls: written by the test's thread, read by the workers.
std::atomic<bool> sHoldResolver{false};
std::atomic<bool> sHoldConnect{false};
std::atomic<int> sResolverCalls{0};
std::atomic<bool> sFailNames{false};
constexpr int kAbortPollMs = 10;
}  // namespace

// The count goes up before the hold loop, so a test can see a look-up that is still waiting.
// Refused and failed look-ups count too, and they leave *out untouched.
int HostSock_ResolveName(const char* name, HostSockEntry* out) {
  sResolverCalls.fetch_add(1);
  while (sHoldResolver.load(std::memory_order_acquire)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  if (!name || !*name || !out || sFailNames.load(std::memory_order_acquire)) return -1;
  in_addr dotted;
  if (::inet_pton(AF_INET, name, &dotted) == 1) return -1;
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (::getaddrinfo(name, nullptr, &hints, &found) != 0 || !found) return -1;
  std::memset(out, 0, sizeof(*out));
  out->family = HOSTSOCK_FAMILY_INET;
  out->length = 4;
  std::memcpy(out->address, &reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr, 4);
  ::freeaddrinfo(found);
  return 0;
}

int HostSock_ResolveAddress(const char* text, HostSockEntry* out) {
  in_addr a;
  if (!text || !out || ::inet_pton(AF_INET, text, &a) != 1) return -1;
  std::memset(out, 0, sizeof(*out));
  out->family = HOSTSOCK_FAMILY_INET;
  out->length = 4;
  std::memcpy(out->address, &a, 4);
  return 0;
}

int HostSock_Socket(int kind) {
  const int type = kind == HOSTSOCK_STREAM ? SOCK_STREAM : kind == HOSTSOCK_DATAGRAM ? SOCK_DGRAM : -1;
  if (type < 0) return -1;
  return ::socket(AF_INET, type | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
}

int HostSock_Connect(int socket, const u8 address[16], const std::atomic<u8>* abort) {
  // Byte 0, the length, is not looked at. Port 80 arrives as bytes 0 and 80 at offsets 2 and 3 and
  // is copied unswapped, because sin_port is in network order too.
  if (socket < 0 || !address || address[1] != HOSTSOCK_FAMILY_INET) return -1;
  sockaddr_in to{};
  to.sin_family = AF_INET;
  std::memcpy(&to.sin_port, address + 2, 2);
  std::memcpy(&to.sin_addr, address + 4, 4);
  auto aborted = [&] { return abort && abort->load(std::memory_order_acquire) != 0; };
  while (sHoldConnect.load(std::memory_order_acquire)) {
    if (aborted()) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(kAbortPollMs));
  }
  if (::connect(socket, reinterpret_cast<const sockaddr*>(&to), sizeof(to)) == 0) return 0;
  if (errno != EINPROGRESS) return -1;
  // The handshake now goes on in the background. This loop has no time limit of its own: it ends
  // with the connect's outcome, a poll error or the abort flag.
  for (;;) {
    if (aborted()) return -1;
    pollfd p{socket, POLLOUT, 0};
    const int r = ::poll(&p, 1, kAbortPollMs);
    if (r < 0 && errno != EINTR) return -1;
    if (r > 0) {
      int error = 0;
      socklen_t len = sizeof(error);
      // A socket also turns writable when its connect failed, so SO_ERROR has to tell the two
      // apart.
      if (::getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &len) != 0) return -1;
      return error == 0 ? 0 : -1;
    }
  }
}

int HostSock_Send(int socket, const void* data, int length) {
  if (socket < 0 || length <= 0) return 0;
  const ssize_t n = ::send(socket, data, static_cast<size_t>(length), MSG_NOSIGNAL | MSG_DONTWAIT);
  if (n >= 0) return static_cast<int>(n);
  return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR ? 0 : -1;
}

int HostSock_Recv(int socket, void* buffer, int length) {
  // A zero-length recv would return 0, which below means that the peer closed, so it is answered
  // here first.
  if (socket < 0 || length <= 0) return 0;
  const ssize_t n = ::recv(socket, buffer, static_cast<size_t>(length), MSG_DONTWAIT);
  if (n > 0) return static_cast<int>(n);
  if (n == 0) return -1;  // the peer closed
  return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR ? 0 : -1;
}

void HostSock_Close(int socket) {
  if (socket >= 0) ::close(socket);
}

void HostSock_TestHoldResolver(bool hold) { sHoldResolver.store(hold, std::memory_order_release); }
int HostSock_TestResolverCalls() { return sResolverCalls.load(); }
void HostSock_TestFailNames(bool fail) { sFailNames.store(fail, std::memory_order_release); }
void HostSock_TestHoldConnect(bool hold) { sHoldConnect.store(hold, std::memory_order_release); }
