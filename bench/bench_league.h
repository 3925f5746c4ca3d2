// A generated league of 30 clubs of 25 players each (twelve pitchers, nine
// starters, four on the bench) for the benches that need one in memory:
// ratings drawn from a fixed sequence, so every run measures the same league.
#pragma once

#include <vector>

#include "base/event.h"
#include "base/mem.h"
#include "league/statsdb_local.h"
#include "league/statsfile.h"
#include "league/teamdb.h"
#include "platform/sys.h"
#include "roster/lineup_variant.h"
#include "save/stickyram.h"

// staffRoles: the staff-role letter of each of a club's twelve pitchers.
inline void Bench_LoadLeague(std::vector<u8>& heap, MemPool* pool, const char (&staffRoles)[13]) {
  Sys_SetTraceEnabled(false);
  // The pool lives in the caller's heap and stays current after the return, so heap and pool must
  // outlive all use of the league.
  Mem_InitPool(pool, "DRAM", heap.data(), static_cast<u32>(heap.size()), 128, 0);
  Mem_SetCurrentPool(pool);
  StickyRam_Init();
  StatsDB_ForgetForTests();
  StatsDB_ResetState();
  Event_Init();
  std::vector<u8> teams(STATS_FILE_HEADER_SIZE + STATS_TEAM_COUNT * TEAM_RECORD_SIZE, 0);
  WriteLE32(teams.data() + STATS_FILE_COUNT_OFFSET, STATS_TEAM_COUNT);
  for (u32 i = 0; i < STATS_TEAM_COUNT; ++i) {
    u8* t = teams.data() + STATS_FILE_HEADER_SIZE + i * TEAM_RECORD_SIZE;
    t[TR_INDEX] = static_cast<u8>(i);
    t[TR_NEXT_ROTATION] = 1;
    t[TR_ROTATION_SIZE] = 5;
  }
  TeamDB_LoadFromMemory(teams.data(), static_cast<u32>(teams.size()));
  const u32 count = 30 * 25;
  std::vector<u8> players(STATS_FILE_HEADER_SIZE + count * PLAYER_RECORD_SIZE, 0);
  WriteLE32(players.data() + STATS_FILE_COUNT_OFFSET, count);
  // The fixed start of the sequence. Adding, removing or reordering a draw changes every rating
  // after it.
  u32 x = 4711;
  for (u32 i = 0; i < count; ++i) {
    PlayerRecord* r = reinterpret_cast<PlayerRecord*>(players.data() + STATS_FILE_HEADER_SIZE + i * PLAYER_RECORD_SIZE);
    const i32 k = static_cast<i32>(i % 25);
    const bool pitcher = k < 12;
    // k 12-20 gives positions 2-10, and the bench, k 21-24, gives 2, 4, 6 and 8.
    const i32 position = pitcher ? 1 : k < 21 ? k - 10 : 2 + (k - 21) * 2;  // 2-10 (10: first base), then bench
    auto draw = [&](u32 range) {
      // Wraps modulo 2^32 and uses the high half, as the low bits of such a generator repeat
      // quickly. The first call makes x 1749903380, whose high half is 26701; draw(3) then gives
      // 1, so the first player throws right.
      x = x * 1103515245u + 12345u;
      return static_cast<i32>((x >> 16) % range);
    };
    PR_SetI16(r, PR_PLAYER_ID, static_cast<i32>(i + 1));
    // Position 10 exists only in the lineups below; the record stores 3, so each club has two
    // starters listed at 3.
    PR_SetI8(r, PR_POSITION, position == 10 ? 3 : position);
    PR_SetI8(r, PR_TEAM, static_cast<i32>(i / 25));
    PR_SetI8(r, PR_MAJOR_ROSTER, 1);
    PR_SetI8(r, PR_THROWS, draw(3) ? 'R' : 'L');
    PR_SetI8(r, PR_BATS, "RLS"[draw(3)]);
    PR_SetI8(r, PR_OVERALL, 40 + draw(50));
    // Only pitchers use up a draw here, so the sequence advances one step less for the others.
    PR_SetI8(r, PR_STAMINA, pitcher ? 40 + draw(55) : 0);
    PR_SetI8(r, PR_ENERGY, 60 + draw(41));
    // k stays below 12 here, so the terminating zero in the 13-character array is never read.
    PR_SetI8(r, PR_STAFF_ROLE, pitcher ? staffRoles[k] : ' ');
    // The first five pitchers take slots 1-5, matching the rotation size of 5 set for each club; 0
    // means no slot.
    PR_SetI8(r, PR_ROTATION_SLOT, pitcher && k < 5 ? k + 1 : 0);
    for (u32 at : {PR_CONTACT_VS_R, PR_CONTACT_VS_L, PR_POWER_VS_R, PR_POWER_VS_L, PR_BAT_RATING_2, PR_BAT_RATING_5,
                   PR_BAT_8_VS_R, PR_BAT_10_VS_R, PR_BAT_10_VS_L, PR_FIELD_RATING_3})
      PR_SetI8(r, at, 30 + draw(60));
    for (u32 p = 0; p < 8; ++p) PR_SetI8(r, PR_PROFICIENCY + p, draw(100));
    for (i32 m = 0; m < 4; ++m) {
      const LineupVariantFields& f = LINEUP_VARIANTS[m];
      // Odd variants have the designated hitter, so the position 10 player starts only in those.
      // The k < 21 test keeps out bench players, whose positions repeat those of starters.
      const bool dh = m & 1, plays = !pitcher && k < 21 && (position < 10 || dh);
      PR_SetI8(r, f.position, plays ? position : 0);
      // Positions 2-10 bat 1-9, which leaves 0 free to mean not in the lineup. Without the
      // designated hitter no one here gets spot 9.
      PR_SetI8(r, f.battingOrder, plays ? position - 1 : 0);
      PR_SetI8(r, f.startShare, plays ? 100 : 0);
      PR_SetI16(r, f.backup, -1);
    }
  }
  StatsDB_LoadLeagueFromMemory(players.data(), static_cast<u32>(players.size()));
}
