// The scripted lobby client: the script's commands over the request
// builders, the replies and inbound messages through the handler slots the
// online session manager uses, and the checks of `expect`.
#include "lobbyclient.h"

#include <time.h>

#include <algorithm>
#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>

#include "lobby/lobby.h"
#include "lobby/lobby_format.h"
#include "lobby/lobby_local.h"

namespace {

constexpr uint32_t kUserDataLength = 256;      // what online play logs in with
constexpr uint32_t kClientNumber = 19643;
constexpr uint32_t kClientWord = 0xFFE00501u;  // -2095871
constexpr uint32_t kPlainEnd = 0xFFFFFFFFu;    // reliable messages closing a run of plain ones,
constexpr uint32_t kReliableEnd = 0xFFFFFFFEu; // and of reliable ones, with the run's count
constexpr uint32_t kPlainQuietMs = 1000;       // after the close, plain data still on its way
// Packets queued at most while chat lines go.
constexpr int kQueueMark = 32;
// Numbered messages queued at once while sending a run: reliable ones fill a
// datagram (20 bytes each); a received bundle of plain ones takes a buffer
// a message, so their batches are kept smaller.
constexpr uint32_t kReliableBatch = 44;
constexpr uint32_t kPlainBatch = 20;
constexpr uint16_t kLobbyOption = 0x1000;      // what online play adds to texts

enum Slot : int {
  SLOT_ROOM_MEMBER_JOINED = 2,
  SLOT_USER_JOINED = 3,
  SLOT_ROOM_ADDED = 4,
  SLOT_ROOM_REMOVED = 5,
  SLOT_ROOM_MEMBER_LEFT = 6,
  SLOT_USER_LEFT = 7,
  SLOT_USER_DATA = 10,
  SLOT_CHAT = 11,
  SLOT_TEXT = 12,
  SLOT_CHAT_LOBBY = 13,
  SLOT_TEXT_LOBBY = 14,
  SLOT_DATA_RELIABLE = 18,
  SLOT_DATA_PLAIN = 20,
};

std::string Printable(const char* p, size_t n) {
  std::string s;
  for (size_t i = 0; i < n && p[i] != 0; ++i) s += (p[i] >= 0x20 && p[i] < 0x7F) ? p[i] : '?';
  return s;
}

uint32_t Word(const uint8_t* payload, const LobbyEvent* e, uint32_t offset) {
  return offset + 4 <= e->length ? Lobby_Load32(payload + offset) : 0;
}

// Words of a script line; "double quotes" keep spaces.
std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> words;
  std::string w;
  bool quoted = false, any = false;
  for (char c : line) {
    if (c == '"') {
      quoted = !quoted;
      any = true;
    } else if (!quoted && (c == ' ' || c == '\t')) {
      if (any) words.push_back(w);
      w.clear();
      any = false;
    } else {
      w += c;
      any = true;
    }
  }
  if (any) words.push_back(w);
  return words;
}

bool Number(const std::string& s, uint32_t* out) {
  if (s.empty() || s.size() > 9) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  *out = static_cast<uint32_t>(std::stoul(s));
  return true;
}

void SleepRealMs(int ms) {
  timespec t{ms / 1000, (ms % 1000) * 1000000L};
  nanosleep(&t, nullptr);
}

struct Client;
Client* g_client;  // the handlers' way back; one session a process

struct Client {
  LobbyClientConfig config;
  uint32_t start = 0;
  bool failed = false;      // a command or expect did not do what it asked
  bool open = false;        // the session is open
  bool broken = false;      // its poll failed
  int32_t failure_code = 0;
  std::string login_name;
  uint32_t own_id = 0;
  uint8_t user_data[kUserDataLength] = {};

  // The request waiting for its reply, and what came.
  bool waiting = false;
  uint8_t reply_status = 0;
  std::vector<uint32_t> reply_words;
  std::vector<std::pair<std::string, std::vector<uint32_t>>> list;  // name, words 4.. of a record
  std::vector<std::pair<std::string, std::string>> user_list;       // name, data text
  bool login_done = false;
  uint32_t login_status = 0, login_reason = 0;

  // What the session told.
  std::vector<std::string> events;
  std::map<uint32_t, std::string> names;     // user id -> name
  std::map<std::string, uint32_t> lobbies;   // name -> id
  std::map<std::string, uint32_t> rooms;     // name -> id
  uint32_t lobby = 0, room = 0;
  std::map<uint32_t, std::vector<uint32_t>> chats;  // sender -> numbers of numbered chat lines
  std::map<uint32_t, uint32_t> pings;               // user -> the time the ping went
  std::vector<uint32_t> reliable_numbers, plain_numbers;
  bool plain_closed = false, reliable_closed = false;
  uint32_t reliable_sent_by_peer = 0;
  uint32_t plain_sent_by_peer = 0, plain_last_at = 0;
  std::vector<std::pair<std::vector<std::string>, int>> once;  // expects to hold once at the end
  std::vector<std::pair<std::string, uint32_t>> chat_counts;     // and chat runs that must not grow
  uint32_t latency_low = 0xFFFFFFFFu, latency_high = 0;
  // Milliseconds the latency estimate spent at each value, for its median.
  std::map<uint32_t, uint64_t> latency_time;
  uint32_t latency_at = 0;  // when it was last looked at
  bool latency_looked = false;
  uint32_t search_id = 0, search_lobby = 0;
  bool search_found = false;

  uint32_t Now() const { return Clock_NowMs() - start; }

