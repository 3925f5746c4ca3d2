// The lobby server and game server: connections (one lobby-library engine
// session per client address and port on each socket), the login on the
// lobby port, the connect and every request on the game port, the tables of
// users, lobbies and game rooms, and the loop. A request's payload is
// checked against its layout before anything is read from it; a request
// that does not fit gets command 39 and changes nothing.
#include "lobbyserver.h"

#include <sys/random.h>
#include <sys/stat.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <memory>

#include "lobby/lobby.h"
#include "lobby/lobby_cipher.h"
#include "lobby/lobby_local.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr int kNonceSize = 16;
constexpr int kAnswerSize = 16;
constexpr int kTokenSize = 16;
constexpr uint32_t kTokenLifeMs = 60000;
constexpr size_t kMaxGrants = 256;
constexpr uint32_t kDuplicateWindowMs = 1000;  // a copy of a login or connect arrives within it
constexpr uint32_t kLingerMs = 2000;           // an ended session still acknowledges this long
constexpr uint32_t kLoginLingerMs = 5000;      // a finished login's connection, once all is acknowledged
constexpr size_t kInboxCap = 512;              // datagrams waiting for a session's poll
constexpr size_t kOutboxCap = 16384;           // messages waiting for room in a session's queue
// A client is held back while a member of its game room has this many
// messages waiting, until they are fewer than the second mark.
constexpr size_t kHoldMark = 2048;
constexpr size_t kReleaseMark = 1024;
constexpr int kPollsPerStep = 64;
constexpr int kNameField = 16;
constexpr uint32_t kFirstUserId = 1001;
constexpr uint32_t kNone = 0xFFFFFFFFu;  // "in no lobby" and "in no room" in a search record
constexpr uint32_t kReasonServerFull = 24;
constexpr int kMaxRecipients = LOBBYSERVER_LOBBY_MEMBERS;
constexpr int kProbeCommand = 0;  // the client's dispatcher drops commands below 3

constexpr uint16_t kReplyFlags = LOBBY_FLAG_RELIABLE | LOBBY_FLAG_SINGLE;
constexpr uint16_t kScopeFlags = LOBBY_FLAG_RELIABLE | LOBBY_FLAG_SINGLE | LOBBY_FLAG_SCOPE;

// The lobbies of a server started without a list: one per category letter
// that online play reads from a lobby's name.
const char* const kCategoryLobbies[] = {"Exhibition Park", "Rookie Park", "Pro Stadium", "All-Star Field",
                                        "Legend Yard"};

// splitmix64 for seeded runs; the system's random source otherwise.
struct Random {
  bool seeded = false;
  uint64_t state = 0;
  void Fill(uint8_t* out, size_t n) {
    if (!seeded) {
      size_t done = 0;
      while (done < n) {
        ssize_t r = getrandom(out + done, n - done, 0);
        if (r > 0) done += static_cast<size_t>(r);
        else if (errno != EINTR) break;
      }
      if (done == n) return;
    }
    for (size_t i = 0; i < n; ++i) {
      uint64_t z = (state += 0x9E3779B97F4A7C15ull);
      z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
      z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
      out[i] = static_cast<uint8_t>(z ^ (z >> 31));
    }
  }
};

// A payload being read: every read is inside it.
struct Reader {
  const uint8_t* data;
  int length;
  bool Has(int offset, int size) const { return offset >= 0 && size >= 0 && offset + size <= length; }
  uint32_t Word(int offset) const { return Has(offset, 4) ? Lobby_ReadBE32(data + offset) : 0; }
  // A text field of `width` bytes: up to its first zero; `ended` says
  // whether a zero came within the field.
  std::string Text(int offset, int width, bool* ended = nullptr) const {
    if (!Has(offset, width)) {
      if (ended) *ended = false;
      return {};
    }
    const char* t = reinterpret_cast<const char*>(data + offset);
    const size_t n = strnlen(t, static_cast<size_t>(width));
    if (ended) *ended = n < static_cast<size_t>(width);
    return std::string(t, n);
  }
};

// A payload being written, big-endian.
struct Writer {
  Bytes bytes;
  void Word(uint32_t v) {
    const size_t at = bytes.size();
    bytes.resize(at + 4);
    Lobby_WriteBE32(&bytes[at], v);
  }
  void Text(const std::string& s, size_t width) {
    const size_t at = bytes.size();
    bytes.resize(at + width, 0);
    std::memcpy(&bytes[at], s.data(), std::min(s.size(), width - 1));
  }
  void Raw(const uint8_t* p, size_t n) { bytes.insert(bytes.end(), p, p + n); }
  void PadTo(size_t size) { bytes.resize(size, 0); }
};

// The records of a list reply, back to back in one buffer.
struct Records {
  Writer w;
  std::vector<size_t> ends;  // where each record ends
  size_t start = 0;          // where the record being written starts
  // Ends the record being written, padded to `size` bytes from its start.
  void Close(size_t size) {
    w.PadTo(start + size);
    start = w.bytes.size();
    ends.push_back(start);
  }
  size_t Count() const { return ends.size(); }
};

// A name as a log shows it: printable ASCII only.
std::string Printable(const std::string& s) {
  std::string out;
  for (char c : s) out += (c >= 0x20 && c < 0x7F) ? c : '?';
  return out;
}

std::string AddressText(uint32_t address, uint16_t port) {
  const uint8_t* b = reinterpret_cast<const uint8_t*>(&address);
  char t[32];
  std::snprintf(t, sizeof t, "%u.%u.%u.%u:%u", b[0], b[1], b[2], b[3], port);
  return t;
}

struct Outgoing {
  uint16_t flags;
  uint8_t command;
  uint8_t tag;
  uint32_t connection;
  Bytes payload;
};

enum class LoginStep { None, Challenged, Granted, Refused };
enum class Deferred { None, ResendChallenge, NewLogin, Reconnect };

struct Connection {
  LobbyServer* server = nullptr;
  LobbyServerSide side = LOBBYSERVER_LOBBY;
  uint32_t address = 0;
  uint16_t port = 0;
  LobbyHeap* heap = nullptr;
  LobbySession* session = nullptr;
  std::deque<Bytes> inbox;
  std::deque<Outgoing> outbox;
  uint32_t last_heard = 0;
  bool dead = false;
  bool closing = false;  // its user has gone; it still acknowledges for a while
  uint32_t closing_since = 0;
  bool used = false;     // a login or connect was handled on its session
  // The lobby side's login.
  LoginStep step = LoginStep::None;
  std::string login_name;
  Bytes last_login;
  uint32_t last_login_at = 0;
  uint8_t answer[kAnswerSize] = {};
  Bytes challenge;  // as sent, to send again to a client that starts over
  // The game side's user.
  uint32_t user = 0;
  Bytes token;
  uint32_t connect_at = 0;
  // A login or connect that needs a fresh session, done after the poll.
  Deferred deferred = Deferred::None;
  Bytes deferred_payload;
  uint32_t probed_at = 0;  // when the last keep-alive probe went (0 none since it was heard)
  bool congested = false;  // its waiting datagrams are at their limit (said once)
  // Figures of the game room's data relayed from this client.
  uint64_t relayed_reliable = 0, relayed_plain = 0;
  // Held back: its datagrams are read without their reliable messages.
  bool held = false;
  uint64_t holds = 0, datagrams_cut = 0;

  ~Connection() {
    if (session != nullptr) LobbyEngine_Close(session);
    if (heap != nullptr) LobbyHeap_Delete(heap);
  }
};

struct User {
  uint32_t id;
  std::string name;
  Bytes data;
  uint32_t lobby = 0;
  uint32_t room = 0;
  Connection* connection;
};

struct Lobby {
  uint32_t id;
  std::string name;
  std::string password;
  bool configured;
  uint32_t creator;
  std::vector<uint32_t> members;  // in the order they joined
};

struct Room {
  uint32_t id;
  std::string name;
  uint32_t lobby;
  uint32_t a, b, c;
  uint32_t creator;
  std::vector<uint32_t> members;
};

struct Grant {
  Bytes token;
  std::string name;
  uint32_t expires;
};

// One request as the hook hands it over.
struct Request {
  uint16_t flags;
  int command;
  int tag;
  Reader payload;
  bool scope() const { return (flags & LOBBY_FLAG_SCOPE) != 0; }
};

uint64_t KeyOf(LobbyServerSide side, uint32_t address, uint16_t port) {
  return (static_cast<uint64_t>(side) << 48) | (static_cast<uint64_t>(address) << 16) | port;
}

}  // namespace

struct LobbyServer {
  LobbyServerConfig config;
  int sockets[2] = {-1, -1};
  uint16_t ports[2] = {0, 0};
  uint32_t game_address = 0;  // network order, as the grant names it
  uint16_t game_port = 0;
  Random random;
  std::map<uint64_t, std::unique_ptr<Connection>> connections;
  std::map<uint32_t, User> users;
  std::map<uint32_t, Lobby> lobbies;
  std::map<uint32_t, Room> rooms;
  std::vector<Grant> grants;
  uint32_t next_user = kFirstUserId;
  uint32_t next_lobby = 1;
  uint32_t next_room = 1;
  // The accounts, with the file's identity when they were read.
  std::map<std::string, std::string> accounts;
  struct stat accounts_stat{};
  LobbyServerCounts counts;

  // -------------------------------------------------------------------------
  // Log.

  void Log(const char* format, ...) __attribute__((format(printf, 2, 3))) {
    char line[512];
    va_list a;
    va_start(a, format);
    std::vsnprintf(line, sizeof line, format, a);
    va_end(a);
    if (config.log) {
      config.log(line);
    } else {
      std::printf("lobbyserver: %s\n", line);
      std::fflush(stdout);
    }
  }

