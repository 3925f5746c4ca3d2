// Fuzz target of the computer clubs' extension lists: the input (padded or
// cut to 3,724 bytes) becomes the season record's extension area and the
// season's rumour count, over the sample league in a franchise of 162 games
// at mid-season; then every club's extension offers and the general
// manager's work after a loss. Entries must name only players of the
// league table (or nobody), and the rumours stay at six or fewer.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "../tools/leaguebuild/leaguegen.h"
#include "base/mem.h"
#include "base/rand.h"
#include "franchise/cpugm_franchise_standin.h"
#include "frontend/pregame.h"
#include "league/statsdb_local.h"
#include "league/teamdb.h"
#include "platform/sys.h"
#include "roster/cpugm.h"
#include "roster/season_games_roster.h"
#include "save/stickyram.h"
#include "season/calendar.h"
#include "season/day_state.h"
#include "season/season.h"
#include "season/season_record.h"

namespace {

constexpr u32 AREA_SIZE = SEASON_TRADING_BLOCK_NEWS + 4 - SEASON_EXTENSIONS;

void Check(bool ok) {
  if (!ok) std::abort();
}

std::vector<u8> gHeap(8u << 20);
MemPool gPool;
LeagueTables gTables;
u8 gPregame[PREGAME_SIZE];

void Date(u8* out, i32 month, i32 day, i32 time) {
  Calendar_SetDate(out, 0, month, day, 4, time);
  out[0] = static_cast<u8>(Calendar_WeekdayOf(out));
}

// A season of 162 games on July 1 (the deadline not passed), team 0 the
// user's, every option on its first choice and "CPU Trading" and "CPU
// Trade Proposals" on.
void NewSeason(std::vector<u8>& r) {
  std::memset(r.data(), 0, r.size());
  WriteLE32(r.data() + SEASON_GAMES_PER_TEAM, 162);
  Date(r.data() + SEASON_OPENING_DAY, 3, 5, 0);
  Date(r.data() + SEASON_LAST_REGULAR_DAY, 9, 3, 2359);
  Date(r.data() + SEASON_THIRD_DATE, 9, 3, 0);
  Date(r.data() + SEASON_ASSESSMENT_DATE, 9, 5, 0);
  Date(r.data() + SEASON_TODAY, 6, 1, 0);
  static constexpr u8 kChoices[SEASON_SETTINGS_COUNT] = {1, 5, 0, 6, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 1};
  std::memcpy(r.data() + SEASON_SETTINGS, kChoices, SEASON_SETTINGS_COUNT);
  for (i32 t = 0; t < 30; ++t) WriteLE32(r.data() + SEASON_WEAKNESS + 4 * t, 0xFFFFFFFFu);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Sys_SetTraceEnabled(false);
  LeagueSources sources;
  std::string error;
  Check(LeagueGen_ReadSources(VARDLE_SOURCE_DIR "/data/league", &sources, &error) &&
        LeagueGen_Build(sources, &gTables, &error));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (gTables.players.empty()) LLVMFuzzerInitialize(nullptr, nullptr);
  Mem_InitPool(&gPool, "DRAM", gHeap.data(), static_cast<u32>(gHeap.size()), 128, 0);
  Mem_SetCurrentPool(&gPool);
  StickyRam_Init();
  StatsDB_ForgetForTests();
  StatsDB_ResetState();
  TeamDB_LoadFromMemory(gTables.teams.data(), static_cast<u32>(gTables.teams.size()));
  StatsDB_LoadLeagueFromMemory(gTables.players.data(), static_cast<u32>(gTables.players.size()));
  std::memset(gPregame, 0, sizeof gPregame);
  gPregame[PREGAME_OFFSET_GAME_MODE] = GAME_MODE_FRANCHISE;
  Pregame_SetRecord(gPregame);
  gSeasonDay = SeasonDayState{};
  Season_InitRecordSlot();
  std::memset(Season_GetNewsBuffer(), 0, NEWS_RING_SIZE);

  // A heap block of exactly the record's size, so a read past it is seen.
  std::vector<u8> record(SEASON_RECORD_SIZE);
  NewSeason(record);
  std::memcpy(record.data() + SEASON_EXTENSIONS, data, size < AREA_SIZE ? size : AREA_SIZE);
  Season_AttachLoaded(record.data());
  Check(Season_GetRecord() == record.data());
  CpuGM_StandInResetFranchise();
  Payroll_StandInSetMoney(100, 100);
  Rand_Seed(&gRandSecond, 1);

  const u32 players = StatsDB_GetViewCount(StatsDB_GetCurrentView());
  for (i32 club = 0; club < 30; ++club) {
    WriteLEF32(TeamDB_GetTeam(club) + TR_CASH, 1000.0f);
    WriteLE16(TeamDB_GetTeam(club) + TR_WINS, static_cast<u16>(40 + club % 2));
    WriteLE16(TeamDB_GetTeam(club) + TR_LOSSES, 41);
    for (i32 i = 0; i < 12; ++i) {
      const PlayerRecord* p = CpuGM_GetExtensionPlayer(club, i);
      Check(!p || (i < 10 && static_cast<u32>(StatsDB_GetRecordIndex(p)) < players && PR_GetI8(p, PR_TEAM) == club));
    }
    for (i32 k = 0; k < 8; ++k) CpuGM_OfferExtensions(club);
  }
  const i32 rumours = static_cast<i32>(ReadLE32(record.data() + SEASON_TRADING_BLOCK_NEWS));
  // 81 decided games: half the season, so the clubs rebuild their lists.
  for (i32 club = 0; club < 30; ++club) CpuGM_AfterGame(club, -5);
  for (i32 club = 1; club < 30; club += 2) CpuGM_AfterGame(club, -5);
  for (i32 k = 0; k < 200; ++k) CpuGM_AfterGame(0, -5);
  const i32 after = static_cast<i32>(ReadLE32(record.data() + SEASON_TRADING_BLOCK_NEWS));
  Check(after == rumours || (after >= 0 && after <= CPUGM_RUMOURS_PER_SEASON && after >= rumours));
  for (i32 club = 0; club < 30; ++club)
    for (i32 i = 0; i < 10; ++i) {
      const PlayerRecord* p = CpuGM_GetExtensionPlayer(club, i);
      Check(!p || PR_GetI8(p, PR_TEAM) == club);
    }
  Season_Detach();
  Pregame_SetRecord(nullptr);
  StatsDB_ForgetForTests();
  return 0;
}
