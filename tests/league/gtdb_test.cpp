// The game team database: building the copies, committing or dropping
// them, the origin look-ups and in-game save chunk 3.
#include "league/franchise_state.h"
#include "league/gtdb.h"
#include "league/neighbours.h"
#include "support/ingame_chunks.h"
#include "league_support.h"
#include "screens/situation.h"

namespace {

class GameTeams : public LeagueTest {
 protected:
  void SetUp() override {
    LeagueTest::SetUp();
    pregame_.assign(PREGAME_SIZE, 0);
    Pregame_SetRecord(pregame_.data());
    // Team 3: ids 1-4 (4 on the disabled list, 3 in the minors); team 8:
    // ids 11-13; team 5: id 21.
    PlayerTable t;
    t.Add(1, 1, 3);
    t.Add(11, 2, 8);
    t.Add(2, 8, 3);
    t.Add(3, 6, 3);
    t.Add(4, 9, 3);
    t.Add(12, 1, 8);
    t.Add(13, 3, 8);
    t.Add(21, 4, 5);
    Load(t);
    PR_SetI8(ById(3), PR_MAJOR_ROSTER, 0);
    PR_SetI8(ById(4), PR_DL_DAYS, 5);
    StatsDB_ClearGTDB();
  }
  void TearDown() override {
    TestChunks_Put(3, nullptr, 0);
    WriteLE32(Settings_GetSituation() + 4 * SITUATION_WORD_JOIN, 0);
    LeagueTest::TearDown();
  }
  static std::vector<i32> GameIds(i32 side) {
    std::vector<i32> ids;
    for (i32 n = 0; PlayerRecord* r = StatsDB_GetNthGamePlayer(side, n); ++n) ids.push_back(PR_GetI16(r, PR_PLAYER_ID));
    return ids;
  }
  std::vector<u8> pregame_;
};

TEST_F(GameTeams, BuildCopiesTheActivePlayersOfBothSides) {
  StatsDB_BuildGTDB(3, 8);
  EXPECT_EQ(StatsDB_GetCurrentView(), StatsDB_GetGameView());
  EXPECT_EQ(StatsDB_GetGTDBCount(), 5u);
  EXPECT_EQ(GameIds(0), (std::vector<i32>{1, 2}));
  EXPECT_EQ(GameIds(1), (std::vector<i32>{11, 12, 13}));
  EXPECT_EQ(StatsDB_GetNthGamePlayer(1, 3), nullptr);
  // A second build while the game view is current changes nothing.
  StatsDB_BuildGTDB(5, -1);
  EXPECT_EQ(StatsDB_GetGTDBCount(), 5u);
}

TEST_F(GameTeams, OneTeamBuildHasSideZeroOnly) {
  StatsDB_BuildGTDB(8, -1);
  EXPECT_EQ(GameIds(0), (std::vector<i32>{11, 12, 13}));
  EXPECT_TRUE(GameIds(1).empty());
}

TEST_F(GameTeams, OriginsAndCopiesFindEachOther) {
  PlayerRecord* league2 = ById(2);
  StatsDB_BuildGTDB(3, 8);
  PlayerRecord* copy = StatsDB_FindGTDBCopy(league2);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, league2);
  EXPECT_EQ(StatsDB_GetGTDBOrigin(copy), league2);
  EXPECT_EQ(StatsDB_GetGTDBOrigin(league2), nullptr);  // a league record is no copy
  EXPECT_EQ(StatsDB_FindOriginById(copy), league2);
  PlayerRecord stranger{};
  PR_SetI16(&stranger, PR_PLAYER_ID, 21);
  EXPECT_EQ(StatsDB_FindOriginById(&stranger), nullptr);
}

