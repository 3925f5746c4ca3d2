// Fuzz target of the score ticker's block: 3,348 bytes (shorter inputs are
// repeated to that size) read as a block that came back with a loaded save,
// over a small league, then every entry, player and news item asked for and
// the ticker run through all its lines. Every line must stay ended inside
// its buffer, and the ticker must come to its stop.
#include <cstdint>
#include <cstring>
#include <vector>

#include "base/event.h"
#include "base/mem.h"
#include "core/appdir.h"
#include "frontend/pregame.h"
#include "game/game.h"
#include "game/gameblock.h"
#include "hud/hud.h"
#include "hud/hud_local.h"
#include "hud/ticker.h"
#include "league/statsdb_local.h"
#include "league/statsfile.h"
#include "league/teamdb.h"
#include "platform/sys.h"
#include "roster/lineup.h"

namespace {

std::vector<u8> gHeap(1u << 20);
MemPool gPool;
constexpr i32 PLAYERS = 30;

void LoadLeague() {
  Mem_InitPool(&gPool, "DRAM", gHeap.data(), static_cast<u32>(gHeap.size()), 128, 0);
  Mem_SetCurrentPool(&gPool);
  StatsDB_ForgetForTests();
  StatsDB_ResetState();
  static std::vector<u8> teams(STATS_FILE_HEADER_SIZE + STATS_TEAM_COUNT * TEAM_RECORD_SIZE, 0);
  WriteLE32(teams.data() + STATS_FILE_COUNT_OFFSET, STATS_TEAM_COUNT);
  for (u32 i = 0; i < STATS_TEAM_COUNT; ++i) {
    u8* t = teams.data() + STATS_FILE_HEADER_SIZE + i * TEAM_RECORD_SIZE;
    t[TR_INDEX] = static_cast<u8>(i);
    t[TR_LEAGUE] = i < 16 ? 'N' : 'A';
    std::memset(t + TR_NAME, 'A' + static_cast<int>(i % 26), 16);  // a full name leaves no terminator
    std::memcpy(t + TR_ABBREVIATION, "ABCD", 4);
  }
  TeamDB_LoadFromMemory(teams.data(), static_cast<u32>(teams.size()));
  std::vector<u8> table(STATS_FILE_HEADER_SIZE + PLAYERS * PLAYER_RECORD_SIZE, 0);
  WriteLE32(table.data() + STATS_FILE_COUNT_OFFSET, PLAYERS);
  for (i32 i = 0; i < PLAYERS; ++i) {
    auto* r = reinterpret_cast<PlayerRecord*>(table.data() + STATS_FILE_HEADER_SIZE + i * PLAYER_RECORD_SIZE);
    PR_SetI16(r, PR_PLAYER_ID, i + 1);
    PR_SetI8(r, PR_POSITION, 1);
    PR_SetI8(r, PR_WINS, -128 + i);
    PR_SetText(r, PR_NAME, 24, "Firstname Lastname Long");
  }
  StatsDB_LoadLeagueFromMemory(table.data(), static_cast<u32>(table.size()));
}

void Ended(const char* text, std::size_t capacity) {
  if (!std::memchr(text, 0, capacity)) __builtin_trap();
}

void CheckLines() {
  for (const auto& line : gHud.tickerLines) Ended(line, sizeof line);
  for (const auto& line : gHud.tickerExtra) Ended(line, sizeof line);
  Ended(gHud.tickerTime, sizeof gHud.tickerTime);
  (void)std::strlen(HUD_TickerCurrentLine());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1u << 16)) return 0;
  static bool quiet = (Sys_SetTraceEnabled(false), true);
  (void)quiet;
  LoadLeague();
  Lineup_Clear();
  Event_Init();
  static u8 block[TICKER_BLOCK_SIZE];
  for (u32 i = 0; i < TICKER_BLOCK_SIZE; ++i) block[i] = data[i % size];
  Ticker_UseBlock(block);

  const i32 entries = Ticker_GetEntryCount(), news = Ticker_GetNewsCount();
  if (entries < 0 || entries > TICKER_MAX_ENTRIES || news < 0 || news > TICKER_MAX_NEWS) __builtin_trap();
  for (i32 i = -1; i <= TICKER_MAX_ENTRIES; ++i) {
    const u8* e = Ticker_GetEntry(i);
    if (!e) continue;
    if (i >= entries) __builtin_trap();
    for (const u32 at : {GSUMMARY_HOME_STARTER, GSUMMARY_VISITOR_STARTER, GSUMMARY_WINNER, GSUMMARY_LOSER,
                         GSUMMARY_SAVER, GSUMMARY_HOME_BATTER, GSUMMARY_VISITOR_BATTER})
      (void)TickerEntry_Player(e, at);
    (void)TickerEntry_Runs(e, 0, TickerEntry_Innings(e));
    (void)TickerEntry_Runs(e, 1, TickerEntry_Innings(e));
  }
  for (i32 i = -1; i <= TICKER_MAX_NEWS; ++i) {
    (void)Ticker_GetNews(i);
    (void)Ticker_GetNewsSubject(i);
  }

  // Every line: the ticker run from its start to its stop, the movie's
  // loops settling at once and each line's display running out.
  Hud_Init(0, nullptr);
  gAppDirector.current = APPDIR_MODE_GAME;
  Pregame_GetSettings()[PREGAME_OFFSET_GAME_MODE] = 2;
  WriteLE32(Pregame_GetSettings() + PREGAME_OFFSET_TICKER, 1);
  gGame.inning = 1 + data[0] % 12;
  FilmLoopState* loops = HUD_LoopTable();
  for (i32 loop = 19; loop <= 21; ++loop) loops[loop].state = loops[loop].request = 0;  // not reset by the HUD
  HUD_StartTicker();
  constexpr i32 MOST_LINES = 1 + TICKER_MAX_ENTRIES * (1 + 8) + TICKER_MAX_NEWS + 2;
  i32 shown = 0;
  while (FilmLoop_GetRequest(19) == 36) {
    for (i32 loop = 19; loop <= 21; ++loop) loops[loop].state = loops[loop].request;
    CheckLines();
    HUD_StopDisplay(0);
    HUD_AdvanceTicker();
    if (++shown > MOST_LINES) __builtin_trap();  // it must come to its stop
  }
  CheckLines();
  Ticker_UseBlock(nullptr);
  gAppDirector.current = APPDIR_MODE_NULL;
  return 0;
}