  std::string Who(const Connection* c) const {
    auto u = users.find(c->user);
    if (u != users.end()) return Printable(u->second.name);
    return AddressText(c->address, c->port);
  }

  std::string TablesText() const {
    int inLobbies = 0, inRooms = 0;
    for (const auto& [id, l] : lobbies) inLobbies += static_cast<int>(l.members.size());
    for (const auto& [id, r] : rooms) inRooms += static_cast<int>(r.members.size());
    char t[160];
    std::snprintf(t, sizeof t, "users %zu, lobby members %d, rooms %zu, room members %d", users.size(), inLobbies,
                  rooms.size(), inRooms);
    return t;
  }

  // -------------------------------------------------------------------------
  // Accounts.

  void LoadAccounts(bool startup) {
    std::map<std::string, std::string> next;
    for (const auto& [name, password] : config.accounts) next[name] = password;
    if (!config.accounts_file.empty()) {
      std::vector<std::pair<std::string, std::string>> read;
      std::string problems;
      if (LobbyServer_ReadAccounts(config.accounts_file, &read, &problems)) {
        for (auto& [name, password] : read) next[name] = password;
        stat(config.accounts_file.c_str(), &accounts_stat);
        if (!problems.empty()) Log("accounts: %s", problems.c_str());
        if (!startup) Log("accounts: read again, %zu accounts", next.size());
      } else {
        Log("accounts: %s", problems.c_str());
        if (!startup) return;  // keep what was read before
      }
    }
    accounts.swap(next);
  }

  // Reads the file again when it changed since it was read.
  void RefreshAccounts() {
    if (config.accounts_file.empty()) return;
    struct stat st{};
    if (stat(config.accounts_file.c_str(), &st) != 0) return;
    if (st.st_ino == accounts_stat.st_ino && st.st_size == accounts_stat.st_size &&
        st.st_mtim.tv_sec == accounts_stat.st_mtim.tv_sec && st.st_mtim.tv_nsec == accounts_stat.st_mtim.tv_nsec)
      return;
    LoadAccounts(false);
  }

  // -------------------------------------------------------------------------
  // Connections and their sessions.

  static int TransportSend(void* context, const uint8_t* data, int length, uint32_t address, uint16_t port) {
    auto* c = static_cast<Connection*>(context);
    LobbyServer* s = c->server;
    if (!s->config.use_sockets) {
      if (s->config.send) s->config.send(c->side, address, port, data, length);
      return length;
    }
    return SocketShim_SendTo(s->sockets[c->side], data, length, address, port);
  }
  static int TransportPending(void* context) { return static_cast<Connection*>(context)->inbox.empty() ? 0 : 1; }
  static int TransportReceive(void* context, uint8_t* buffer, int capacity, uint32_t* address, uint16_t* port) {
    auto* c = static_cast<Connection*>(context);
    Bytes d;
    while (true) {
      if (c->inbox.empty()) return -1;
      d = std::move(c->inbox.front());
      c->inbox.pop_front();
      if (!c->held) break;
      // Held back: the session reads what is left after its reliable
      // messages.
      ++c->datagrams_cut;
      ++c->server->counts.datagrams_cut;
      if (CutReliable(&d)) break;
    }
    const int n = std::min(static_cast<int>(d.size()), capacity);
    std::memcpy(buffer, d.data(), static_cast<size_t>(n));
    *address = c->address;
    *port = c->port;
    return n;
  }
  static void Hook(LobbySession*, void* context, uint8_t* message, int length) {
    auto* c = static_cast<Connection*>(context);
    c->server->OnMessage(c, message, length);
  }

  // A fresh engine session for the connection, numbering from 0; the
  // client's latency and retries come from the option list of its login or
  // connect when it has one.
  bool OpenSession(Connection* c, const Reader& options) {
    if (c->session != nullptr) LobbyEngine_Close(c->session);
    c->session = nullptr;
    uint32_t latency = LOBBY_INITIAL_LATENCY_DEFAULT, retries = 24;
    if (options.Has(0, 2)) {
      const int count = Lobby_ReadBE16(options.data);
      for (int i = 0; i < count && options.Has(2 + i * 6, 6); ++i) {
        const uint16_t tag = Lobby_ReadBE16(options.data + 2 + i * 6);
        const uint32_t value = options.Word(2 + i * 6 + 2);
        if (tag == LOBBY_OPTION_LATENCY && value >= 17 && value <= 32000) latency = value;
        if (tag == LOBBY_OPTION_RETRIES && value <= 100) retries = value;
      }
    }
    const std::string l = std::to_string(latency), r = std::to_string(retries);
    const char* const o[] = {"INITIAL_LATENCY", l.c_str(), "MAX_RETRIES", r.c_str(), nullptr};
    const LobbyTransport t{c, TransportSend, TransportPending, TransportReceive};
    if (LobbyEngine_Open(c->heap, "0.0.0.0", 100, o, &t, &c->session) != 0) return false;
    LobbyEngine_SetConnectionId(c->session, 0);
    LobbyEngine_SetMessageHook(c->session, Hook, c);
    SessionSetPeer(c->session, c->address, c->port);
    c->outbox.clear();
    return true;
  }

  // A client's datagram without its reliable messages, as its library
  // would have sent the acknowledgement and plain messages alone: the
  // plain ones (which may be lost but are never sent again) go on, the
  // acknowledgement moves to the first that is left, or into an
  // acknowledgement of its own. False when nothing is left or the datagram
  // is not well formed.
  static bool CutReliable(Bytes* datagram) {
    const Bytes wire = *datagram;
    Bytes& d = *datagram;  // headers in host order once checked
    const int length = static_cast<int>(d.size());
    if (Wire_CheckDatagram(d.data(), length) != 0) return false;
    const bool acknowledges = (Msg_Flags(d.data()) & LOBBY_FLAG_ACK) != 0;
    const uint32_t connection = Msg_Connection(d.data()), ack = Msg_Ack(d.data());
    Bytes kept;
    int plain = 0;
    for (int at = 0; at + LOBBY_HEADER_SIZE <= length - LOBBY_TRAILER_SIZE; at += Msg_Length(&d[at])) {
      const int n = Msg_Length(&d[at]);
      const uint16_t flags = Msg_Flags(&d[at]);
      if ((flags & LOBBY_FLAG_RELIABLE) || (flags == LOBBY_FLAGS_ACK_ONLY && n == LOBBY_HEADER_SIZE)) continue;
      kept.insert(kept.end(), wire.begin() + at, wire.begin() + at + n);
      ++plain;
    }
    if (plain == 0) {
      if (!acknowledges) return false;
      kept.assign(LOBBY_HEADER_SIZE, 0);
      Lobby_WriteBE16(&kept[LOBBY_HDR_FLAGS_LENGTH], static_cast<uint16_t>(LOBBY_FLAGS_ACK_ONLY | LOBBY_HEADER_SIZE));
      Lobby_WriteBE32(&kept[LOBBY_HDR_CONNECTION], connection);
    }
    // The first message says whether more follow and carries the
    // acknowledgement.
    uint16_t first = Lobby_ReadBE16(&kept[LOBBY_HDR_FLAGS_LENGTH]);
    first = static_cast<uint16_t>(first & ~(LOBBY_FLAG_ACK | LOBBY_FLAG_MORE));
    if (acknowledges) first |= LOBBY_FLAG_ACK;
    if (plain > 1) first |= LOBBY_FLAG_MORE;
    Lobby_WriteBE16(&kept[LOBBY_HDR_FLAGS_LENGTH], first);
    Lobby_WriteBE32(&kept[LOBBY_HDR_ACK], acknowledges ? ack : 0);
    kept.resize(kept.size() + LOBBY_TRAILER_SIZE);
    Lobby_WriteBE32(&kept[kept.size() - LOBBY_TRAILER_SIZE], LOBBY_MAGIC);
    d = std::move(kept);
    return true;
  }

  // The option list of a login request (at 120) or a connect (after the
  // record and its user data).
  static Reader OptionsOf(LobbyServerSide side, const Reader& p) {
    if (side == LOBBYSERVER_LOBBY) return p.Has(120, 14) ? Reader{p.data + 120, 14} : Reader{nullptr, 0};
    const uint32_t n = p.Word(4);
    const int at = LOBBY_LOGIN_RECORD_SIZE + static_cast<int>(std::min<uint32_t>(n, LOBBY_USER_DATA_MAX));
    return p.Has(at, 2) ? Reader{p.data + at, p.length - at} : Reader{nullptr, 0};
  }

  // -------------------------------------------------------------------------
  // Sending.

  void Queue(Connection* c, uint16_t flags, int command, int tag, uint32_t connection, Bytes payload) {
    if (c->closing || c->dead || c->session == nullptr) return;
    if (c->outbox.size() >= kOutboxCap) {
      Log("%s: %zu messages wait; command %d dropped", Who(c).c_str(), c->outbox.size(), command);
      return;
    }
    c->outbox.push_back(Outgoing{flags, static_cast<uint8_t>(command), static_cast<uint8_t>(tag), connection,
                                 std::move(payload)});
  }

