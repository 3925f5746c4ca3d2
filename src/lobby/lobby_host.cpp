// The lobby library's socket and clock layer on a host with BSD sockets and
// a monotonic clock: the one file of the library that includes socket and
// clock headers. Sockets are non-blocking; readiness is a zero-time-out
// poll() on the descriptor itself, so any descriptor number works.
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "lobby/lobby_local.h"

namespace {

// The datagram sockets this layer made (they always count as writable).
// Cleared once, by the first SocketShim_Init; never saved.
constexpr int kMaxDatagramSockets = 1024;
// Unordered; the first g_datagramCount entries are in use.
int g_datagram[kMaxDatagramSockets];
int g_datagramCount;
bool g_initialised;
int g_lastError;
uint32_t g_faults;

LobbyClockSource g_clockSource;

void MarkDatagram(int fd, bool datagram) {
  for (int i = 0; i < g_datagramCount; ++i) {
    if (g_datagram[i] == fd) {
      // The last entry fills the gap, which keeps the used part of the table contiguous.
      if (!datagram) g_datagram[i] = g_datagram[--g_datagramCount];
      return;
    }
  }
  // Reached only when the descriptor is not in the table yet, so there are no duplicates. When the
  // table is full the socket still works, but its writability then rests on what poll() reports.
  if (datagram && g_datagramCount < kMaxDatagramSockets) g_datagram[g_datagramCount++] = fd;
}

bool IsDatagram(int fd) {
  for (int i = 0; i < g_datagramCount; ++i)
    if (g_datagram[i] == fd) return true;
  return false;
}

// The address is taken in network order and stored as it is, while the port comes in host order
// and is swapped: 9090 (0x2382) is stored as the bytes 23 82.
sockaddr_in MakeAddress(uint32_t address, uint16_t port) {
  sockaddr_in sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sin_family = AF_INET;
  sa.sin_port = htons(port);
  sa.sin_addr.s_addr = address;
  return sa;
}

}  // namespace

// Later calls only clear the last error: emptying the table again would forget datagram sockets
// that are still open.
void SocketShim_Init() {
  if (!g_initialised) {
    g_datagramCount = 0;
    g_initialised = true;
  }
  g_lastError = 0;
}

int SocketShim_Socket(int family, int type, int protocol) {
  if (g_faults & LOBBY_FAULT_SOCKET) {
    g_lastError = EMFILE;
    return -1;
  }
  // The protocol's numbers (family 2, type 2) are the host's AF_INET and
  // SOCK_DGRAM.
  int fd = socket(family == 2 ? AF_INET : family, (type == 2 ? SOCK_DGRAM : type) | SOCK_NONBLOCK | SOCK_CLOEXEC,
                  protocol);
  if (fd < 0) {
    g_lastError = errno;
    return -1;
  }
  MarkDatagram(fd, type == 2);
  return fd;
}

int SocketShim_Close(int fd) {
  // The mark goes before the close, because the system may give the same number to a new socket of
  // another type as soon as it is released.
  MarkDatagram(fd, false);
  int r = close(fd);
  if (r < 0) g_lastError = errno;
  return r;
}

int SocketShim_Bind(int fd, uint16_t port) { return SocketShim_BindAddress(fd, htonl(INADDR_ANY), port); }

int SocketShim_BindAddress(int fd, uint32_t address, uint16_t port) {
  if (g_faults & LOBBY_FAULT_BIND) {
    g_lastError = EADDRINUSE;
    return -1;
  }
  sockaddr_in sa = MakeAddress(address, port);
  if (bind(fd, reinterpret_cast<const sockaddr*>(&sa), sizeof sa) < 0) {
    g_lastError = errno;
    return -1;
  }
  return 0;
}

// Tells which port the system chose after a bind to port 0. A result of 0 means the query failed;
// the last error is not updated then.
uint16_t SocketShim_BoundPort(int fd) {
  sockaddr_in sa;
  socklen_t len = sizeof sa;
  if (getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &len) < 0) return 0;
  return ntohs(sa.sin_port);
}