TEST_F(GameTeams, CommitWritesTheCopiesBackAndDiscardDropsThem) {
  StatsDB_SetCurrentView(StatsDB_GetLeagueView());
  PlayerRecord* league1 = ById(1);
  StatsDB_BuildGTDB(3, 8);
  PlayerRecord* copy = StatsDB_FindGTDBCopy(league1);
  PR_SetI16(copy, PR_HITS, 3);
  StatsDB_EndGTDB(0);
  EXPECT_EQ(StatsDB_GetCurrentView(), StatsDB_GetLeagueView());
  EXPECT_EQ(PR_GetI16(league1, PR_HITS), 0);

  StatsDB_ClearGTDB();
  StatsDB_BuildGTDB(8, 3);  // team 3 now plays home: side 1
  copy = StatsDB_FindGTDBCopy(league1);
  EXPECT_EQ(PR_GetI8(copy, PR_GAME_SIDE), 1);
  PR_SetI16(copy, PR_HITS, 3);
  StatsDB_EndGTDB(1);
  EXPECT_EQ(StatsDB_GetCurrentView(), StatsDB_GetLeagueView());
  EXPECT_EQ(PR_GetI16(league1, PR_HITS), 3);
  EXPECT_EQ(PR_GetI8(league1, PR_GAME_SIDE), 0);
  // Ending again while the league view is current does nothing.
  PR_SetI16(copy, PR_HITS, 9);
  StatsDB_EndGTDB(1);
  EXPECT_EQ(PR_GetI16(league1, PR_HITS), 3);
}

// A game after a bigger one saves no origin of the earlier game in the
// slots it leaves empty.
TEST_F(GameTeams, ClearedSlotsSaveNoOriginOfAnEarlierGame) {
  StatsDB_BuildGTDB(3, 8);  // five copies
  StatsDB_EndGTDB(0);
  StatsDB_ClearGTDB();
  StatsDB_BuildGTDB(8, -1);  // three
  ASSERT_EQ(StatsDB_GetGTDBCount(), 3u);
  std::vector<u8> chunk(GTDB_SIZE, 0xCD);
  EXPECT_EQ(Stats_GTDB_Save(chunk.data()), GTDB_SIZE);
  EXPECT_EQ(ReadLE32(chunk.data() + GTDB_ORIGINS_OFFSET + 2 * 4), 13u);
  for (u32 slot = 3; slot < GTDB_MAX_COPIES; ++slot)
    EXPECT_EQ(ReadLE32(chunk.data() + GTDB_ORIGINS_OFFSET + slot * 4), GTDB_NO_ORIGIN_ID) << "slot " << slot;
}

TEST_F(GameTeams, ChunkThreeRoundTripsByPlayerId) {
  StatsDB_BuildGTDB(3, 8);
  PR_SetI16(StatsDB_GetNthGamePlayer(1, 0), PR_RBI, 4);
  EXPECT_EQ(Stats_GTDB_Save(nullptr), GTDB_SIZE);
  std::vector<u8> chunk(GTDB_SIZE, 0xCD);
  EXPECT_EQ(Stats_GTDB_Save(chunk.data()), GTDB_SIZE);
  // Origins are saved as player ids, empty slots as 0x80000000.
  EXPECT_EQ(ReadLE32(chunk.data() + GTDB_ORIGINS_OFFSET), 1u);
  EXPECT_EQ(ReadLE32(chunk.data() + GTDB_ORIGINS_OFFSET + 2 * 4), 11u);
  EXPECT_EQ(ReadLE32(chunk.data() + GTDB_ORIGINS_OFFSET + 49 * 4), GTDB_NO_ORIGIN_ID);
  // Saving leaves the block's own origins as they were.
  EXPECT_NE(StatsDB_GetGTDBOrigin(StatsDB_GetNthGamePlayer(0, 0)), nullptr);

  StatsDB_EndGTDB(0);
  StatsDB_ClearGTDB();
  TestChunks_Put(3, chunk.data(), GTDB_SIZE);
  StatsDB_InitGTDB(5, 5);  // a resumed game: the saved copies, not team 5
  EXPECT_EQ(StatsDB_GetCurrentView(), StatsDB_GetGameView());
  EXPECT_EQ(GameIds(0), (std::vector<i32>{1, 2}));
  EXPECT_EQ(GameIds(1), (std::vector<i32>{11, 12, 13}));
  PlayerRecord* copy11 = StatsDB_GetNthGamePlayer(1, 0);
  EXPECT_EQ(PR_GetI16(copy11, PR_RBI), 4);
  StatsDB_SetCurrentView(StatsDB_GetLeagueView());
  PlayerRecord* league11 = ById(11);
  StatsDB_SetCurrentView(StatsDB_GetGameView());
  EXPECT_EQ(StatsDB_GetGTDBOrigin(copy11), league11);
  StatsDB_EndGTDB(1);
  EXPECT_EQ(PR_GetI16(league11, PR_RBI), 4);
}