  // Moves waiting messages into the session, as many as one datagram
  // takes, when its queue is empty and its window has room: they leave as
  // one bundle with the next acknowledgement (which a packet carries past
  // the pacing), before later acknowledgements of what the session receives
  // settle on its queued packets (each of which would end a bundle).
  void Flush(Connection* c) {
    if (c->session == nullptr || c->outbox.empty() || LobbyEngine_Queued(c->session) != 0 ||
        LobbyEngine_Unacknowledged(c->session) >= LOBBY_WINDOW)
      return;
    int room = LOBBY_DATAGRAM_MAX - LOBBY_TRAILER_SIZE;
    for (bool first = true; !c->outbox.empty(); first = false) {
      const Outgoing& o = c->outbox.front();
      const int size = LOBBY_HEADER_SIZE + static_cast<int>(o.payload.size());
      if (!first && size > room) break;
      if (LobbyEngine_Queue(c->session, o.flags, o.command, o.tag, o.connection, o.payload.data(),
                            static_cast<int>(o.payload.size())) != 0)
        break;
      room -= size;
      c->outbox.pop_front();
    }
  }

  void Reply(Connection* c, const Request& r, std::initializer_list<uint32_t> words) {
    Writer w;
    w.Word(static_cast<uint32_t>(r.command));
    for (uint32_t v : words) w.Word(v);
    Queue(c, r.scope() ? kScopeFlags : kReplyFlags, LOBBY_CMD_REPLY, r.tag, 0, std::move(w.bytes));
  }

  void Refuse(Connection* c, const Request& r, uint32_t error, const char* what) {
    Writer w;
    w.Word(static_cast<uint32_t>(r.command));
    w.Word(error);
    Queue(c, r.scope() ? kScopeFlags : kReplyFlags, LOBBY_CMD_ERROR_REPLY, r.tag, 0, std::move(w.bytes));
    Log("%s: command %d%s refused %u (%s)", Who(c).c_str(), r.command, r.scope() ? " (lobby)" : "", error, what);
  }

  // A list reply: the records in as many parts as they need, each part a
  // head (the request's command, the total, the part's count) and the
  // records that fit; with more than one part the single flag is clear and
  // the tag byte counts the parts still to come.
  void ReplyList(Connection* c, const Request& r, const Records& records) {
    constexpr size_t kRoom = LOBBY_PAYLOAD_MAX - 12;
    std::vector<std::pair<size_t, size_t>> parts;  // first record, count
    size_t first = 0, partStart = 0;
    for (size_t i = 0; i < records.Count(); ++i) {
      if (i > first && records.ends[i] - partStart > kRoom) {
        parts.emplace_back(first, i - first);
        first = i;
        partStart = records.ends[i - 1];
      }
    }
    parts.emplace_back(first, records.Count() - first);
    if (parts.size() > 255) parts.resize(255);
    const uint16_t scope = r.scope() ? LOBBY_FLAG_SCOPE : 0;
    for (size_t p = 0; p < parts.size(); ++p) {
      const auto [from, count] = parts[p];
      const size_t begin = from == 0 ? 0 : records.ends[from - 1];
      const size_t end = count == 0 ? begin : records.ends[from + count - 1];
      Writer w;
      w.bytes.reserve(12 + end - begin);
      w.Word(static_cast<uint32_t>(r.command));
      w.Word(static_cast<uint32_t>(records.Count()));
      w.Word(static_cast<uint32_t>(count));
      w.Raw(records.w.bytes.data() + begin, end - begin);
      const bool single = parts.size() == 1;
      const uint16_t flags = static_cast<uint16_t>(LOBBY_FLAG_RELIABLE | scope | (single ? LOBBY_FLAG_SINGLE : 0));
      Queue(c, flags, LOBBY_CMD_REPLY, single ? r.tag : static_cast<int>(parts.size() - 1 - p), 0,
            std::move(w.bytes));
    }
  }

  // To a user's connection, from the server (connection 0) or a user.
  void ToUser(uint32_t user, uint16_t flags, int command, uint32_t from, const Bytes& payload) {
    auto u = users.find(user);
    if (u == users.end()) return;
    Queue(u->second.connection, flags, command, 0, from, payload);
  }

  // -------------------------------------------------------------------------
  // Records.

  // A user: 16-byte name, id, data length d, the data; (d + 27) & ~3 bytes.
  static void UserRecord(const User& u, Records* r) {
    r->w.Text(u.name, kNameField);
    r->w.Word(u.id);
    r->w.Word(static_cast<uint32_t>(u.data.size()));
    r->w.Raw(u.data.data(), u.data.size());
    r->Close((u.data.size() + 27) & ~static_cast<size_t>(3));
  }
  static Bytes UserRecord(const User& u) {
    Records r;
    UserRecord(u, &r);
    return std::move(r.w.bytes);
  }

  int RoomsIn(uint32_t lobby) const {
    int n = 0;
    for (const auto& [id, r] : rooms) n += r.lobby == lobby ? 1 : 0;
    return n;
  }

  // A lobby: 16-byte name, players, game rooms, member limit, whether it
  // has a password, id (36 bytes).
  static void LobbyRecord(const Lobby& l, int rooms_in, Records* r) {
    r->w.Text(l.name, kNameField);
    r->w.Word(static_cast<uint32_t>(l.members.size()));
    r->w.Word(static_cast<uint32_t>(rooms_in));
    r->w.Word(LOBBYSERVER_LOBBY_MEMBERS);
    r->w.Word(l.password.empty() ? 0 : 1);
    r->w.Word(l.id);
    r->Close(36);
  }

  // A game room: 16-byte name, its player limit, players, the two values
  // given at its creation, id (36 bytes).
  static Bytes RoomRecord(const Room& r) {
    Writer w;
    w.Text(r.name, kNameField);
    w.Word(r.a);
    w.Word(static_cast<uint32_t>(r.members.size()));
    w.Word(r.b);
    w.Word(r.c);
    w.Word(r.id);
    return w.bytes;
  }

  // A search result: 16-byte name, id, lobby, room, data length d, the
  // data; (d + 35) & ~3 bytes.
  static void SearchRecord(const User& u, Records* r) {
    r->w.Text(u.name, kNameField);
    r->w.Word(u.id);
    r->w.Word(u.lobby != 0 ? u.lobby : kNone);
    r->w.Word(u.room != 0 ? u.room : kNone);
    r->w.Word(static_cast<uint32_t>(u.data.size()));
    r->w.Raw(u.data.data(), u.data.size());
    r->Close((u.data.size() + 35) & ~static_cast<size_t>(3));
  }

  static Bytes Word(uint32_t v) {
    Writer w;
    w.Word(v);
    return w.bytes;
  }

  // -------------------------------------------------------------------------
  // The tables.

  void RemoveLobbyIfIdle(uint32_t id) {
    auto l = lobbies.find(id);
    if (l == lobbies.end() || l->second.configured || !l->second.members.empty() || RoomsIn(id) > 0) return;
    Log("lobby %u \"%s\" removed: empty", id, Printable(l->second.name).c_str());
    lobbies.erase(l);
  }

  void LeaveLobby(User& u) {
    auto l = lobbies.find(u.lobby);
    u.lobby = 0;
    if (l == lobbies.end()) return;
    auto& m = l->second.members;
    m.erase(std::remove(m.begin(), m.end(), u.id), m.end());
    for (uint32_t other : m) ToUser(other, kScopeFlags, LOBBY_CMD_LEAVE_LOBBY, 0, Word(u.id));
    RemoveLobbyIfIdle(l->first);
  }

  void RemoveRoom(uint32_t id) {
    auto r = rooms.find(id);
    if (r == rooms.end()) return;
    const uint32_t lobby = r->second.lobby;
    std::vector<uint32_t> told = r->second.members;
    auto l = lobbies.find(lobby);
    if (l != lobbies.end()) told.insert(told.end(), l->second.members.begin(), l->second.members.end());
    std::sort(told.begin(), told.end());
    told.erase(std::unique(told.begin(), told.end()), told.end());
    for (uint32_t m : r->second.members) {
      auto u = users.find(m);
      if (u != users.end()) u->second.room = 0;
    }
    rooms.erase(r);
    for (uint32_t t : told) ToUser(t, kReplyFlags, 5, 0, Word(id));
    RemoveLobbyIfIdle(lobby);
  }

  void LeaveRoom(User& u) {
    auto r = rooms.find(u.room);
    u.room = 0;
    if (r == rooms.end()) return;
    auto& m = r->second.members;
    m.erase(std::remove(m.begin(), m.end(), u.id), m.end());
    for (uint32_t other : m) ToUser(other, kReplyFlags, LOBBY_CMD_LEAVE_LOBBY, 0, Word(u.id));
    if (m.empty()) RemoveRoom(r->first);
  }

  // The figures of the user's time in its game room, then cleared.
  void LogLeftRoom(Connection* c, const User& u) {
    Log("%s left room %u: relayed %" PRIu64 " reliable and %" PRIu64 " plain; held back %" PRIu64
        " times, %" PRIu64 " datagrams cut",
        Printable(u.name).c_str(), u.room, c->relayed_reliable, c->relayed_plain, c->holds, c->datagrams_cut);
    c->relayed_reliable = c->relayed_plain = 0;
    c->holds = c->datagrams_cut = 0;
  }

  // The user's session is over: out of its room and lobby (the others are
  // told), its empty lobbies gone; the connection lingers to acknowledge.
  void EndUser(Connection* c, const char* why) {
    auto it = users.find(c->user);
    if (it != users.end()) {
      User& u = it->second;
      const std::string name = Printable(u.name);
      const uint32_t id = u.id;
      if (u.room != 0) {
        auto r = rooms.find(u.room);
        if (r != rooms.end()) LogLeftRoom(c, u);
        LeaveRoom(u);
      }
      c->held = false;  // what lingers acknowledges all
      if (u.lobby != 0) LeaveLobby(u);
      std::vector<uint32_t> created;
      for (const auto& [lid, l] : lobbies)
        if (!l.configured && l.creator == id) created.push_back(lid);
      users.erase(it);
      for (uint32_t lid : created) RemoveLobbyIfIdle(lid);
      Log("session closed %s (%s): %s", name.c_str(), why, TablesText().c_str());
    }
    c->user = 0;
    if (!c->closing) {
      c->closing = true;
      c->closing_since = Clock_NowMs();
    }
  }

