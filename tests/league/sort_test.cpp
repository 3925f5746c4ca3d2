// Sorting the current view, ranks, leaders and qualification.
#include "league/gtdb.h"
#include "league_support.h"
#include "playoffs_fixture.h"

class StatsSort : public LeagueTest {};

namespace {

void SetPitching(PlayerRecord& r, i32 innings, i32 er) {
  PR_SetI16(&r, PR_INNINGS, innings);
  PR_SetI16(&r, PR_EARNED_RUNS, er);
}

}  // namespace

TEST_F(StatsSort, IntegerTiesGoByIdInBothDirections) {
  PlayerTable t;
  for (i32 id : {5, 9, 2, 7}) PR_SetI16(&t.Add(id, 3, 0), PR_HOME_RUNS, id == 7 ? 30 : 10);
  Load(t);
  StatsDB_SortByField(StatField::HOME_RUNS);
  EXPECT_EQ(SlotIds(), (std::vector<i32>{7, 9, 5, 2}));
  StatsDB_SortByFieldReverse(StatField::HOME_RUNS);
  EXPECT_EQ(SlotIds(), (std::vector<i32>{2, 5, 9, 7}));
}

TEST_F(StatsSort, PositionOrderPutsPitchersLastStartersFirst) {
  PlayerTable t;
  PR_SetI8(&t.Add(1, 1, 0), PR_STAFF_ROLE, 'C');
  PR_SetI8(&t.Add(2, 3, 0), PR_OVERALL, 70);
  PR_SetI8(&t.Add(3, 2, 0), PR_OVERALL, 60);
  PR_SetI8(&t.Add(4, 1, 0), PR_STAFF_ROLE, 'S');
  PR_SetI8(&t.Add(5, 3, 0), PR_OVERALL, 80);
  PR_SetI8(&t.Add(6, 1, 0), PR_STAFF_ROLE, 'M');
  Load(t);
  StatsDB_SortByField(StatField::POSITION);
  EXPECT_EQ(SlotIds(), (std::vector<i32>{3, 5, 2, 4, 6, 1}));
}

TEST_F(StatsSort, SmallViewsStayAsTheyAre) {
  PlayerTable t;
  t.Add(4, 3, 0);
  Load(t);
  StatsDB_SortByField(StatField::PLAYER_ID);
  EXPECT_EQ(SlotIds(), (std::vector<i32>{4}));
  StatsDB_SetCurrentView(StatsDB_GetGameView());
  StatsDB_SortByField(StatField::PLAYER_ID);  // empty: nothing to do
  EXPECT_EQ(StatsDB_GetCurrentView()->last + 1, StatsDB_GetCurrentView()->first);
  StatsDB_SetCurrentView(StatsDB_GetLeagueView());
}

// The sort takes its slots from the view: a copy added to the game table
// after the view was built is not sorted into it.
TEST_F(StatsSort, TheViewsSlotsAreSortedNotTheTablesCount) {
  PlayerTable t;
  for (i32 id = 1; id <= 5; ++id) PR_SetI16(&t.Add(id, 3, 0), PR_HOME_RUNS, 10 + id);
  // extra copy's home runs: above and below the others
  for (i32 extra : {99, 0}) {
    SCOPED_TRACE(extra);
    PR_SetI16(&t.records[3], PR_HOME_RUNS, extra);
    Load(t);
    StatsDB_SetCurrentView(StatsDB_GetLeagueView());
    // Five copies once, so the slot list holds five slots.
    StatsDB_ClearGTDB();
    for (i32 id = 1; id <= 5; ++id) StatsDB_AddToGTDB(0, ById(id));
    StatsDB_BuildGTDB(-1, -1);
    StatsDB_SetCurrentView(StatsDB_GetLeagueView());
    // Then three, and a fourth added after the view was built.
    StatsDB_ClearGTDB();
    for (i32 id = 1; id <= 3; ++id) StatsDB_AddToGTDB(0, ById(id));
    StatsDB_BuildGTDB(-1, -1);
    StatsDB_SetCurrentView(StatsDB_GetLeagueView());
    StatsDB_AddToGTDB(0, ById(4));
    StatsDB_SetCurrentView(StatsDB_GetGameView());
    ASSERT_EQ(StatsDB_GetCurrentView()->last - StatsDB_GetCurrentView()->first + 1, 3);
    StatsDB_SortByField(StatField::HOME_RUNS);
    EXPECT_EQ(SlotIds(), (std::vector<i32>{3, 2, 1}));
    StatsDB_SortByFieldReverse(StatField::HOME_RUNS);
    EXPECT_EQ(SlotIds(), (std::vector<i32>{1, 2, 3}));
    StatsDB_SetCurrentView(StatsDB_GetLeagueView());
  }
}