  void Print(const char* format, ...) __attribute__((format(printf, 2, 3))) {
    char text[1024];
    va_list a;
    va_start(a, format);
    std::vsnprintf(text, sizeof text, format, a);
    va_end(a);
    char line[1200];
    std::snprintf(line, sizeof line, "lobbyclient %s: %u %s", config.name.c_str(), Now(), text);
    if (config.out) {
      config.out(line);
    } else {
      std::printf("%s\n", line);
      std::fflush(stdout);
    }
  }

  // An event: printed and kept for `expect`.
  void Event(const char* format, ...) __attribute__((format(printf, 2, 3))) {
    char text[1024];
    va_list a;
    va_start(a, format);
    std::vsnprintf(text, sizeof text, format, a);
    va_end(a);
    events.push_back(text);
    Print("%s", text);
  }

  void Fail(const char* format, ...) __attribute__((format(printf, 2, 3))) {
    char text[1024];
    va_list a;
    va_start(a, format);
    std::vsnprintf(text, sizeof text, format, a);
    va_end(a);
    failed = true;
    Print("FAIL %s", text);
    // Where the session stood, for whoever reads the log.
    if (const LobbySession* s = open ? Lobby_GetSession(1) : nullptr)
      Print("session: queued %d, unacknowledged %d, held %d, expected %u, next %u, free %d %d %d, latency %u",
            LobbyEngine_Queued(s), LobbyEngine_Unacknowledged(s), List_Count(&s->reliable_in->held),
            s->reliable_in->next_expected, s->reliable_out->next_sequence, List_Count(&s->pool->free[0]),
            List_Count(&s->pool->free[1]), List_Count(&s->pool->free[2]), s->latency);
  }

  std::string NameOf(uint32_t id) const {
    auto n = names.find(id);
    if (n != names.end()) return n->second;
    char t[16];
    std::snprintf(t, sizeof t, "#%u", id);
    return t;
  }

  uint32_t IdOf(const std::string& name) const {
    for (const auto& [id, n] : names)
      if (n == name) return id;
    return 0;
  }

  // -------------------------------------------------------------------------
  // The session.

  // Polls until nothing moves, as the session manager does each frame.
  void Pump() {
    if (!open || broken) return;
    LobbyStats before, after;
    SessionGetStats(1, &before);
    for (int i = 0; i < 64; ++i) {
      const int r = SessionPoll(1);
      if (r != 0) {
        broken = true;
        failure_code = LobbyLastError;
        Event("failure %d poll %d", static_cast<int>(failure_code), r);
        return;
      }
      SessionGetStats(1, &after);
      if (after.datagrams_received == before.datagrams_received && after.datagrams_sent == before.datagrams_sent)
        break;
      before = after;
    }
    const uint32_t l = LobbyEngine_Latency(Lobby_GetSession(1));
    latency_low = std::min(latency_low, l);
    latency_high = std::max(latency_high, l);
    const uint32_t now = Now();
    if (latency_looked) latency_time[l] += now - latency_at;
    latency_at = now;
    latency_looked = true;
  }

  // Pumps for ms of the client clock, or until done() holds.
  template <typename Done>
  bool PumpUntil(uint32_t ms, Done done) {
    const uint32_t until = Now() + ms;
    while (true) {
      Pump();
      if (done()) return true;
      if (static_cast<int32_t>(Now() - until) >= 0) return false;
      SleepRealMs(1);
    }
  }

  bool Open() {
    if (open) SessionClose(1);
    open = broken = false;
    const std::string server = std::to_string(config.server_port), local = std::to_string(config.local_port),
                      retries = std::to_string(config.max_retries);
    const char* const options[] = {"SERVER_PORT", server.c_str(), "LOCAL_PORT", local.c_str(),
                                   "MAX_RETRIES", retries.c_str(), nullptr};
    const int id = SessionOpen(config.local_address.c_str(), 100, options);
    if (id != 1) {
      Fail("session open: %d", id);
      return false;
    }
    open = true;
    return true;
  }

  bool Usable(const char* what) {
    if (!open || broken) {
      Fail("%s: no session", what);
      return false;
    }
    return true;
  }

  // Sends a request (the builder's result) and waits for its reply.
  bool Ask(const char* what, int sent, uint32_t ms) {
    if (sent < 0) {
      Fail("%s: refused by the library, error %d", what, static_cast<int>(LobbyLastError));
      return false;
    }
    waiting = true;
    if (!PumpUntil(ms, [this] { return !waiting || broken; })) {
      waiting = false;
      Fail("%s: no reply in %u ms", what, ms);
      return false;
    }
    return !broken;
  }

  // -------------------------------------------------------------------------
  // Handlers. Replies: words from the reply's payload as the dispatcher
  // hands it over.

  static void OnReply(const LobbyEvent* e, uint8_t* p) {
    Client* c = g_client;
    c->reply_status = e->status;
    c->reply_words.clear();
    for (uint32_t at = 0; at + 4 <= e->length && at < 16; at += 4) c->reply_words.push_back(Lobby_Load32(p + at));
    c->waiting = false;
  }

  static bool Complete(const LobbyEvent* e) { return e->tagged == 0 || e->part == 0; }

  // The lobby list: 36-byte records after the 12-byte head.
  static void OnLobbyList(const LobbyEvent* e, uint8_t* p) {
    Client* c = g_client;
    c->reply_status = e->status;
    if (e->status != 0) {
      c->waiting = false;
      return;
    }
    const uint32_t count = Word(p, e, 8);
    for (uint32_t i = 0; i < count && 12 + (i + 1) * 36 <= e->length; ++i) {
      const uint8_t* r = p + 12 + i * 36;
      std::vector<uint32_t> w;
      for (int k = 4; k < 9; ++k) w.push_back(Lobby_Load32(r + k * 4));
      const std::string name = Printable(reinterpret_cast<const char*>(r), 16);
      c->lobbies[name] = w[4];
      c->list.emplace_back(name, w);
    }
    if (Complete(e)) c->waiting = false;
  }