  // -------------------------------------------------------------------------
  // The lobby side: the login.

  void SendRefused(Connection* c, uint32_t reason) {
    Writer w;
    w.Word(0);  // the port word: keep the port
    w.Word(reason);
    Queue(c, kScopeFlags, LOBBY_CMD_REFUSED, 0, 0, std::move(w.bytes));
    c->step = LoginStep::Refused;
  }

  void SendGrant(Connection* c, const uint8_t* key, int key_length) {
    Grant g;
    g.token.resize(kTokenSize);
    random.Fill(g.token.data(), g.token.size());
    g.name = c->login_name;
    g.expires = Clock_NowMs() + kTokenLifeMs;
    uint8_t plain[LOBBY_GRANT_SIZE] = {};
    std::memcpy(plain, c->login_name.data(), std::min<size_t>(c->login_name.size(), LOBBY_TEXT_FIELD - 1));
    std::memcpy(plain + 40, &game_address, 4);
    Lobby_WriteBE32(plain + 44, game_port);
    Lobby_WriteBE32(plain + 48, 0);  // the port towards the lobby server stays
    Lobby_WriteBE32(plain + 52, kTokenSize);
    Lobby_WriteBE32(plain + 56, 1);  // the grant value
    std::memcpy(plain + 60, g.token.data(), kTokenSize);
    Bytes sealed(LOBBY_GRANT_SIZE);
    Blowfish_Encipher(sealed.data(), plain, LOBBY_GRANT_SIZE, key, key_length);
    Lobby_Wipe(plain, sizeof plain);
    if (grants.size() >= kMaxGrants) grants.erase(grants.begin());
    grants.push_back(std::move(g));
    Queue(c, kScopeFlags, LOBBY_CMD_GRANT, 0, 0, std::move(sealed));
    c->step = LoginStep::Granted;
  }

  // The challenge: a fresh nonce and answer, the answer sealed with SHA-1 of
  // the password and the nonce, all enciphered with the key text.
  void SendChallenge(Connection* c, const std::string& password) {
    uint8_t plain[LOBBY_CHALLENGE_ROOM] = {};
    uint8_t nonce[kNonceSize];
    random.Fill(nonce, sizeof nonce);
    random.Fill(c->answer, sizeof c->answer);
    Lobby_WriteBE32(plain + 0, 0);
    Lobby_WriteBE32(plain + 4, kNonceSize);
    std::memcpy(plain + 8, nonce, kNonceSize);
    Lobby_WriteBE32(plain + 136, kAnswerSize);
    Lobby_WriteBE32(plain + 140, kAnswerSize);
    Bytes keyText(password.begin(), password.end());
    keyText.insert(keyText.end(), nonce, nonce + kNonceSize);
    uint8_t key[LOBBY_SHA1_SIZE];
    Sha1_Digest(keyText.data(), keyText.size(), key);
    Blowfish_Encipher(plain + 148, c->answer, kAnswerSize, key, LOBBY_SHA1_SIZE);
    c->challenge.assign(LOBBY_CHALLENGE_ROOM, 0);
    Blowfish_Encipher(c->challenge.data(), plain, LOBBY_CHALLENGE_ROOM,
                      reinterpret_cast<const uint8_t*>(config.key_text.data()), LOBBY_KEY_TEXT_LENGTH);
    Lobby_Wipe(plain, sizeof plain);
    Lobby_Wipe(key, sizeof key);
    Lobby_Wipe(keyText.data(), keyText.size());
    Queue(c, kScopeFlags, LOBBY_CMD_CHALLENGE, 0, 0, c->challenge);
    c->step = LoginStep::Challenged;
  }

  void HandleLogin(Connection* c, const Reader& p) {
    c->used = true;
    c->last_login.assign(p.data, p.data + p.length);
    c->last_login_at = Clock_NowMs();
    bool ended = false;
    c->login_name = p.Text(0, 40, &ended);
    const std::string from = AddressText(c->address, c->port);
    const std::string name = Printable(c->login_name);
    RefreshAccounts();
    auto a = accounts.find(c->login_name);
    if (!ended || a == accounts.end()) {
      SendRefused(c, LOBBYSERVER_REASON_UNKNOWN_USER);
      Log("login %s from %s: refused %u (unknown user)", name.c_str(), from.c_str(), LOBBYSERVER_REASON_UNKNOWN_USER);
      return;
    }
    if (config.challenge) {
      SendChallenge(c, a->second);
      Log("login %s from %s: challenged", name.c_str(), from.c_str());
    } else {
      SendGrant(c, reinterpret_cast<const uint8_t*>(a->second.data()), static_cast<int>(a->second.size()));
      Log("login %s from %s: granted", name.c_str(), from.c_str());
    }
  }

  void OnLogin(Connection* c, const Reader& p) {
    if (!p.Has(0, LOBBY_LOGIN_REQUEST_SIZE)) {
      Log("%s: login request of %d bytes ignored", AddressText(c->address, c->port).c_str(), p.length);
      return;
    }
    const bool same = c->used && p.length == static_cast<int>(c->last_login.size()) &&
                      std::memcmp(p.data, c->last_login.data(), c->last_login.size()) == 0 &&
                      Clock_NowMs() - c->last_login_at < kDuplicateWindowMs;
    if (!c->used) {
      HandleLogin(c, p);
      return;
    }
    // A client that starts a login again numbers from 0 and so needs a
    // fresh session; a copy of the request the network made needs nothing,
    // except while challenged, where the client may have started over:
    // the same challenge goes again from a fresh session (a client in the
    // middle of answering it takes the copy for a duplicate).
    if (c->step == LoginStep::Challenged && same) {
      c->deferred = Deferred::ResendChallenge;
    } else if (same) {
      return;
    } else {
      c->deferred = Deferred::NewLogin;
    }
    c->deferred_payload.assign(p.data, p.data + p.length);
  }

  void OnChallengeReply(Connection* c, const Reader& p) {
    const std::string name = Printable(c->login_name);
    if (c->step != LoginStep::Challenged) {
      Log("login %s: challenge reply out of turn ignored", name.c_str());
      return;
    }
    uint8_t reply[LOBBY_CHALLENGE_REPLY_SIZE] = {};
    bool right = false;
    if (p.Has(0, LOBBY_CHALLENGE_REPLY_SIZE)) {
      std::memcpy(reply, p.data, sizeof reply);
      Blowfish_Decipher(reply, reinterpret_cast<const uint8_t*>(config.key_text.data()), sizeof reply,
                        LOBBY_KEY_TEXT_LENGTH);
      right = Lobby_ReadBE32(reply) == kAnswerSize && std::memcmp(reply + 8, c->answer, kAnswerSize) == 0;
    }
    Lobby_Wipe(reply, sizeof reply);
    if (!right) {
      SendRefused(c, LOBBYSERVER_REASON_WRONG_PASSWORD);
      Log("login %s: refused %u (wrong password)", name.c_str(), LOBBYSERVER_REASON_WRONG_PASSWORD);
      return;
    }
    SendGrant(c, reinterpret_cast<const uint8_t*>(config.key_text.data()), LOBBY_KEY_TEXT_LENGTH);
    Log("login %s: granted", name.c_str());
  }

  // -------------------------------------------------------------------------
  // The game side: the connect.

  void SendConnectRefused(Connection* c, uint32_t reason) {
    Writer w;
    w.Word(0);
    w.Word(1);
    w.Word(reason);
    Queue(c, kScopeFlags, LOBBY_CMD_CONNECT_REFUSED, 0, 0, std::move(w.bytes));
  }

  void HandleConnect(Connection* c, const Reader& p) {
    c->used = true;
    const std::string from = AddressText(c->address, c->port);
    bool ended = false;
    const std::string name = p.Text(16, kNameField, &ended);
    const uint32_t n = p.Word(4);
    const uint32_t t = p.Word(36);
    if (!ended || n > static_cast<uint32_t>(LOBBY_USER_DATA_MAX) || t > 256 ||
        !p.Has(0, LOBBY_LOGIN_RECORD_SIZE + static_cast<int>(n))) {
      SendConnectRefused(c, LOBBYSERVER_REASON_BAD_TOKEN);
      c->closing = true;
      c->closing_since = Clock_NowMs();
      Log("connect from %s: refused %u (malformed record)", from.c_str(), LOBBYSERVER_REASON_BAD_TOKEN);
      return;
    }
    const Bytes token(p.data + 40, p.data + 40 + t);
    const uint32_t now = Clock_NowMs();
    auto g = std::find_if(grants.begin(), grants.end(), [&](const Grant& x) {
      return x.token == token && x.name == name && static_cast<int32_t>(x.expires - now) > 0;
    });
    if (g == grants.end()) {
      SendConnectRefused(c, LOBBYSERVER_REASON_BAD_TOKEN);
      c->closing = true;
      c->closing_since = now;
      Log("connect %s from %s: refused %u (bad token)", Printable(name).c_str(), from.c_str(),
          LOBBYSERVER_REASON_BAD_TOKEN);
      return;
    }
    grants.erase(g);
    // One session an account: an earlier one ends.
    for (auto& [id, u] : users) {
      if (u.name == name) {
        EndUser(u.connection, "logged in again");
        break;
      }
    }
    if (users.size() >= static_cast<size_t>(LOBBYSERVER_MAX_USERS)) {
      SendConnectRefused(c, kReasonServerFull);
      c->closing = true;
      c->closing_since = now;
      Log("connect %s from %s: refused %u (server full)", Printable(name).c_str(), from.c_str(), kReasonServerFull);
      return;
    }
    User u;
    u.id = next_user++;
    u.name = name;
    u.data.assign(p.data + LOBBY_LOGIN_RECORD_SIZE, p.data + LOBBY_LOGIN_RECORD_SIZE + n);
    u.connection = c;
    users[u.id] = u;
    c->user = u.id;
    c->token = token;
    c->connect_at = now;
    c->closing = false;
    Writer w;
    w.Word(0);  // the port word: keep the port
    w.Word(0);
    w.Word(u.id);
    Queue(c, kScopeFlags, LOBBY_CMD_CONNECTED, 0, 0, std::move(w.bytes));
    Log("connect %s from %s: user %u", Printable(name).c_str(), from.c_str(), u.id);
  }

