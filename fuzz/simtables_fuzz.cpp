// Fuzz target of the quick simulation's tables: the input is four u32 sizes
// then the images of "RATINGCHART2.stats", "BattersHits.stats",
// "DefensiveAdj.stats" and "FieldAcc.stats" back to back (a size past the
// input's end takes what is left). Each image goes through the loader's
// check; when all four are accepted they are installed and the odds run
// for two lineups at the rating edges (every rating byte 0 or 100) with the
// hit-location profiles -128, 0 and 127, and the estimates of every kind.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/rand.h"
#include "fuzz_league.h"
#include "roster/lineup.h"
#include "season/sim.h"
#include "season/sim_local.h"
#include "season/sim_records.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 16 || size > (1u << 17)) return 0;
  std::vector<u8> images[SIM_TABLE_COUNT];
  size_t at = 16;
  bool accepted = true;
  for (u32 t = 0; t < SIM_TABLE_COUNT; ++t) {
    size_t n = ReadLE32(data + 4 * t);
    if (n > size - at) n = size - at;
    images[t].assign(data + at, data + at + n);
    at += n;
    if (Sim_CheckTable(t, images[t].data(), static_cast<u32>(images[t].size()))) accepted = false;
  }
  if (!accepted) return 0;

  static std::vector<u8> heap(4u << 20);
  static MemPool pool;
  std::vector<u8> table = FuzzLeague_Begin(&pool, heap, 18);
  for (u32 i = 0; i < 18; ++i) {
    PlayerRecord* r = FuzzLeague_Player(table, i);
    PR_SetI16(r, PR_PLAYER_ID, static_cast<i32>(100 + i));
    PR_SetI8(r, PR_TEAM, static_cast<i32>(i / 9));
    PR_SetI8(r, PR_POSITION, static_cast<i32>(i % 9 + 1));
  }
  FuzzLeague_Load(table);
  for (u32 t = 0; t < SIM_TABLE_COUNT; ++t) Sim_InstallTable(t, images[t].data());
  SimData sim{};
  Sim_SetData(&sim);
  Lineup_Clear();
  Lineup_SetTeams(0, 1);
  for (i32 side = 0; side < 2; ++side)
    for (i32 p = 1; p <= 9; ++p) {
      LineupSlot& slot = Lineup_GetState()->sides[side].slots[p];
      slot.player = Lineup_RefOf(StatsDB_FindPlayerById(100 + side * 9 + p - 1));
      slot.battingOrder = static_cast<u32>(p);
    }
  PlayerRecord* players[18];
  for (u32 i = 0; i < 18; ++i) players[i] = StatsDB_FindPlayerById(static_cast<i32>(100 + i));
  Rand_Seed(&gRandSecond, 1);
  for (i32 value : {0, 100}) {
    for (u32 i = 0; i < 18; ++i) {
      PlayerRecord* r = players[i];
      for (u32 b = PR_BATS + 1; b < PLAYER_RECORD_SIZE; ++b) r->bytes[b] = static_cast<u8>(value);
      PR_SetI16(r, PR_PLAYER_ID, static_cast<i32>(100 + i));
      r->bytes[PR_BATS] = i % 2 ? 'R' : 'S';
      r->bytes[PR_THROWS] = i % 3 ? 'R' : 'L';
    }
    for (i32 profile : {-128, 0, 127}) {
      for (i32 side = 0; side < 2; ++side) {
        Sim_SetupPitcher(side);
        for (i32 index = 0; index < 9; ++index) {
          PR_SetI8(Lineup_GetPlayerAtBattingOrder(side, index), PR_HIT_LOCATION, profile);
          SimLineupSlot* slot = &sim.side[side].slots[index];
          Sim_SetupBatter(slot, side, index);
          Sim_SetupBatterSlot(slot, side, index);
          Sim_ComputeBattedBallOdds(slot, side);
          if (sim.fielderPosition < 1 || sim.fielderPosition > 9) std::abort();
          for (i32 kind = 0; kind <= 6; ++kind) (void)Sim_EstimateRate(slot->player, kind);
        }
      }
    }
  }
  Sim_SetData(nullptr);
  Sim_ForgetTables();
  Lineup_Clear();
  return 0;
}