TEST_F(GameTeams, RestoredCopiesOfUnknownPlayersAreSkippedAtCommit) {
  StatsDB_BuildGTDB(3, -1);
  std::vector<u8> chunk(GTDB_SIZE);
  Stats_GTDB_Save(chunk.data());
  StatsDB_EndGTDB(0);
  WriteLE32(chunk.data() + GTDB_ORIGINS_OFFSET, 999);  // no league player has id 999
  PR_SetI16(reinterpret_cast<PlayerRecord*>(chunk.data() + 12), PR_HITS, 7);
  PR_SetI16(reinterpret_cast<PlayerRecord*>(chunk.data() + 12 + PLAYER_RECORD_SIZE), PR_HITS, 8);
  StatsDB_ClearGTDB();
  ASSERT_EQ(StatsDB_RestoreGTDB(chunk.data(), GTDB_SIZE), 1);
  StatsDB_BuildGTDB(-1, -1);
  EXPECT_EQ(StatsDB_GetGTDBOrigin(StatsDB_GetNthGamePlayer(0, 0)), nullptr);
  StatsDB_EndGTDB(1);
  EXPECT_EQ(PR_GetI16(ById(1), PR_HITS), 0);
  EXPECT_EQ(PR_GetI16(ById(2), PR_HITS), 8);
  // A chunk whose count is past the block's 50 copies is refused.
  WriteLE32(chunk.data() + STATS_FILE_COUNT_OFFSET, 51);
  EXPECT_EQ(StatsDB_RestoreGTDB(chunk.data(), GTDB_SIZE), 0);
  EXPECT_EQ(StatsDB_RestoreGTDB(chunk.data(), GTDB_SIZE - 1), 0);
}

TEST_F(GameTeams, TheBlockHoldsFiftyCopies) {
  PlayerRecord* r = ById(21);
  for (i32 i = 0; i < 50; ++i) ASSERT_NE(StatsDB_AddToGTDB(0, r), nullptr);
  EXPECT_EQ(StatsDB_AddToGTDB(0, r), nullptr);
  EXPECT_EQ(StatsDB_GetGTDBCount(), 50u);
}

TEST_F(GameTeams, ASituationGameKeepsItsCopies) {
  StatsDB_BuildGTDB(3, 8);
  WriteLE32(pregame_.data() + PREGAME_OFFSET_SITUATION, 1);
  WriteLE32(Settings_GetSituation() + 4 * SITUATION_WORD_JOIN, 1);
  StatsDB_ClearGTDB();
  StatsDB_EndGTDB(1);
  EXPECT_EQ(StatsDB_GetGTDBCount(), 5u);
  EXPECT_EQ(StatsDB_GetCurrentView(), StatsDB_GetGameView());
  // The flag alone, without the record's active word, does not.
  WriteLE32(Settings_GetSituation() + 4 * SITUATION_WORD_JOIN, 0);
  StatsDB_EndGTDB(0);
  EXPECT_EQ(StatsDB_GetCurrentView(), StatsDB_GetLeagueView());
}

}  // namespace