  void OnConnect(Connection* c, const Reader& p) {
    if (!c->used) {
      HandleConnect(c, p);
      return;
    }
    const bool copy = c->user != 0 && p.Has(36, 4) && p.Word(36) <= 256 && p.Has(40, static_cast<int>(p.Word(36))) &&
                      Bytes(p.data + 40, p.data + 40 + p.Word(36)) == c->token &&
                      Clock_NowMs() - c->connect_at < kDuplicateWindowMs;
    if (copy) return;
    c->deferred = Deferred::Reconnect;
    c->deferred_payload.assign(p.data, p.data + p.length);
  }

  // -------------------------------------------------------------------------
  // The requests.

  User* UserOf(Connection* c) {
    auto u = users.find(c->user);
    return u == users.end() ? nullptr : &u->second;
  }

  bool TakeName(const Request& r, int offset, std::string* name) {
    bool ended = false;
    *name = r.payload.Text(offset, kNameField, &ended);
    return ended && !name->empty();
  }

  void CreateLobby(Connection* c, User& u, const Request& r, bool with_password) {
    std::string name, password;
    if (!r.payload.Has(0, with_password ? 40 : kNameField) || !TakeName(r, 0, &name))
      return Refuse(c, r, LOBBYSERVER_ERR_MALFORMED, "bad name");
    if (with_password) {
      bool ended = false;
      password = r.payload.Text(16, kNameField, &ended);
      if (!ended) return Refuse(c, r, LOBBYSERVER_ERR_MALFORMED, "bad password");
    }
    for (const auto& [id, l] : lobbies)
      if (l.name == name) return Refuse(c, r, LOBBYSERVER_ERR_NAME_TAKEN, "name taken");
    if (lobbies.size() >= static_cast<size_t>(LOBBYSERVER_MAX_LOBBIES))
      return Refuse(c, r, LOBBYSERVER_ERR_TOO_MANY, "too many lobbies");
    const uint32_t id = next_lobby++;
    lobbies[id] = Lobby{id, name, password, false, u.id, {}};
    Reply(c, r, {id});
    Log("%s: created lobby %u \"%s\"%s", Printable(u.name).c_str(), id, Printable(name).c_str(),
        password.empty() ? "" : " with a password");
  }

  void DeleteLobby(Connection* c, User& u, const Request& r) {
    if (!r.payload.Has(0, 4)) return Refuse(c, r, LOBBYSERVER_ERR_MALFORMED, "short");
    auto l = lobbies.find(r.payload.Word(0));
    if (l == lobbies.end()) return Refuse(c, r, LOBBYSERVER_ERR_NO_LOBBY, "no such lobby");
    if (l->second.configured || l->second.creator != u.id) return Refuse(c, r, LOBBYSERVER_ERR_NOT_ALLOWED, "not theirs");
    if (!l->second.members.empty() || RoomsIn(l->first) > 0) return Refuse(c, r, LOBBYSERVER_ERR_NOT_EMPTY, "not empty");
    const uint32_t id = l->first;
    lobbies.erase(l);
    Reply(c, r, {id});
    Log("%s: deleted lobby %u", Printable(u.name).c_str(), id);
  }

  void JoinLobby(Connection* c, User& u, const Request& r) {
    if (!r.payload.Has(0, 4)) return Refuse(c, r, LOBBYSERVER_ERR_MALFORMED, "short");
    auto l = lobbies.find(r.payload.Word(0));
    if (l == lobbies.end()) return Refuse(c, r, LOBBYSERVER_ERR_NO_LOBBY, "no such lobby");
    Lobby& lobby = l->second;
    if (u.lobby == lobby.id) return Reply(c, r, {lobby.id});
    if (!lobby.password.empty() && r.payload.Text(4, kNameField) != lobby.password)
      return Refuse(c, r, LOBBYSERVER_ERR_WRONG_PASSWORD, "wrong lobby password");
    if (lobby.members.size() >= static_cast<size_t>(LOBBYSERVER_LOBBY_MEMBERS))
      return Refuse(c, r, LOBBYSERVER_ERR_FULL, "lobby full");
    const uint32_t id = lobby.id;
    if (u.lobby != 0) LeaveLobby(u);
    auto again = lobbies.find(id);  // leaving may have removed another lobby, never this one
    Lobby& joined = again->second;
    const Bytes record = UserRecord(u);
    for (uint32_t other : joined.members) ToUser(other, kScopeFlags, LOBBY_CMD_JOIN_LOBBY, 0, record);
    joined.members.push_back(u.id);
    u.lobby = id;
    Reply(c, r, {id});
    // The newcomer learns the lobby's game rooms as the others did.
    for (const auto& [rid, room] : rooms)
      if (room.lobby == id) Queue(c, kReplyFlags, 4, 0, 0, RoomRecord(room));
    Log("%s: joined lobby %u \"%s\" (%zu members)", Printable(u.name).c_str(), id, Printable(joined.name).c_str(),
        joined.members.size());
  }

  void LeaveLobbyRequest(Connection* c, User& u, const Request& r) {
    if (u.lobby == 0) return Refuse(c, r, LOBBYSERVER_ERR_NOT_IN_LOBBY, "not in a lobby");
    const uint32_t id = u.lobby;
    LeaveLobby(u);
    Reply(c, r, {id});
    Log("%s: left lobby %u", Printable(u.name).c_str(), id);
  }

  void CreateRoom(Connection* c, User& u, const Request& r) {
    std::string name;
    if (!r.payload.Has(0, 44) || !TakeName(r, 0, &name)) return Refuse(c, r, LOBBYSERVER_ERR_MALFORMED, "bad name");
    if (u.lobby == 0) return Refuse(c, r, LOBBYSERVER_ERR_NOT_IN_LOBBY, "not in a lobby");
    for (const auto& [id, room] : rooms)
      if (room.lobby == u.lobby && room.name == name) return Refuse(c, r, LOBBYSERVER_ERR_NAME_TAKEN, "name taken");
    if (rooms.size() >= static_cast<size_t>(LOBBYSERVER_MAX_ROOMS))
      return Refuse(c, r, LOBBYSERVER_ERR_TOO_MANY, "too many rooms");
    if (u.room != 0) LeaveRoom(u);
    const uint32_t id = next_room++;
    Room room{id, name, u.lobby, r.payload.Word(16) & 0xFFFF, r.payload.Word(36) & 0xFFFF, r.payload.Word(40),
              u.id, {u.id}};
    rooms[id] = room;
    u.room = id;
    Reply(c, r, {id});
    const Bytes record = RoomRecord(room);
    auto l = lobbies.find(u.lobby);
    if (l != lobbies.end())
      for (uint32_t m : l->second.members) ToUser(m, kReplyFlags, 4, 0, record);
    Log("%s: created room %u \"%s\" in lobby %u", Printable(u.name).c_str(), id, Printable(name).c_str(), u.lobby);
  }

  void DeleteRoom(Connection* c, User& u, const Request& r) {
    if (!r.payload.Has(0, 4)) return Refuse(c, r, LOBBYSERVER_ERR_MALFORMED, "short");
    auto room = rooms.find(r.payload.Word(0));
    if (room == rooms.end()) return Refuse(c, r, LOBBYSERVER_ERR_NO_ROOM, "no such room");
    if (room->second.creator != u.id) return Refuse(c, r, LOBBYSERVER_ERR_NOT_ALLOWED, "not theirs");
    const uint32_t id = room->first;
    Reply(c, r, {id});
    RemoveRoom(id);
    Log("%s: deleted room %u", Printable(u.name).c_str(), id);
  }

  void JoinRoom(Connection* c, User& u, const Request& r) {
    if (!r.payload.Has(0, 4)) return Refuse(c, r, LOBBYSERVER_ERR_MALFORMED, "short");
    auto room = rooms.find(r.payload.Word(0));
    if (room == rooms.end()) return Refuse(c, r, LOBBYSERVER_ERR_NO_ROOM, "no such room");
    const uint32_t id = room->first;
    if (u.room == id) return Reply(c, r, {id, static_cast<uint32_t>(room->second.members.size())});
    if (room->second.members.size() >= static_cast<size_t>(LOBBYSERVER_ROOM_MEMBERS))
      return Refuse(c, r, LOBBYSERVER_ERR_FULL, "room full");
    if (u.room != 0) LeaveRoom(u);
    auto again = rooms.find(id);  // leaving removes only the room left
    const Bytes record = UserRecord(u);
    for (uint32_t other : again->second.members) ToUser(other, kReplyFlags, LOBBY_CMD_JOIN_LOBBY, 0, record);
    again->second.members.push_back(u.id);
    u.room = id;
    Reply(c, r, {id, static_cast<uint32_t>(again->second.members.size())});
    Log("%s: joined room %u", Printable(u.name).c_str(), id);
  }

