#include "online/net/tcppool.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <new>

#include "platform/hostsock.h"
#include "platform/sys.h"

namespace {

// The pool: made by the first TcpPool_Init and never freed (the
// connections close themselves at program exit); slot states belong to the
// main thread. Never saved.
struct TcpPool {
  TcpConnection* connections = nullptr;
  TcpSlotState state[TCP_POOL_SIZE];
};
TcpPool sPool;

void CloseAllAtExit() {
  if (!sPool.connections) return;
  for (int i = 0; i < TCP_POOL_SIZE; ++i) sPool.connections[i].~TcpConnection();
}

int SlotOf(const TcpConnection* connection) {
  if (!sPool.connections || !connection) return -1;
  for (int i = 0; i < TCP_POOL_SIZE; ++i)
    if (&sPool.connections[i] == connection) return i;
  return -1;
}

void Worker(TcpConnection* connection) {
  TcpConn_Open(connection);
  connection->worker_running.store(0, std::memory_order_release);
}

}  // namespace

TcpConnection::~TcpConnection() {
  // At exit: the worker's connect is aborted and ends within its 10 ms
  // poll. A worker still inside the resolver cannot be stopped; after two
  // seconds it is left behind (the process is ending).
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (!TcpConn_TryClose(this)) {
    if (std::chrono::steady_clock::now() > limit) {
      if (worker.joinable()) worker.detach();
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

void TcpPool_Init() {
  if (!sPool.connections) {
    // Placement in static storage that is never destroyed on its own: the
    // exit hook closes each connection, so a worker that outlives it never
    // touches freed memory.
    alignas(TcpConnection) static unsigned char storage[sizeof(TcpConnection) * TCP_POOL_SIZE];
    sPool.connections = reinterpret_cast<TcpConnection*>(storage);
    for (int i = 0; i < TCP_POOL_SIZE; ++i) new (&sPool.connections[i]) TcpConnection();
    std::atexit(CloseAllAtExit);
  }
  for (TcpSlotState& s : sPool.state) s = TCP_SLOT_FREE;
}

TcpConnection* TcpPool_Acquire() {
  if (!sPool.connections) return nullptr;
  for (int i = 0; i < TCP_POOL_SIZE; ++i) {
    if (sPool.state[i] == TCP_SLOT_FREE) {
      sPool.state[i] = TCP_SLOT_IN_USE;
      return &sPool.connections[i];
    }
  }
  return nullptr;
}

void TcpPool_Release(TcpConnection* connection) {
  const int i = SlotOf(connection);
  if (i >= 0 && sPool.state[i] == TCP_SLOT_IN_USE) sPool.state[i] = TCP_SLOT_RELEASING;
}

void TcpPool_Service() {
  if (!sPool.connections) return;
  for (int i = 0; i < TCP_POOL_SIZE; ++i)
    if (sPool.state[i] == TCP_SLOT_RELEASING && TcpConn_TryClose(&sPool.connections[i])) sPool.state[i] = TCP_SLOT_FREE;
}

TcpSlotState TcpPool_GetSlotState(int index) {
  return index >= 0 && index < TCP_POOL_SIZE ? sPool.state[index] : TCP_SLOT_FREE;
}

int TcpConn_Connect(TcpConnection* c, const char* host_name, u32 port, u32 socket_type) {
  if (!c || c->worker_running.load(std::memory_order_acquire) || c->worker.joinable()) return 0;
  std::snprintf(c->host_name, sizeof(c->host_name), "%s", host_name ? host_name : "");
  c->port = port;
  c->socket_type = socket_type;
  c->worker_running.store(1, std::memory_order_release);
  try {
    c->worker = std::thread(Worker, c);
  } catch (...) {
    c->worker_running.store(0, std::memory_order_release);
    TcpConn_TryClose(c);
    return 0;
  }
  return 1;
}

void TcpConn_Open(TcpConnection* c) {
  HostSockEntry entry;
  if (HostSock_ResolveName(c->host_name, &entry) != 0 && HostSock_ResolveAddress(c->host_name, &entry) != 0) return;
  if (c->abort_requested.load(std::memory_order_acquire)) return;
  u8 address[16] = {};
  address[0] = 0;
  address[1] = static_cast<u8>(entry.family);
  address[2] = static_cast<u8>((c->port >> 8) & 0xFF);
  address[3] = static_cast<u8>(c->port & 0xFF);
  // IPv4: at most the four bytes the record has room for behind the port.
  const int length = entry.length < 0 ? 0 : entry.length > 4 ? 4 : entry.length;
  std::memcpy(address + 4, entry.address, static_cast<size_t>(length));
  int kind;
  if (c->socket_type == 0) {
    kind = HOSTSOCK_STREAM;
  } else if (c->socket_type == 1) {
    kind = HOSTSOCK_DATAGRAM;
  } else {
    return;
  }
  const int s = HostSock_Socket(kind);
  if (s < 0) return;
  c->socket.store(s, std::memory_order_release);
  if (HostSock_Connect(s, address, &c->abort_requested) != 0) {
    HostSock_Close(s);
    c->socket.store(-1, std::memory_order_release);
    return;
  }
  c->connected.store(1, std::memory_order_release);
}

int TcpConn_Send(TcpConnection* c, const void* data, int length) {
  if (!c || !c->connected.load(std::memory_order_acquire)) return 0;
  const int n = HostSock_Send(c->socket.load(std::memory_order_acquire), data, length);
  return n > 0 ? n : 0;
}

int TcpConn_Recv(TcpConnection* c, void* buffer, int length) {
  if (!c || !c->connected.load(std::memory_order_acquire)) return 0;
  const int n = HostSock_Recv(c->socket.load(std::memory_order_acquire), buffer, length);
  if (n < 0) {
    // The worker has ended (it set `connected` before it ended), so the
    // main thread is the flag's one writer now.
    c->connected.store(0, std::memory_order_release);
    return 0;
  }
  return n;
}

int TcpConn_TryClose(TcpConnection* c) {
  if (!c) return 1;
  if (c->worker_running.load(std::memory_order_acquire)) {
    // The worker's blocked calls see the flag within 10 ms; a look-up still
    // in the resolver finishes first and then stops.
    if (!c->abort_requested.load(std::memory_order_relaxed)) c->abort_requested.store(1, std::memory_order_release);
    return 0;
  }
  if (c->worker.joinable()) c->worker.join();
  c->worker_running.store(0, std::memory_order_relaxed);
  c->connected.store(0, std::memory_order_relaxed);
  c->abort_requested.store(0, std::memory_order_relaxed);
  const int s = c->socket.exchange(-1);
  HostSock_Close(s);
  return 1;
}