  // A user record: 16-byte name, id, data length, data.
  static void Remember(const uint8_t* r, uint32_t length) {
    if (length < 24) return;
    g_client->names[Lobby_Load32(r + 16)] = Printable(reinterpret_cast<const char*>(r), 16);
  }

  static std::string DataText(const uint8_t* data, uint32_t length) {
    std::string s = Printable(reinterpret_cast<const char*>(data), length);
    std::replace(s.begin(), s.end(), ' ', '_');
    return s.empty() ? "-" : s;
  }

  // The user list: records at the stride (d + 27) & ~3.
  static void OnUserList(const LobbyEvent* e, uint8_t* p) {
    Client* c = g_client;
    c->reply_status = e->status;
    if (e->status != 0) {
      c->waiting = false;
      return;
    }
    const uint32_t count = Word(p, e, 8);
    uint32_t at = 12;
    for (uint32_t i = 0; i < count && at + 24 <= e->length; ++i) {
      const uint8_t* r = p + at;
      const uint32_t d = Lobby_Load32(r + 20);
      if (d > e->length - at - 24) break;
      Remember(r, 24 + d);
      c->user_list.emplace_back(Printable(reinterpret_cast<const char*>(r), 16), DataText(r + 24, d));
      at += (d + 27) & ~3u;
    }
    if (Complete(e)) c->waiting = false;
  }

  static void OnSearch(const LobbyEvent* e, uint8_t* p) {
    Client* c = g_client;
    c->reply_status = e->status;
    c->search_found = false;
    if (e->status == 0 && Word(p, e, 8) > 0 && e->length >= 12 + 32) {
      const uint8_t* r = p + 12;
      c->search_found = true;
      c->search_id = Lobby_Load32(r + 16);
      c->search_lobby = Lobby_Load32(r + 20);
      c->names[c->search_id] = Printable(reinterpret_cast<const char*>(r), 16);
    }
    if (Complete(e)) c->waiting = false;
  }

  static void OnLogin(const LobbyEvent* e, uint8_t* p) {
    Client* c = g_client;
    c->login_done = true;
    c->login_status = e->status;
    c->login_reason = Word(p, e, 4);
  }

  static void OnUserJoined(const LobbyEvent* e, uint8_t* p) {
    if (e->length < 24) return;
    Remember(p, e->length);
    g_client->Event("user joined %s %u", g_client->NameOf(Lobby_Load32(p + 16)).c_str(), Lobby_Load32(p + 16));
  }

  static void OnUserLeft(const LobbyEvent* e, uint8_t* p) {
    const uint32_t id = Word(p, e, 0);
    g_client->Event("user left %s %u", g_client->NameOf(id).c_str(), id);
  }

  static void OnRoomMemberJoined(const LobbyEvent* e, uint8_t* p) {
    if (e->length < 24) return;
    Remember(p, e->length);
    g_client->Event("room member joined %s %u", g_client->NameOf(Lobby_Load32(p + 16)).c_str(),
                    Lobby_Load32(p + 16));
  }

  static void OnRoomMemberLeft(const LobbyEvent* e, uint8_t* p) {
    const uint32_t id = Word(p, e, 0);
    g_client->Event("room member left %s %u", g_client->NameOf(id).c_str(), id);
  }

  static void OnRoomAdded(const LobbyEvent* e, uint8_t* p) {
    if (e->length < 36) return;
    const std::string name = Printable(reinterpret_cast<const char*>(p), 16);
    g_client->rooms[name] = Lobby_Load32(p + 32);
    g_client->Event("room added %s %u", name.c_str(), Lobby_Load32(p + 32));
  }

  static void OnRoomRemoved(const LobbyEvent* e, uint8_t* p) {
    const uint32_t id = Word(p, e, 0);
    for (auto it = g_client->rooms.begin(); it != g_client->rooms.end();) {
      if (it->second == id) it = g_client->rooms.erase(it);
      else ++it;
    }
    g_client->Event("room removed %u", id);
  }

  static void OnUserData(const LobbyEvent* e, uint8_t* p) {
    const uint32_t id = Word(p, e, 0), d = Word(p, e, 4);
    if (d > static_cast<uint32_t>(e->length) - 8 || e->length < 8) return;
    g_client->Event("user data %s %s", g_client->NameOf(id).c_str(), DataText(p + 8, d).c_str());
  }

  // With `bytes`, what came as the event "bytes KIND NAME HEX".
  static void Bytes(const char* kind, const LobbyEvent* e, const uint8_t* p, uint32_t n) {
    Client* c = g_client;
    if (!c->config.bytes) return;
    std::string hex;
    for (uint32_t i = 0; i < n && i < 400; ++i) {
      char t[3];
      std::snprintf(t, sizeof t, "%02x", p[i]);
      hex += t;
    }
    c->Event("bytes %s %s %s", kind, c->NameOf(e->sender).c_str(), hex.c_str());
  }