  void LeaveRoomRequest(Connection* c, User& u, const Request& r) {
    if (u.room == 0) return Refuse(c, r, LOBBYSERVER_ERR_NOT_IN_ROOM, "not in a room");
    const uint32_t id = u.room;
    LogLeftRoom(c, u);
    LeaveRoom(u);
    Reply(c, r, {id});
  }

  void ListUsers(Connection* c, User& u, const Request& r) {
    if (!r.payload.Has(0, 4)) return Refuse(c, r, LOBBYSERVER_ERR_MALFORMED, "short");
    const uint32_t id = r.payload.Word(0);
    const std::vector<uint32_t>* members = nullptr;
    if (r.scope()) {
      auto l = lobbies.find(id);
      if (l == lobbies.end()) return Refuse(c, r, LOBBYSERVER_ERR_NO_LOBBY, "no such lobby");
      members = &l->second.members;
    } else {
      auto room = rooms.find(id);
      if (room == rooms.end()) return Refuse(c, r, LOBBYSERVER_ERR_NO_ROOM, "no such room");
      members = &room->second.members;
    }
    Records records;
    for (uint32_t m : *members) {
      auto x = users.find(m);
      if (x != users.end()) UserRecord(x->second, &records);
    }
    ReplyList(c, r, records);
    Log("%s: users of %s %u: %zu", Printable(u.name).c_str(), r.scope() ? "lobby" : "room", id, records.Count());
  }

  void PostUserData(Connection* c, User& u, const Request& r) {
    if (r.payload.length != static_cast<int>(u.data.size()))
      return Refuse(c, r, LOBBYSERVER_ERR_MALFORMED, "not the login's data length");
    u.data.assign(r.payload.data, r.payload.data + r.payload.length);
    Reply(c, r, {0});
    // The lobby's other members see it: the user's id and data length, then
    // the data.
    auto l = lobbies.find(u.lobby);
    if (l != lobbies.end()) {
      Writer w;
      w.Word(u.id);
      w.Word(static_cast<uint32_t>(u.data.size()));
      w.Raw(u.data.data(), u.data.size());
      for (uint32_t m : l->second.members)
        if (m != u.id) ToUser(m, kReplyFlags, LOBBY_CMD_POST_USER_DATA, 0, w.bytes);
    }
    Log("%s: posted %zu bytes of user data", Printable(u.name).c_str(), u.data.size());
  }

  // Command 15: text to the sender's lobby, data to the sender's game room,
  // each carrying the sender's id in its connection field.
  void Relay15(Connection* c, User& u, const Request& r) {
    const Bytes payload(r.payload.data, r.payload.data + r.payload.length);
    if (r.flags & LOBBY_FLAG_TEXT) {
      auto l = lobbies.find(u.lobby);
      if (l == lobbies.end()) return Refuse(c, r, LOBBYSERVER_ERR_NOT_IN_LOBBY, "chat outside a lobby");
      const uint16_t flags = static_cast<uint16_t>(kReplyFlags | LOBBY_FLAG_TEXT | (r.flags & LOBBY_FLAG_SCOPE));
      for (uint32_t m : l->second.members)
        if (m != u.id) ToUser(m, flags, LOBBY_CMD_SEND_DATA, u.id, payload);
      Log("%s: chat in lobby %u, %d bytes, to %zu", Printable(u.name).c_str(), u.lobby, r.payload.length,
          l->second.members.size() - 1);
      return;
    }
    auto room = rooms.find(u.room);
    if (room == rooms.end()) return Refuse(c, r, LOBBYSERVER_ERR_NOT_IN_ROOM, "data outside a room");
    const bool reliable = (r.flags & LOBBY_FLAG_RELIABLE) != 0;
    const uint16_t flags = static_cast<uint16_t>(LOBBY_FLAG_SINGLE | (reliable ? LOBBY_FLAG_RELIABLE : 0));
    for (uint32_t m : room->second.members)
      if (m != u.id) ToUser(m, flags, LOBBY_CMD_SEND_DATA, u.id, payload);
    ++(reliable ? c->relayed_reliable : c->relayed_plain);
  }

  // Command 16: u32 count, the ids, then the text or data, to each listed
  // user as it came, with the sender's id in its connection field.
  void Relay16(Connection* c, User& u, const Request& r) {
    const uint32_t count = r.payload.Word(0);
    if (!r.payload.Has(0, 4) || count > static_cast<uint32_t>(kMaxRecipients) ||
        !r.payload.Has(4, 4 * static_cast<int>(count)))
      return Refuse(c, r, LOBBYSERVER_ERR_MALFORMED, "bad recipient list");
    const Bytes payload(r.payload.data, r.payload.data + r.payload.length);
    const uint16_t flags = static_cast<uint16_t>(
        LOBBY_FLAG_SINGLE | (r.flags & (LOBBY_FLAG_RELIABLE | LOBBY_FLAG_TEXT | LOBBY_FLAG_SCOPE)));
    int sent = 0;
    std::vector<uint32_t> done;
    for (uint32_t i = 0; i < count; ++i) {
      const uint32_t to = r.payload.Word(4 + 4 * static_cast<int>(i));
      if (std::find(done.begin(), done.end(), to) != done.end() || users.find(to) == users.end()) continue;
      done.push_back(to);
      ToUser(to, flags, LOBBY_CMD_USER_MESSAGE, u.id, payload);
      ++sent;
    }
    Log("%s: message of %d bytes to %d of %u", Printable(u.name).c_str(), r.payload.length - 4 - 4 * static_cast<int>(count),
        sent, count);
  }

  void Search(Connection* c, User& u, const Request& r) {
    if (!r.payload.Has(0, 24)) return Refuse(c, r, LOBBYSERVER_ERR_MALFORMED, "short");
    const uint32_t a = std::min<uint32_t>(r.payload.Word(16), kNameField);
    const std::string name = r.payload.Text(0, static_cast<int>(a));
    const uint32_t most = std::max<uint32_t>(1, std::min<uint32_t>(r.payload.Word(20), LOBBYSERVER_LOBBY_MEMBERS));
    Records records;
    for (const auto& [id, x] : users)
      if (x.name == name && records.Count() < most) SearchRecord(x, &records);
    ReplyList(c, r, records);
    Log("%s: search \"%s\": %zu found", Printable(u.name).c_str(), Printable(name).c_str(), records.Count());
  }

  // Command 72: u32 most results, u8 term count, 3 bytes, then the terms.
  // "STAT" (two words, not used) lists the lobbies; "NAME" (a 16-byte text)
  // keeps the lobby of that name.
  void Query(Connection* c, User& u, const Request& r) {
    const Reader& p = r.payload;
    if (!p.Has(0, 8)) return Refuse(c, r, LOBBYSERVER_ERR_MALFORMED, "short");
    const uint32_t most = std::min<uint32_t>(p.Word(0), LOBBYSERVER_MAX_LOBBIES);
    const int terms = p.data[4];
    if (terms > LOBBY_QUERY_TERMS_MAX) return Refuse(c, r, LOBBYSERVER_ERR_MALFORMED, "too many terms");
    int at = 8;
    bool byName = false;
    std::string name;
    for (int i = 0; i < terms; ++i) {
      if (!p.Has(at, 5)) return Refuse(c, r, LOBBYSERVER_ERR_MALFORMED, "short term");
      const uint32_t tag = p.Word(at);
      const int type = p.data[at + 4] >> 5;
      const int size = type == 1 ? 8 : type == 2 ? kNameField : 4;
      if (!p.Has(at + 5, size)) return Refuse(c, r, LOBBYSERVER_ERR_MALFORMED, "short term");
      if (tag == LOBBY_TERM_NAME && type == 2) {
        byName = true;
        name = p.Text(at + 5, kNameField);
      } else if (tag != LOBBY_TERM_STAT) {
        return Refuse(c, r, LOBBYSERVER_ERR_UNSUPPORTED, "unknown term");
      }
      at += 5 + size;
    }
    // Game rooms a lobby, counted once.
    std::map<uint32_t, int> roomsIn;
    for (const auto& [id, room] : rooms) ++roomsIn[room.lobby];
    Records records;
    records.w.bytes.reserve(std::min<size_t>(most, lobbies.size()) * 36);
    for (const auto& [id, l] : lobbies) {
      if (records.Count() >= most) break;
      if (byName && l.name != name) continue;
      auto n = roomsIn.find(id);
      LobbyRecord(l, n == roomsIn.end() ? 0 : n->second, &records);
    }
    ReplyList(c, r, records);
    if (byName)
      Log("%s: lobby \"%s\": %s", Printable(u.name).c_str(), Printable(name).c_str(),
          records.Count() == 0 ? "none" : "found");
    else
      Log("%s: lobby list: %zu of %zu", Printable(u.name).c_str(), records.Count(), lobbies.size());
  }

  void OnRequest(Connection* c, const Request& r) {
    ++counts.requests;
    User* found = UserOf(c);
    if (found == nullptr) {
      Log("%s: command %d before the connect ignored", AddressText(c->address, c->port).c_str(), r.command);
      return;
    }
    User& u = *found;
    switch (r.command) {
      case LOBBY_CMD_BYE: EndUser(c, "bye"); return;
      case 3: CreateLobby(c, u, r, false); return;
      case 70: CreateLobby(c, u, r, true); return;
      case 4: CreateRoom(c, u, r); return;
      case 5: r.scope() ? DeleteLobby(c, u, r) : DeleteRoom(c, u, r); return;
      case LOBBY_CMD_JOIN_LOBBY: r.scope() ? JoinLobby(c, u, r) : JoinRoom(c, u, r); return;
      case LOBBY_CMD_LEAVE_LOBBY: r.scope() ? LeaveLobbyRequest(c, u, r) : LeaveRoomRequest(c, u, r); return;
      case 10: ListUsers(c, u, r); return;
      case LOBBY_CMD_POST_USER_DATA: PostUserData(c, u, r); return;
      case LOBBY_CMD_SEND_DATA: Relay15(c, u, r); return;
      case LOBBY_CMD_USER_MESSAGE: Relay16(c, u, r); return;
      case LOBBY_CMD_SEARCH_USER: Search(c, u, r); return;
      case LOBBY_CMD_LIST: Query(c, u, r); return;
      default: Refuse(c, r, LOBBYSERVER_ERR_UNSUPPORTED, "not served"); return;
    }
  }

