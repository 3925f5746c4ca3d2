// The console's socket library as the outgoing TCP connections use it, over
// the host's BSD sockets: IPv4 only, every socket non-blocking and never
// raising SIGPIPE. A connect waits on its own (worker) thread and looks at
// an abort flag every 10 ms: that is how the caller aborts a blocked call.
#pragma once

#include <atomic>

#include "platform/types.h"

inline constexpr int HOSTSOCK_STREAM = 1;
inline constexpr int HOSTSOCK_DATAGRAM = 2;
inline constexpr int HOSTSOCK_FAMILY_INET = 2;

// The resolver's answer: family, address length and the first address.
struct HostSockEntry {
  i32 family;
  i32 length;
  u8 address[16];
};

// Resolves a host name (a dotted address is no name: -1) -> 0. Blocks.
int HostSock_ResolveName(const char* name, HostSockEntry* out);
// Reads a dotted IPv4 address as the entry of that address -> 0.
int HostSock_ResolveAddress(const char* text, HostSockEntry* out);
// A socket of the kind -> its handle, or -1.
int HostSock_Socket(int kind);
// Connects to the 16-byte address record (length byte, family byte, port
// in network order, four address bytes, zeros) -> 0, or -1 on failure or
// once `abort` is set.
int HostSock_Connect(int socket, const u8 address[16], const std::atomic<u8>* abort);
// -> bytes taken or given (0 when the socket would block), or -1 when the
// peer closed (a receive) or the socket failed.
int HostSock_Send(int socket, const void* data, int length);
int HostSock_Recv(int socket, void* buffer, int length);
void HostSock_Close(int socket);

// ---- Test controls ----
// While held, name look-ups wait (as a resolver with no answer) until
// released; the count of look-ups waiting or done.
void HostSock_TestHoldResolver(bool hold);
int HostSock_TestResolverCalls();
// While set, every name look-up finds nothing at once (a name that
// resolves nowhere, without asking the network).
void HostSock_TestFailNames(bool fail);
// While held, connects wait as for a peer that never answers (aborting
// still ends them).
void HostSock_TestHoldConnect(bool hold);
