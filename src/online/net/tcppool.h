// Outgoing TCP (or UDP) connections from a pool of 32: each connect runs on
// a worker thread of its own, so neither the name look-up nor the connect
// holds up the main thread; the main thread then sends and receives without
// waiting. Closing is deferred: a released connection is finished off by
// TcpPool_Service once its worker has ended.
#pragma once

#include <atomic>
#include <thread>

#include "platform/types.h"

inline constexpr int TCP_POOL_SIZE = 32;
inline constexpr int TCP_HOST_NAME_MAX = 256;

enum TcpSlotState : u8 {
  TCP_SLOT_IN_USE = 0,
  TCP_SLOT_RELEASING = 1,
  TCP_SLOT_FREE = 2,
};

// One connection. The worker writes `socket`, `connected` and, last,
// `worker_running`; the main thread reads them (acquire) and owns
// `abort_requested`, the sends, receives and the close. No locks: each flag
// has one writer at a time.
struct TcpConnection {
  std::atomic<u8> worker_running{0};
  std::atomic<u8> connected{0};
  std::atomic<u8> abort_requested{0};
  char host_name[TCP_HOST_NAME_MAX + 1] = {};
  std::thread worker;           // the worker thread, when one was started
  std::atomic<i32> socket{-1};
  u32 port = 0;                 // low 16 bits: the port
  u32 socket_type = 0;          // 0 stream (TCP), 1 datagram (UDP)
  ~TcpConnection();
};

// The first call makes the 32 connections (closed at program exit); every
// call marks all slots free.
void TcpPool_Init();
// The lowest-numbered free slot, now in use; null when none is free.
TcpConnection* TcpPool_Acquire();
// A pool slot in use becomes releasing; anything else is ignored.
void TcpPool_Release(TcpConnection* connection);
// Once a frame: each releasing slot whose connection closes becomes free.
void TcpPool_Service();
// The state of slot i (tests and the statistics client).
TcpSlotState TcpPool_GetSlotState(int index);

// Starts the connect worker -> 1, or 0 (cleaned up at once).
int TcpConn_Connect(TcpConnection* connection, const char* host_name, u32 port, u32 socket_type);
// -> bytes taken / received; a failure counts as 0. A receive that sees
// the peer's close or a socket failure clears `connected`.
int TcpConn_Send(TcpConnection* connection, const void* data, int length);
int TcpConn_Recv(TcpConnection* connection, void* buffer, int length);
// -> 1 closed and cleaned up, 0 not yet (the worker still runs: its
// blocked calls are aborted, once).
int TcpConn_TryClose(TcpConnection* connection);
// The worker's body (the connect itself), run on the worker thread.
void TcpConn_Open(TcpConnection* connection);
