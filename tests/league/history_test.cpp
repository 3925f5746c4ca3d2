// Season history: archiving seasons into chains, reading them back,
// purging the oldest season when the area is full.
#include <algorithm>
#include <vector>

#include "franchise/franchise.h"
#include "league/franchise_state.h"
#include "league/neighbours.h"
#include "league_support.h"

namespace {

class History : public LeagueTest {
 protected:
  void SetUp() override {
    LeagueTest::SetUp();
    pregame_.assign(PREGAME_SIZE, 0);
    career_.assign(52116, 0);
    pregame_[PREGAME_OFFSET_GAME_MODE] = GAME_MODE_FRANCHISE;
    Pregame_SetRecord(pregame_.data());
    GMCareer_Attach(career_.data());
    SetYear(2004);
  }
  void TearDown() override {
    GMCareer_Detach();
    LeagueTest::TearDown();
  }
  void SetYear(i32 year) { WriteLE16(career_.data() + GMC_YEAR, static_cast<u16>(year)); }
  // A season of a hitter: games, at-bats, hits, home runs, doubles.
  static void HitterSeason(PlayerRecord* r, i32 games, i32 ab, i32 hits, i32 hr, i32 doubles) {
    PR_SetI16(r, PR_GAMES, games);
    PR_SetI16(r, PR_AT_BATS, ab);
    PR_SetI16(r, PR_HITS, hits);
    PR_SetI16(r, PR_HOME_RUNS, hr);
    PR_SetI16(r, PR_DOUBLES, doubles);
  }
  std::vector<u8> pregame_, career_;
};

TEST_F(History, ThreeSeasonsMakeAChainOldestFirst) {
  PlayerTable t;
  t.Add(1, 8, 3);
  t.Add(2, 1, 30);  // an All-Star side's pitcher is archived with team 30
  Load(t);
  StatsDB_ClearHistory();
  PlayerRecord* hitter = ById(1);
  PlayerRecord* pitcher = ById(2);
  const i32 years[] = {2004, 2005, 2006};
  for (i32 s = 0; s < 3; ++s) {
    SetYear(years[s]);
    HitterSeason(hitter, 150 + s, 600 + s, 180 + s, 70 + s, 40 + s);
    PR_SetI8(pitcher, PR_GAMES_PITCHED, 30 + s);
    PR_SetI8(pitcher, PR_WINS, 15 + s);
    PR_SetI16(pitcher, PR_INNINGS, 210 + s);
    ASSERT_EQ(StatsDB_ArchiveSeason(), 1);
  }
  EXPECT_EQ(StatsDB_CountHistoryEntries(hitter), 3);
  EXPECT_EQ(StatsDB_GetHistoryBattingItem(hitter, 16, 0), 2004);
  EXPECT_EQ(StatsDB_GetHistoryBattingItem(hitter, 16, 2), 2006);
  EXPECT_EQ(StatsDB_GetHistoryBattingItem(hitter, 16, 3), 0);
  EXPECT_EQ(StatsDB_GetHistoryBattingItem(hitter, 2, 1), 601);  // 600 at-bats fit in 10 bits
  EXPECT_EQ(StatsDB_GetHistoryBattingItem(hitter, 6, 0), 70);
  EXPECT_EQ(StatsDB_GetHistoryBattingItem(hitter, 1, 0), 0);    // no value
  EXPECT_EQ(StatsDB_GetHistoryPitchingItem(pitcher, 1, 2), 17);
  EXPECT_EQ(StatsDB_GetHistoryPitchingItem(pitcher, 6, 1), 211);
  EXPECT_EQ(StatsDB_GetHistoryPitchingItem(pitcher, 13, 1), 2005);
  EXPECT_EQ(StatsDB_GetHistoryPitchingItem(pitcher, 3, 1), 0);
  // The sums of the archived seasons and their count.
  EXPECT_EQ(PR_GetI16(hitter, PR_ARCH_AB_OR_WINS), 600 + 601 + 602);
  EXPECT_EQ(PR_GetI16(hitter, PR_ARCH_HR_OR_CG), 70 + 71 + 72);
  EXPECT_EQ(PR_GetI16(pitcher, PR_ARCH_AB_OR_WINS), 15 + 16 + 17);
  EXPECT_EQ(PR_GetI8(hitter, PR_ARCHIVED_SEASONS), 3);
  // The chain's newest entry and its team bits.
  const i32 last = StatsDB_GetLastHistoryIndex(pitcher);
  ASSERT_NE(last, 0);
  EXPECT_EQ(StatsDB_GetHistoryEntry(last)->bytes[19] & 0x1F, 30);
  EXPECT_EQ(StatsDB_GetHistoryEntry(0), nullptr);

  StatsDB_RemovePlayerHistory(hitter);
  EXPECT_EQ(StatsDB_CountHistoryEntries(hitter), 0);
  EXPECT_EQ(StatsDB_GetLastHistoryIndex(hitter), 0);
}

TEST_F(History, OnlyPlayersWhoPlayedOnALeagueSideAreArchived) {
  struct Case {
    i32 team, position, games;
    bool archived;
  };
  const Case cases[] = {
      {5, 8, 0, false},  // a hitter with no games
      {5, 1, 0, false},  // a pitcher with no games pitched
      {31, 8, 10, false},
      {-1, 8, 10, false},
      {29, 8, 10, true},
      {30, 1, 10, true},
  };
  PlayerTable t;
  for (i32 i = 0; i < 6; ++i) t.Add(i + 1, cases[i].position, cases[i].team);
  Load(t);
  StatsDB_ClearHistory();
  for (i32 i = 0; i < 6; ++i) {
    PlayerRecord* r = ById(i + 1);
    if (cases[i].position == 1) PR_SetI8(r, PR_GAMES_PITCHED, cases[i].games);
    else PR_SetI16(r, PR_GAMES, cases[i].games);
  }
  StatsDB_ArchiveSeason();
  for (i32 i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(StatsDB_CountHistoryEntries(ById(i + 1)), cases[i].archived ? 1 : 0);
    EXPECT_EQ(PR_GetI8(ById(i + 1), PR_ARCHIVED_SEASONS), cases[i].archived ? 1 : 0);
    EXPECT_EQ(PR_GetI16(ById(i + 1), PR_ARCH_GAMES), cases[i].archived ? cases[i].games : 0);
  }
}

TEST_F(History, KeptBitsSurviveTheWrite) {
  PlayerTable t;
  t.Add(1, 8, 3);
  Load(t);
  StatsDB_ClearHistory();
  u8* area = StatsDB_GetHistoryArea();
  // Entry 1 is the first free one; mark its kept bits.
  WriteLE16(area + 20 + 0, 0xE000);
  area[20 + 19] = 0xE0;
  PR_SetI16(ById(1), PR_GAMES, 5);
  StatsDB_ArchiveSeason();
  ASSERT_EQ(PR_GetI16(ById(1), PR_HISTORY_HEAD), 1);
  EXPECT_EQ(ReadLE16(area + 20), 0xE000);
  EXPECT_EQ(area[20 + 19], 0xE0 | 3);
}

TEST_F(History, AFullAreaForgetsTheOldestSeasonFirst) {
  // 2999 players with two seasons each fill entries 1-5998; one more
  // player with two seasons takes 5999 and then needs a purge.
  PlayerTable t;
  for (i32 i = 0; i < 1500; ++i) t.Add(i + 1, 8, i % 30);
  Load(t);
  StatsDB_ClearHistory();
  EXPECT_EQ(StatsDB_GetOldestHistoryYear(), 2004);
  for (i32 i = 0; i < 1500; ++i) PR_SetI16(ById(i + 1), PR_GAMES, 1);
  for (i32 year = 2004; year < 2008; ++year) {
    SetYear(year);
    ASSERT_EQ(StatsDB_ArchiveSeason(), 1);
  }
  // 6000 lines do not fit: the last player's 2007 line purged 2004 from
  // every chain.
  EXPECT_EQ(StatsDB_GetOldestHistoryYear(), 2005);
  for (i32 id : {1, 750, 1500}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(StatsDB_CountHistoryEntries(ById(id)), 3);
    EXPECT_EQ(StatsDB_GetHistoryBattingItem(ById(id), 16, 0), 2005);
    EXPECT_EQ(StatsDB_GetHistoryBattingItem(ById(id), 16, 2), 2007);
  }
}

// The oldest kept year is not saved: a load takes it from the area, so a
// value left from before the load cannot purge a young player's only
// season.
TEST_F(History, ALoadTakesTheOldestKeptYearFromTheArea) {
  // 1499 players with 2004-2007 and player 1500 with 2007 alone leave
  // entries 5998 and 5999 free.
  PlayerTable t;
  for (i32 i = 0; i < 1500; ++i) t.Add(i + 1, 8, i % 30);
  Load(t);
  StatsDB_ClearHistory();
  for (i32 i = 0; i < 1499; ++i) PR_SetI16(ById(i + 1), PR_GAMES, 1);
  for (i32 year = 2004; year < 2008; ++year) {
    SetYear(year);
    if (year == 2007) PR_SetI16(ById(1500), PR_GAMES, 1);
    ASSERT_EQ(StatsDB_ArchiveSeason(), 1);
  }
  ASSERT_EQ(StatsDB_GetOldestHistoryYear(), 2004);
  const StatsView* league = StatsDB_GetLeagueView();
  const std::vector<u8> table(league->header, league->header + StatsDB_GetImageSize());
  const std::vector<u8> area(StatsDB_GetHistoryArea(), StatsDB_GetHistoryArea() + STATS_HISTORY_AREA_SIZE);

  // Another franchise, further on, then the save above loaded over it.
  SetYear(2010);
  StatsDB_ClearHistory();
  ASSERT_EQ(StatsDB_GetOldestHistoryYear(), 2010);
  std::copy(area.begin(), area.end(), StatsDB_GetHistoryArea());
  StatsDB_LoadLeagueFromMemory(table.data(), static_cast<u32>(table.size()));
  EXPECT_EQ(StatsDB_GetOldestHistoryYear(), 2004);

  SetYear(2008);
  ASSERT_EQ(StatsDB_ArchiveSeason(), 1);
  EXPECT_EQ(StatsDB_CountHistoryEntries(ById(1500)), 2);
  EXPECT_EQ(StatsDB_GetHistoryBattingItem(ById(1500), 16, 0), 2007);
  EXPECT_EQ(StatsDB_GetHistoryBattingItem(ById(1), 16, 0), 2005);
}

// With no chain at all a load takes the current year.
TEST_F(History, ALoadWithNoChainTakesTheCurrentYear) {
  PlayerTable t;
  t.Add(1, 8, 3);
  SetYear(2006);
  Load(t);
  EXPECT_EQ(StatsDB_GetOldestHistoryYear(), 2006);
}

TEST_F(History, EntriesNoChainReachesAreReclaimedWhenPurgingCannotHelp) {
  PlayerTable t;
  t.Add(1, 8, 3);
  Load(t);
  StatsDB_ClearHistory();
  // Every entry in use but owned by nobody (a damaged area): the
  // allocation must neither loop nor fail.
  u8* area = StatsDB_GetHistoryArea();
  for (u32 i = 1; i < STATS_HISTORY_ENTRIES; ++i) WriteLE16(area + i * 20 + 2, 2004);
  PR_SetI16(ById(1), PR_GAMES, 3);
  EXPECT_EQ(StatsDB_ArchiveSeason(), 1);
  EXPECT_EQ(StatsDB_CountHistoryEntries(ById(1)), 1);
}

TEST_F(History, ADamagedChainCannotLoop) {
  PlayerTable t;
  t.Add(1, 8, 3);
  Load(t);
  StatsDB_ClearHistory();
  u8* area = StatsDB_GetHistoryArea();
  // Entries 1 and 2 point at each other.
  WriteLE16(area + 20, 2);
  WriteLE16(area + 22, 2004);
  WriteLE16(area + 40, 1);
  WriteLE16(area + 42, 2004);
  PR_SetI16(ById(1), PR_HISTORY_HEAD, 1);
  EXPECT_LE(StatsDB_CountHistoryEntries(ById(1)), static_cast<i32>(STATS_HISTORY_ENTRIES));
  StatsDB_PurgeOldestSeason();
  StatsDB_PurgeOldestSeason();
  StatsDB_PurgeOldestSeason();
  EXPECT_EQ(StatsDB_CountHistoryEntries(ById(1)), 0);
}

}  // namespace
