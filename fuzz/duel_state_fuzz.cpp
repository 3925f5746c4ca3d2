// Fuzz target of Ziv Azuz's saved state: 1,008 bytes (shorter inputs are
// repeated to that size) read back over a small league through the checked
// adoption, then every accessor and both result texts asked. A block that
// passes must name only players that resolve (or none); one that fails
// leaves no state behind.
#include <cstdint>
#include <cstring>
#include <vector>

#include "base/event.h"
#include "base/mem.h"
#include "frontend/pregame.h"
#include "hud/duel.h"
#include "league/gtdb.h"
#include "league/statsdb_local.h"
#include "league/statsfile.h"
#include "league/teamdb.h"
#include "platform/sys.h"
#include "roster/lineup.h"

namespace {

std::vector<u8> gHeap(1u << 20);
MemPool gPool;
// Forty players over the 30 team numbers LoadLeague assigns: teams 0 to 9 get two each, teams 10
// to 29 get one.
constexpr i32 PLAYERS = 40;  // hitters and pitchers in turn

// Runs again for every input, so no input sees a league left by the one before. The pool is set up
// and made current first, then the old league state is dropped before the new tables load.
void LoadLeague() {
  Mem_InitPool(&gPool, "DRAM", gHeap.data(), static_cast<u32>(gHeap.size()), 128, 0);
  Mem_SetCurrentPool(&gPool);
  StatsDB_ForgetForTests();
  StatsDB_ResetState();
  std::vector<u8> teams(STATS_FILE_HEADER_SIZE + STATS_TEAM_COUNT * TEAM_RECORD_SIZE, 0);
  WriteLE32(teams.data() + STATS_FILE_COUNT_OFFSET, STATS_TEAM_COUNT);
  TeamDB_LoadFromMemory(teams.data(), static_cast<u32>(teams.size()));
  // The table is a header followed by fixed-size records, all zero, so any field not set below
  // reads as 0. The count in the header has to match the number of records that follow.
  std::vector<u8> table(STATS_FILE_HEADER_SIZE + PLAYERS * PLAYER_RECORD_SIZE, 0);
  WriteLE32(table.data() + STATS_FILE_COUNT_OFFSET, PLAYERS);
  for (i32 i = 0; i < PLAYERS; ++i) {
    PlayerRecord* r = reinterpret_cast<PlayerRecord*>(table.data() + STATS_FILE_HEADER_SIZE + i * PLAYER_RECORD_SIZE);
    // Ids run from 1 to 40, so no player has id 0.
    PR_SetI16(r, PR_PLAYER_ID, i + 1);
    // Odd i gives position 1. Even i gives 2 + i % 8, which yields just 2, 4, 6 and 8: i = 6 gives
    // 8, and i = 8 starts again at 2.
    PR_SetI8(r, PR_POSITION, i % 2 ? 1 : 2 + i % 8);
    PR_SetI8(r, PR_TEAM, i % 30);
    PR_SetI8(r, PR_MAJOR_ROSTER, 1);
    PR_SetI8(r, PR_OVERALL, 40 + i);
  }
  StatsDB_LoadLeagueFromMemory(table.data(), static_cast<u32>(table.size()));
}

// A null record passes, as it stands for nobody; a record that Lineup_RefOf maps to 0 stops the
// run.
void Resolved(const PlayerRecord* r) {
  if (r && Lineup_RefOf(r) == 0) __builtin_trap();
}

void Exercise() {
  char text[256];
  // Goes one past each end, so the accessors also have to withstand -1 and DUEL_MAX_PLAYERS.
  for (i32 p = -1; p <= DUEL_MAX_PLAYERS; ++p) {
    Resolved(Duel_GetHitter(p));
    Resolved(Duel_GetPitcher(p));
    (void)Duel_GetScore(p);
    (void)Duel_GetHomeRuns(p);
    (void)Duel_GetLongestHomeRun(p);
    (void)Duel_GetController(p, p & 1);
    (void)Duel_GetPlayerPickMode(p);
    (void)Duel_GetTeamFilter(p);
    (void)Duel_GetPlayerAtPlace(p + 1);
  }
  // The range must hold even with no state adopted, since this function also runs after a refused
  // block and after Duel_Init(nullptr).
  const i32 leader = Duel_GetLeader();
  if (leader < 0 || leader >= DUEL_MAX_PLAYERS) __builtin_trap();
  Resolved(Duel_GetLeaderHitter());
  Resolved(Duel_GetLeaderPitcher());
  Resolved(Duel_GetTurnHitter());
  Resolved(Duel_GetTurnPitcher());
  i32 player = 0;
  Resolved(Duel_GetNextHitter(&player, 0));
  Resolved(Duel_GetNextHitter(&player, 1));
  Resolved(Duel_GetSecondNextHitter(&player));
  const i32 inning = Duel_GetInningEquivalent();
  if (inning < 1 || inning > 9) __builtin_trap();
  (void)Duel_GetLeadingScore();
  (void)Duel_GetLeadMargin();
  (void)Duel_GetRound();
  (void)Duel_IsRoundStart();
  (void)Duel_IsLastTurn();
  (void)Duel_AllTurnsPlayed();
  (void)Duel_LastTurnPitcherWon();
  (void)Duel_LastTurnWasLopsided();
  (void)Duel_GetPitcherQualityMin();
  (void)Duel_GetBatterQualityMin();
  (void)Duel_GetStreakFactor();
  for (i32 t = -1; t <= DUEL_MAX_TURNS; ++t) Duel_GetTurn(t, &player, &player, &player, &player);
  DuelScoreText(text, sizeof text);
  Duel_PitchResultText(text, sizeof text);
  (void)Duel_TakeNewRoundFlag();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // An empty input has to be turned away here, because the fill below takes i % size.
  if (size < 1 || size > (1u << 16)) return 0;
  static bool quiet = (Sys_SetTraceEnabled(false), true);
  (void)quiet;
  LoadLeague();
  Lineup_Clear();
  Event_Init();
  static DuelState block;
  // With a 3-byte input, byte 4 of the block comes from data[1]; input beyond DUEL_STATE_SIZE is
  // ignored.
  for (u32 i = 0; i < DUEL_STATE_SIZE; ++i) block.bytes[i] = data[i % size];
  const int valid = Duel_IsStateValid(block.bytes);
  // The check on its own and the adoption must give the same verdict on the same bytes.
  if (Duel_AdoptSavedState(block.bytes) != valid) __builtin_trap();
  if ((Duel_GetState() != nullptr) != (valid != 0)) __builtin_trap();
  if (valid) {
    const i32 count = Duel_GetPlayerCount();
    if (count < 2 || count > DUEL_MAX_PLAYERS) __builtin_trap();
    // The current turn may equal the turn count; only a larger value traps.
    if (Duel_GetCurrentTurn() > Duel_GetTurnCount()) __builtin_trap();
  }
  Exercise();
  Duel_Init(nullptr);
  Exercise();  // no state: everything answers as none
  return 0;
}