  static void OnChat(const LobbyEvent* e, uint8_t* p) {
    Client* c = g_client;
    Bytes("chat", e, p, static_cast<uint32_t>(e->length));
    const std::string text = Printable(reinterpret_cast<const char*>(p), e->length);
    c->Event("chat from %s %s", c->NameOf(e->sender).c_str(), text.c_str());
    const size_t space = text.rfind(' ');
    uint32_t n;
    if (space != std::string::npos && Number(text.substr(space + 1), &n)) c->chats[e->sender].push_back(n);
  }

  // A text to this user: after the count and the ids. "A" is a ping, answered
  // at once with "B", "C" and a zero; "B" is a pong.
  static void OnText(const LobbyEvent* e, uint8_t* p) {
    Client* c = g_client;
    const uint32_t n = Word(p, e, 0);
    if (e->length < 4 || n > (e->length - 4u) / 4u) return;
    const uint32_t at = 4 + 4 * n;
    const std::string text = Printable(reinterpret_cast<const char*>(p + at), e->length - at);
    if (text.rfind("A", 0) == 0 && text.size() == 1) {
      Lobby_SendUserText(1, "BC", 3, kLobbyOption, 1, e->sender);
      return;
    }
    auto ping = c->pings.find(e->sender);
    if (text.rfind("B", 0) == 0 && ping != c->pings.end()) {
      c->Event("pong from %s %s after %u ms", c->NameOf(e->sender).c_str(), text.c_str(), c->Now() - ping->second);
      c->pings.erase(ping);
      return;
    }
    Bytes("text", e, p + at, static_cast<uint32_t>(e->length) - at);
    c->Event("text from %s %s", c->NameOf(e->sender).c_str(), text.c_str());
  }

  static void OnReliableData(const LobbyEvent* e, uint8_t* p) {
    Client* c = g_client;
    Bytes("reliable", e, p, static_cast<uint32_t>(e->length));
    if (e->length == 8 && Lobby_ReadBE32(p) == kPlainEnd) {
      c->plain_closed = true;
      c->plain_sent_by_peer = Lobby_ReadBE32(p + 4);
      c->plain_last_at = c->Now();
      return;
    }
    if (e->length == 8 && Lobby_ReadBE32(p) == kReliableEnd) {
      c->reliable_closed = true;
      c->reliable_sent_by_peer = Lobby_ReadBE32(p + 4);
      return;
    }
    if (e->length >= 4) c->reliable_numbers.push_back(Lobby_ReadBE32(p));
  }

  static void OnPlainData(const LobbyEvent* e, uint8_t* p) {
    Client* c = g_client;
    Bytes("plain", e, p, static_cast<uint32_t>(e->length));
    if (c->config.plain_data) {
      c->config.plain_data(p, static_cast<uint32_t>(e->length));
      return;
    }
    if (e->length < 4) return;
    c->plain_numbers.push_back(Lobby_ReadBE32(p));
    c->plain_last_at = c->Now();
  }

  void InstallInbound() {
    const std::pair<int, LobbyHandler> slots[] = {
        {SLOT_ROOM_MEMBER_JOINED, OnRoomMemberJoined}, {SLOT_USER_JOINED, OnUserJoined},
        {SLOT_ROOM_ADDED, OnRoomAdded},                {SLOT_ROOM_REMOVED, OnRoomRemoved},
        {SLOT_ROOM_MEMBER_LEFT, OnRoomMemberLeft},     {SLOT_USER_LEFT, OnUserLeft},
        {SLOT_USER_DATA, OnUserData},                  {SLOT_CHAT, OnChat},
        {SLOT_TEXT, OnText},                           {SLOT_CHAT_LOBBY, OnChat},
        {SLOT_TEXT_LOBBY, OnText},                     {SLOT_DATA_RELIABLE, OnReliableData},
        {SLOT_DATA_PLAIN, OnPlainData},
    };
    for (const auto& [slot, handler] : slots) Lobby_SetHandler(1, slot, handler);
  }

  // -------------------------------------------------------------------------
  // Commands.

  bool Refused(const char* what) {
    if (reply_status == 0) return false;
    Event("refused %s %u", what, reply_words.size() > 1 ? reply_words[1] : 0);
    return true;
  }

  void Login(const std::vector<std::string>& w, uint32_t ms) {
    uint32_t tries = 1;
    if (w.size() < 3 || w[1].size() >= 16 || (w.size() > 3 && !Number(w[3], &tries))) {
      Fail("login NAME PASSWORD [TRIES]");
      return;
    }
    login_name = w[1];
    std::memset(user_data, 0, sizeof user_data);
    std::memcpy(user_data, w[1].data(), w[1].size());
    const std::string account = w[1] + "@nq-auth";
    for (uint32_t attempt = 1; attempt <= std::max<uint32_t>(tries, 1); ++attempt) {
      if ((!open || broken) && !Open()) return;
      login_done = false;
      const uint32_t asked = Now();
      if (Lobby_Login(1, w[1].c_str(), w[2].c_str(), account.c_str(), w[1].c_str(), config.server_address.c_str(),
                      kClientNumber, kUserDataLength, user_data, kClientWord, OnLogin) != 0) {
        Fail("login: refused by the library, error %d", static_cast<int>(LobbyLastError));
        return;
      }
      if (!PumpUntil(ms, [this] { return login_done || broken; })) {
        Fail("login: no outcome in %u ms", ms);
        return;
      }
      if (broken) return;
      if (login_status == 0) {
        own_id = login_reason;
        names[own_id] = login_name;
        InstallInbound();
        Event("login ok %u after %u ms", own_id, Now() - asked);
        return;
      }
      Event("login refused %u after %u ms", login_reason, Now() - asked);
      if (login_reason != 20) return;  // only a time-out is worth another try
    }
  }

