// The online services, one core: a statistics message of 4,096 bytes
// enciphered and deciphered with its key derivation (<= 100 us each,
// median); our statistics server answering one fetch of 27 items for one of
// 10,000 stored users, from the greeting to the whole reply (<= 200 us,
// median); the voice pump with one 20 ms frame encoded and one decoded
// (<= 80 us, median; no heap allocation); one frame of the account form,
// the handler and the list's text, and one frame of the lobby menu with 64
// users (<= 500 us, median, each).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "online/stats/statscipher.h"
#include "online/stats/statsclient.h"
#include "statsserver.h"

#include <unistd.h>

namespace {

struct Material {
  u8 greeting[16];
  u8 random[16];
  Material() {
    for (int i = 0; i < 16; ++i) {
      greeting[i] = static_cast<u8>(i * 13 + 1);
      random[i] = static_cast<u8>(i * 29 + 7);
    }
  }
};

void BM_StatsCipherEncipher4096(benchmark::State& state) {
  Material m;
  std::vector<u8> body(4096);
  for (size_t i = 0; i < body.size(); ++i) body[i] = static_cast<u8>(i);
  for (auto _ : state) {
    benchmark::DoNotOptimize(StatsCipher_Encipher(body.data(), 4096, m.greeting, 16, m.random, 16));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_StatsCipherEncipher4096);

void BM_StatsCipherDecipher4096(benchmark::State& state) {
  Material m;
  std::vector<u8> body(4096);
  for (size_t i = 0; i < body.size(); ++i) body[i] = static_cast<u8>(i);
  for (auto _ : state) {
    StatsCipher_Decipher(body.data(), 4096, m.greeting, 16, m.random, 16);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_StatsCipherDecipher4096);

}  // namespace

// ---- The session manager's frame ----
#include <atomic>
#include <cstdlib>
#include <new>

#include "lobby/lobby.h"
#include "online/session.h"
#include "platform/netif.h"
#include "platform/sys.h"

namespace {
std::atomic<long> gAllocations{0};
}  // namespace

// Counts the allocations made through operator new (the frame must make none).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(size_t n) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }

namespace {

// OnlineConnectUpdate in a lobby of 64 users with nothing arriving: the
// ping round over 64 users (none due: no sends) and one poll of the idle
// session socket (<= 10 us a frame, median; no heap allocation a frame).
void BM_OnlineConnectUpdateIdleLobby(benchmark::State& state) {
  Sys_SetTraceEnabled(false);
  NetIfScript up{0, NETIF_SCRIPT_UP, 0x7F000001};
  NetIf_TestSetScript(&up);
  NetCtl_Up();
  const char* options[] = {"LOCAL_PORT", "0", nullptr};
  const int id = SessionOpen("127.0.0.1", 100, options);
  if (id < 0) {
    state.SkipWithError("no session");
    return;
  }
  Online_TestAttachSession(id);
  Online_TestFillUsers(64);
  for (int i = 0; i < 64; ++i) Online_GetUserByIndex(i)->ping_countdown = 1 << 30;
  const long before = gAllocations.load();
  for (auto _ : state) benchmark::DoNotOptimize(OnlineConnectUpdate());
  state.counters["allocations"] = static_cast<double>(gAllocations.load() - before);
  SessionClose(id);
  NetCtl_Down();
  NetIf_TestReset();
  Online_Reset();
}
BENCHMARK(BM_OnlineConnectUpdateIdleLobby);

}  // namespace

// ---- The match link ----
#include "core/appdir.h"
#include "online/link_local.h"

namespace {

void BM_LinkDiscard(void*, const u8*, int) {}

// One update step of the link on a null carrier with one peer input message
// of 10 records received before it: the receive (its checksum, mask and
// records) and the step (sends, apply, unpack, stamps, pack) (<= 2 us a
// step, median; no heap allocation a step). The peer's message is brought
// to the link's frame and sealed again each step, as a peer would.
void BM_LinkStepWithPeerInput(benchmark::State& state) {
  gAppDirector.current = APPDIR_MODE_NULL;
  static MatchLink link;
  static PadSlot poll, slots[PAD_SLOT_COUNT];
  link = MatchLink{};
  link.send = BM_LinkDiscard;
  link.input = &poll;
  link.slots = slots;
  // The console that follows the delay: with no peer to agree a change, the
  // deciding one would hold at its first change step.
  Link_StartOn(&link, 0, 7, 0);
  poll.flags = PAD_FLAG_CONNECTED;
  poll.current.analog[0] = 0.5f;
  u8 message[12 + 20 * 10] = {};
  message[2] = LINK_MSG_INPUT;
  message[3] = 10;
  WriteLE32(message + 8, 0x3FFFFFFFu);
  for (int k = 0; k < 10; ++k) {
    LinkInputRecord r;
    LinkRecord_Blank(&r);
    std::memcpy(message + 12 + 20 * k, r.bytes, 20);
    WriteLE32(message + 12 + 20 * k, ReadLE32(r.bytes) | (static_cast<u32>(k) << LINK_RECORD_SLOT_SHIFT));
  }
  const long before = gAllocations.load();
  long applied = 0;
  for (auto _ : state) {
    WriteLE16(message, static_cast<u16>(link.frame));
    MatchLinkSeal(message, sizeof(message));
    Link_ReceiveOn(&link, message, sizeof(message));
    applied += Link_StepOn(&link);
  }
  state.counters["allocations"] = static_cast<double>(gAllocations.load() - before);
  state.counters["applied"] = benchmark::Counter(static_cast<double>(applied), benchmark::Counter::kAvgIterations);
  if (!link.active) state.SkipWithError(("the link stopped at " + std::to_string(link.counters.applied) + " stalls " + std::to_string(link.stall_steps) + " dropped " + std::to_string(link.counters.messages_dropped)).c_str());
}
BENCHMARK(BM_LinkStepWithPeerInput);

// The checksum over the largest input message, 612 bytes (<= 0.5 us).
void BM_MatchLinkChecksum612(benchmark::State& state) {
  u8 message[LINK_INPUT_MESSAGE_MAX];
  for (int i = 0; i < LINK_INPUT_MESSAGE_MAX; ++i) message[i] = static_cast<u8>(i * 37 + 11);
  for (auto _ : state) {
    benchmark::DoNotOptimize(MatchLinkChecksum(message, LINK_INPUT_MESSAGE_MAX));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MatchLinkChecksum612);

// Our statistics server with 10,000 users of 27 level-1 items each; each
// iteration deciphers a fetch of one user's 27 items, looks them up and
// enciphers the reply.
void BM_StatsServerFetch27Of10000(benchmark::State& state) {
  char pattern[] = "/tmp/vardle_statsbench_XXXXXX";
  const char* dir = mkdtemp(pattern);
  if (!dir) {
    state.SkipWithError("no folder");
    return;
  }
  StatsServerData data;
  for (int u = 0; u < 10000; ++u) {
    char name[16];
    std::snprintf(name, sizeof name, "user%05d", u);
    auto& record = data[name][1];
    for (u32 i = 0; i < 27; ++i) record[i < 25 ? i : 0xFFFFFFFEu + (i - 25)] = {1, static_cast<u32>(u + i)};
  }
  const std::string seed = std::string(dir) + "/seed.dat";
  StatsServer_WriteDataFile(seed, data);
  StatsServerConfig config;
  config.port = 0;
  config.data_dir = dir;
  config.seed_file = seed;
  config.rate = 1 << 30;
  config.log = [](const std::string&) {};
  std::string error;
  StatsServer* server = StatsServer_Start(config, &error);
  if (!server) {
    state.SkipWithError(error.c_str());
    return;
  }
  std::string body;
  const auto put = [&body](u32 v) { body.append(reinterpret_cast<const char*>(&v), 4); };
  put(STATS_REQUEST_MAGIC);
  put(1);
  body += std::string("user04321\0\0\0\0\0\0\0", 16);
  put(1);
  put(27);
  for (u32 i = 0; i < 27; ++i) {
    put(i < 25 ? i : 0xFFFFFFFEu + (i - 25));
    put(1);
    put(0xFFFFFFFFu);
  }
  Material m;
  const u32 plain = static_cast<u32>(body.size());
  const u32 sum = StatsServer_Checksum(reinterpret_cast<const u8*>(body.data()), static_cast<int>(plain));
  body.resize((body.size() + 7) / 8 * 8, '\0');
  StatsCipher_Encipher(reinterpret_cast<u8*>(body.data()), static_cast<int>(body.size()), m.greeting, 16, m.random, 16);
  std::string message;
  const u32 w0 = 1u | static_cast<u32>(body.size()) << 8 | STATS_ENCIPHERED_BIT;
  message.append(reinterpret_cast<const char*>(&w0), 4);
  message.append(reinterpret_cast<const char*>(&sum), 4);
  message.append(reinterpret_cast<const char*>(&plain), 4);
  message.append(reinterpret_cast<const char*>(m.random), 16);
  message += body;
  std::string reply, what;
  for (auto _ : state) {
    reply.clear();
    const int got = StatsServer_Answer(server, m.greeting, reinterpret_cast<const u8*>(message.data()), message.size(),
                                       "127.0.0.1", &reply, &what);
    benchmark::DoNotOptimize(got);
    benchmark::DoNotOptimize(reply.data());
  }
  state.counters["reply_kind"] = static_cast<double>(static_cast<u8>(reply[0]));
  StatsServer_Stop(server);
  std::system(("rm -rf '" + std::string(dir) + "'").c_str());
}
BENCHMARK(BM_StatsServerFetch27Of10000);

}  // namespace

// ---- The online tables ----
#include "online/onlinestats.h"
#include "online/screens/online_screens.h"
#include "screens/listview_local.h"

namespace {

// The text of the lobby player list, 10 visible rows of a lobby of 64
// users, as each redraw builds it (<= 30 us, median).
void BM_OnlinePlayerListText(benchmark::State& state) {
  Online_Reset();
  Online_TestFillUsers(64);
  Online_TestSetState(ONLINE_READY);
  for (int i = 0; i < 64; ++i) {
    LobbyUserRecord* u = Online_GetUserByIndex(i);
    std::snprintf(u->name, sizeof u->name, "player_%02d_name", i);
    u->user_data[0] = static_cast<u8>(i), u->user_data[1] = 120, u->user_data[2] = 98, u->user_data[3] = 7;
  }
  PS2OnlineLobbyScreenPlayerList* list = Online_GetLobbyScreenPlayerList();
  list->first_row = 20;
  char out[2032];
  for (auto _ : state) {
    out[0] = 0;
    list->BuildText(out, sizeof out, &gOnlinePlayersLayout, ONLINE_FIELD_ROWS);
    benchmark::DoNotOptimize(out);
  }
  if (std::strstr(out, "player_29_name") == nullptr) state.SkipWithError("the rows were not built");
  Online_TestFillUsers(0);
  Online_Reset();
}
BENCHMARK(BM_OnlinePlayerListText);

// The text of a leader-board page of 25 rows (12 shown) (<= 30 us, median).
void BM_OnlineLeaderBoardText(benchmark::State& state) {
  // The page as the statistics server sends it (plain): 1,000 entries, 25
  // rows of 27 values (wins, losses and forfeits in words 10-12). The
  // accounting reads the rows; the client keeps the page's counts.
  std::string body;
  const auto put = [&body](u32 v) { body.append(reinterpret_cast<const char*>(&v), 4); };
  put(1000);
  put(25);
  for (int i = 0; i < 25; ++i) {
    std::string name = "leader" + std::to_string(i);
    name.resize(16, '\0');
    body += name;
  }
  put(ONLINE_STATS_WORDS);
  for (u32 i = 0; i < 25; ++i)
    for (int w = 0; w < ONLINE_STATS_WORDS; ++w) {
      put(static_cast<u32>(OnlineStats_ItemId(w)));
      put(STATS_ITEM_INT);
      put(w == OSTAT_WINS ? 300 - i : w == OSTAT_LOSSES ? i : w == OSTAT_FORFEITS ? 2 : 0);
    }
  std::string page(8, '\0');
  const u32 w0 = STATS_KIND_BOARD_PAGE | static_cast<u32>(body.size()) << 8;
  const u32 sum = StatsServer_Checksum(reinterpret_cast<const u8*>(body.data()), static_cast<int>(body.size()));
  std::memcpy(page.data(), &w0, 4);
  std::memcpy(page.data() + 4, &sum, 4);
  page += body;
  const u8 greeting[STATS_GREETING_BYTES] = {};
  for (int pass = 0; pass < 2; ++pass) {
    StatsServer_Reset();
    StatsServer_BeginBoard();
    StatsServer_TestReply(reinterpret_cast<const u8*>(page.data()), static_cast<int>(page.size()), greeting);
    if (pass == 0) OnlineStats_ReadLeaderboard();
  }
  LeaderBoardScreen* board = Online_GetLeaderBoardScreen();
  board->page = 3;
  board->first_row = 13;
  char out[2032];
  for (auto _ : state) {
    out[0] = 0;
    board->BuildText(out, sizeof out, &gOnlineLeadersLayout, ONLINE_FIELD_ROWS);
    benchmark::DoNotOptimize(out);
  }
  if (std::strstr(out, "leader24") == nullptr) state.SkipWithError("the rows were not built");
}
BENCHMARK(BM_OnlineLeaderBoardText);

}  // namespace

// ---- The headset voice chat ----
#include "online/voice.h"
#include "platform/headset.h"

namespace {

// One 20 ms frame in each direction: a received frame stored, 160 samples
// recorded, and the pump stepped twice with calls that finish at their
// first poll (one step cuts and encodes the recorded frame and writes to
// the earpiece, the other decodes what is buffered and reads), the encoded
// frames taken for sending and the earpiece drained (<= 80 us per
// iteration, median; no heap allocation).
void BM_VoicePumpOneFrameEachWay(benchmark::State& state) {
  Voice_CodecInit();
  const HeadsetDescription device = Headset_TestStandardDevice();
  Headset_TestUse(&device, 1, 0);
  if (Voice_Start() != 1) {
    state.SkipWithError("no test headset");
    return;
  }
  i16 mic[VOICE_FRAME_SAMPLES];
  for (int i = 0; i < VOICE_FRAME_SAMPLES; ++i) mic[i] = static_cast<i16>(8000.0 * ((i * 11) % 80 - 40) / 40.0);
  // A frame as the encoder makes it, to receive.
  u8 frame[VOICE_SEND_CAPACITY] = {};
  for (int i = 0; i < 32 && Voice_ReadEncoded(frame, sizeof frame) == 0; ++i) {
    Headset_TestFeed(mic, VOICE_FRAME_SAMPLES);
    Voice_Pump();
  }
  u8 out[VOICE_SEND_CAPACITY];
  i16 ear[4 * VOICE_BUFFER_SAMPLES];
  const long before = gAllocations.load();
  long sent = 0, heard = 0;
  for (auto _ : state) {
    Voice_Receive(frame, VOICE_FRAME_BYTES);
    Headset_TestFeed(mic, VOICE_FRAME_SAMPLES);
    Voice_Pump();
    Voice_Pump();
    sent += Voice_ReadEncoded(out, sizeof out);
    heard += Headset_TestTake(ear, 4 * VOICE_BUFFER_SAMPLES);
  }
  state.counters["allocations"] = static_cast<double>(gAllocations.load() - before);
  state.counters["sent_bytes"] = benchmark::Counter(static_cast<double>(sent), benchmark::Counter::kAvgIterations);
  state.counters["heard_samples"] = benchmark::Counter(static_cast<double>(heard), benchmark::Counter::kAvgIterations);
  Voice_Stop();
}
BENCHMARK(BM_VoicePumpOneFrameEachWay);

}  // namespace

// ---- The account form's frame ----
#include "frontend/flash_symbol_ids.h"
#include "online/http/account.h"
#include "online/online_menus.h"

namespace {

// One frame of the account form: the online handler's start of frame and
// the form's ten rows as the list view asks for them (<= 500 us, median).
void BM_OnlineAccountFormFrame(benchmark::State& state) {
  Account_ResetForm();
  std::strcpy(Account_GetUserName(), "Casey");
  std::strcpy(Account_GetPassword(), "secret1");
  std::strcpy(Account_GetPasswordAgain(), "secret1");
  std::strcpy(Account_GetFirstName(), "Casey");
  std::strcpy(Account_GetLastName(), "Stone");
  std::strcpy(Account_GetEmail(), "casey@example.org");
  std::strcpy(Account_GetZipCode(), "12345");
  PS2OnlineAccountCreationScreen* form = Online_GetAccountCreationScreen();
  form->first_row = 0;
  form->selected_row = 0;
  form->row_count = 10;
  ScreenMessage frame{};
  frame.kind = SYM_startOfFrame;
  frame.object = frame.menu = SYM_Online_Acc_Create;
  char out[2032];
  for (auto _ : state) {
    benchmark::DoNotOptimize(OnlineMenuEvent(frame));
    out[0] = 0;
    form->BuildText(out, sizeof out, &gOnlineFormLayout, ONLINE_FIELD_HEADER);
    out[0] = 0;
    form->BuildText(out, sizeof out, &gOnlineFormLayout, ONLINE_FIELD_ROWS);
    benchmark::DoNotOptimize(out);
  }
  if (std::strstr(out, "casey@example.org") == nullptr) state.SkipWithError("the rows were not built");
  Account_ResetForm();
}
BENCHMARK(BM_OnlineAccountFormFrame);

}  // namespace

// ---- The lobby menu's frame ----
#include "online/menus/online_menu_groups.h"
#include "online/session.h"

namespace {

// One frame of the lobby's player list menu in a lobby of 64 users, as the
// online handler sees it: the frame's start, the three header fields, the
// ten voice icons and ten lag meters, and the list's header and rows
// (<= 500 us, median; in practice far less).
void BM_OnlineLobbyMenuFrame(benchmark::State& state) {
  Online_Reset();
  Online_TestFillUsers(64);
  Online_TestSetState(ONLINE_READY);
  for (int i = 0; i < 64; ++i) {
    LobbyUserRecord* u = Online_GetUserByIndex(i);
    std::snprintf(u->name, sizeof u->name, "player_%02d_name", i);
    u->pong_flag = 1;
    u->ping_ms = 40 * i;
  }
  PS2OnlineLobbyScreenPlayerList* list = Online_GetLobbyScreenPlayerList();
  list->Reset(SYM_Online_Lobby_Menu);
  FlashObjectRef clip{};
  auto send = [&](u16 kind, u16 object) {
    ScreenMessage m{};
    m.kind = kind;
    m.object = object;
    m.menu = SYM_Online_Lobby_Menu;
    m.reply = kind == SYM_filmLoopInfoRequest ? &clip : nullptr;
    void* answer = nullptr;
    OnlineGroup_Lobby(m, &answer);
    return answer;
  };
  char out[2032];
  int answered = 0;
  for (auto _ : state) {
    answered = 0;
    send(SYM_startOfFrame, SYM_Online_Lobby_Menu);
    answered += send(SYM_stringDataRequest, SYM_Lobby_Field) != nullptr;
    answered += send(SYM_stringDataRequest, SYM_Players_Field) != nullptr;
    answered += send(SYM_stringDataRequest, SYM_Games_Field) != nullptr;
    for (u16 k = 0; k < 10; ++k) {
      benchmark::DoNotOptimize(send(SYM_filmLoopInfoRequest, static_cast<u16>(SYM_Voice1_Floop + k)));
      benchmark::DoNotOptimize(send(SYM_filmLoopInfoRequest, static_cast<u16>(SYM_Lag1_Meter + k)));
    }
    out[0] = 0;
    list->BuildText(out, sizeof out, &gOnlinePlayersLayout, ONLINE_FIELD_HEADER);
    out[0] = 0;
    list->BuildText(out, sizeof out, &gOnlinePlayersLayout, ONLINE_FIELD_ROWS);
    benchmark::DoNotOptimize(out);
  }
  if (answered != 3 || std::strstr(out, "player_05_name") == nullptr) state.SkipWithError("the frame was not answered");
  Online_TestFillUsers(0);
  Online_Reset();
}
BENCHMARK(BM_OnlineLobbyMenuFrame);

}  // namespace
