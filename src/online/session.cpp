/*
 * Runs the online session frame by frame: it brings the link up, finds the server, logs in and
 * keeps the lists of lobbies, games and users. OnlineConnectUpdate picks its step by
 * sOnline.state. A request moves that state to a wait value, and its reply handler moves it back
 * to ONLINE_READY, with flags and last_error telling how it went. Online_Close only marks the
 * session as closing; OnlineConnectUpdate then does the teardown. Name look-ups and configuration
 * scans run on worker threads, which hand their answers back through a busy flag.
 */
#include "online/session.h"

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

#include "core/appdir.h"
#include "core/ps2main.h"
#include "online/net/tcppool.h"
#include "online/netstart.h"
#include "platform/hostsock.h"
#include "platform/sys.h"

namespace {

// A worker thread: made on first use, woken through its condition
// variable, asked to stop by the teardown. The record is shared with the
// thread (reference-counted), so a look-up still in the resolver after the
// teardown writes into a record nobody reads any more.
struct Worker {
  // Guards wake and stop only; the other members change hands through busy.
  std::mutex m;
  std::condition_variable cv;
  bool wake = false;
  bool stop = false;
  // While this is 1, name, found and address belong to the worker; the frame side touches them
  // only after it has read 0.
  std::atomic<int> busy{0};
  // The look-up's name and answer.
  char name[ONLINE_HOST_NAME_SIZE] = {};
  bool found = false;
  u8 address[4] = {};
  // The scan's answer.
  std::atomic<i32> count{0};
};

// The session record: cleared by Online_Reset (and Online_Connect for the
// link's fields); never saved.
struct OnlineSession {
  i32 state = ONLINE_IDLE;
  // The step within ONLINE_IFACE_WAIT or ONLINE_CONNECTING. Both start at 0, but the later numbers
  // belong to one or the other.
  i32 connect_step = 0;
  i32 session_id = -1;
  i32 lobby_id = -1;
  // Online_Reset leaves this alone, so the reason can still be read after a teardown.
  i32 last_error = 0;
  i32 own_user_id = 0;
  u16 link_rate = 0;
  char server_address_text[16] = {};
  OnlineFlags flags = {};
  LobbyHandler match_data_callback = nullptr;
  LobbyHandler lobby_message_callback = nullptr;
  OnlineTextCallback text_callback = nullptr;
  // Lobbies.
  char lobby_names[ONLINE_LIST_MAX][ONLINE_LOBBY_NAME_SLOT] = {};
  // The four lobby arrays run in parallel: one index is the same lobby in each, so a removal has
  // to shift them all.
  i32 lobby_ids[ONLINE_LIST_MAX] = {};
  i32 lobby_players[ONLINE_LIST_MAX] = {};
  i32 lobby_games[ONLINE_LIST_MAX] = {};
  int lobby_count = 0;
  // The index a pending delete request was made for; the reply handler takes the entry to remove
  // from here.
  int delete_index = -1;
  // Game rooms.
  char game_names[ONLINE_LIST_MAX][ONLINE_GAME_NAME_SLOT] = {};
  i32 game_ids[ONLINE_LIST_MAX] = {};
  int game_count = 0;
  // Users of the current lobby.
  LobbyUserRecord users[ONLINE_LIST_MAX] = {};
  int user_count = 0;
  // The searched user.
  i32 search_user_id = -1;
  i32 search_lobby_id = -1;
  u8 search_data[ONLINE_USER_DATA_SIZE] = {};
  // The league lobby's values.
  i32 league[3] = {-1, 0, 0};
  u8 local_user_data[ONLINE_USER_DATA_SIZE] = {};
};
OnlineSession sOnline;
std::shared_ptr<Worker> sLookup;
std::shared_ptr<Worker> sScan;
// Name and value pointers in turn, ended by a null. The table is not copied, so it has to outlive
// the connection step that reads it.
const char* const* sTestOptions = nullptr;

const char* StateName(i32 s) {
  switch (s) {
    case ONLINE_IFACE_WAIT: return "ONLINE_IFACE_WAIT";
    case ONLINE_CONNECTING: return "ONLINE_CONNECTING";
    case ONLINE_LOGIN_WAIT: return "ONLINE_LOGIN_WAIT";
    case ONLINE_LIST_WAIT: return "ONLINE_LIST_WAIT";
    case ONLINE_DELETE_WAIT: return "ONLINE_DELETE_WAIT";
    case ONLINE_CREATE_LOBBY_WAIT: return "ONLINE_CREATE_LOBBY_WAIT";
    case ONLINE_JOIN_LOBBY_WAIT: return "ONLINE_JOIN_LOBBY_WAIT";
    case ONLINE_USERS_WAIT: return "ONLINE_USERS_WAIT";
    case ONLINE_CREATE_GAME_WAIT: return "ONLINE_CREATE_GAME_WAIT";
    case ONLINE_JOIN_GAME_WAIT: return "ONLINE_JOIN_GAME_WAIT";
    case ONLINE_READY: return "ONLINE_READY";
    case ONLINE_SEARCH_WAIT: return "ONLINE_SEARCH_WAIT";
    case ONLINE_INFO_WAIT: return "ONLINE_INFO_WAIT";
    case ONLINE_POST_WAIT: return "ONLINE_POST_WAIT";
    case ONLINE_LEAVE_WAIT: return "ONLINE_LEAVE_WAIT";
    case ONLINE_LEAVE_GAME_WAIT: return "ONLINE_LEAVE_GAME_WAIT";
    case ONLINE_CLOSING: return "ONLINE_CLOSING";
    case ONLINE_IDLE: return "ONLINE_IDLE";
    default: return "?";
  }
}

void SetState(i32 state) {
  if (state != sOnline.state) Sys_Trace("online: %s -> %s", StateName(sOnline.state), StateName(state));
  sOnline.state = state;
}

// Reads a host-order word of a handler's payload, 0 past its end.
u32 Word(const LobbyEvent* e, const u8* p, int index) {
  const int at = index * 4;
  // A word counts only when all four of its bytes arrived: index 2 needs a length of at least 12.
  // The 0 lets a handler read an error code from a short reply.
  if (!p || at < 0 || at + 4 > e->length) return 0;
  u32 v;
  std::memcpy(&v, p + at, 4);
  return v;
}
bool HasWords(const LobbyEvent* e, int count) { return count * 4 <= e->length; }

// The source need not be terminated. The rest of the slot is zeroed, which ends the name as long
// as the limit is below slotSize; a limit above it would make the last subtraction wrap.
void CopyName(char* out, int slotSize, int maxChars, const u8* p, int available) {
  const int limit = maxChars < available ? maxChars : available;
  int n = 0;
  while (n < limit && p[n]) ++n;
  std::memcpy(out, p, static_cast<size_t>(n));
  std::memset(out + n, 0, static_cast<size_t>(slotSize - n));
}

void PutDotted(char* out, size_t size, u32 msbFirst) {
  std::snprintf(out, size, "%u.%u.%u.%u", msbFirst >> 24, (msbFirst >> 16) & 255, (msbFirst >> 8) & 255,
                msbFirst & 255);
}

// A finished list reply part: complete when untagged or the last part.
bool ListDone(const LobbyEvent* e) { return e->tagged == 0 || e->part == 0; }

void RemoveAt(void* base, size_t itemSize, int index, int* count) {
  u8* b = static_cast<u8*>(base);
  std::memmove(b + itemSize * static_cast<size_t>(index), b + itemSize * static_cast<size_t>(index + 1),
               itemSize * static_cast<size_t>(*count - index - 1));
  --*count;
}

// Appends one user record of the wire layout (name 16, id, data length,
// data) at p with `available` bytes; false when it does not fit.
bool AppendUser(const u8* p, int available, int countdown) {
  // The fixed head alone takes 24 bytes, and the test also keeps available - 24 below from going
  // negative.
  if (available < 24 || sOnline.user_count >= ONLINE_LIST_MAX) return false;
  LobbyUserRecord& u = sOnline.users[sOnline.user_count];
  std::memset(&u, 0, sizeof(u));
  CopyName(u.name, sizeof(u.name), 16, p, 16);
  u32 id, length;
  std::memcpy(&id, p + 16, 4);
  std::memcpy(&length, p + 20, 4);
  u.user_id = static_cast<i32>(id);
  // The stated length is cut twice, to the record's room and to what arrived: length 500 with 40
  // bytes available copies at most 16. The rest stays zero from the memset.
  u32 copy = length < static_cast<u32>(ONLINE_USER_DATA_SIZE) ? length : ONLINE_USER_DATA_SIZE;
  if (copy > static_cast<u32>(available - 24)) copy = static_cast<u32>(available - 24);
  std::memcpy(u.user_data, p + 24, copy);
  u.ping_ms = -1;
  u.last_ping_ms = 0;
  u.ping_countdown = countdown;
  u.ping_outstanding = 0;
  u.pong_flag = 0;
  ++sOnline.user_count;
  return true;
}

// ---- Reply handlers ----

void Online_OnMatchData(const LobbyEvent* e, u8* p) {
  if (sOnline.match_data_callback) sOnline.match_data_callback(e, p);
}
void Online_OnLobbyMessage(const LobbyEvent* e, u8* p) {
  if (sOnline.lobby_message_callback) sOnline.lobby_message_callback(e, p);
}

void Online_OnTextMessage(const LobbyEvent* e, u8* p) {
  // The text follows a count and that many words; it is copied into a
  // terminated buffer (the dispatcher adds no zero for user texts).
  if (!HasWords(e, 1)) return;
  const u32 count = Word(e, p, 0);
  // Dividing the length avoids an overflow in 4 * count. With length 20 at most four words can
  // follow the count; four of them put start at 20 and leave an empty text.
  if (count > static_cast<u32>(e->length / 4 - 1)) return;
  const int start = static_cast<int>(4 + 4 * count);
  char text[1024];
  int n = e->length - start;
  if (n > static_cast<int>(sizeof(text)) - 1) n = sizeof(text) - 1;
  std::memcpy(text, p + start, static_cast<size_t>(n));
  text[n] = 0;
  // Texts that start with 'A' or 'B' are the ping and its answer and do not reach the text
  // callback. The second letter of the answer carries pong_flag: 0 sends "BB" and 1 sends "BC",
  // which the receiver turns back into 0 or 1.
  if (text[0] == 'A') {
    const char pong[3] = {'B', static_cast<char>('B' + sOnline.flags.pong_flag), 0};
    Online_SendBytes(pong, static_cast<i32>(e->sender), 3);
  } else if (text[0] == 'B') {
    for (int i = 0; i < sOnline.user_count; ++i) {
      LobbyUserRecord& u = sOnline.users[i];
      if (u.user_id != static_cast<i32>(e->sender)) continue;
      u.ping_outstanding = 0;
      u.pong_flag = text[1] != 'B';
      break;
    }
  } else if (sOnline.text_callback) {
    sOnline.text_callback(e, p, text);
  }
}

void Online_OnUserJoined(const LobbyEvent* e, u8* p) {
  // With countdown 0 the newcomer is pinged at the next Online_PingUsers.
  if (sOnline.user_count < ONLINE_LIST_MAX) AppendUser(p, e->length, 0);
}

void Online_OnUserLeft(const LobbyEvent* e, u8* p) {
  if (!HasWords(e, 1)) return;
  const i32 id = static_cast<i32>(Word(e, p, 0));
  for (int i = 0; i < sOnline.user_count; ++i) {
    if (sOnline.users[i].user_id == id) {
      RemoveAt(sOnline.users, sizeof(LobbyUserRecord), i, &sOnline.user_count);
      return;
    }
  }
}

void Online_OnGameAdded(const LobbyEvent* e, u8* p) {
  // Nine words are needed because the id is the ninth, at byte 32; the name is the first 16 bytes.
  if (sOnline.game_count >= ONLINE_LIST_MAX || !HasWords(e, 9)) return;
  CopyName(sOnline.game_names[sOnline.game_count], ONLINE_GAME_NAME_SLOT, ONLINE_LIST_NAME_MAX, p, 16);
  sOnline.game_ids[sOnline.game_count] = static_cast<i32>(Word(e, p, 8));
  ++sOnline.game_count;
}

void Online_OnGameRemoved(const LobbyEvent* e, u8* p) {
  if (!HasWords(e, 1)) return;
  const i32 id = static_cast<i32>(Word(e, p, 0));
  for (int i = 0; i < sOnline.game_count; ++i) {
    if (sOnline.game_ids[i] != id) continue;
    std::memmove(sOnline.game_names[i], sOnline.game_names[i + 1],
                 sizeof(sOnline.game_names[0]) * static_cast<size_t>(sOnline.game_count - i - 1));
    std::memmove(&sOnline.game_ids[i], &sOnline.game_ids[i + 1],
                 sizeof(i32) * static_cast<size_t>(sOnline.game_count - i - 1));
    --sOnline.game_count;
    return;
  }
}

// Word 1 is an error code after a failure and the own user id after a success. Both end in
// ONLINE_READY, so a caller has to look at logged_in.
void Online_OnLoginReply(const LobbyEvent* e, u8* p) {
  if (e->status == LOBBY_POLL_FAILED) {
    sOnline.last_error = static_cast<i32>(Word(e, p, 1));
  } else {
    sOnline.flags.logged_in = 1;
    sOnline.own_user_id = static_cast<i32>(Word(e, p, 1));
    const int id = sOnline.session_id;
    Lobby_SetHandler(id, 18, Online_OnMatchData);
    Lobby_SetHandler(id, 20, Online_OnMatchData);
    Lobby_SetHandler(id, 13, Online_OnLobbyMessage);
    Lobby_SetHandler(id, 11, Online_OnLobbyMessage);
    Lobby_SetHandler(id, 14, Online_OnTextMessage);
    Lobby_SetHandler(id, 12, Online_OnTextMessage);
    Lobby_SetHandler(id, 7, Online_OnUserLeft);
    Lobby_SetHandler(id, 3, Online_OnUserJoined);
    Lobby_SetHandler(id, 4, Online_OnGameAdded);
    Lobby_SetHandler(id, 5, Online_OnGameRemoved);
  }
  SetState(ONLINE_READY);
}

// Appends to the list that Online_RequestLobbyList emptied, since a reply can come in several
// parts. Until the last part the state stays at the wait; a failure returns to ready with
// list_complete still 0.
void Online_OnLobbyList(const LobbyEvent* e, u8* p) {
  if (e->status != 0) {
    SetState(ONLINE_READY);
    return;
  }
  const u32 count = Word(e, p, 2);
  for (u32 k = 0; k < count && sOnline.lobby_count < ONLINE_LIST_MAX; ++k) {
    // Nine-word records follow a three-word head: k = 1 starts at word 12, byte 48, and needs 84
    // bytes of payload. A reply shorter than its own count ends at the last whole record.
    const int base = 3 + static_cast<int>(k) * 9;
    if (!HasWords(e, base + 9)) break;
    const int n = sOnline.lobby_count;
    CopyName(sOnline.lobby_names[n], ONLINE_LOBBY_NAME_SLOT, ONLINE_LIST_NAME_MAX, p + base * 4, 16);
    sOnline.lobby_players[n] = static_cast<i32>(Word(e, p, base + 4));
    sOnline.lobby_games[n] = static_cast<i32>(Word(e, p, base + 5));
    sOnline.lobby_ids[n] = static_cast<i32>(Word(e, p, base + 8));
    ++sOnline.lobby_count;
  }
  if (ListDone(e)) {
    sOnline.flags.list_complete = 1;
    SetState(ONLINE_READY);
  }
}

void Online_OnUserList(const LobbyEvent* e, u8* p) {
  if (e->status != 0) {
    SetState(ONLINE_READY);
    return;
  }
  const u32 count = Word(e, p, 2);
  int at = 12;
  for (u32 k = 0; k < count && sOnline.user_count < ONLINE_LIST_MAX; ++k) {
    if (at + 24 > e->length) break;
    u32 length;
    std::memcpy(&length, p + at + 20, 4);
    // The countdown grows by 4 a record, so the first pings go out some updates apart instead of
    // in one burst.
    AppendUser(p + at, e->length - at, static_cast<int>(k) * 4);
    // The wire's record size: 24 + the data length, rounded up to 4.
    const u64 step = (static_cast<u64>(length) + 27) & ~u64{3};
    // The step is 64 bits wide so that a huge length cannot wrap: length 5 gives 32, and a step
    // past the payload ends the loop. The record itself has been added by then.
    if (step > static_cast<u64>(e->length - at)) break;
    at += static_cast<int>(step);
  }
  if (ListDone(e)) {
    sOnline.flags.list_complete = 1;
    SetState(ONLINE_READY);
  }
}

void Online_OnCreateLobby(const LobbyEvent* e, u8* p) {
  // The name is already in this slot, put there by Online_CreateLobby; raising the count brings
  // the entry into the list. After a refusal the count stays.
  if (e->status == 0 && sOnline.lobby_count < ONLINE_LIST_MAX && HasWords(e, 2)) {
    sOnline.lobby_ids[sOnline.lobby_count] = static_cast<i32>(Word(e, p, 1));
    sOnline.lobby_players[sOnline.lobby_count] = 0;
    sOnline.lobby_games[sOnline.lobby_count] = 0;
    ++sOnline.lobby_count;
  }
  SetState(ONLINE_READY);
}

void Online_OnDeleteLobby(const LobbyEvent* e, u8*) {
  const int i = sOnline.delete_index;
  if (e->status == 0 && i >= 0 && i < sOnline.lobby_count) {
    const size_t rest = static_cast<size_t>(sOnline.lobby_count - i - 1);
    std::memmove(sOnline.lobby_names[i], sOnline.lobby_names[i + 1], sizeof(sOnline.lobby_names[0]) * rest);
    std::memmove(&sOnline.lobby_ids[i], &sOnline.lobby_ids[i + 1], sizeof(i32) * rest);
    std::memmove(&sOnline.lobby_players[i], &sOnline.lobby_players[i + 1], sizeof(i32) * rest);
    std::memmove(&sOnline.lobby_games[i], &sOnline.lobby_games[i + 1], sizeof(i32) * rest);
    --sOnline.lobby_count;
  }
  // Cleared after a failure too, so a later reply cannot remove a lobby by an old index.
  sOnline.delete_index = -1;
  SetState(ONLINE_READY);
}

// On success lobby_id keeps the value the request gave it, and in_lobby lets Online_UpdateSession
// start pinging.
void Online_OnJoinLobby(const LobbyEvent* e, u8* p) {
  if (e->status != 0) {
    sOnline.flags.in_lobby = 0;
    sOnline.last_error = static_cast<i32>(Word(e, p, 1));
    sOnline.lobby_id = -1;
  } else {
    sOnline.flags.in_lobby = 1;
  }
  SetState(ONLINE_READY);
}

void Online_OnCreateGame(const LobbyEvent* e, u8*) {
  sOnline.flags.game_created = e->status == 0;
  SetState(ONLINE_READY);
}

void Online_OnJoinGame(const LobbyEvent* e, u8* p) {
  if (e->status != 0) {
    sOnline.flags.game_joined = 0;
    sOnline.last_error = static_cast<i32>(Word(e, p, 1));
  } else {
    sOnline.flags.game_joined = 1;
  }
  SetState(ONLINE_READY);
}

void Online_OnLeaveLobby(const LobbyEvent* e, u8*) {
  if (e->status == 0) sOnline.flags.lobby_left = 1;
  SetState(ONLINE_READY);
}
void Online_OnLeaveGame(const LobbyEvent* e, u8*) {
  if (e->status == 0) sOnline.flags.game_left = 1;
  SetState(ONLINE_READY);
}

void Online_OnSearchUser(const LobbyEvent* e, u8* p) {
  // A reply that comes outside a search is ignored, because setting ONLINE_READY here would end
  // some other request's wait.
  if (sOnline.state != ONLINE_SEARCH_WAIT) return;
  // Eleven words are 44 bytes, so e->length - 44 below cannot go negative. In the other cases
  // user_found stays 0, as Online_SearchUser left it.
  if (e->status == 0 && Word(e, p, 2) != 0 && HasWords(e, 11)) {
    sOnline.search_user_id = static_cast<i32>(Word(e, p, 7));
    sOnline.search_lobby_id = static_cast<i32>(Word(e, p, 8));
    u32 length = Word(e, p, 10);
    if (length > static_cast<u32>(ONLINE_USER_DATA_SIZE)) length = ONLINE_USER_DATA_SIZE;
    if (length > static_cast<u32>(e->length - 44)) length = static_cast<u32>(e->length - 44);
    std::memset(sOnline.search_data, 0, sizeof(sOnline.search_data));
    std::memcpy(sOnline.search_data, p + 44, length);
    sOnline.flags.user_found = 1;
  }
  SetState(ONLINE_READY);
}

void Online_OnLeagueInfo(const LobbyEvent* e, u8* p) {
  // The three values are taken together or not at all; otherwise league[0] and league_info_ok keep
  // the -1 and 0 of the request.
  if (e->status == 0 && Word(e, p, 1) != 0 && HasWords(e, 12)) {
    sOnline.league[0] = static_cast<i32>(Word(e, p, 11));
    sOnline.league[1] = static_cast<i32>(Word(e, p, 7));
    sOnline.league[2] = static_cast<i32>(Word(e, p, 8));
    sOnline.flags.league_info_ok = 1;
  }
  SetState(ONLINE_READY);
}

void Online_OnPostUserData(const LobbyEvent* e, u8*) {
  if (e->status == 0) sOnline.flags.user_data_posted = 1;
  SetState(ONLINE_READY);
}

// ---- Workers ----

void LookupThread(std::shared_ptr<Worker> w) {
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(w->m);
      // The condition is tested before sleeping, so a wake set before the thread got here is not
      // missed, and a stray wake-up goes back to sleep.
      w->cv.wait(lock, [&] { return w->wake || w->stop; });
      if (w->stop) return;
      w->wake = false;
    }
    HostSockEntry entry;
    // Runs without the lock, so StopWorker never has to wait for the resolver. The name holds
    // still meanwhile because Online_StartNameLookup refuses while busy is 1. The second call is
    // made only when the first fails.
    const bool found =
        HostSock_ResolveName(w->name, &entry) == 0 || HostSock_ResolveAddress(w->name, &entry) == 0;
    w->found = found;
    if (found) std::memcpy(w->address, entry.address, 4);
    // Has to come last: whoever reads this 0 with acquire also sees found and address as written
    // above.
    w->busy.store(0, std::memory_order_release);
  }
}

