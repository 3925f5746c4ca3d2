// The All-Star vote and teams: the curve, the three scores worked by hand,
// the count of the ballot box, the teams built from the votes and the
// game's ballpark.
#include <set>
#include <vector>

#include "base/rand.h"
#include "franchise/career.h"
#include "franchise/franchise_records.h"
#include "frontend/pregame.h"
#include "league/gtdb.h"
#include "league/statsdb.h"
#include "roster/lineup_variant.h"
#include "season/allstar.h"
#include "season/day_state.h"
#include "season/season_select.h"
#include "season_support.h"

namespace {

// A season whose first half is 70 days and whole regular season 140 (h =
// 0.5): opening day April 1, the All-Star game (30 at 31) June 10, the
// last regular-season day August 19; today May 6, half the first half (x =
// 0.5).
class AllStarTest : public SeasonTest {
 protected:
  void SetUp() override {
    SeasonTest::SetUp();
    // Months count from zero here while days count from one, so 3, 1 is April 1 and 4, 6 is May 6.
    season_.Opening(3, 1).LastDay(7, 19).Today(4, 6);
    season_.Game(3, 1, 1300, 1, 2);
    // The entry's address is kept so that a test can turn the All-Star game into an ordinary one
    // by overwriting its two teams.
    allStarGame_ = season_.Game(5, 10, 1900, ALLSTAR_TEAM_AL, ALLSTAR_TEAM_NL);
    season_.Game(7, 19, 1300, 1, 2);
  }
  PlayerRecord& Hitter(i32 id, i32 position, i32 team, i32 overall = 80) {
    PlayerRecord& r = t_.Add(id, position, team);
    PR_SetI8(&r, PR_OVERALL, overall);
    return r;
  }
  PlayerRecord& Pitcher(i32 id, char role, i32 team, i32 overall = 80) {
    // A pitcher is a player at position 1 with a staff role on top; the role, 'S' or 'C', picks
    // which pitching formula scores him.
    PlayerRecord& r = Hitter(id, 1, team, overall);
    PR_SetI8(&r, PR_STAFF_ROLE, role);
    return r;
  }
  // Tests fill the table before this call. Once it is loaded, they read and change players through
  // StatsDB_FindPlayerById.
  void Start() {
    Load(t_);
    season_.Attach();
  }
  static i32 Votes(i32 id) { return PR_GetI16(StatsDB_FindPlayerById(id), PR_ALLSTAR_VOTES); }

