// Fuzz harness helper: a small league in memory. The fuzz heap becomes the
// current pool, the league's state starts over with 43 blank teams, and
// FuzzLeague_Load takes the player table the caller fills in.
#pragma once

#include <vector>

#include "base/mem.h"
#include "league/playerrecord.h"
#include "league/statsdb_local.h"
#include "league/statsfile.h"
#include "league/teamdb.h"
#include "save/stickyram.h"

// Starts the league over on `heap`; returns a player table of `players`
// blank records to fill (FuzzLeague_Player) and load (FuzzLeague_Load).
inline std::vector<u8> FuzzLeague_Begin(MemPool* pool, std::vector<u8>& heap, u32 players) {
  Mem_InitPool(pool, "DRAM", heap.data(), static_cast<u32>(heap.size()), 128, 0);
  Mem_SetCurrentPool(pool);
  StickyRam_Init();
  StatsDB_ForgetForTests();
  StatsDB_ResetState();
  std::vector<u8> teams(STATS_FILE_HEADER_SIZE + STATS_TEAM_COUNT * TEAM_RECORD_SIZE, 0);
  WriteLE32(teams.data() + STATS_FILE_COUNT_OFFSET, STATS_TEAM_COUNT);
  TeamDB_LoadFromMemory(teams.data(), static_cast<u32>(teams.size()));
  std::vector<u8> table(STATS_FILE_HEADER_SIZE + players * PLAYER_RECORD_SIZE, 0);
  WriteLE32(table.data() + STATS_FILE_COUNT_OFFSET, players);
  return table;
}

inline PlayerRecord* FuzzLeague_Player(std::vector<u8>& table, u32 index) {
  return reinterpret_cast<PlayerRecord*>(table.data() + STATS_FILE_HEADER_SIZE + index * PLAYER_RECORD_SIZE);
}

inline void FuzzLeague_Load(std::vector<u8>& table) {
  StatsDB_LoadLeagueFromMemory(table.data(), static_cast<u32>(table.size()));
}