void ScanThread(std::shared_ptr<Worker> w) {
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(w->m);
      w->cv.wait(lock, [&] { return w->wake || w->stop; });
      if (w->stop) return;
      w->wake = false;
    }
    w->count.store(NetConfigList("mc0:"), std::memory_order_relaxed);
    w->busy.store(0, std::memory_order_release);
  }
}

// Makes the worker's record and thread (first use).
bool StartThread(std::shared_ptr<Worker>& w, void (*body)(std::shared_ptr<Worker>)) {
  // The thread gets its own copy of the pointer, so the record lives on after w is dropped. If no
  // thread can be made, w is emptied again and a later start tries anew.
  w = std::make_shared<Worker>();
  try {
    std::thread(body, w).detach();
  } catch (...) {
    w.reset();
    return false;
  }
  return true;
}

void WakeThread(Worker& w) {
  {
    // Without the lock the worker could find wake false, and the notify could come just before it
    // sleeps and be lost.
    std::lock_guard<std::mutex> lock(w.m);
    w.wake = true;
  }
  w.cv.notify_one();
}

void StopWorker(std::shared_ptr<Worker>& w) {
  if (!w) return;
  {
    std::lock_guard<std::mutex> lock(w->m);
    w->stop = true;
  }
  w->cv.notify_one();
  w.reset();  // never waits: a look-up in the resolver ends on its own
}