  // One message of a client, header in host order.
  void OnMessage(Connection* c, uint8_t* m, int length) {
    if (c->deferred != Deferred::None || length < LOBBY_HEADER_SIZE) return;
    Request r{Msg_Flags(m), Msg_Command(m) & 0x7F, Msg_Tag(m), Reader{m + LOBBY_HEADER_SIZE, length - LOBBY_HEADER_SIZE}};
    if (c->side == LOBBYSERVER_LOBBY) {
      if (r.command == LOBBY_CMD_LOGIN) OnLogin(c, r.payload);
      else if (r.command == LOBBY_CMD_CHALLENGE_REPLY) OnChallengeReply(c, r.payload);
      return;
    }
    if (r.command == LOBBY_CMD_CONNECT) {
      OnConnect(c, r.payload);
      return;
    }
    if (c->closing) return;
    OnRequest(c, r);
  }

  // -------------------------------------------------------------------------
  // The loop.

  void Receive(LobbyServerSide side, uint32_t address, uint16_t port, const uint8_t* data, int length) {
    ++counts.datagrams_in;
    if (length < LOBBY_DATAGRAM_MIN || length > LOBBY_DATAGRAM_MAX) {
      ++counts.datagrams_dropped;
      return;
    }
    const uint64_t key = KeyOf(side, address, port);
    auto it = connections.find(key);
    if (it == connections.end()) {
      // Only a login (lobby side) or a connect (game side) opens a session.
      if (connections.size() >= static_cast<size_t>(LOBBYSERVER_MAX_CONNECTIONS)) {
        ++counts.datagrams_dropped;
        return;
      }
      Bytes copy(data, data + length);
      const int wanted = side == LOBBYSERVER_LOBBY ? LOBBY_CMD_LOGIN : LOBBY_CMD_CONNECT;
      if (Wire_CheckDatagram(copy.data(), length) != 0 || (Msg_Command(copy.data()) & 0x7F) != wanted) {
        ++counts.datagrams_dropped;
        return;
      }
      auto c = std::make_unique<Connection>();
      c->server = this;
      c->side = side;
      c->address = address;
      c->port = port;
      c->heap = LobbyHeap_New();
      const int payload = Msg_Length(copy.data()) - LOBBY_HEADER_SIZE;
      if (!OpenSession(c.get(), OptionsOf(side, Reader{copy.data() + LOBBY_HEADER_SIZE, payload}))) {
        ++counts.datagrams_dropped;
        return;
      }
      it = connections.emplace(key, std::move(c)).first;
    }
    Connection* c = it->second.get();
    if (c->inbox.size() >= kInboxCap) {
      ++counts.datagrams_dropped;
      if (!c->congested) {
        c->congested = true;
        const LobbySession* x = c->session;
        Log("%s: %zu datagrams wait; dropping (pool free %d %d %d, held %d, unacknowledged %d, queued %d, %zu to "
            "queue, expected %u)",
            Who(c).c_str(), c->inbox.size(), List_Count(&x->pool->free[0]), List_Count(&x->pool->free[1]),
            List_Count(&x->pool->free[2]), List_Count(&x->reliable_in->held), LobbyEngine_Unacknowledged(x),
            LobbyEngine_Queued(x), c->outbox.size(), x->reliable_in->next_expected);
      }
      return;
    }
    c->congested = false;
    c->inbox.emplace_back(data, data + length);
    c->last_heard = Clock_NowMs();
    c->probed_at = 0;
  }

  // Holding back. The server acknowledges a client's room data as fast as
  // the client sends it, but passes it on only as fast as the other
  // member's link takes it; under loss the two differ (the relayed side
  // bundles fewer messages a datagram), and what waits would grow until
  // its bound drops data. So while a member of a client's game room has
  // kHoldMark messages waiting, the client is held back: the datagrams its
  // session reads lose their reliable messages (unacknowledged, they come
  // again later, and its own sending stops at its window) but keep their
  // acknowledgements and plain messages, so what it receives still flows
  // (cutting it off whole would stall two clients that wait for each
  // other) and plain data, never sent twice, is not lost to it.
  void UpdateHolds() {
    for (auto& [id, u] : users) {
      Connection* c = u.connection;
      size_t most = 0;
      auto room = rooms.find(u.room);
      if (room != rooms.end())
        for (uint32_t m : room->second.members) {
          auto other = users.find(m);
          if (m != id && other != users.end()) most = std::max(most, other->second.connection->outbox.size());
        }
      if (!c->held && most >= kHoldMark) {
        c->held = true;
        ++c->holds;
      } else if (c->held && most < kReleaseMark) {
        c->held = false;
      }
    }
  }

  void PollSession(Connection* c) {
    LobbySession* s = c->session;
    for (int i = 0; i < kPollsPerStep && c->deferred == Deferred::None; ++i) {
      const uint32_t received = s->datagrams_received, sent = s->datagrams_sent;
      if (LobbyEngine_Poll(s) != 0) return;
      Flush(c);
      if (s->datagrams_received == received && s->datagrams_sent == sent) return;
    }
  }

  // A login or connect that needs a fresh session.
  void RunDeferred(Connection* c) {
    const Deferred d = c->deferred;
    c->deferred = Deferred::None;
    const Bytes payload = std::move(c->deferred_payload);
    const Reader p{payload.data(), static_cast<int>(payload.size())};
    if (d == Deferred::Reconnect && c->user != 0) EndUser(c, "connected again");
    c->closing = false;
    c->inbox.clear();  // what came in the old numbering
    if (!OpenSession(c, OptionsOf(c->side, p))) {
      c->dead = true;
      return;
    }
    if (d == Deferred::ResendChallenge) {
      c->last_login_at = Clock_NowMs();
      Queue(c, kScopeFlags, LOBBY_CMD_CHALLENGE, 0, 0, c->challenge);
      Log("login %s: challenge sent again", Printable(c->login_name).c_str());
    } else if (d == Deferred::NewLogin) {
      HandleLogin(c, p);
    } else {
      HandleConnect(c, p);
    }
    Flush(c);
  }

  void Step() {
    const uint32_t now = Clock_NowMs();
    grants.erase(std::remove_if(grants.begin(), grants.end(),
                                [now](const Grant& g) { return static_cast<int32_t>(g.expires - now) <= 0; }),
                 grants.end());
    UpdateHolds();
    for (auto& [key, owned] : connections) {
      Connection* c = owned.get();
      if (c->dead) continue;
      Flush(c);
      PollSession(c);
      if (c->deferred != Deferred::None) RunDeferred(c);
      if (c->dead) continue;
      const uint32_t closing = LobbyEngine_ClosingCode(c->session);
      const bool quiet = LobbyEngine_Queued(c->session) == 0 && LobbyEngine_Unacknowledged(c->session) == 0 &&
                         c->outbox.empty();
      // A user quiet for half the limit gets an empty reliable message: a live
      // client's library acknowledges it (and its dispatcher drops it), so
      // only a client that is gone stays silent.
      if (c->user != 0 && !c->closing && c->probed_at == 0 && Clock_NowMs() - c->last_heard >= config.idle_ms / 2) {
        c->probed_at = Clock_NowMs();
        Queue(c, kReplyFlags, kProbeCommand, 0, 0, {});
        Flush(c);
      }
      if (closing != 0) {
        char why[48];
        std::snprintf(why, sizeof why, "lost: closing code %u", closing);
        EndUser(c, why);
        c->dead = true;
      } else if (Clock_NowMs() - c->last_heard >= config.idle_ms) {
        char why[48];
        std::snprintf(why, sizeof why, "silent for %u s", config.idle_ms / 1000);
        EndUser(c, why);
        c->dead = true;
      } else if (c->closing && Clock_NowMs() - c->closing_since >= kLingerMs) {
        c->dead = true;
      } else if (c->side == LOBBYSERVER_LOBBY && c->step != LoginStep::Challenged && c->step != LoginStep::None &&
                 quiet && Clock_NowMs() - c->last_heard >= kLoginLingerMs) {
        c->dead = true;
      }
    }
    for (auto it = connections.begin(); it != connections.end();) {
      if (it->second->dead) {
        if (it->second->user != 0) EndUser(it->second.get(), "closed");
        it = connections.erase(it);
      } else {
        ++it;
      }
    }
  }

  void ReadSockets(int wait_ms) {
    pollfd fds[2];
    for (int i = 0; i < 2; ++i) fds[i] = pollfd{sockets[i], POLLIN, 0};
    poll(fds, 2, wait_ms);
    for (int i = 0; i < 2; ++i) {
      if (!(fds[i].revents & POLLIN)) continue;
      uint8_t buffer[LOBBY_DATAGRAM_MAX + 1];
      for (int k = 0; k < 1024; ++k) {
        uint32_t address;
        uint16_t port;
        const int n = SocketShim_RecvFrom(sockets[i], buffer, sizeof buffer, &address, &port);
        if (n < 0) break;
        Receive(static_cast<LobbyServerSide>(i), address, port, buffer, n);
      }
    }
  }
};

