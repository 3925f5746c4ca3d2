// The lobby session: opening and its failures, the options, the bound port,
// the handler table, the statistics and the peer.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "lobby_test_util.h"

namespace {

// Two empty handlers with different addresses; the tests compare the pointers to tell which one a
// slot holds.
void Handler1(const LobbyEvent*, uint8_t*) {}
void Handler2(const LobbyEvent*, uint8_t*) {}

// One block in total, and that block free, means nothing is still allocated and the freed
// neighbours have been merged again.
bool HeapIsOneFreeBlock(const LobbyHeap* heap) {
  int frees = 0;
  return LobbyHeap_CountBlocks(heap, &frees) == 1 && frees == 1;
}

// Options that keep the test's socket off the default port.
const char* const kAnyPort[] = {"LOCAL_PORT", "0", nullptr};

TEST(LobbySession, OpenFailuresLeaveTheHeapOneFreeBlock) {
  // Allocations at open: the session, the pool record, its 135 buffers, the
  // three queue records, the ready list.
  const int kQueues = 2 + LOBBY_POOL_SMALL + LOBBY_POOL_MEDIUM + LOBBY_POOL_LARGE;
  struct Row {
    // Counts allocations from 0: the session is 0, the pool record 1 and the buffers 2 to 136, so
    // kQueues is 137, the first queue record. The ready list is then kQueues + 3.
    int fail_allocation;  // -1: none
    uint32_t faults;
    // The result tells the stage that failed: -1 the session, -99 the pool, -2 to -4 the three
    // queue records, -5 the ready list, -8 the socket or its bind.
    int expected;
  } rows[] = {
      {0, 0, -1},         {1, 0, -99},           {2, 0, -99},           {kQueues, 0, -2},
      {kQueues + 1, 0, -3}, {kQueues + 2, 0, -4}, {kQueues + 3, 0, -5},  {-1, LOBBY_FAULT_SOCKET, -8},
      {-1, LOBBY_FAULT_BIND, -8},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.expected);
    g_lobbyStaticHeap.fail_countdown = r.fail_allocation;
    SocketShim_SetFaults(r.faults);
    EXPECT_EQ(SessionOpen("127.0.0.1", 100, kAnyPort), r.expected);
    // Both failure switches go back to off before the checks, so neither the next row nor the
    // successful open after the loop inherits them.
    SocketShim_SetFaults(0);
    g_lobbyStaticHeap.fail_countdown = -1;
    // A failed open has to give back what it already took. In the row kQueues + 3, that is 140
    // allocations made before the one that fails.
    EXPECT_TRUE(HeapIsOneFreeBlock(&g_lobbyStaticHeap));
    EXPECT_EQ(Lobby_GetSession(1), nullptr);
  }
  // The failed attempts used up nothing: the first open that succeeds still gets id 1.
  ASSERT_EQ(SessionOpen("127.0.0.1", 100, kAnyPort), 1);
  EXPECT_EQ(SessionClose(1), 0);
  EXPECT_TRUE(HeapIsOneFreeBlock(&g_lobbyStaticHeap));
  EXPECT_EQ(SessionClose(1), -1);
  EXPECT_EQ(LobbyLastError, LOBBY_ERROR_NO_SESSION);
}

TEST(LobbySession, Options) {
  struct Row {
    // Names and values in turn, without the closing null, which the loop adds. An unknown name is
    // passed over together with its value: after COLOUR RED the MAX_RETRIES of 24 still counts.
    std::vector<const char*> options;
    uint32_t latency, retries, server_port, local_port;
    // An accepted key has nine characters, like the default. The refused ones have five, ten, or
    // nine with a tab among them.
    const char* key_text;
  } rows[] = {
      {{}, 34, 4, 9090, 0, "kD4vQ9mZt"},
      {{"COLOUR", "RED", "MAX_RETRIES", "24"}, 34, 24, 9090, 0, "kD4vQ9mZt"},
      {{"INITIAL_LATENCY", "100", "SERVER_PORT", "9191", "LOCAL_PORT", "7"}, 100, 4, 9191, 7, "kD4vQ9mZt"},
      {{"KEY_TEXT", "abcdefghi"}, 34, 4, 9090, 0, "abcdefghi"},
      // Values that do not read keep the defaults.
      {{"MAX_RETRIES", "2x", "SERVER_PORT", "65536", "LOCAL_PORT", "-1", "KEY_TEXT", "short"}, 34, 4, 9090, 0,
       "kD4vQ9mZt"},
      {{"INITIAL_LATENCY", "", "SERVER_PORT", "0", "KEY_TEXT", "ten chars!", "KEY_TEXT", "tab\there!"}, 34, 4, 9090, 0,
       "kD4vQ9mZt"},
      // A name without its value ends the list.
      {{"MAX_RETRIES", "9", "INITIAL_LATENCY"}, 34, 9, 9090, 0, "kD4vQ9mZt"},
  };
  for (const Row& r : rows) {
    std::vector<const char*> list = r.options;
    list.push_back(nullptr);
    SCOPED_TRACE(r.options.empty() ? "none" : r.options[0]);
    MemoryTransport t;
    LobbyTransport hooks = t.Hooks();
    // Declared after the transport and its hooks, so it is destroyed before them and they stay
    // valid for the session's whole life.
    EngineSession e(list.data(), &hooks);
    ASSERT_EQ(e.open_result, 0);
    EXPECT_EQ(e.session->initial_latency, r.latency);
    EXPECT_EQ(e.session->latency, r.latency);
    EXPECT_EQ(e.session->max_retries, r.retries);
    EXPECT_EQ(e.session->server_port, r.server_port);
    // A row with 0 leaves the port unchecked.
    if (r.local_port != 0) {
      EXPECT_EQ(e.session->local_port, r.local_port);
    }
    EXPECT_STREQ(e.session->key_text, r.key_text);
  }
}