  void List(const std::vector<std::string>& w, uint32_t ms) {
    uint32_t most = 64;
    if (w.size() > 1 && !Number(w[1], &most)) return Fail("list [MAX]");
    if (!Usable("list")) return;
    static const uint32_t kStat[2] = {0x40000000, 0x40000000};
    const LobbyQueryTerm terms[] = {{LOBBY_TERM_STAT, 33, kStat}, {0, 0, nullptr}};
    list.clear();
    if (!Ask("list", Lobby_ListQuery(1, terms, most, OnLobbyList), ms) || Refused("list")) return;
    Event("list complete %zu", list.size());
  }

  // The id of a lobby by its name, asked with the "NAME" query until it
  // exists or the time is up.
  uint32_t FindLobby(const std::string& name, uint32_t ms) {
    const uint32_t until = Now() + ms;
    while (static_cast<int32_t>(Now() - until) < 0) {
      char field[16] = {};
      std::memcpy(field, name.data(), std::min<size_t>(name.size(), 15));
      const LobbyQueryTerm terms[] = {{LOBBY_TERM_NAME, 65, field}, {0, 0, nullptr}};
      list.clear();
      if (!Ask("lobby by name", Lobby_ListQuery(1, terms, 1, OnLobbyList), until - Now())) return 0;
      for (const auto& [n, words] : list)
        if (n == name) return words[4];
      PumpUntil(200, [] { return false; });
    }
    return 0;
  }

  void Create(const std::vector<std::string>& w, uint32_t ms) {
    if (w.size() != 2) return Fail("create NAME");
    if (!Usable("create")) return;
    if (!Ask("create", Lobby_CreateLobby(1, w[1].c_str(), OnReply), ms) || Refused("create")) return;
    lobbies[w[1]] = reply_words.size() > 1 ? reply_words[1] : 0;
    Event("lobby created %s %u", w[1].c_str(), lobbies[w[1]]);
  }

  void Join(const std::vector<std::string>& w, uint32_t ms) {
    if (w.size() != 2) return Fail("join NAME");
    if (!Usable("join")) return;
    const uint32_t id = FindLobby(w[1], ms);
    if (id == 0) return Fail("join: no lobby %s", w[1].c_str());
    if (!Ask("join", Lobby_JoinLobby(1, id, OnReply), ms) || Refused("join")) return;
    lobby = id;
    Event("lobby joined %s %u", w[1].c_str(), id);
  }

  void Leave(uint32_t ms) {
    if (!Usable("leave")) return;
    if (!Ask("leave", Lobby_LeaveLobby(1, OnReply), ms) || Refused("leave")) return;
    Event("lobby left %u", lobby);
    lobby = 0;
  }

  void Users(uint32_t ms) {
    if (!Usable("users")) return;
    user_list.clear();
    if (!Ask("users", Lobby_ListLobbyUsers(1, lobby, OnUserList), ms) || Refused("users")) return;
    std::string line = "users " + std::to_string(user_list.size());
    for (const auto& [n, d] : user_list) line += " " + n + "=" + d;
    Event("%s", line.c_str());
  }

  void Search(const std::vector<std::string>& w, uint32_t ms) {
    if (w.size() != 2) return Fail("search NAME");
    if (!Usable("search")) return;
    if (!Ask("search", Lobby_SearchUser(1, w[1].c_str(), static_cast<uint32_t>(w[1].size()), 1, OnSearch), ms) ||
        Refused("search"))
      return;
    if (!search_found) {
      Event("search %s not found", w[1].c_str());
      return;
    }
    std::string where = "no lobby";
    for (const auto& [n, id] : lobbies)
      if (id == search_lobby) where = "lobby " + n;
    Event("search %s found %u in %s", w[1].c_str(), search_id, where.c_str());
  }

  void Post(const std::vector<std::string>& w, uint32_t ms) {
    if (w.size() != 2) return Fail("post TEXT");
    if (!Usable("post")) return;
    std::memset(user_data, 0, sizeof user_data);
    std::memcpy(user_data, w[1].data(), std::min<size_t>(w[1].size(), kUserDataLength - 1));
    if (!Ask("post", Lobby_PostUserData(1, user_data, OnReply), ms) || Refused("post")) return;
    Event("posted %s", w[1].c_str());
  }

  void Chat(const std::vector<std::string>& w, uint32_t ms) {
    uint32_t count = 0;
    if (w.size() < 2 || w.size() > 3 || (w.size() == 3 && !Number(w[2], &count))) return Fail("chat TEXT [COUNT]");
    if (!Usable("chat")) return;
    const uint32_t lines = count == 0 ? 1 : count;
    for (uint32_t i = 1; i <= lines; ++i) {
      const std::string text = count == 0 ? w[1] : w[1] + " " + std::to_string(i);
      if (!PumpUntil(ms, [] { return LobbyEngine_Queued(Lobby_GetSession(1)) < kQueueMark; }))
        return Fail("chat: the queue does not drain");
      if (Lobby_SendLobbyText(1, text.c_str(), static_cast<int>(text.size()) + 1, kLobbyOption) != 0)
        return Fail("chat: refused by the library, error %d", static_cast<int>(LobbyLastError));
    }
    Pump();
    Event("chat sent %u", lines);
  }

