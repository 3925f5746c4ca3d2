// Fuzz target of the box score's restore path: a game team block (save
// chunk 3) and then the box score (chunk 1) read back from arbitrary bytes,
// every query run over the result and the record saved and restored again.
// An input of at least a whole chunk 3 supplies it; a shorter one names the
// block's copy count in its first byte. The rest of the input, repeated,
// fills chunk 1. Then a few game events, chosen by the input's last bytes,
// go through the listener over the restored record.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "base/event.h"
#include "base/mem.h"
#include "fuzz_buffer.h"
#include "league/gstats.h"
#include "league/gstats_listener.h"
#include "league/gtdb.h"
#include "league/statsdb_local.h"
#include "league/statsfile.h"
#include "league/teamdb.h"
#include "save/stickyram.h"

namespace {

std::vector<u8> gHeap(1u << 20);
MemPool gPool;

// The league's files: 30 empty teams and 8 players. Made once; the loaders
// copy them.
struct League {
  std::vector<u8> teams = std::vector<u8>(STATS_FILE_HEADER_SIZE + STATS_TEAM_COUNT * TEAM_RECORD_SIZE, 0);
  std::vector<u8> players;
  League() {
    WriteLE32(teams.data() + STATS_FILE_COUNT_OFFSET, STATS_TEAM_COUNT);
    const u32 count = 8;
    players.assign(STATS_FILE_HEADER_SIZE + count * PLAYER_RECORD_SIZE, 0);
    WriteLE32(players.data() + STATS_FILE_COUNT_OFFSET, count);
    for (u32 i = 0; i < count; ++i) {
      PlayerRecord* r = reinterpret_cast<PlayerRecord*>(players.data() + STATS_FILE_HEADER_SIZE + i * PLAYER_RECORD_SIZE);
      PR_SetI16(r, PR_PLAYER_ID, static_cast<i32>(i + 1));
      PR_SetI8(r, PR_POSITION, i % 4 == 0 ? 1 : 5);
    }
  }
};
const League* gLeague;

// The save chunks of one input: the team block, the box score and the box
// score saved again.
FuzzBuffer gChunk3(GTDB_SIZE);
FuzzBuffer gChunk1(GSTATS_SIZE);
FuzzBuffer gSaved(GSTATS_SIZE);

void LoadLeague() {
  Mem_InitPool(&gPool, "DRAM", gHeap.data(), static_cast<u32>(gHeap.size()), 128, 0);
  Mem_SetCurrentPool(&gPool);
  StickyRam_Init();
  Event_Init();
  StatsDB_ForgetForTests();
  StatsDB_ResetState();
  TeamDB_LoadFromMemory(gLeague->teams.data(), static_cast<u32>(gLeague->teams.size()));
  StatsDB_LoadLeagueFromMemory(gLeague->players.data(), static_cast<u32>(gLeague->players.size()));
}

void Exercise() {
  for (i32 side = -1; side <= 2; ++side) {
    (void)GStats_GetTeamRuns(side);
    (void)GStats_GetTeamAtBats(side);
    (void)GStats_GetTeamTotalBases(side);
    (void)GStats_GetTeamRbi(side);
    (void)GStats_GetTeamEarnedRuns(side);
    (void)GStats_GetRunDifference(side);
    (void)GStats_GetPitchingFeat(side);
    for (i32 position = 0; position <= 10; ++position) (void)GStats_FindLineByPosition(side, position);
    GameStatsTeam* block = GStats_GetTeamBlock(side);
    (void)GStats_GetInningLine(block, block->inning);
    for (i32 i = 0; i < block->lineCount; ++i) {
      const PlayerRecord* r = GStats_GetLinePlayer(&block->lines[i]);
      if (r) (void)GStats_FindPlayerLine(side, r);
      if (r) (void)GStats_IsConfidenceChangeNotable(r, i % 10, i & 1);
    }
    (void)GStats_GetBlockTeam(block);
  }
  for (i32 base = 0; base <= 5; ++base) (void)GStats_GetRunnerOnBase(base);
  (void)GStats_GetBasesMask();
  (void)GStats_CountRunnersOnBase();
  (void)GStats_GetHalfInningHits();
  (void)GStats_GetPitcherPitchCount();
  (void)GStats_IsStarterPitching();
  (void)GStats_IsSaveSituation();
  (void)GStats_IsHomeBatting();
  (void)GStats_IsTenseScorelessHalfInning();
  (void)GStats_IsBadHalfInningForPitcher();
  (void)GStats_FindBiggestConfidenceChange();
  GStats_SnapshotConfidence();
  for (i32 i = -1; i <= 18; ++i) (void)GStats_GetRecordBaselineE(i);
}

// The events of a turn at bat and its plays, in the listener's codes.
constexpr u8 EVENT_CODES[] = {
    EVT_HALF_INNING, EVT_NEW_BATTER,   EVT_PITCH_RELEASED, EVT_BATTER_OFFERS, EVT_STRIKE,
    EVT_BALL,        EVT_BAT_CONTACT,  EVT_BALL_CALL,      EVT_WALK,          EVT_HIT_BY_PITCH,
    EVT_BALL_FIELDED, EVT_FLY_CAUGHT,  EVT_THROW_TO_BASE,  EVT_FIELDING_ERROR, EVT_RUNNER_BASE,
    EVT_PLAYER_OUT,  EVT_PLAY_OVER,    EVT_HALF_INNING_OVER, EVT_GAME_OVER,   EVT_LINEUP_SET,
};

// Up to 16 events from the input's last 48 bytes: {code pick, a, b}.
void PostEvents(const u8* data, size_t size) {
  const size_t n = size / 3 < 16 ? size / 3 : 16;
  const u8* p = data + size - n * 3;
  for (size_t i = 0; i < n; ++i, p += 3) {
    const EventMessage m{EVENT_CODES[p[0] % sizeof EVENT_CODES], p[1] & 15u, p[2] & 15u};
    GStats_OnGameEvent(&m);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  gLeague = new League;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1u << 16)) return 0;
  LoadLeague();
  u8* chunk3 = gChunk3.Take(GTDB_SIZE);
  const u8* rest = data + 1;
  size_t restSize = size - 1;
  if (size >= GTDB_SIZE) {
    std::memcpy(chunk3, data, GTDB_SIZE);
    rest = data + GTDB_SIZE;
    restSize = size - GTDB_SIZE;
  } else {
    WriteLE32(chunk3 + STATS_FILE_COUNT_OFFSET, data[0] % 60u);
    for (u32 i = 0; i < GTDB_MAX_COPIES; ++i) {
      WriteLE32(chunk3 + GTDB_ORIGINS_OFFSET + 4 * i, i % 3 ? i : GTDB_NO_ORIGIN_ID);
      PR_SetI8(reinterpret_cast<PlayerRecord*>(chunk3 + STATS_FILE_HEADER_SIZE + i * PLAYER_RECORD_SIZE),
               PR_GAME_SIDE, static_cast<i32>(i & 1));
    }
  }
  if (StatsDB_RestoreGTDB(chunk3, GTDB_SIZE)) StatsDB_BuildGTDB(-1, -1);
  u8* chunk1 = gChunk1.Take(GSTATS_SIZE);
  // The rest of the input, repeated (copied once, then doubled).
  size_t filled = std::min<size_t>(restSize, GSTATS_SIZE);
  if (filled) std::memcpy(chunk1, rest, filled);
  while (filled > 0 && filled < GSTATS_SIZE) {
    const size_t n = std::min<size_t>(filled, GSTATS_SIZE - filled);
    std::memcpy(chunk1 + filled, chunk1, n);
    filled += n;
  }
  // The listener's pending credits are not part of the record: emptied, as
  // at start-up, before the record (and its ring position) is restored.
  GStats_ClearCredits();
  if (!GStats_RestoreChunk(chunk1, GSTATS_SIZE)) return 0;
  Exercise();
  PostEvents(data, size);
  Exercise();
  u8* again = gSaved.Take(GSTATS_SIZE);
  GStats_Save(again);
  if (!GStats_RestoreChunk(again, GSTATS_SIZE)) __builtin_trap();
  Exercise();
  return 0;
}