LobbyServer* LobbyServer_Start(const LobbyServerConfig& config, std::string* error) {
  auto s = std::make_unique<LobbyServer>();
  s->config = config;
  if (config.key_text.size() != static_cast<size_t>(LOBBY_KEY_TEXT_LENGTH)) {
    *error = "the key text must be nine printable characters";
    return nullptr;
  }
  for (char ch : config.key_text) {
    if (ch < 0x20 || ch > 0x7E) {
      *error = "the key text must be nine printable characters";
      return nullptr;
    }
  }
  if (config.seed != 0) {
    s->random.seeded = true;
    s->random.state = config.seed;
  }
  if (!config.accounts_file.empty()) {
    struct stat st{};
    if (stat(config.accounts_file.c_str(), &st) != 0) {
      *error = "cannot read the accounts file " + config.accounts_file;
      return nullptr;
    }
    if ((st.st_mode & 077) != 0) {
      *error = "the accounts file " + config.accounts_file +
               " holds passwords and must be readable by its owner only (chmod 600)";
      return nullptr;
    }
  }
  s->LoadAccounts(true);
  const std::vector<std::string> names =
      config.lobbies.empty() ? std::vector<std::string>(std::begin(kCategoryLobbies), std::end(kCategoryLobbies))
                             : config.lobbies;
  for (const std::string& name : names) {
    if (name.empty() || name.size() > 15) {
      *error = "a lobby name has 1 to 15 characters: \"" + Printable(name) + "\"";
      return nullptr;
    }
    if (s->lobbies.size() >= static_cast<size_t>(LOBBYSERVER_MAX_LOBBIES)) {
      *error = "more than 1000 lobbies";
      return nullptr;
    }
    const uint32_t id = s->next_lobby++;
    s->lobbies[id] = Lobby{id, name, "", true, 0, {}};
  }
  if (config.use_sockets) {
    SocketShim_Init();
    const uint16_t wanted[2] = {config.lobby_port, config.game_port};
    for (int i = 0; i < 2; ++i) {
      const int fd = SocketShim_Socket(2, 2, 0);
      if (fd < 0) {
        *error = "cannot make a socket";
        LobbyServer_Stop(s.release());
        return nullptr;
      }
      s->sockets[i] = fd;
      if (SocketShim_BindAddress(fd, config.bind_address, wanted[i]) != 0) {
        *error = "cannot bind " + AddressText(config.bind_address, wanted[i]);
        LobbyServer_Stop(s.release());
        return nullptr;
      }
      s->ports[i] = SocketShim_BoundPort(fd);
    }
  } else {
    s->ports[0] = config.lobby_port;
    s->ports[1] = config.game_port;
  }
  s->game_address = config.game_address != 0 ? config.game_address
                    : config.bind_address != 0 ? config.bind_address
                                               : 0x0100007Fu;
  s->game_port = config.game_address_port != 0 ? config.game_address_port : s->ports[1];
  return s.release();
}

void LobbyServer_Stop(LobbyServer* s) {
  if (s == nullptr) return;
  s->connections.clear();
  for (int fd : s->sockets)
    if (fd >= 0) SocketShim_Close(fd);
  delete s;
}

uint16_t LobbyServer_Port(const LobbyServer* s, LobbyServerSide side) { return s->ports[side]; }

void LobbyServer_Run(LobbyServer* s, int wait_ms) {
  if (s->config.use_sockets) s->ReadSockets(wait_ms);
  s->Step();
}

void LobbyServer_Receive(LobbyServer* s, LobbyServerSide side, uint32_t address, uint16_t port, const uint8_t* data,
                         int length) {
  s->Receive(side, address, port, data, length);
}

void LobbyServer_Step(LobbyServer* s) { s->Step(); }

LobbyServerCounts LobbyServer_Counts(const LobbyServer* s) {
  LobbyServerCounts c = s->counts;
  c.connections = static_cast<int>(s->connections.size());
  c.users = static_cast<int>(s->users.size());
  c.lobbies = static_cast<int>(s->lobbies.size());
  c.rooms = static_cast<int>(s->rooms.size());
  c.tokens = static_cast<int>(s->grants.size());
  for (const auto& [id, l] : s->lobbies) c.lobby_members += static_cast<int>(l.members.size());
  for (const auto& [id, r] : s->rooms) c.room_members += static_cast<int>(r.members.size());
  return c;
}

std::string LobbyServer_CheckTables(const LobbyServer* s) {
  std::string out;
  auto fault = [&](const std::string& what) { out += what + "\n"; };
  if (s->lobbies.size() > static_cast<size_t>(LOBBYSERVER_MAX_LOBBIES)) fault("too many lobbies");
  if (s->rooms.size() > static_cast<size_t>(LOBBYSERVER_MAX_ROOMS)) fault("too many rooms");
  if (s->users.size() > static_cast<size_t>(LOBBYSERVER_MAX_USERS)) fault("too many users");
  if (s->connections.size() > static_cast<size_t>(LOBBYSERVER_MAX_CONNECTIONS)) fault("too many connections");
  for (const auto& [id, l] : s->lobbies) {
    if (l.members.size() > static_cast<size_t>(LOBBYSERVER_LOBBY_MEMBERS)) fault("lobby over its limit");
    for (uint32_t m : l.members) {
      auto u = s->users.find(m);
      if (u == s->users.end() || u->second.lobby != id) fault("lobby member " + std::to_string(m) + " astray");
    }
  }
  for (const auto& [id, r] : s->rooms) {
    if (r.members.empty() || r.members.size() > static_cast<size_t>(LOBBYSERVER_ROOM_MEMBERS))
      fault("room " + std::to_string(id) + " with " + std::to_string(r.members.size()) + " members");
    for (uint32_t m : r.members) {
      auto u = s->users.find(m);
      if (u == s->users.end() || u->second.room != id) fault("room member " + std::to_string(m) + " astray");
    }
  }
  for (const auto& [id, u] : s->users) {
    if (u.lobby != 0) {
      auto l = s->lobbies.find(u.lobby);
      if (l == s->lobbies.end() || std::count(l->second.members.begin(), l->second.members.end(), id) != 1)
        fault("user " + std::to_string(id) + " not in its lobby");
    }
    if (u.room != 0) {
      auto r = s->rooms.find(u.room);
      if (r == s->rooms.end() || std::count(r->second.members.begin(), r->second.members.end(), id) != 1)
        fault("user " + std::to_string(id) + " not in its room");
    }
    if (u.connection == nullptr || u.connection->user != id) fault("user " + std::to_string(id) + " without its connection");
  }
  return out;
}

std::string LobbyServer_Summary(const LobbyServer* s) {
  long rssKb = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    long pages = 0, resident = 0;
    if (std::fscanf(f, "%ld %ld", &pages, &resident) == 2) rssKb = resident * (sysconf(_SC_PAGESIZE) / 1024);
    std::fclose(f);
  }
  const LobbyServerCounts c = LobbyServer_Counts(s);
  // Messages waiting for room in the sessions' queues: all, and the most of one.
  size_t waiting = 0, most = 0;
  for (const auto& [key, owned] : s->connections) {
    waiting += owned->outbox.size();
    most = std::max(most, owned->outbox.size());
  }
  char t[360];
  std::snprintf(t, sizeof t,
                "%s, lobbies %d, connections %d, requests %" PRIu64 ", datagrams in %" PRIu64 " (dropped %" PRIu64
                ", cut %" PRIu64 "), waiting %zu (most %zu), resident %ld KB",
                s->TablesText().c_str(), c.lobbies, c.connections, c.requests, c.datagrams_in, c.datagrams_dropped,
                c.datagrams_cut, waiting, most, rssKb);
  return t;
}

uint32_t LobbyServer_AddUser(LobbyServer* s, const std::string& name, uint32_t address, uint16_t port,
                             uint32_t user_data_length) {
  const uint64_t key = KeyOf(LOBBYSERVER_GAME, address, port);
  if (s->connections.count(key) != 0 || s->users.size() >= static_cast<size_t>(LOBBYSERVER_MAX_USERS) ||
      s->connections.size() >= static_cast<size_t>(LOBBYSERVER_MAX_CONNECTIONS) ||
      user_data_length > static_cast<uint32_t>(LOBBY_USER_DATA_MAX))
    return 0;
  auto c = std::make_unique<Connection>();
  c->server = s;
  c->side = LOBBYSERVER_GAME;
  c->address = address;
  c->port = port;
  c->heap = LobbyHeap_New();
  c->last_heard = Clock_NowMs();
  if (!s->OpenSession(c.get(), Reader{nullptr, 0})) return 0;
  User u;
  u.id = s->next_user++;
  u.name = name.substr(0, 15);
  u.data.assign(user_data_length, 0);
  if (!u.data.empty()) std::memcpy(u.data.data(), u.name.data(), std::min<size_t>(u.name.size(), user_data_length));
  u.connection = c.get();
  c->used = true;
  c->user = u.id;
  s->users[u.id] = u;
  s->connections.emplace(key, std::move(c));
  return u.id;
}

bool LobbyServer_Request(LobbyServer* s, uint32_t user, uint16_t flags, int command, int tag, const uint8_t* payload,
                         int length) {
  auto u = s->users.find(user);
  if (u == s->users.end()) return false;
  Connection* c = u->second.connection;
  s->OnRequest(c, Request{flags, command, tag, Reader{payload, length}});
  s->Flush(c);
  return true;
}

void LobbyServer_DropQueued(LobbyServer* s, uint32_t user) {
  auto u = s->users.find(user);
  if (u == s->users.end()) return;
  Connection* c = u->second.connection;
  c->outbox.clear();
  if (c->session != nullptr) Session_ReleasePackets(c->session);
}