  // A user's id by name: known from the lobby, else searched.
  // A user's id by name: known from the lobby, else searched until the user
  // is logged in or the time is up.
  uint32_t UserId(const std::string& name, uint32_t ms) {
    uint32_t id = IdOf(name);
    if (id != 0) return id;
    const uint32_t until = Now() + ms;
    while (static_cast<int32_t>(Now() - until) < 0) {
      if (!Ask("search", Lobby_SearchUser(1, name.c_str(), static_cast<uint32_t>(name.size()), 1, OnSearch),
               until - Now()))
        return 0;
      if (search_found) return search_id;
      PumpUntil(200, [] { return false; });
    }
    return 0;
  }

  void Text(const std::vector<std::string>& w, uint32_t ms) {
    if (w.size() != 3) return Fail("text USER TEXT");
    if (!Usable("text")) return;
    const uint32_t id = UserId(w[1], ms);
    if (id == 0) return Fail("text: no user %s", w[1].c_str());
    if (Lobby_SendUserText(1, w[2].c_str(), static_cast<int>(w[2].size()) + 1, kLobbyOption, 1, id) != 0)
      return Fail("text: refused by the library, error %d", static_cast<int>(LobbyLastError));
    Pump();
    Event("text sent %s", w[1].c_str());
  }

  void Ping(const std::vector<std::string>& w, uint32_t ms) {
    uint32_t most = ms;
    if (w.size() < 2 || w.size() > 3 || (w.size() == 3 && !Number(w[2], &most))) return Fail("ping USER [MS]");
    if (!Usable("ping")) return;
    const uint32_t id = UserId(w[1], ms);
    if (id == 0) return Fail("ping: no user %s", w[1].c_str());
    pings[id] = Now();
    if (Lobby_SendUserText(1, "A", 2, kLobbyOption, 1, id) != 0)
      return Fail("ping: refused by the library, error %d", static_cast<int>(LobbyLastError));
    if (!PumpUntil(most, [&] { return pings.count(id) == 0 || broken; })) {
      pings.erase(id);
      Fail("ping %s: no pong in %u ms", w[1].c_str(), most);
    }
  }

  void Room(const std::vector<std::string>& w, uint32_t ms) {
    if (w.size() < 2 || (w[1] != "leave" && w.size() != 3)) return Fail("room create|join NAME, room leave");
    if (!Usable("room")) return;
    if (w[1] == "create") {
      if (!Ask("room create", Lobby_CreateGame(1, w[2].c_str(), "", 2, 1, 0, OnReply), ms) || Refused("room create"))
        return;
      room = reply_words.size() > 1 ? reply_words[1] : 0;
      Event("room created %s %u", w[2].c_str(), room);
    } else if (w[1] == "join") {
      // The room is known once the lobby announced it.
      if (!PumpUntil(ms, [&] { return rooms.count(w[2]) > 0 || broken; }))
        return Fail("room join: no room %s", w[2].c_str());
      const uint32_t id = rooms[w[2]];
      if (!Ask("room join", Lobby_JoinGame(1, id, "", 1, OnReply), ms) || Refused("room join")) return;
      room = id;
      Event("room joined %s %u", w[2].c_str(), id);
    } else if (w[1] == "leave") {
      if (!Ask("room leave", Lobby_LeaveGame(1, OnReply), ms) || Refused("room leave")) return;
      Event("room left %u", room);
      room = 0;
    } else {
      Fail("room create|join NAME, room leave");
    }
  }

  // N numbered data messages to the game room (or as many as go in MS with
  // "for MS"), queued as the pool allows; the run is closed by a reliable
  // message with its count.
  void Send(const std::vector<std::string>& w, uint32_t ms) {
    uint32_t n, span = 0;
    if ((w.size() != 3 && w.size() != 5) || !Number(w[1], &n) || (w[2] != "reliable" && w[2] != "plain") ||
        (w.size() == 5 && (w[3] != "for" || !Number(w[4], &span))))
      return Fail("send N reliable|plain [for MS]");
    if (!Usable("send")) return;
    const bool reliable = w[2] == "reliable";
    uint32_t next = 0;
    const uint32_t start = Now();
    while (next < n && !broken) {
      if (span != 0 && Now() - start >= span) break;
      // A batch goes into an empty queue while the window has room: it leaves
      // as one bundle with the next acknowledgement (which a packet carries
      // past the pacing), before later acknowledgements settle on its queued
      // packets (each of which would end a bundle).
      const LobbySession* session = Lobby_GetSession(1);
      if (LobbyEngine_Queued(session) == 0 && LobbyEngine_Unacknowledged(session) < LOBBY_WINDOW) {
        for (uint32_t k = 0; k < (reliable ? kReliableBatch : kPlainBatch) && next < n; ++k, ++next) {
          uint8_t number[4];
          Lobby_WriteBE32(number, next);
          if (Lobby_SendData(1, reliable ? LOBBY_FLAG_RELIABLE : 0, number, 4) != 0) break;
        }
      }
      Pump();
      if (span == 0 && Now() - start >= ms) return Fail("send: %u of %u queued in %u ms", next, n, ms);
      SleepRealMs(1);
    }
    if (broken) return;
    uint8_t end[8];
    Lobby_WriteBE32(end, reliable ? kReliableEnd : kPlainEnd);
    Lobby_WriteBE32(end + 4, next);
    if (!PumpUntil(ms, [] { return LobbyEngine_Queued(Lobby_GetSession(1)) < kQueueMark; }) ||
        Lobby_SendData(1, LOBBY_FLAG_RELIABLE, end, 8) != 0)
      return Fail("send: the end of the run refused");
    Pump();
    Event("sent %u %s", next, w[2].c_str());
  }

  // -------------------------------------------------------------------------
  // Expectations.