// ---- The per-frame steps ----

void Online_UpdateInterface() {
  // Step 3 is set once the library has started, so ONLINE_READY comes one update after that.
  if (sOnline.connect_step == 3) {
    SetState(ONLINE_READY);
    return;
  }
  if (sOnline.connect_step != 0) return;
  const int status = NetGetInterfaceStatus();
  // 0 goes on waiting. 1 goes on if the library starts; a failed start or some other status
  // closes.
  if (status == 0) return;
  if (status == 1 && NetStartLibrary()) {
    sOnline.connect_step = 3;
    return;
  }
  Online_Close();
}

void Online_UpdateConnecting() {
  switch (sOnline.connect_step) {
    case 0: {
      const char* server = Host_GetOptions().onlineServer;
      // The step moves on only when the look-up was taken; while the worker is busy it stays at 0
      // for another try. With no server option the name is the local machine.
      if (Online_StartNameLookup(server && *server ? server : "127.0.0.1")) sOnline.connect_step = 1;
      return;
    }
    case 1: {
      if (!sLookup || sLookup->busy.load(std::memory_order_acquire)) return;
      if (!sLookup->found) {
        sOnline.connect_step = 0;
        return;
      }
      std::snprintf(sOnline.server_address_text, sizeof(sOnline.server_address_text), "%d.%d.%d.%d",
                    sLookup->address[0], sLookup->address[1], sLookup->address[2], sLookup->address[3]);
      sOnline.connect_step = 2;
      return;
    }
    case 2: {
      u32 local = 0;
      NetGetLocalAddress(&local);
      char text[16];
      PutDotted(text, sizeof(text), local);
      // The loop runs while n < 14, so up to six test pairs fill the slots to 13 and the closing
      // null lands in slot 14 at most.
      const char* options[16] = {"MAX_RETRIES", "24"};
      int n = 2;
      for (const char* const* o = sTestOptions; o && o[0] && o[1] && n < 14; o += 2) {
        options[n++] = o[0];
        options[n++] = o[1];
      }
      options[n] = nullptr;
      const int id = SessionOpen(text, sOnline.link_rate, options);
      sOnline.session_id = id;
      // The state becomes ready even when the session did not open; session_open tells which, and
      // while it is 0 Online_UpdateSession does nothing.
      sOnline.flags.session_open = id >= 0;
      SetState(ONLINE_READY);
      return;
    }
    default: return;
  }
}