  PlayerTable t_;
  SeasonFixture season_;
  u8* allStarGame_ = nullptr;
};

TEST_F(AllStarTest, TheCurveIsZeroBelowSevenTenthsThenAFourthPowerThenLinear) {
  // Both ends of each piece are covered: 0.7 to the fourth is 0.2401 and 0.9 to the fourth is
  // 0.6561. Above 1 the line climbs three for one, so 1.5 gives 1 + 3 x 0.5 = 2.5.
  const struct {
    f32 ratio, expected;
  } cases[] = {{0.69f, 0.0f}, {0.7f, 0.2401f}, {0.9f, 0.6561f}, {1.0f, 1.0f}, {1.5f, 2.5f}};
  for (const auto& c : cases) EXPECT_NEAR(AllStar_StatCurve(c.ratio), c.expected, 1e-5f) << c.ratio;
}

TEST_F(AllStarTest, TheAllStarDayIsTheFirstEntryOfTheNationalLeagueTeam) {
  Start();
  EXPECT_EQ(Season_GetAllStarDayNumber(), Calendar_DayNumber(allStarGame_));
  // With ordinary teams in the entry the schedule has no All-Star game left, and the answer is 0,
  // the same as with no season attached.
  allStarGame_[SCHEDULE_HOME_TEAM] = 3;
  allStarGame_[SCHEDULE_VISITOR_TEAM] = 4;
  EXPECT_EQ(Season_GetAllStarDayNumber(), 0);
  Season_Detach();
  EXPECT_EQ(Season_GetAllStarDayNumber(), 0);
}

// Overall 80 is worth 4.096 to a hitter and 8 to a pitcher at x = 0.5;
// the rest as each case says; the total is tripled.
TEST_F(AllStarTest, EachKindOfPlayerIsScoredByHisOwnFormula) {
  PlayerRecord& hitter = Hitter(1, 7, 1);
  PR_SetI16(&hitter, PR_HOME_RUNS, 25);  // 25 / (0.5 x 50): curve 1 -> 15
  PlayerRecord& moody = Hitter(2, 7, 1);
  PR_SetI16(&moody, PR_HOME_RUNS, 25);
  PR_SetI8(&moody, PR_TEAM_MOOD_B, 80);  // x 1.1
  PlayerRecord& starter = Pitcher(3, 'S', 1);
  // Wins and saves earn 100 times the square of their ratio before weighting: 5 of 10 gives 25,
  // and the closer's 10 of 25 gives 16.
  PR_SetI8(&starter, PR_WINS, 5);                // 5 / (0.5 x 20): 0.2 x 25 = 5
  PR_SetI16(&starter, PR_INNINGS, 45);           // above 0.7 x 162 x 0.5 x 0.5 = 28.35
  PR_SetI16(&starter, PR_EARNED_RUNS, 35);       // ERA 7: 0.3 x 144 = 43.2
  PR_SetI16(&starter, PR_STRIKEOUTS_PITCHED, 45);  // 1 an inning: 0.15 x 82.64 = 12.40
  PlayerRecord& shortStint = Pitcher(4, 'S', 1);
  PR_SetI8(&shortStint, PR_WINS, 5);
  PR_SetI16(&shortStint, PR_INNINGS, 28);  // below 28.35: no ERA or strikeout points
  // An ERA of 0 and 90 strikeouts would be worth a great deal, so a total of only 39 shows that
  // the innings limit shut both out.
  PR_SetI16(&shortStint, PR_EARNED_RUNS, 0);
  PR_SetI16(&shortStint, PR_STRIKEOUTS_PITCHED, 90);
  PlayerRecord& closer = Pitcher(5, 'C', 1);
  PR_SetI16(&closer, PR_INNINGS, 20);            // above 162 x 0.5 x 0.5 / 2.25 = 18
  PR_SetI16(&closer, PR_EARNED_RUNS, 20);        // ERA 9: 0.4 x 16 = 6.4
  PR_SetI8(&closer, PR_SAVES, 10);               // 10 / 25: 0.2 x 16 = 3.2
  PR_SetI16(&closer, PR_STRIKEOUTS_PITCHED, 20);  // 12.40
  Start();
  AllStar_ScoreAllPlayers();
  EXPECT_EQ(Votes(1), 57) << "3 x (4.096 + 15)";
  EXPECT_EQ(Votes(2), 63) << "3 x 19.096 x 1.1";
  // The votes are cut to a whole number, not rounded: 3 x 68.597 is 205.79 and gives 205. The
  // closer's 89.99 likewise gives 89.
  EXPECT_EQ(Votes(3), 205) << "3 x (8 + 5 + 43.2 + 12.397)";
  EXPECT_EQ(Votes(4), 39) << "3 x (8 + 5)";
  EXPECT_EQ(Votes(5), 89) << "3 x (8 + 6.4 + 3.2 + 12.397)";
}

TEST_F(AllStarTest, TheSeasonLengthPicksTheColumnOfExpectations) {
  // Home runs equal to half the column's full-season figure earn the same
  // 57 votes in every length (162 games take the last column).
  const struct {
    // Each figure is half of its column's full-season number, 4 of 8 up to 25 of 50, because half
    // of the first half has been played. The ratio is then 1 in every row.
    i32 games, homeRuns;
  } cases[] = {{10, 4}, {20, 6}, {40, 10}, {80, 15}, {120, 20}, {162, 25}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.games);
    // Every round starts from an empty table, since player 1 is added again each time.
    t_ = PlayerTable{};
    PR_SetI16(&Hitter(1, 7, 1), PR_HOME_RUNS, c.homeRuns);
    season_.GamesPerTeam(c.games);
    Start();
    AllStar_ScoreAllPlayers();
    EXPECT_EQ(Votes(1), 57);
    Season_Detach();
  }
}