// The last-name order of the shortened name (2) and the lineup partner's
// name (246): from the character after the first blank, greatest first,
// then the higher player id.
TEST_F(StatsSort, LastNameOrderOfShortenedAndPartnerNames) {
  PlayerTable t;
  // id -> partner of variant 0 (-1 none)
  const struct { i32 id, partner; } players[] = {{1, 7}, {2, 9}, {3, -1}, {4, 8}, {7, -1}, {8, -1}, {9, -1}};
  for (const auto& p : players) {
    PlayerRecord& r = t.Add(p.id, 5, 0);
    for (u32 v = 0; v < 4; ++v) PR_SetI16(&r, PR_PARTNER + 2 * v, p.partner);
  }
  PR_SetText(&t.records[0], PR_NAME, 24, "Abel Zorn");
  PR_SetText(&t.records[1], PR_NAME, 24, "Cyd Moss");
  PR_SetText(&t.records[3], PR_NAME, 24, "Bo Abbott");
  Load(t);
  gSeasonDay.lineupVariantSelector = 0;
  // field -> ids after SortByField (reverse: the other way round)
  const struct { i32 field; std::vector<i32> ids; } cases[] = {
      {2, {1, 2, 9, 8, 7, 3, 4}},    // Zorn, Moss, Last9 ... Last3, Abbott
      {246, {2, 4, 1, 9, 8, 7, 3}},  // Last9, Last8, Last7, then " - " by id
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    StatsDB_SortByField(StatField(c.field));
    EXPECT_EQ(SlotIds(), c.ids);
    StatsDB_SortByFieldReverse(StatField(c.field));
    EXPECT_EQ(SlotIds(), std::vector<i32>(c.ids.rbegin(), c.ids.rend()));
  }
}

// Qualified earned-run average: lowest first, non-qualified (999990) last.
TEST_F(StatsSort, QualifiedEraLowestFirst) {
  PlayerTable t;
  SetPitching(t.Add(1, 1, 0), 200, 60);  // 2.700
  SetPitching(t.Add(2, 1, 0), 100, 10);  // too few innings for 150 games
  SetPitching(t.Add(3, 1, 0), 180, 40);  // 2.000
  SetPitching(t.Add(4, 1, -1), 300, 30); // free agent
  Load(t, 150);
  EXPECT_EQ(StatsDB_GetPlayerField(ById(1), StatField::QUALIFIED_ERA), 2700);
  EXPECT_EQ(StatsDB_GetPlayerField(ById(2), StatField::QUALIFIED_ERA), 999990);
  StatsDB_SortByField(StatField::QUALIFIED_ERA);
  EXPECT_EQ(SlotIds(), (std::vector<i32>{3, 1, 2, 4}));
  EXPECT_EQ(StatsDB_FindLeagueLeader(StatField::QUALIFIED_ERA, 0, 1, nullptr, nullptr), ById(3));
  EXPECT_EQ(StatsDB_FindLeagueLeader(StatField::QUALIFIED_ERA, 0, 1, ById(3), nullptr), ById(1));
  EXPECT_EQ(StatsDB_FindLeagueLeader(StatField::QUALIFIED_ERA, 0, 0, nullptr, nullptr), nullptr);
  EXPECT_EQ(StatsDB_GetLeagueRank(ById(1), StatField::QUALIFIED_ERA, 1), 2);
}

TEST_F(StatsSort, LeadersAndRanks) {
  PlayerTable t;
  PR_SetI16(&t.Add(1, 8, 0), PR_HOME_RUNS, 20);
  PR_SetI16(&t.Add(2, 3, 3), PR_HOME_RUNS, 30);
  PR_SetI16(&t.Add(3, 8, 20), PR_HOME_RUNS, 40);  // other league
  PR_SetI16(&t.Add(4, 8, 3), PR_HOME_RUNS, 30);   // ties 2: the first in table order leads
  Load(t);
  EXPECT_EQ(StatsDB_FindLeagueLeader(StatField::HOME_RUNS, 0, 1, nullptr, nullptr), ById(2));
  EXPECT_EQ(StatsDB_FindLeagueLeader(StatField::HOME_RUNS, 8, 1, nullptr, nullptr), ById(4));
  EXPECT_EQ(StatsDB_FindLeagueLeader(StatField::HOME_RUNS, 0, 0, nullptr, nullptr), ById(3));
  EXPECT_EQ(StatsDB_GetLeagueRank(ById(1), StatField::HOME_RUNS, 1), 3);
  EXPECT_EQ(StatsDB_GetLeagueRank(ById(3), StatField::HOME_RUNS, 1), 1);  // need not be of that league
  EXPECT_EQ(StatsDB_GetTeamRank(ById(4), StatField::HOME_RUNS), 1);
  EXPECT_EQ(StatsDB_GetTeamRank(ById(1), StatField::HOME_RUNS), 1);
}