int SocketShim_SendTo(int fd, const uint8_t* data, int length, uint32_t address, uint16_t port) {
  sockaddr_in sa = MakeAddress(address, port);
  ssize_t n = sendto(fd, data, static_cast<size_t>(length), MSG_DONTWAIT, reinterpret_cast<const sockaddr*>(&sa),
                     sizeof sa);
  if (n < 0) {
    g_lastError = errno;
    // A full buffer or queue is a passing state, so it gets its own result and the caller can tell
    // it from a real failure. The last error is set in both cases.
    return (errno == EAGAIN || errno == EWOULDBLOCK || errno == ENOBUFS) ? LOBBY_SEND_WOULD_BLOCK : -1;
  }
  return static_cast<int>(n);
}

int SocketShim_RecvFrom(int fd, uint8_t* buffer, int capacity, uint32_t* address, uint16_t* port) {
  sockaddr_in sa;
  socklen_t len = sizeof sa;
  std::memset(&sa, 0, sizeof sa);
  // A datagram longer than the capacity is cut to it and the rest is lost. A result of 0 is an
  // empty datagram, not the end of a connection.
  ssize_t n = recvfrom(fd, buffer, static_cast<size_t>(capacity), MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&sa), &len);
  if (n < 0) {
    g_lastError = errno;
    return -1;
  }
  *address = sa.sin_family == AF_INET ? sa.sin_addr.s_addr : 0;
  *port = sa.sin_family == AF_INET ? ntohs(sa.sin_port) : 0;
  return static_cast<int>(n);
}

// A datagram socket with data waiting gives 1 | 4 = 5 when writing is tested, and 1 when it is
// not.
int SocketShim_Ready(int fd, bool test_write) {
  pollfd p;
  p.fd = fd;
  p.events = static_cast<short>(POLLIN | (test_write ? POLLOUT : 0));
  p.revents = 0;
  int n = poll(&p, 1, 0);
  if (n < 0) {
    g_lastError = LOBBY_SOCKET_ERROR_INVALID;
    return -1;
  }
  int ready = 0;
  if (p.revents & POLLIN) ready |= LOBBY_READY_READ;
  if (test_write && ((p.revents & POLLOUT) || IsDatagram(fd))) ready |= LOBBY_READY_WRITE;
  return ready;
}

int SocketShim_Ioctl(int, uint32_t request, void*) {
  // The size of the waiting datagram is never known: every receive takes a
  // buffer of the largest datagram.
  g_lastError = request == LOBBY_IOCTL_PENDING_SIZE ? LOBBY_SOCKET_ERROR_NO_SIZE : LOBBY_SOCKET_ERROR_INVALID;
  return -1;
}

int SocketShim_GetHostName(char* buffer, int size) {
  static const char kName[] = "PS2_HOSTNAME";
  if (size <= 0) return 0;
  std::memset(buffer, 0, static_cast<size_t>(size));
  std::strncpy(buffer, kName, static_cast<size_t>(size));
  // strncpy leaves no terminator when the name fills the buffer; with a size of 5 the result is
  // "PS2_".
  buffer[size - 1] = 0;
  return 0;
}

int SocketShim_LastError() { return g_lastError; }

uint32_t SocketShim_ParseAddress(const char* text) {
  in_addr a;
  if (text == nullptr || inet_aton(text, &a) == 0) return 0xFFFFFFFFu;
  return a.s_addr;
}

// Replaces the whole mask, which stays in force until the next call; 0 ends the faults.
void SocketShim_SetFaults(uint32_t faults) { g_faults = faults; }

uint32_t Clock_NowMs() {
  if (g_clockSource != nullptr) return g_clockSource();
  timespec ts;
  if (clock_gettime(CLOCK_MONOTONIC, &ts) != 0) return 1;
  // Computed in 64 bits and then cut to 32, so the value wraps after about 49.7 days; times are
  // best compared by unsigned difference. 5 s and 250,000,000 ns give 5250.
  return static_cast<uint32_t>(static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u);
}

// Null brings the monotonic clock back; the returned source lets a caller restore the one before.
LobbyClockSource Clock_SetSource(LobbyClockSource source) {
  LobbyClockSource old = g_clockSource;
  g_clockSource = source;
  return old;
}