void Online_UpdateSession() {
  if (!sOnline.flags.session_open) return;
  const u8 mode = AppDir_GetMode(&gAppDirector);
  if (mode == APPDIR_MODE_PRE_GAMEINIT || mode == APPDIR_MODE_GAMEINIT) return;
  if (NetGetInterfaceStatus() == -1) {
    // Cleared first so that Online_Close sends no disconnect over the lost link. The state then
    // goes on to ONLINE_IDLE, so OnlineConnectUpdate runs no teardown here and connection_lost,
    // which Online_Reset would clear, stays set.
    sOnline.flags.session_open = 0;
    sOnline.flags.connection_lost = 1;
    Online_Close();
    sOnline.last_error = LobbyLastError;
    SetState(ONLINE_IDLE);
    return;
  }
  if (sOnline.flags.in_lobby) Online_PingUsers();
  Online_Poll();
}

// Requests: one helper for the common shape.
int Sent(int result, i32 waitState) {
  // A refused request leaves the state as it was, so nothing waits for a reply to it.
  if (result < 0) return 0;
  SetState(waitState);
  return 1;
}

// A test's view of the texts sent user to user.
OnlineSendObserver sSendObserver = nullptr;

// The two end-of-match words the pause page writes (the match's connection-lost byte).
int sMatchConnectionLost = 0;

}  // namespace