// 400 at-bats, 50 walks and 5 hit-by-pitch against 3.098 x 150 = 464.7.
TEST_F(StatsSort, BattingQualificationThreshold) {
  PlayerTable t;
  for (i32 walks : {50, 60}) {
    PlayerRecord& r = t.Add(walks, 6, 2);
    PR_SetI16(&r, PR_AT_BATS, 400);
    PR_SetI16(&r, PR_WALKS, walks);
    PR_SetI8(&r, PR_HIT_BY_PITCH, 5);
  }
  Load(t, 150);
  EXPECT_EQ(StatsDB_IsBattingQualified(ById(50), StatField::BATTING_AVERAGE), 0);
  EXPECT_EQ(StatsDB_IsBattingQualified(ById(60), StatField::BATTING_AVERAGE), 1);
  EXPECT_EQ(StatsDB_IsBattingQualified(ById(50), StatField::HOME_RUNS), 1);  // stored: always
  PR_SetI8(ById(60), PR_TEAM, -1);
  EXPECT_EQ(StatsDB_IsBattingQualified(ById(60), StatField::HOME_RUNS), 0);
}

TEST_F(StatsSort, PitchingQualification) {
  PlayerTable t;
  PlayerRecord& p = t.Add(1, 1, 4);
  PR_SetI16(&p, PR_INNINGS, 149);
  PR_SetI8(&p, PR_EXTRA_OUTS, 2);  // 449 outs
  t.Add(2, 4, 4);
  Load(t, 150);
  // 300 outs x 100 per game at nine innings: 449 x 100 < 300 x 150.
  EXPECT_EQ(StatsDB_IsPitchingQualified(ById(1), StatField::ERA), 0);
  PR_SetI8(ById(1), PR_EXTRA_OUTS, 0);
  PR_SetI16(ById(1), PR_INNINGS, 150);
  EXPECT_EQ(StatsDB_IsPitchingQualified(ById(1), StatField::ERA), 1);
  EXPECT_EQ(StatsDB_IsPitchingQualified(ById(2), StatField(110)), 0);  // career fields: pitchers only
  EXPECT_EQ(StatsDB_IsPitchingQualified(ById(2), StatField::BLOWN_SAVES), 1);
  // Stand-alone playoffs under way: only seeded teams qualify.
  PlayoffsFixture playoffs({5, 20});
  PlayoffsFixture::PlayoffMode(true);
  playoffs.Current(0);
  EXPECT_EQ(StatsDB_IsPitchingQualified(ById(1), StatField::ERA), 0);
  // Before the first playoff game the season's 162 games count.
  playoffs.Current(-1);
  EXPECT_EQ(StatsDB_IsPitchingQualified(ById(1), StatField::ERA), 0);
  PR_SetI16(ById(1), PR_INNINGS, 162);
  EXPECT_EQ(StatsDB_IsPitchingQualified(ById(1), StatField::ERA), 1);
  PlayoffsFixture::PlayoffMode(false);
}

TEST_F(StatsSort, LongSortsKeepSoundRunning) {
  PlayerTable t;
  for (i32 id = 1; id <= 600; ++id) PR_SetI16(&t.Add(id, 3, 0), PR_HITS, (id * 37) % 101);
  Load(t);
  gStatsSortSteps[0] = 0;
  StatsDB_SortByField(StatField::HITS);
  // 600 records take 300 + 599 passes: no update yet, the count carries over.
  EXPECT_EQ(gStatsSortSteps[0], 899u);
  StatsDB_SortByField(StatField::HITS);
  EXPECT_EQ(gStatsSortSteps[0], 899u * 2 - 1001u);
  const std::vector<i32> ids = SlotIds();
  for (size_t i = 1; i < ids.size(); ++i) {
    const i32 a = PR_GetI16(ById(ids[i - 1]), PR_HITS), b = PR_GetI16(ById(ids[i]), PR_HITS);
    ASSERT_TRUE(a > b || (a == b && ids[i - 1] > ids[i])) << i;
  }
}