TEST_F(AllStarTest, VotesOnlyGrowAndStopAfterTheAllStarDay) {
  PR_SetI16(&Hitter(1, 7, 1), PR_HOME_RUNS, 25);
  // Without any home runs this hitter scores 3 x 4.096, about 12, far below the 300 votes he
  // already has.
  PR_SetI16(&Hitter(2, 7, 1), PR_ALLSTAR_VOTES, 300);
  Start();
  AllStar_ScoreAllPlayers();
  EXPECT_EQ(Votes(2), 300) << "a lower score leaves the votes";
  // Twice the home runs would raise his score, so votes that stay at 57 show that neither the
  // scoring nor the count touched him.
  PR_SetI16(StatsDB_FindPlayerById(1), PR_HOME_RUNS, 50);
  SeasonFixture_Date(season_.Record() + SEASON_TODAY, 5, 11, 0);  // the day after the game
  AllStar_ScoreAllPlayers();
  gSeasonDay.voteStep = 1;
  // Sixty frames are twice what a full count needs, so the count has every chance to change the
  // votes.
  for (int frame = 0; frame < 60; ++frame) AllStar_CountVotesStep();
  EXPECT_EQ(Votes(1), 57);
}

TEST_F(AllStarTest, AScheduleWithoutAnAllStarGameScoresNobody) {
  PR_SetI16(&Hitter(1, 7, 1), PR_HOME_RUNS, 25);
  Start();
  allStarGame_[SCHEDULE_HOME_TEAM] = 3;
  allStarGame_[SCHEDULE_VISITOR_TEAM] = 4;
  AllStar_ScoreAllPlayers();
  gSeasonDay.voteStep = 1;
  // This counter misses the call that finishes the count, hence the + 1 below; the limit of 100
  // keeps a count that never ends from hanging the test.
  i32 frames = 0;
  while (!AllStar_CountVotesStep() && frames < 100) ++frames;
  EXPECT_EQ(frames + 1, 30) << "the count still completes";
  EXPECT_EQ(Votes(1), 0);
}

TEST_F(AllStarTest, TopScoresAreDrawnInto450To499) {
  // 200 home runs against an expected 25 are a ratio of 8, which the curve turns into 22, or 3 x
  // 15 x 22 = 990 votes before the draw replaces them.
  for (i32 id = 1; id <= 20; ++id) PR_SetI16(&Hitter(id, 7, 1, 100), PR_HOME_RUNS, 200);
  Start();
  // A fixed seed makes the drawn votes the same on every run.
  Rand_Seed(&gRandSecond, 7);
  AllStar_ScoreAllPlayers();
  std::set<i32> seen;
  for (i32 id = 1; id <= 20; ++id) {
    EXPECT_GE(Votes(id), 450);
    EXPECT_LE(Votes(id), 499);
    seen.insert(Votes(id));
  }
  EXPECT_GT(seen.size(), 1u) << "the best are ordered partly by chance";
}

TEST_F(AllStarTest, TheCountTakesThirtyFramesKeepsTheHighestScoreAndSortsByVotes) {
  // An outfielder of each league (rows 5, 6, 7 and 9 and 11 take him), a
  // starter counted with the starters' formula and a hurt player skipped.
  PR_SetI16(&Hitter(1, 8, 1), PR_HOME_RUNS, 25);
  PR_SetI16(&Hitter(2, 8, 20), PR_HOME_RUNS, 25);
  PlayerRecord& starter = Pitcher(3, 'S', 20);
  PR_SetI8(&starter, PR_WINS, 5);
  // 28 innings stay below the starters' limit, so only his rating and wins count: 3 x (8 + 5) =
  // 39.
  PR_SetI16(&starter, PR_INNINGS, 28);
  PlayerRecord& hurt = Hitter(4, 8, 1);
  PR_SetI16(&hurt, PR_HOME_RUNS, 25);
  PR_SetI8(&hurt, PR_INJURY_DAYS, 3);
  Hitter(5, 2, 1, 90);  // 3 x 0.2 x 100 x 0.9^4 x 0.5 = 19.7
  Start();
  // Step 1 starts a count; the loop below then makes one call for each frame.
  gSeasonDay.voteStep = 1;
  i32 frames = 1;
  while (!AllStar_CountVotesStep()) ASSERT_LT(++frames, 100);
  EXPECT_EQ(frames, 30) << "one group of one league a frame";
  EXPECT_EQ(Votes(1), 57);
  EXPECT_EQ(Votes(2), 57);
  EXPECT_EQ(Votes(3), 39) << "row 8's starter formula beats row 11's hitter score";
  EXPECT_EQ(Votes(4), 57) << "row 11 takes every player of the league, hurt or not";
  EXPECT_EQ(AllStar_CountVotesStep(), 1) << "a finished count stays finished";
  std::vector<i32> order;
  // The count leaves the view sorted by votes. The three players with 57 may come in any order, so
  // only the last two places are checked.
  for (const i32 id : SlotIds()) order.push_back(id);
  ASSERT_EQ(order.size(), 5u);
  EXPECT_EQ(order[3], 3) << "39 votes after the three of 57";
  EXPECT_EQ(order[4], 5) << "the catcher's 19 votes from his rating alone: last";
}