TEST(LobbySession, BindsTheNextPortWhenTheFirstIsTaken) {
  int taken = socket(AF_INET, SOCK_DGRAM, 0);
  // Port 0 lets the system choose a free port, and the zero address takes it on every local
  // interface.
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  ASSERT_EQ(bind(taken, reinterpret_cast<sockaddr*>(&sa), sizeof sa), 0);
  socklen_t len = sizeof sa;
  getsockname(taken, reinterpret_cast<sockaddr*>(&sa), &len);
  const uint16_t port = ntohs(sa.sin_port);
  // The option list holds a pointer into this string, so the string has to live until SessionOpen
  // returns.
  std::string text = std::to_string(port);
  const char* options[] = {"LOCAL_PORT", text.c_str(), nullptr};
  ASSERT_EQ(SessionOpen("10.1.2.3", 100, options), 1);
  LobbySession* s = Lobby_GetSession(1);
  EXPECT_EQ(s->local_port, port + 1);
  // The address's last two octets over the port.
  EXPECT_EQ(s->connection_id, (2u << 24) | (3u << 16) | static_cast<uint32_t>(port + 1));
  EXPECT_STREQ(s->local_address_text, "10.1.2.3");
  SessionClose(1);
  close(taken);
}

TEST(LobbySession, HandlersStatsAndPeer) {
  ASSERT_EQ(SessionOpen("127.0.0.1", 100, kAnyPort), 1);
  LobbySession* s = Lobby_GetSession(1);
  // Returns the handler that was there before, so null for an empty slot.
  EXPECT_EQ(Lobby_SetHandler(1, 28, Handler1), nullptr);
  EXPECT_EQ(Lobby_SetHandler(2, 28, Handler2), nullptr);  // id 2: nothing changes
  EXPECT_EQ(Lobby_SetHandler(1, 51, Handler2), nullptr);  // slot 51 is refused
  EXPECT_EQ(Lobby_SetHandler(1, -1, Handler2), nullptr);
  // Null comes back both for a refusal and for a first handler, so the refusals above prove little
  // by themselves. Getting Handler1 here shows that they left slot 28 alone.
  EXPECT_EQ(Lobby_SetHandler(1, 28, Handler2), Handler1);
  EXPECT_EQ(Lobby_SetHandler(1, 50, Handler1), nullptr);
  EXPECT_EQ(s->handlers[50], Handler1);

  LobbyStats st;
  // The counters are written directly, so no traffic is needed to give the reset something to
  // clear.
  s->datagrams_sent = 7;
  s->pool->stats.allocations[1] = 3;
  s->pool->stats.lowest_free[0] = 2;
  ASSERT_EQ(SessionGetStats(1, &st), 0);
  EXPECT_EQ(st.datagrams_sent, 7u);
  EXPECT_EQ(st.pool.allocations[1], 3u);
  ASSERT_EQ(SessionResetStats(1), 0);
  SessionGetStats(1, &st);
  EXPECT_EQ(st.datagrams_sent, 0u);
  EXPECT_EQ(st.pool.allocations[1], 0u);
  // This is a low-water mark, so it restarts at the full count; from 0 it could not fall any
  // further.
  EXPECT_EQ(st.pool.lowest_free[0], 110);  // back to the number made

  // The peer: a port alone keeps the counters; an address restarts them.
  s->next_unreliable = 5;
  s->reliable_out->next_sequence = 6;
  s->reliable_in->next_expected = 7;
  // A zero address or a zero port means "leave this one as it is", which lets either be set
  // without the other.
  SessionSetPeer(s, 0, 9191);
  EXPECT_EQ(s->peer_port, 9191);
  EXPECT_EQ(s->next_unreliable, 5u);
  EXPECT_EQ(s->reliable_out->next_sequence, 6u);
  SessionSetPeer(s, kLoopback, 0);
  EXPECT_EQ(s->peer_address, kLoopback);
  EXPECT_EQ(s->peer_port, 9191);
  EXPECT_EQ(s->next_unreliable, 0u);
  EXPECT_EQ(s->reliable_out->next_sequence, 0u);
  EXPECT_EQ(s->reliable_in->next_expected, 0u);

  // Closed: the wipe took the session; the entry points refuse.
  EXPECT_EQ(SessionClose(1), 0);
  // The session's memory went back to the heap with the close, so s must not be used from here on;
  // the calls go by id.
  EXPECT_EQ(SessionGetStats(1, &st), -1);
  EXPECT_EQ(LobbyLastError, LOBBY_ERROR_NO_SESSION);
  // Cleared so that the next check sees the error set by SessionResetStats and not the one left by
  // SessionGetStats.
  LobbyLastError = 0;
  EXPECT_EQ(SessionResetStats(1), -1);
  EXPECT_EQ(LobbyLastError, LOBBY_ERROR_NO_SESSION);
  EXPECT_EQ(Lobby_SetHandler(1, 28, Handler1), nullptr);
}

}  // namespace