  // Whether an event starts with the words: "*" matches any word, and a
  // sender printed as "#ID" before its name was known matches the name.
  bool Matches(const std::string& event, const std::vector<std::string>& words) const {
    const std::vector<std::string> e = Split(event);
    if (e.size() < words.size()) return false;
    for (size_t i = 0; i < words.size(); ++i) {
      if (words[i] == "*" || e[i] == words[i]) continue;
      uint32_t id;
      if (e[i].size() > 1 && e[i][0] == '#' && Number(e[i].substr(1), &id) && NameOf(id) == words[i]) continue;
      return false;
    }
    return true;
  }

  int Count(const std::vector<std::string>& words) const {
    int n = 0;
    for (const std::string& e : events) n += Matches(e, words) ? 1 : 0;
    return n;
  }

  // Numbers that must be first, first + 1, ... once each and in order: true
  // when at least n came; a fault fails at once (and checking stops).
  bool InOrder(const std::vector<uint32_t>& got, size_t* checked, uint32_t first, uint32_t n, const char* what) {
    for (size_t i = *checked; i < got.size(); ++i) {
      if (got[i] != first + i) {
        Fail("%s: number %u at place %zu", what, got[i], i);
        return true;
      }
    }
    *checked = got.size();
    return got.size() >= n;
  }

  void Expect(std::vector<std::string> w, uint32_t ms) {
    w.erase(w.begin());
    if (w.empty()) return Fail("expect what?");
    uint32_t n = 0, code = 0;
    if (w[0] == "chats") {
      if (w.size() != 3 || !Number(w[2], &n)) return Fail("expect chats USER COUNT");
      const std::string who = w[1];
      const bool failedBefore = failed;
      size_t checked = 0;
      if (!PumpUntil(ms, [&] { return failed != failedBefore || InOrder(chats[IdOf(who)], &checked, 1, n, "chats"); }))
        return Fail("expect chats %s %u: %zu came", who.c_str(), n, chats[IdOf(who)].size());
      if (failed == failedBefore) Event("chats from %s %u in order", who.c_str(), n);
      chat_counts.emplace_back(who, n);
      return;
    }
    if (w[0] == "data" && w.size() == 3 && w[1] == "reliable" && (w[2] == "all" || Number(w[2], &n))) {
      // Every number once and in order, then the run's end with its count.
      const bool failedBefore = failed;
      const bool all = w[2] == "all";
      size_t checked = 0;
      auto done = [&] {
        if (failed != failedBefore || broken) return true;
        InOrder(reliable_numbers, &checked, 0, 0, "data reliable");
        if (failed != failedBefore) return true;
        return reliable_closed && (all || reliable_sent_by_peer == n);
      };
      if (!PumpUntil(ms, done) || broken)
        return Fail("expect data reliable %s: %zu came", w[2].c_str(), reliable_numbers.size());
      if (failed != failedBefore) return;
      if (reliable_numbers.size() != reliable_sent_by_peer)
        return Fail("data reliable: %zu came, %u sent", reliable_numbers.size(), reliable_sent_by_peer);
      Event("data reliable %u in order", reliable_sent_by_peer);
      reliable_numbers.clear();
      reliable_closed = false;
      return;
    }
    if (w[0] == "data" && w.size() == 3 && w[1] == "plain" && Number(w[2], &n)) {
      if (!PumpUntil(ms, [&] { return broken || (plain_closed && Now() - plain_last_at >= kPlainQuietMs); }))
        return Fail("expect data plain %u: the run did not end", n);
      uint32_t distinct = 0, repeats = 0;
      for (size_t i = 0; i < plain_numbers.size(); ++i) {
        if (i > 0 && plain_numbers[i] < plain_numbers[i - 1])
          return Fail("data plain: %u after %u", plain_numbers[i], plain_numbers[i - 1]);
        if (i > 0 && plain_numbers[i] == plain_numbers[i - 1]) ++repeats;
        else ++distinct;
        if (plain_numbers[i] >= n) return Fail("data plain: number %u of %u", plain_numbers[i], n);
      }
      if (plain_sent_by_peer != n) return Fail("data plain: the peer sent %u", plain_sent_by_peer);
      Event("data plain received %u of %u lost %.2f%% repeated %u", distinct, n,
            100.0 * (n - distinct) / std::max<uint32_t>(n, 1), repeats);
      plain_numbers.clear();
      plain_closed = false;
      return;
    }
    if (w[0] == "failure") {
      if (w.size() != 2 || !Number(w[1], &code)) return Fail("expect failure CODE");
      if (!PumpUntil(ms, [&] { return broken; })) return Fail("expect failure %u: the session goes on", code);
      if (static_cast<uint32_t>(failure_code) != code) return Fail("expect failure %u: failed with %d", code, failure_code);
      return;
    }
    bool onceOnly = false;
    if (w[0] == "once") {
      onceOnly = true;
      w.erase(w.begin());
      if (w.empty()) return Fail("expect once what?");
    }
    // A user named after "from", "joined", "left" or "data" and not met yet
    // is searched (twice a second while the wait lasts), so that events
    // printed with its id can be told.
    auto resolve = [&] {
      for (size_t i = 1; i < w.size(); ++i) {
        const std::string& before = w[i - 1];
        if ((before == "from" || before == "joined" || before == "left" || before == "data") && w[i] != "*" &&
            IdOf(w[i]) == 0 && open && !broken) {
          if (Ask("search", Lobby_SearchUser(1, w[i].c_str(), static_cast<uint32_t>(w[i].size()), 1, OnSearch),
                  config.timeout_ms) &&
              search_found)
            names[search_id] = w[i];
        }
      }
    };
    uint32_t lookup = Now();
    auto seen = [&] {
      if (Count(w) > 0) return true;
      if (static_cast<int32_t>(Now() - lookup) >= 0) {
        resolve();
        lookup = Now() + 500;
      }
      return Count(w) > 0;
    };
    if (!PumpUntil(ms, seen)) {
      std::string what;
      for (const std::string& x : w) what += " " + x;
      return Fail("expect%s: not seen in %u ms", what.c_str(), ms);
    }
    if (onceOnly) once.emplace_back(w, 1);
  }