TEST_F(AllStarTest, TheBallotBoxWaitsNinetyFramesShowsItsTextAndOpensTheUsersLeague) {
  Start();
  Season_SetSideTeam(0, 20);
  char text[256] = {};
  // The text depends on the date: today is May 6 here, before the game, and the second request
  // comes after the date has moved to June 11.
  Season_AllStarVoteProgress(4, 0, text);
  EXPECT_STREQ(text, "Collecting votes for this year's All-Star team!");
  SeasonFixture_Date(season_.Record() + SEASON_TODAY, 5, 11, 0);
  Season_AllStarVoteProgress(4, 0, text);
  EXPECT_STREQ(text, "Computing All-Star vote totals!");
  Season_AllStarVoteProgress(0, 0, nullptr);
  Season_AllStarVoteProgress(1, 0, nullptr);
  // 7 is no league's number, so finding it unchanged after the delay proves that the box has not
  // opened a league yet.
  gSeasonDay.allStarLeague = 7;
  for (int frame = 0; frame < 90; ++frame) Season_AllStarVoteProgress(2, 0, nullptr);
  EXPECT_EQ(gSeasonDay.allStarLeague, 7u) << "the delay: nothing counted yet";
  EXPECT_EQ(gSeasonDay.voteStep, 1);
  // The thirty frames after the delay are one full count; its end sets the step back to 0 and
  // chooses the league from the team on side 0.
  for (int frame = 0; frame < 30; ++frame) Season_AllStarVoteProgress(2, 0, nullptr);
  EXPECT_EQ(gSeasonDay.voteStep, 0);
  EXPECT_EQ(gSeasonDay.allStarLeague, 1u) << "team 20 plays in the American League";
}

// The sample league outside a season: the leagues' best by overall rating.
class AllStarTeamTest : public LeagueTest {
 protected:
  void SetUp() override {
    LeagueTest::SetUp();
    LoadTables(SampleLeague());
  }
  // The copies of the side, in the block's order.
  static std::vector<PlayerRecord*> Copies(i32 side) {
    std::vector<PlayerRecord*> out;
    // The copies live in the game view, so it is made current for the walk and the caller's view
    // is put back afterwards.
    StatsView* saved = StatsDB_GetCurrentView();
    StatsDB_SetCurrentView(StatsDB_GetGameView());
    for (u32 i = 0; i < StatsDB_GetGTDBCount(); ++i) {
      PlayerRecord* r = StatsDB_GetRecordByIndex(static_cast<i32>(i));
      if (PR_GetI8(r, PR_GAME_SIDE) == side) out.push_back(r);
    }
    StatsDB_SetCurrentView(saved);
    return out;
  }
};