// ---- Start and connection ----

void Online_Startup() {
  TcpPool_Init();
  Power_Start();
  Sys_Trace("online: start-up: %d TCP connections pooled, power-off handling started", TCP_POOL_SIZE);
  Online_Reset();
}

// Puts back the state, the step, the two ids, four flags and the address text, and lets the
// workers go. The lists, the callbacks, last_error and local_user_data stay as they are.
void Online_Reset() {
  SetState(ONLINE_IDLE);
  sOnline.connect_step = 0;
  sOnline.session_id = -1;
  sOnline.lobby_id = -1;
  sOnline.flags.session_open = 0;
  sOnline.flags.connection_lost = 0;
  sOnline.flags.in_lobby = 0;
  sOnline.flags.logged_in = 0;
  if (sLookup) sLookup->busy.store(0);
  if (sScan) sScan->busy.store(0);
  StopWorker(sLookup);
  StopWorker(sScan);
  sOnline.server_address_text[0] = 0;
}

// Clears the three callbacks, so they have to be set after this call. When the configuration
// cannot be applied the state is ONLINE_CLOSING, and an update is still needed to reach
// ONLINE_IDLE.
int Online_Connect(u16 linkRate, int configIndex) {
  sOnline.link_rate = linkRate;
  sOnline.flags.pong_flag = 1;
  sOnline.match_data_callback = nullptr;
  sOnline.lobby_message_callback = nullptr;
  sOnline.text_callback = nullptr;
  if (NetConfigApply(configIndex)) {
    sOnline.connect_step = 0;
    SetState(ONLINE_IFACE_WAIT);
    return 1;
  }
  Online_Close();
  return 0;
}

// Starts the look-up and the opening of the session. The state has to leave ONLINE_IDLE first,
// since Online_StartNameLookup refuses in it.
int Online_BeginLocate() {
  SetState(ONLINE_CONNECTING);
  sOnline.connect_step = 0;
  return 1;
}

int OnlineConnectUpdate() {
  switch (sOnline.state) {
    case ONLINE_CLOSING:
    case ONLINE_IDLE: break;
    case ONLINE_CONNECTING: Online_UpdateConnecting(); break;
    case ONLINE_IFACE_WAIT: Online_UpdateInterface(); break;
    default: Online_UpdateSession(); break;
  }
  // Tested after the switch, so a close asked for during this very update is torn down at once and
  // the call returns 0.
  if (sOnline.state == ONLINE_CLOSING) Online_Teardown();
  return sOnline.state != ONLINE_IDLE;
}

// A repeated call does nothing, so one close sends one disconnect. The session is not closed here,
// because this is also called in the middle of a step or a poll.
void Online_Close() {
  if (sOnline.state == ONLINE_CLOSING) return;
  if (sOnline.flags.session_open) Lobby_Disconnect(sOnline.session_id);
  SetState(ONLINE_CLOSING);
}

// The two marks have different lives: Online_Reset clears the flag, while sMatchConnectionLost
// changes only through Online_SetConnectionLost.
int Online_IsConnectionLost() { return sOnline.flags.connection_lost || sMatchConnectionLost; }
int Online_HasLeaveReplies() { return sOnline.flags.lobby_left && sOnline.flags.game_left; }
void Online_SetConnectionLost(int flag) { sMatchConnectionLost = flag; }

int OnlineLogin(const char* userName, const char* password) {
  // At most 15 characters, which leaves a terminator within the 16 name bytes of a user record on
  // the wire.
  if (!userName || std::strlen(userName) >= 16) return 0;
  char account[64];
  std::snprintf(account, sizeof(account), "%s%s", userName, ONLINE_ACCOUNT_SUFFIX);
  const int r = Lobby_Login(sOnline.session_id, userName, password ? password : "", account, userName,
                            sOnline.server_address_text, ONLINE_CLIENT_NUMBER, ONLINE_USER_DATA_SIZE,
                            sOnline.local_user_data, static_cast<u32>(ONLINE_CLIENT_WORD), Online_OnLoginReply);
  return Sent(r, ONLINE_LOGIN_WAIT);
}

