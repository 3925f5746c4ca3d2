// Fixtures of the league tests: a game heap, a fresh persistent image, and
// small player and team tables built here or by the league builder.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../../tools/leaguebuild/leaguegen.h"
#include "base/mem.h"
#include "frontend/pregame.h"
#include "game/bullpen.h"
#include "league/neighbours.h"
#include "season/season.h"
#include "league/statsdb_local.h"
#include "screens/careerfile.h"
#include "screens/rosteredit.h"
#include "season_fixture.h"
#include "league/statsfile.h"
#include "league/teamdb.h"
#include "save/stickyram.h"

// A small table of players in memory.
struct PlayerTable {
  std::vector<PlayerRecord> records;

  PlayerRecord& Add(i32 id, i32 position, i32 team) {
    PlayerRecord r{};
    PR_SetI16(&r, PR_PLAYER_ID, id);
    PR_SetI8(&r, PR_POSITION, position);
    PR_SetI8(&r, PR_TEAM, team);
    PR_SetI8(&r, PR_MAJOR_ROSTER, 1);
    PR_SetText(&r, PR_NAME, 24, ("First Last" + std::to_string(id)).c_str());
    records.push_back(r);
    return records.back();
  }
  std::vector<u8> Bytes() const {
    std::vector<u8> out(STATS_FILE_HEADER_SIZE, 0);
    WriteLE32(out.data() + STATS_FILE_COUNT_OFFSET, static_cast<u32>(records.size()));
    for (const PlayerRecord& r : records) out.insert(out.end(), r.bytes, r.bytes + PLAYER_RECORD_SIZE);
    return out;
  }
};

// 30 teams: 0-15 league 'N', 16-29 'A'; every team has played `games`.
inline std::vector<u8> MakeTeamTable(i32 games) {
  std::vector<u8> out(STATS_FILE_HEADER_SIZE + STATS_TEAM_COUNT * TEAM_RECORD_SIZE, 0);
  WriteLE32(out.data() + STATS_FILE_COUNT_OFFSET, STATS_TEAM_COUNT);
  for (u32 i = 0; i < STATS_TEAM_COUNT; ++i) {
    u8* t = out.data() + STATS_FILE_HEADER_SIZE + i * TEAM_RECORD_SIZE;
    t[TR_INDEX] = static_cast<u8>(i);
    t[TR_LEAGUE] = i < 16 ? 'N' : 'A';
    t[TR_DIVISION] = "WCE"[i % 3];
    t[TR_TIME_ZONE] = 'E';
    WriteLE16(t + TR_GAMES, static_cast<u16>(games));
  }
  return out;
}

inline LeagueTables SampleLeague() {
  LeagueSources sources;
  LeagueTables tables;
  std::string error;
  EXPECT_TRUE(LeagueGen_ReadSources(VARDLE_SOURCE_DIR "/data/league", &sources, &error)) << error;
  EXPECT_TRUE(LeagueGen_Build(sources, &tables, &error)) << error;
  return tables;
}

// Every test starts from program start: a game heap, an empty persistent
// image, no league loaded, the stand-ins at rest.
class LeagueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    heap_.resize(1u << 20);
    saved_ = Mem_GetCurrentPool();
    Mem_InitPool(&pool_, "DRAM", heap_.data(), static_cast<u32>(heap_.size()), 128, 0);
    Mem_SetCurrentPool(&pool_);
    StickyRam_Init();
    StatsDB_ForgetForTests();
    Pregame_SetRecord(nullptr);
    SeasonFixture_Reset();
    Playoffs_Detach();
    RosterEdit_ClearChanged();
    Info_SetHistoryEntryIndex(-1);
    Info_SetCareerCardFlag(0);
    CareerFile_SetMemoryFiles(nullptr, 0, nullptr, 0);
    CareerCard_ClearRows();
    gBullpen = BullpenState{};
    StatsDB_ResetState();
  }
  // The league lived in this test's heap: later tests must not find it.
  void TearDown() override {
    StatsDB_ForgetForTests();
    Mem_SetCurrentPool(saved_);
  }

  void Load(const PlayerTable& players, i32 teamGames = 150) {
    TeamDB_LoadFromMemory(MakeTeamTable(teamGames).data(), static_cast<u32>(MakeTeamTable(teamGames).size()));
    std::vector<u8> bytes = players.Bytes();
    StatsDB_LoadLeagueFromMemory(bytes.data(), static_cast<u32>(bytes.size()));
  }
  void LoadTables(const LeagueTables& t) {
    TeamDB_LoadFromMemory(t.teams.data(), static_cast<u32>(t.teams.size()));
    StatsDB_LoadLeagueFromMemory(t.players.data(), static_cast<u32>(t.players.size()));
  }
  // Player ids of the current view in slot order.
  static std::vector<i32> SlotIds() {
    std::vector<i32> ids;
    const StatsView* v = StatsDB_GetCurrentView();
    for (const StatsSlot* s = v->first; s <= v->last; ++s) ids.push_back(PR_GetI16(StatsDB_SlotRecord(s), PR_PLAYER_ID));
    return ids;
  }
  static PlayerRecord* ById(i32 id) { return StatsDB_FindPlayerById(id); }

  std::vector<u8> heap_;
  MemPool pool_{};
  MemPool* saved_ = nullptr;
};
