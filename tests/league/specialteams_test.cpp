// Special teams: the table's load, adding a team's players to the
// game team database, and the online statistics accessors.
#include <algorithm>
#include <cstring>

#include "base/mem.h"
#include "skyfs_disc.h"
#include "league/gtdb.h"
#include "league/specialteams.h"
#include "league_support.h"

namespace {

struct Row {
  i32 id, team;
  u8 lineup[8];
  char role;
  i32 rotation;
};

std::vector<u8> Table(const std::vector<Row>& rows) {
  std::vector<u8> out(STATS_FILE_HEADER_SIZE, 0);
  WriteLE32(out.data() + STATS_FILE_COUNT_OFFSET, static_cast<u32>(rows.size()));
  for (const Row& r : rows) {
    u8 row[SPECIAL_TEAM_ROW_SIZE] = {};
    WriteLE16(row, static_cast<u16>(r.id));
    row[2] = static_cast<u8>(r.team);
    std::memcpy(row + 4, r.lineup, 8);
    row[12] = static_cast<u8>(r.role);
    row[13] = static_cast<u8>(r.rotation);
    out.insert(out.end(), row, row + SPECIAL_TEAM_ROW_SIZE);
  }
  return out;
}

class SpecialTeams : public LeagueTest {
 protected:
  void SetUp() override {
    LeagueTest::SetUp();
    SpecialTeams_Forget();
    PlayerTable t;
    t.Add(1, 1, 4);
    t.Add(2, 6, 9);
    t.Add(3, 8, 21);
    t.Add(4, 2, -1);
    Load(t);
    StatsDB_ClearGTDB();
  }
  void TearDown() override {
    TestDisc_Unmount();
    LeagueTest::TearDown();
  }
  static std::vector<i32> SideIds(i32 side) {
    std::vector<i32> ids;
    for (u32 i = 0; i < StatsDB_GetGTDBCount(); ++i) {
      const PlayerRecord* r = StatsDB_ViewRecord(StatsDB_GetGameView(), i);
      if (PR_GetI8(r, PR_GAME_SIDE) == side) ids.push_back(PR_GetI16(r, PR_PLAYER_ID));
    }
    return ids;
  }
};

TEST_F(SpecialTeams, RowsOfUnknownPlayersAreSkipped) {
  const std::vector<u8> table = Table({
      {2, 33, {}, 0, 0},
      {1, 34, {1, 2, 3, 4, 5, 6, 7, 8}, 'S', 3},
      {999, 34, {}, 0, 0},  // nobody in the league has this id
      {3, 34, {9, 9, 9, 9, 9, 9, 9, 9}, 0, 0},
      {4, 35, {}, 0, 0},
  });
  ASSERT_EQ(SpecialTeams_LoadFromMemory(table.data(), static_cast<u32>(table.size())), 5u);
  SpecialTeams_AddToGTDB(1, 34);
  EXPECT_EQ(SideIds(1), (std::vector<i32>{1, 3}));
  const PlayerRecord* copy = StatsDB_ViewRecord(StatsDB_GetGameView(), 0);
  EXPECT_EQ(PR_GetI8(copy, PR_TEAM), 34);
  EXPECT_EQ(PR_GetI8(copy, PR_MAJOR_ROSTER), 1);
  const u32 bytes[8] = {PR_ORDER_NODH_VS_L, PR_POS_NODH_VS_L, PR_ORDER_DH_VS_L, PR_POS_DH_VS_L,
                        PR_ORDER_NODH_VS_R, PR_POS_NODH_VS_R, PR_ORDER_DH_VS_R, PR_POS_DH_VS_R};
  for (i32 i = 0; i < 8; ++i) EXPECT_EQ(PR_GetI8(copy, bytes[i]), i + 1) << i;
  EXPECT_EQ(PR_GetChar(copy, PR_STAFF_ROLE), 'S');
  EXPECT_EQ(PR_GetI8(copy, PR_ROTATION_SLOT), 3);
  // The league records keep their own team.
  EXPECT_EQ(PR_GetI8(ById(1), PR_TEAM), 4);
  // A special team with no row adds nobody.
  SpecialTeams_AddToGTDB(0, 40);
  EXPECT_TRUE(SideIds(0).empty());
}

// A game with a special team written over the league: each player takes
// his game (energy, figures) but stays with his club, his roster and staff
// places and his lineups; a player who played for his own club takes the
// whole copy. The table names the team's players for its rest.
TEST_F(SpecialTeams, ACommittedGameSendsItsPlayersBackToTheirClubs) {
  const std::vector<u8> table = Table({
      {1, 34, {1, 2, 3, 4, 5, 6, 7, 8}, 'S', 3},
      {999, 34, {}, 0, 0},
      {3, 34, {9, 9, 9, 9, 9, 9, 9, 9}, 'R', 0},
  });
  SpecialTeams_LoadFromMemory(table.data(), static_cast<u32>(table.size()));
  PlayerRecord* guest = ById(1);
  PlayerRecord* own = ById(2);
  PR_SetI8(guest, PR_ORDER_NODH_VS_R, 4);
  PR_SetI8(guest, PR_ROTATION_SLOT, 2);
  const char role = PR_GetChar(guest, PR_STAFF_ROLE);
  SpecialTeams_AddToGTDB(1, 34);
  StatsDB_AddToGTDB(0, own);
  StatsDB_BuildGTDB(-1, -1);
  ASSERT_EQ(StatsDB_GetCurrentView(), StatsDB_GetGameView());
  for (PlayerRecord* league : {guest, own}) {
    PlayerRecord* copy = StatsDB_FindGTDBCopy(league);
    ASSERT_NE(copy, nullptr);
    PR_SetI16(copy, PR_AT_BATS, 4);
    PR_SetI8(copy, PR_ROTATION_SLOT, 5);  // a game's change of a club's own player counts
  }
  StatsDB_EndGTDB(1);
  EXPECT_EQ(PR_GetI16(guest, PR_AT_BATS), 4);
  EXPECT_EQ(PR_GetI8(guest, PR_TEAM), 4);
  EXPECT_EQ(PR_GetI8(guest, PR_ORDER_NODH_VS_R), 4);
  EXPECT_EQ(PR_GetI8(guest, PR_ROTATION_SLOT), 2);
  EXPECT_EQ(PR_GetChar(guest, PR_STAFF_ROLE), role);
  EXPECT_EQ(PR_GetI8(own, PR_ROTATION_SLOT), 5);
  EXPECT_EQ(PR_GetI16(own, PR_AT_BATS), 4);
  // The table's players of the team, the unknown id passed over.
  EXPECT_EQ(SpecialTeams_GetPlayer(34, 0), guest);
  EXPECT_EQ(SpecialTeams_GetPlayer(34, 1), ById(3));
  EXPECT_EQ(SpecialTeams_GetPlayer(34, 2), nullptr);
  EXPECT_EQ(SpecialTeams_GetPlayer(35, 0), nullptr);
}

TEST_F(SpecialTeams, AddingStopsAtTheBlocksFiftyCopies) {
  std::vector<Row> rows(60, Row{1, 36, {}, 0, 0});
  const std::vector<u8> table = Table(rows);
  SpecialTeams_LoadFromMemory(table.data(), static_cast<u32>(table.size()));
  SpecialTeams_AddToGTDB(0, 36);
  EXPECT_EQ(StatsDB_GetGTDBCount(), GTDB_MAX_COPIES);
}

// The shell reads the table again each time it starts, after a game's
// start has popped the heap phase the earlier read took its block from:
// the new read takes a block of its own and never writes over what now
// lives in the old one.
TEST_F(SpecialTeams, AReadAfterItsBlocksPhaseIsPoppedTakesANewBlock) {
  const std::vector<u8> first = Table({{1, 33, {}, 0, 0}});
  const int mark = Mem_PushMark();
  ASSERT_EQ(SpecialTeams_LoadFromMemory(first.data(), static_cast<u32>(first.size())), 1u);
  Mem_PopMark(mark);
  auto* neighbour = static_cast<u8*>(Mem_Alloc("neighbour", static_cast<u32>(first.size()), 0));
  std::memset(neighbour, 0x5A, first.size());
  const std::vector<u8> second = Table({{2, 34, {}, 0, 0}, {3, 34, {}, 0, 0}});
  ASSERT_EQ(SpecialTeams_LoadFromMemory(second.data(), static_cast<u32>(second.size())), 2u);
  EXPECT_EQ(std::count(neighbour, neighbour + first.size(), 0x5A), static_cast<std::ptrdiff_t>(first.size()));
  SpecialTeams_AddToGTDB(0, 34);
  EXPECT_EQ(SideIds(0), (std::vector<i32>{2, 3}));
}

TEST_F(SpecialTeams, ATableLongerThanItsEntryIsCut) {
  std::vector<u8> table = Table({{1, 33, {}, 0, 0}, {2, 33, {}, 0, 0}});
  WriteLE32(table.data() + STATS_FILE_COUNT_OFFSET, 1000);
  EXPECT_EQ(SpecialTeams_LoadFromMemory(table.data(), static_cast<u32>(table.size()) - 3), 1u);
  SpecialTeams_AddToGTDB(0, 33);
  EXPECT_EQ(SideIds(0), (std::vector<i32>{1}));
}

TEST_F(SpecialTeams, LoadReadsTheTableEachTime) {
  LeagueTables tables = SampleLeague();
  ASSERT_TRUE(TestDisc_Mount({{"STATS\\STATS.DIR",
                               DiscBuild_MakeDirArchive({{"TeamDB.stats", tables.teams},
                                                         {"FullLeagueStats.stats", tables.players},
                                                         {SPECIAL_TEAMS_ENTRY, tables.specialTeams}})}}));
  SpecialTeams_Load();
  const u32 rows = SpecialTeams_GetRowCount();
  EXPECT_EQ(rows, StatsFile_GetCount(tables.specialTeams.data()));
  for (int start = 0; start < 3; ++start) SpecialTeams_Load();
  EXPECT_EQ(SpecialTeams_GetRowCount(), rows);
  // Every sample special team fields a whole roster from the league.
  StatsDB_ForgetForTests();
  StatsDB_ResetState();
  LoadTables(tables);
  for (i32 team = SPECIAL_TEAM_FIRST; team <= SPECIAL_TEAM_LAST; ++team) {
    StatsDB_ClearGTDB();
    SpecialTeams_AddToGTDB(0, team);
    EXPECT_EQ(StatsDB_GetGTDBCount(), 25u) << team;
  }
}

TEST_F(SpecialTeams, OnlineStatisticsAccessors) {
  EXPECT_EQ(OnlineStats_GetRecordCount(), 0);
  EXPECT_EQ(OnlineStats_GetRecord(3, 0), nullptr);
  gOnlineLeagueStats.runsPer9 = 4.5f;
  gOnlineLeagueStats.quitsByLevel[4] = 12;
  EXPECT_EQ(OnlineStats_GetRunsPer9(), 4.5f);
  EXPECT_EQ(OnlineStats_GetQuitsByLevel()[4], 12);
  EXPECT_EQ(OnlineStats_GetMessageText(), gOnlineLeagueStats.message);
  gOnlineLeagueStats = OnlineLeagueStats{};
}

}  // namespace