  void Stats() {
    if (!open) return;
    LobbyStats st;
    SessionGetStats(1, &st);
    // The estimate's median over the client's time so far.
    uint64_t total = 0, seen = 0;
    for (const auto& [l, ms] : latency_time) total += ms;
    uint32_t median = latency_high;
    for (const auto& [l, ms] : latency_time) {
      seen += ms;
      if (2 * seen >= total) {
        median = l;
        break;
      }
    }
    Event("stats retransmissions %u sent %u received %u shortages %u latency %u-%u median %u heap %u",
          st.retransmissions, st.datagrams_sent, st.datagrams_received, st.receive_shortages,
          latency_low == 0xFFFFFFFFu ? 0 : latency_low, latency_high, median, st.heap_high_water);
  }

  void Bye(uint32_t ms) {
    if (!Usable("bye")) return;
    if (Lobby_Disconnect(1) != 0)
      return Fail("bye: refused by the library, error %d", static_cast<int>(LobbyLastError));
    // Until the server has it, or the time is up.
    PumpUntil(ms, [] {
      LobbySession* s = Lobby_GetSession(1);
      return LobbyEngine_Queued(s) == 0 && LobbyEngine_Unacknowledged(s) == 0;
    });
    Stats();
    SessionClose(1);
    open = false;
    Event("bye");
  }

  // One script line: 2 when it cannot be read.
  int Line(const std::string& line) {
    std::vector<std::string> w = Split(line);
    if (w.empty() || w[0][0] == '#') return 0;
    uint32_t ms = config.timeout_ms;
    if (w.size() >= 3 && w[w.size() - 2] == "within" && Number(w.back(), &ms)) w.resize(w.size() - 2);
    const std::string& c = w[0];
    if (c == "login") Login(w, ms);
    else if (c == "list") List(w, ms);
    else if (c == "create") Create(w, ms);
    else if (c == "join") Join(w, ms);
    else if (c == "leave") Leave(ms);
    else if (c == "users") Users(ms);
    else if (c == "search") Search(w, ms);
    else if (c == "post") Post(w, ms);
    else if (c == "chat") Chat(w, ms);
    else if (c == "text") Text(w, ms);
    else if (c == "ping") Ping(w, ms);
    else if (c == "room") Room(w, ms);
    else if (c == "send") Send(w, ms);
    else if (c == "expect") Expect(w, ms);
    else if (c == "stats") Stats();
    else if (c == "bye") Bye(ms);
    else if (c == "link") {
      if (w.size() != 1 || !config.link) {
        Fail("link");
        return 0;
      }
      if (!Usable("link")) return 0;
      if (!config.link([this] { Pump(); })) Fail("link: the match link did not finish");
    }
    else if (c == "clock") {
      double rate = 0;
      char* end = nullptr;
      if (w.size() == 2) rate = std::strtod(w[1].c_str(), &end);
      if (w.size() != 2 || end == nullptr || *end != 0 || rate < 0.01 || rate > 1000 || !config.clock_rate) {
        Fail("clock RATE");
        return 0;
      }
      config.clock_rate(rate);
    } else if (c == "until") {
      // The run script's signal: a file it makes when the world has changed.
      if (w.size() != 2) {
        Fail("until FILE");
        return 0;
      }
      const std::string file = w[1];
      if (!PumpUntil(ms, [&file] { return std::ifstream(file).good(); })) Fail("until %s: not there in %u ms", file.c_str(), ms);
    } else if (c == "wait" || c == "sleep") {
      uint32_t t;
      if (w.size() != 2 || !Number(w[1], &t)) {
        Fail("%s MS", c.c_str());
        return 0;
      }
      if (c == "wait") {
        PumpUntil(t, [] { return false; });
      } else {
        const uint32_t until = Now() + t;
        while (static_cast<int32_t>(Now() - until) < 0) SleepRealMs(5);
      }
    } else {
      Print("cannot read: %s", line.c_str());
      return 2;
    }
    return 0;
  }
};

}  // namespace

int LobbyClient_Run(const LobbyClientConfig& config, const std::vector<std::string>& script) {
  Client c;
  c.config = config;
  c.start = Clock_NowMs();
  g_client = &c;
  int result = 0;
  for (const std::string& line : script) {
    if (c.Line(line) == 2) {
      result = 2;
      break;
    }
  }
  for (const auto& [words, times] : c.once) {
    const int n = c.Count(words);
    if (n != times) {
      std::string what;
      for (const std::string& x : words) what += " " + x;
      c.Fail("expect once%s: seen %d times", what.c_str(), n);
    }
  }
  for (const auto& [who, n] : c.chat_counts) {
    const size_t got = c.chats[c.IdOf(who)].size();
    if (got != n) c.Fail("expect chats %s %u: %zu came in the end", who.c_str(), n, got);
  }
  if (c.open) {
    c.Stats();
    SessionClose(1);
  }
  if (result == 0 && c.failed) result = 1;
  c.Print("done %s", result == 0 ? "ok" : "FAILED");
  g_client = nullptr;
  return result;
}