TEST_F(AllStarTeamTest, EachSideTakesTwentyFiveOfItsLeagueInTheRostersOrder) {
  for (const i32 code : {30, 31}) {
    SCOPED_TRACE(code);
    // Both rounds build on side 1, so the first league's copies have to go or the second round
    // would find fifty players.
    StatsDB_ClearGTDB();
    AllStar_BuildTeam(1, code);
    const std::vector<PlayerRecord*> team = Copies(1);
    ASSERT_EQ(team.size(), 25u);
    std::set<i32> ids;
    i32 rotation = 0, batters = 0;
    for (size_t k = 0; k < team.size(); ++k) {
      const PlayerRecord* copy = team[k];
      const PlayerRecord* origin = StatsDB_GetGTDBOrigin(copy);
      ASSERT_NE(origin, nullptr);
      EXPECT_EQ(PR_GetI8(copy, PR_TEAM), code);
      // The copy carries the All-Star team's code, while its origin still has the player's own
      // club, and that club's league must match the code.
      EXPECT_EQ(TeamDB_GetTeam(PR_GetI8(origin, PR_TEAM))[TR_LEAGUE] == 'N', code == 30);
      ids.insert(PR_GetI16(copy, PR_PLAYER_ID));
      const i32 position = PR_GetI8(copy, PR_POSITION);
      // The 25 come in a fixed order: positions 2 to 6, three outfielders, nine pitchers of whom
      // the first two are starters, then eight more position players. 5 + 3 + 9 + 8 = 25.
      if (k < 5) {
        EXPECT_EQ(position, static_cast<i32>(k) + 2);
      } else if (k < 8) {
        EXPECT_TRUE(position >= 7 && position <= 9);
      } else if (k < 17) {
        EXPECT_EQ(position, 1);
        if (k < 10) {
          EXPECT_EQ(PR_GetChar(copy, PR_STAFF_ROLE), 'S');
        }
      } else {
        EXPECT_NE(position, 1);
      }
      if (PR_GetI8(copy, PR_ROTATION_SLOT) > 0) ++rotation;
      if (LineupVariant_GetOrder(copy, 1, 1) > 0) ++batters;
    }
    EXPECT_EQ(ids.size(), 25u) << "nobody twice";
    EXPECT_GE(rotation, 2) << "a rotation was built";
    EXPECT_EQ(batters, 9) << "a lineup with a designated hitter was built";
  }
  StatsDB_ClearGTDB();
}

TEST_F(AllStarTeamTest, ALeagueWithoutAHealthyShortstopFieldsTwentyFour) {
  StatsView* v = StatsDB_GetLeagueView();
  for (StatsSlot* s = v->first; s <= v->last; ++s) {
    PlayerRecord* r = StatsDB_GetSlotRecord(v, s);
    const i32 team = PR_GetI8(r, PR_TEAM);
    // Teams 0 to 15 are the National League, so every shortstop that code 30 could choose is hurt.
    if (PR_GetI8(r, PR_POSITION) == 6 && team >= 0 && team < 16) PR_SetI8(r, PR_INJURY_DAYS, 5);
  }
  StatsDB_ClearGTDB();
  AllStar_BuildTeam(0, 30);
  const std::vector<PlayerRecord*> team = Copies(0);
  // The empty place is not filled by another player, so the team is one short.
  EXPECT_EQ(team.size(), 24u);
  for (const PlayerRecord* r : team) EXPECT_EQ(PR_GetI8(r, PR_INJURY_DAYS), 0);
  StatsDB_ClearGTDB();
}

TEST_F(AllStarTeamTest, TheBallparkFollowsTheFranchiseYearAndTheHostLeague) {
  std::vector<u8> pregame(PREGAME_SIZE, 0), career(GMCAREER_RECORD_SIZE, 0);
  Pregame_SetRecord(pregame.data());
  EXPECT_EQ(Season_PickAllStarBallpark(0), 7) << "outside a franchise the year counts as 2004";
  pregame[PREGAME_OFFSET_GAME_MODE] = GAME_MODE_FRANCHISE;
  GMCareer_Attach(career.data());
  Rand_Seed(&gRandSecond, 11);
  // 2004 and 2005 have fixed parks whichever league hosts. Later years draw from the host league's
  // parks, 0 to 15 for the National League and 16 to 29 for the other.
  const struct {
    i32 year, nationalHosts, low, high;
  } cases[] = {{2004, 1, 7, 7}, {2004, 0, 7, 7}, {2005, 0, 22, 22}, {2006, 1, 0, 15}, {2007, 0, 16, 29}, {2010, 1, 0, 15}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.year);
    WriteLE16(career.data() + GMC_YEAR, static_cast<u16>(c.year));
    std::set<i32> parks;
    // 200 draws are enough for each of up to sixteen parks to turn up, and the fixed seed keeps
    // the result the same on every run.
    for (int draw = 0; draw < 200; ++draw) {
      const i32 park = Season_PickAllStarBallpark(c.nationalHosts);
      EXPECT_GE(park, c.low);
      EXPECT_LE(park, c.high);
      parks.insert(park);
    }
    EXPECT_EQ(static_cast<i32>(parks.size()), c.high - c.low + 1) << "every park of the league is drawn";
  }
  // The career and pregame records are local vectors, so both are detached before they go out of
  // scope and leave dangling pointers behind.
  GMCareer_Detach();
  Pregame_SetRecord(nullptr);
}

}  // namespace
