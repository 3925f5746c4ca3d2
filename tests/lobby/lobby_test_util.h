// Helpers of the lobby library's tests: hex blocks, a clock the test moves,
// and a transport that keeps what a session sends and feeds it datagrams.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "lobby/lobby.h"
#include "lobby/lobby_local.h"

using Bytes = std::vector<uint8_t>;

// "B0 14 05 03 ..." (spaces and line breaks ignored) to bytes.
inline Bytes Hex(const std::string& text) {
  Bytes out;
  int nibble = -1;
  for (char c : text) {
    int v;
    if (c >= '0' && c <= '9') v = c - '0';
    else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
    else continue;
    if (nibble < 0) {
      nibble = v;
    } else {
      out.push_back(static_cast<uint8_t>(nibble * 16 + v));
      nibble = -1;
    }
  }
  return out;
}

inline std::string ToHex(const uint8_t* data, size_t n) {
  std::string s;
  char b[4];
  for (size_t i = 0; i < n; ++i) {
    std::snprintf(b, sizeof b, i + 1 < n ? "%02X " : "%02X", data[i]);
    s += b;
  }
  return s;
}
inline std::string ToHex(const Bytes& b) { return ToHex(b.data(), b.size()); }

// The test clock: the library reads it while a TestClock lives.
struct TestClock {
  static inline uint32_t now = 1000;
  static uint32_t Read() { return now; }
  explicit TestClock(uint32_t start = 1000) {
    now = start;
    Clock_SetSource(&Read);
  }
  ~TestClock() { Clock_SetSource(nullptr); }
  void Advance(uint32_t ms) { now += ms; }
};

constexpr uint32_t kLoopback = 0x0100007Fu;  // 127.0.0.1 in network order

// A transport in memory: what the session sends is kept; datagrams put in
// the inbox are received as if from `from_address` and `from_port`.
struct MemoryTransport {
  std::vector<Bytes> sent;
  std::deque<Bytes> inbox;
  uint32_t from_address = kLoopback;
  uint16_t from_port = 9090;
  int send_result = 0;  // 0: take everything; otherwise returned as is

  LobbyTransport Hooks() {
    LobbyTransport t;
    t.context = this;
    t.send = [](void* c, const uint8_t* d, int n, uint32_t, uint16_t) {
      auto* self = static_cast<MemoryTransport*>(c);
      if (self->send_result != 0) return self->send_result;
      self->sent.emplace_back(d, d + n);
      return n;
    };
    t.pending = [](void* c) { return static_cast<MemoryTransport*>(c)->inbox.empty() ? 0 : 1; };
    t.receive = [](void* c, uint8_t* buf, int cap, uint32_t* a, uint16_t* p) {
      auto* self = static_cast<MemoryTransport*>(c);
      if (self->inbox.empty()) return -1;
      Bytes d = std::move(self->inbox.front());
      self->inbox.pop_front();
      int n = static_cast<int>(d.size()) < cap ? static_cast<int>(d.size()) : cap;
      std::copy(d.begin(), d.begin() + n, buf);
      *a = self->from_address;
      *p = self->from_port;
      return n;
    };
    return t;
  }
};

// A session of its own over a heap of its own, closed at the end.
struct EngineSession {
  LobbyHeap* heap = LobbyHeap_New();
  LobbySession* session = nullptr;
  int open_result = 0;
  EngineSession(const char* const* options = nullptr, const LobbyTransport* transport = nullptr,
                const char* address = "127.0.0.1") {
    open_result = LobbyEngine_Open(heap, address, 100, options, transport, &session);
  }
  ~EngineSession() {
    if (session != nullptr) LobbyEngine_Close(session);
    LobbyHeap_Delete(heap);
  }
  EngineSession(const EngineSession&) = delete;
  EngineSession& operator=(const EngineSession&) = delete;
};

// Whether every buffer of the pool is back in its class.
inline bool PoolWhole(const LobbySession* s) {
  LobbyStats st;
  LobbyEngine_GetStats(s, &st);
  for (int c = 0; c < LOBBY_POOL_CLASSES; ++c)
    if (s->pool->free[c].count != st.pool.made[c]) return false;
  return true;
}

// A message laid out by hand (host order) for the codec.
struct Message {
  uint16_t flags;
  uint8_t tag, command;
  uint32_t connection, sequence, ack;
  Bytes payload;
};

// Lays the messages out in host order in a large buffer of the session's
// pool (as the send path does before converting).
inline LobbyPacket* Build(LobbySession* s, const std::vector<Message>& messages) {
  LobbyPacket* p = Session_NewReceiveBuffer(s);
  for (const Message& m : messages) {
    uint8_t* h = Packet_Reserve(p, LOBBY_HEADER_SIZE);
    Msg_SetFlagsLength(h, m.flags, LOBBY_HEADER_SIZE + static_cast<int>(m.payload.size()));
    h[LOBBY_HDR_TAG] = m.tag;
    h[LOBBY_HDR_COMMAND] = m.command;
    Lobby_Store32(h + LOBBY_HDR_CONNECTION, m.connection);
    Lobby_Store32(h + LOBBY_HDR_SEQUENCE, m.sequence);
    Lobby_Store32(h + LOBBY_HDR_ACK, m.ack);
    Packet_Append(p, m.payload.data(), static_cast<int>(m.payload.size()));
  }
  return p;
}