// ---- Requests ----

int Online_RequestLobbyList() {
  static const u32 kParams[2] = {0x40000000u, 0x40000000u};
  const LobbyQueryTerm terms[2] = {{LOBBY_TERM_STAT, 33, kParams}, {0, 0, nullptr}};
  const int r = Lobby_ListQuery(sOnline.session_id, terms, ONLINE_LIST_MAX, Online_OnLobbyList);
  // A refused request returns before the count is cleared, so the former list stays usable.
  if (r < 0) return 0;
  sOnline.lobby_count = 0;
  sOnline.flags.list_complete = 0;
  return Sent(r, ONLINE_LIST_WAIT);
}

int Online_RequestLeagueInfo(const char* key) {
  char text[16] = {};
  std::snprintf(text, sizeof(text), "%s", key ? key : "");
  const LobbyQueryTerm terms[2] = {{LOBBY_TERM_NAME, 65, text}, {0, 0, nullptr}};
  const int r = Lobby_ListQuery(sOnline.session_id, terms, 1, Online_OnLeagueInfo);
  if (r < 0) return 0;
  sOnline.league[0] = -1;
  sOnline.flags.league_info_ok = 0;
  return Sent(r, ONLINE_INFO_WAIT);
}

int Online_CreateLobby(const char* name) {
  if (sOnline.lobby_count >= ONLINE_LIST_MAX) return 0;
  if (Lobby_CreateLobby(sOnline.session_id, name ? name : "", Online_OnCreateLobby) < 0) return 0;
  // Stored one place past the counted lobbies: with three known the name goes to slot 3, and a
  // good reply makes the count 4.
  Online_SetLobbyName(sOnline.lobby_count, name);
  SetState(ONLINE_CREATE_LOBBY_WAIT);
  return 1;
}

int Online_DeleteLobby(int index) {
  if (index < 0 || index >= sOnline.lobby_count) return 0;
  if (Lobby_DeleteLobby(sOnline.session_id, static_cast<u32>(sOnline.lobby_ids[index]), Online_OnDeleteLobby) < 0)
    return 0;
  sOnline.delete_index = index;
  SetState(ONLINE_DELETE_WAIT);
  return 1;
}

int Online_JoinLobby(int index) {
  if (index < 0 || index >= sOnline.lobby_count) return 0;
  return Online_JoinLobbyWithPassword(sOnline.lobby_ids[index], nullptr);
}

int Online_JoinLobbyWithPassword(i32 lobbyId, const char* password) {
  sOnline.lobby_id = lobbyId;
  const int r = password ? Lobby_JoinLobbyWithPassword(sOnline.session_id, static_cast<u32>(lobbyId), password,
                                                       Online_OnJoinLobby)
                         : Lobby_JoinLobby(sOnline.session_id, static_cast<u32>(lobbyId), Online_OnJoinLobby);
  if (r < 0) {
    sOnline.lobby_id = -1;
    return 0;
  }
  sOnline.flags.in_lobby = 0;
  SetState(ONLINE_JOIN_LOBBY_WAIT);
  return 1;
}

int Online_RequestUserList() {
  if (Lobby_ListLobbyUsers(sOnline.session_id, static_cast<u32>(sOnline.lobby_id), Online_OnUserList) < 0) return 0;
  sOnline.user_count = 0;
  sOnline.flags.list_complete = 0;
  SetState(ONLINE_USERS_WAIT);
  return 1;
}

int Online_CreateGame(const char* name) {
  if (Lobby_CreateGame(sOnline.session_id, name ? name : "", "", 2, 1, 0, Online_OnCreateGame) < 0) return 0;
  sOnline.flags.game_created = 0;
  sOnline.flags.game_joined = 0;
  SetState(ONLINE_CREATE_GAME_WAIT);
  return 1;
}

int Online_JoinGame(int gameIndex) {
  if (gameIndex < 0 || gameIndex >= sOnline.game_count) return 0;
  if (Lobby_JoinGame(sOnline.session_id, static_cast<u32>(sOnline.game_ids[gameIndex]), "", 1, Online_OnJoinGame) < 0)
    return 0;
  sOnline.flags.game_joined = 0;
  SetState(ONLINE_JOIN_GAME_WAIT);
  return 1;
}

int Online_LeaveLobby() {
  if (Lobby_LeaveLobby(sOnline.session_id, Online_OnLeaveLobby) < 0) return 0;
  sOnline.flags.lobby_left = 0;
  SetState(ONLINE_LEAVE_WAIT);
  return 1;
}

int Online_LeaveGame() {
  if (Lobby_LeaveGame(sOnline.session_id, Online_OnLeaveGame) < 0) return 0;
  sOnline.flags.game_left = 0;
  SetState(ONLINE_LEAVE_GAME_WAIT);
  return 1;
}

int Online_SearchUser(const char* userName) {
  // The only request here that insists on ONLINE_READY; its handler accepts a reply in
  // ONLINE_SEARCH_WAIT alone.
  if (sOnline.state != ONLINE_READY || !userName) return 0;
  if (Lobby_SearchUser(sOnline.session_id, userName, static_cast<u32>(std::strlen(userName)), 1,
                       Online_OnSearchUser) < 0)
    return 0;
  sOnline.flags.user_found = 0;
  SetState(ONLINE_SEARCH_WAIT);
  return 1;
}

int Online_PostUserData(const void* data) {
  if (Lobby_PostUserData(sOnline.session_id, data, Online_OnPostUserData) < 0) return 0;
  sOnline.flags.user_data_posted = 0;
  SetState(ONLINE_POST_WAIT);
  return 1;
}

int Online_SendText(const char* text, i32 userId) {
  if (!text) return 0;
  return Online_SendBytes(text, userId, static_cast<int>(std::strlen(text)) + 1);
}