// While a game is on, ranks up to 6 come from the league's best values kept
// for the game; every one equals the full count's, ties and the ERA's
// lower-is-better order included.
TEST_F(StatsSort, RanksUpToSixDuringAGameMatchTheFullCount) {
  PlayerTable t;
  const i32 homeRuns[] = {12, 30, 7, 30, 25, 0, 41, 12, 19, 30, 3, 25, 8};
  for (i32 i = 0; i < 13; ++i) {
    PlayerRecord& r = t.Add(i + 1, i % 4 == 0 ? 1 : 6, i < 10 ? i % 3 : 20);
    PR_SetI16(&r, PR_HOME_RUNS, homeRuns[i]);
    PR_SetI16(&r, PR_AT_BATS, 480 + 7 * i);
    PR_SetI16(&r, PR_HITS, 120 + 3 * homeRuns[i]);
    PR_SetI16(&r, PR_INNINGS, 150 + 3 * homeRuns[i]);
    PR_SetI16(&r, PR_EARNED_RUNS, 40 + homeRuns[(i + 5) % 13]);
  }
  Load(t);
  std::vector<PlayerRecord*> league;
  for (i32 id = 1; id <= 13; ++id) league.push_back(ById(id));
  StatsDB_BuildGTDB(0, 1);
  ASSERT_EQ(StatsDB_GetCurrentView(), StatsDB_GetGameView());
  for (StatField f : {StatField::HOME_RUNS, StatField::QUALIFIED_AVERAGE, StatField::QUALIFIED_ERA})
    for (PlayerRecord* r : league)
      for (int lg : {0, 1})
        for (i32 cap : {1, 3, 6}) {
          SCOPED_TRACE(testing::Message() << StatField_Id(f) << " id " << PR_GetI16(r, PR_PLAYER_ID) << " league "
                                          << lg << " cap " << cap);
          const i32 full = StatsDB_GetLeagueRank(r, f, lg);
          EXPECT_EQ(StatsDB_GetLeagueRankUpTo(r, f, lg, cap), full < cap ? full : cap);
        }
  StatsDB_EndGTDB(0);
}

// The kept values follow the league: a game's copies written back, the
// season record's presence and a team's games played (the qualified
// fields' threshold), and a reload.
TEST_F(StatsSort, RanksKeptForAGameFollowTheLeaguesChanges) {
  PlayerTable t;
  for (i32 id = 1; id <= 4; ++id) {
    PlayerRecord& r = t.Add(id, 6, id - 1);
    PR_SetI16(&r, PR_HOME_RUNS, 10 * id);  // 4 leads, 1 is fourth
    PR_SetI16(&r, PR_AT_BATS, 400 + 20 * id);
    PR_SetI16(&r, PR_HITS, id == 3 ? 200 : 100 + 10 * id);
  }
  Load(t);
  auto league = [](i32 id) { return StatsDB_FindLeaguePlayerById(id); };
  StatsDB_BuildGTDB(0, 1);
  PlayerRecord* copy = StatsDB_FindGTDBCopy(league(1));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(StatsDB_GetLeagueRankUpTo(copy, StatField::HOME_RUNS, 1, 6), 4);
  PR_SetI16(copy, PR_HOME_RUNS, 45);  // the copy leads; the league's record is unchanged
  EXPECT_EQ(StatsDB_GetLeagueRankUpTo(copy, StatField::HOME_RUNS, 1, 6), 1);
  EXPECT_EQ(StatsDB_GetLeagueRankUpTo(league(4), StatField::HOME_RUNS, 1, 6), 1);
  StatsDB_EndGTDB(1);
  StatsDB_BuildGTDB(2, 3);
  EXPECT_EQ(StatsDB_GetLeagueRankUpTo(league(4), StatField::HOME_RUNS, 1, 6), 2);

  // Outside a season every threshold is 3.1 x 162 (502): nobody qualifies.
  // In one, 3.1 x 150 = 465: only 4 (480) does; at 140 games for 3's club
  // (434), 3 (460, the best average) does too.
  EXPECT_EQ(StatsDB_GetLeagueRankUpTo(league(3), StatField::QUALIFIED_AVERAGE, 1, 6), 1);
  SeasonFixture season;
  season.Attach();
  EXPECT_EQ(StatsDB_GetLeagueRankUpTo(league(3), StatField::QUALIFIED_AVERAGE, 1, 6), 2);
  WriteLE16(TeamDB_GetTeam(2) + TR_GAMES, 140);
  EXPECT_EQ(StatsDB_GetLeagueRankUpTo(league(4), StatField::QUALIFIED_AVERAGE, 1, 6), 2);
  Season_Detach();

  PlayerRecord* copy4 = StatsDB_FindGTDBCopy(league(4));
  ASSERT_NE(copy4, nullptr);
  PlayerTable other;
  PR_SetI16(&other.Add(9, 6, 0), PR_HOME_RUNS, 99);
  PR_SetI16(&other.Add(10, 6, 1), PR_HOME_RUNS, 98);
  Load(other);
  EXPECT_EQ(StatsDB_GetLeagueRankUpTo(copy4, StatField::HOME_RUNS, 1, 6), 3);  // 40 behind 99 and 98
  StatsDB_EndGTDB(0);
}