int Online_SendBytes(const void* data, i32 userId, int length) {
  // The observer is told before the send, so it also sees texts that then fail to go.
  if (sSendObserver) sSendObserver(userId, static_cast<const u8*>(data), length);
  const int r = Lobby_SendUserText(sOnline.session_id, static_cast<const char*>(data), length, 4096, 1,
                                   static_cast<u32>(userId));
  // Polls at once instead of at the next update. From inside a handler this does nothing, because
  // Online_Poll does not nest.
  Online_Poll();
  return r >= 0;
}

int Online_BroadcastText(const char* text) {
  if (!text) return 0;
  const int r = Lobby_SendLobbyText(sOnline.session_id, text, static_cast<int>(std::strlen(text)) + 1, 4096);
  Online_Poll();
  return r >= 0;
}

int Online_SendMatchData(const void* data, int length, int mode) {
  if (mode != 0 && mode != 1) return 0;
  const int r = Lobby_SendData(sOnline.session_id, mode == 1 ? 0 : 0x8000, data, length);
  Online_Poll();
  return r >= 0;
}

// ---- Ping and poll ----

void Online_PingUsers() {
  for (int i = 0; i < sOnline.user_count; ++i) {
    LobbyUserRecord& u = sOnline.users[i];
    if (u.ping_outstanding) {
      // Time is counted as 16 ms an update, not measured. The 32nd update brings it to 512, so the
      // ping is given up and 500 stands as its result.
      u.ping_ms += 16;
      if (u.ping_ms >= 501) {
        u.ping_ms = 500;
        u.ping_outstanding = 0;
      }
    } else if (u.ping_countdown-- == 0) {
      // Saved before the count restarts, because Online_GetUserPing shows this value while an
      // answer is awaited.
      u.last_ping_ms = u.ping_ms;
      u.ping_ms = 0;
      // The countdown stands still during the wait, so the next ping goes out 301 updates after
      // the answer or the time-out.
      u.ping_countdown = 300;
      u.ping_outstanding = 1;
      // Has to stay the last use of u: the send polls, and a handler that runs there may shift the
      // users array.
      Online_SendText("A", u.user_id);
    }
  }
}

void Online_Poll() {
  // Drains what arrived until the counters stand still, at most 64 polls a
  // call: a peer flooding the socket cannot hold a frame.
  static int depth = 0;
  // Keeps a handler's own send, such as the answer to a ping, from polling inside a running poll.
  // Each way out past this point has to lower depth again, or no later call would poll.
  if (depth > 0 || !sOnline.flags.session_open) return;
  ++depth;
  LobbyStats before;
  if (SessionGetStats(sOnline.session_id, &before) < 0) {
    --depth;
    return;
  }
  for (int i = 0; i < 64; ++i) {
    if (SessionPoll(sOnline.session_id) == LOBBY_POLL_FAILED) {
      sOnline.flags.session_open = 0;
      Online_Close();
      sOnline.last_error = LobbyLastError;
      break;
    }
    LobbyStats after;
    if (SessionGetStats(sOnline.session_id, &after) < 0) break;
    // Each round is compared with the one before it, so the loop ends at the first in which no
    // datagram came or went.
    const bool still = after.datagrams_received == before.datagrams_received && after.datagrams_sent == before.datagrams_sent;
    before = after;
    if (still) break;
  }
  --depth;
}

// ---- Queries ----

i32 Online_GetState() { return sOnline.state; }
i32 Online_GetSessionId() { return sOnline.session_id; }
i32 Online_GetLastError() { return sOnline.last_error; }
i32 Online_GetOwnUserId() { return sOnline.own_user_id; }
int Online_GetLobbyCount() { return sOnline.lobby_count; }
i32 Online_GetLobbyId(int i) { return i >= 0 && i < sOnline.lobby_count ? sOnline.lobby_ids[i] : -1; }
// Reaches over the whole table, not just the counted lobbies, so the name of a lobby still being
// created can be read.
const char* Online_GetLobbyName(int i) { return i >= 0 && i < ONLINE_LIST_MAX ? sOnline.lobby_names[i] : ""; }
i32 Online_GetLobbyPlayers(int i) { return i >= 0 && i < sOnline.lobby_count ? sOnline.lobby_players[i] : 0; }
i32 Online_GetLobbyGames(int i) { return i >= 0 && i < sOnline.lobby_count ? sOnline.lobby_games[i] : 0; }
int Online_FindLobby(const char* name) {
  for (int i = 0; name && i < sOnline.lobby_count; ++i)
    if (std::strcmp(sOnline.lobby_names[i], name) == 0) return i;
  return -1;
}
void Online_SetLobbyName(int index, const char* name) {
  if (index < 0 || index >= ONLINE_LIST_MAX) return;
  std::snprintf(sOnline.lobby_names[index], ONLINE_LIST_NAME_MAX + 1, "%s", name ? name : "");
}
int Online_GetGameCount() { return sOnline.game_count; }
i32 Online_GetGameId(int i) { return i >= 0 && i < sOnline.game_count ? sOnline.game_ids[i] : -1; }
const char* Online_GetGameName(int i) { return i >= 0 && i < sOnline.game_count ? sOnline.game_names[i] : ""; }
int Online_FindGame(const char* name) {
  for (int i = 0; name && i < sOnline.game_count; ++i)
    if (std::strcmp(sOnline.game_names[i], name) == 0) return i;
  return -1;
}
int Online_GetUserCount() { return sOnline.user_count; }
// The pointer goes into the users array: when a user leaves or the list is requested again, it may
// come to show someone else.
LobbyUserRecord* Online_GetUserByIndex(int i) {
  return i >= 0 && i < sOnline.user_count ? &sOnline.users[i] : nullptr;
}
const char* Online_GetLobbyUserName(int i) {
  return i >= 0 && i < sOnline.user_count ? sOnline.users[i].name : nullptr;
}
i32 Online_GetLobbyUserId(int i) { return i >= 0 && i < sOnline.user_count ? sOnline.users[i].user_id : -1; }
const char* Online_FindUser(i32 userId) {
  for (int i = 0; i < sOnline.user_count; ++i)
    if (sOnline.users[i].user_id == userId) return sOnline.users[i].name;
  return nullptr;
}
i32 Online_GetUserPing(int i) {
  if (i < 0 || i >= sOnline.user_count) return -1;
  const LobbyUserRecord& u = sOnline.users[i];
  // While an answer is awaited ping_ms is still counting up, so the former result is given. -1
  // stands for an index outside the list as well as for a user not measured yet.
  return u.ping_outstanding ? u.last_ping_ms : u.ping_ms;
}
int Online_GetUserPongFlag(int i) { return i >= 0 && i < sOnline.user_count ? sOnline.users[i].pong_flag : 0; }
const u8* Online_GetUserData(i32 userId) {
  // -1 asks for the local data. A found search result goes before the lobby's record of the same
  // user, and of two records with one id the later wins.
  if (userId == -1) return sOnline.local_user_data;
  if (sOnline.flags.user_found && userId == sOnline.search_user_id) return sOnline.search_data;
  for (int i = sOnline.user_count - 1; i >= 0; --i)
    if (sOnline.users[i].user_id == userId) return sOnline.users[i].user_data;
  return nullptr;
}
int Online_FindSearchedUserLobby() {
  for (int i = 0; i < sOnline.lobby_count; ++i)
    if (sOnline.lobby_ids[i] == sOnline.search_lobby_id) return i;
  return -1;
}
i32 Online_GetSearchedUserId() { return sOnline.search_user_id; }
i32 Online_GetLeagueValue1() { return sOnline.league[0]; }
i32 Online_GetLeagueValue2() { return sOnline.league[1]; }
i32 Online_GetLeagueValue3() { return sOnline.league[2]; }
const char* Online_GetServerAddressText() { return sOnline.server_address_text; }
OnlineFlags Online_GetFlags() { return sOnline.flags; }
u8* Online_GetLocalUserData() { return sOnline.local_user_data; }
void Online_SetMatchDataCallback(LobbyHandler callback) { sOnline.match_data_callback = callback; }
void Online_SetLobbyMessageCallback(LobbyHandler callback) { sOnline.lobby_message_callback = callback; }
void Online_SetTextCallback(OnlineTextCallback callback) { sOnline.text_callback = callback; }

// ---- Workers ----

int Online_StartNameLookup(const char* hostName) {
  if (sOnline.state == ONLINE_IDLE || !hostName) return 0;
  if (sLookup && sLookup->busy.load(std::memory_order_acquire)) return 0;
  // A longer name is refused rather than cut, since a cut one would be a different host.
  if (std::strlen(hostName) >= ONLINE_HOST_NAME_SIZE) return 0;
  if (!sLookup && !StartThread(sLookup, LookupThread)) {
    Online_Close();
    return 0;
  }
  std::snprintf(sLookup->name, sizeof(sLookup->name), "%s", hostName);
  sLookup->found = false;
  // Raised before the wake: the other way round, a fast worker could store its 0 first and this 1
  // would then stay.
  sLookup->busy.store(1, std::memory_order_release);
  WakeThread(*sLookup);
  return 1;
}

int Online_StartConfigScan() {
  if (sScan && sScan->busy.load(std::memory_order_acquire)) return 0;
  if (!sScan && !StartThread(sScan, ScanThread)) {
    Online_Close();
    return 0;
  }
  sScan->busy.store(1, std::memory_order_release);
  WakeThread(*sScan);
  return 1;
}
int Online_IsConfigScanBusy() { return sScan && sScan->busy.load(std::memory_order_acquire); }
i32 Online_GetConfigCount() { return sScan ? sScan->count.load(std::memory_order_relaxed) : 0; }

void Online_Teardown() {
  // The session is closed while the network is still up, and NetDown follows. Online_Reset comes
  // last and brings the state to ONLINE_IDLE; its own StopWorker calls find the pointers already
  // empty.
  if (sOnline.session_id >= 0) {
    SessionClose(sOnline.session_id);
    sOnline.session_id = -1;
  }
  StopWorker(sLookup);
  StopWorker(sScan);
  NetDown();
  Online_Reset();
}

void Online_TestSetSessionOptions(const char* const* options) { sTestOptions = options; }
void Online_TestSetSendObserver(OnlineSendObserver observer) { sSendObserver = observer; }
void Online_TestSetFlags(const OnlineFlags& flags) { sOnline.flags = flags; }
void Online_TestSetServerAddress(const char* text) {
  std::snprintf(sOnline.server_address_text, sizeof(sOnline.server_address_text), "%s", text ? text : "");
}
void Online_TestSetLeft(int lobbyLeft, int gameLeft) {
  sOnline.flags.lobby_left = static_cast<u8>(lobbyLeft);
  sOnline.flags.game_left = static_cast<u8>(gameLeft);
}

LobbyHandler Online_TestHandler(int which) {
  // A test picks a handler by its place in this table, so reordering the entries changes what the
  // numbers mean.
  static const LobbyHandler kHandlers[ONLINE_TEST_HANDLERS] = {
      Online_OnLoginReply,  Online_OnLobbyList,    Online_OnUserList,     Online_OnCreateLobby, Online_OnDeleteLobby,
      Online_OnJoinLobby,   Online_OnCreateGame,   Online_OnJoinGame,     Online_OnLeaveLobby,  Online_OnLeaveGame,
      Online_OnSearchUser,  Online_OnLeagueInfo,   Online_OnPostUserData, Online_OnMatchData,   Online_OnLobbyMessage,
      Online_OnTextMessage, Online_OnUserJoined,   Online_OnUserLeft,     Online_OnGameAdded,   Online_OnGameRemoved,
  };
  return which >= 0 && which < ONLINE_TEST_HANDLERS ? kHandlers[which] : nullptr;
}

void Online_TestSetState(i32 state) { SetState(state); }

// Makes records like those of a user list reply: no ping measured yet, and countdowns 4 apart. At
// most ONLINE_LIST_MAX are made, and in_lobby is raised so that an open session pings them.
void Online_TestFillUsers(int n) {
  sOnline.user_count = 0;
  for (int i = 0; i < n && i < ONLINE_LIST_MAX; ++i) {
    LobbyUserRecord& u = sOnline.users[i];
    std::memset(&u, 0, sizeof(u));
    std::snprintf(u.name, sizeof(u.name), "user%d", i);
    u.user_id = 1000 + i;
    u.ping_ms = -1;
    u.ping_countdown = 4 * i;
    ++sOnline.user_count;
  }
  sOnline.flags.in_lobby = 1;
}

void Online_TestClearLobbies() { sOnline.lobby_count = 0; }

void Online_TestAttachSession(i32 id) {
  sOnline.session_id = id;
  sOnline.flags.session_open = Lobby_GetSession(id) != nullptr;
  SetState(ONLINE_READY);
}
