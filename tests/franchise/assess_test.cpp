// The season's verdict on the players' attitudes: the club's step by its
// win fraction and payroll, each player's playing time, performance and
// seasons with the club, the clamps, and the playoffs' step.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/rand.h"
#include "franchise/assess.h"
#include "franchise/franchise_log.h"
#include "franchise/payroll.h"
#include "season/team_assessment.h"
#include "league/statsdb.h"
#include "money_fixture.h"
#include "playoffs_fixture.h"
#include "season/series.h"
#include "season/season_record.h"

namespace assess_test {

constexpr i32 USER_TEAM = 5;

struct Line {
  i32 position, age, atBats, walks, hbp, runs, rbi, hits;
  i32 innings, earnedRuns, wins, losses, saves, gamesPitched, years;
  i32 content, loyalty;          // at the start
  i32 wantContent, wantLoyalty;  // after the regular season's step
};

class AssessTest : public MoneyTest {
 public:
  // Each line a player of club 0, which played no game (no club step).
  void LoadLines(const std::vector<Line>& lines, i32 games) {
    PlayerTable t;
    for (size_t i = 0; i < lines.size(); ++i) {
      const Line& l = lines[i];
      PlayerRecord& r = Paid(t, static_cast<i32>(i) + 1, 0, 10);
      PR_SetI8(&r, PR_POSITION, l.position);
      PR_SetI8(&r, PR_AGE, l.age);
      PR_SetI16(&r, PR_AT_BATS, l.atBats);
      PR_SetI16(&r, PR_WALKS, l.walks);
      PR_SetI8(&r, PR_HIT_BY_PITCH, l.hbp);
      PR_SetI16(&r, PR_RUNS, l.runs);
      PR_SetI16(&r, PR_RBI, l.rbi);
      PR_SetI16(&r, PR_HITS, l.hits);
      PR_SetI16(&r, PR_INNINGS, l.innings);
      PR_SetI16(&r, PR_EARNED_RUNS, l.earnedRuns);
      PR_SetI8(&r, PR_WINS, l.wins);
      PR_SetI8(&r, PR_LOSSES, l.losses);
      PR_SetI8(&r, PR_SAVES, l.saves);
      PR_SetI8(&r, PR_GAMES_PITCHED, l.gamesPitched);
      PR_SetI8(&r, PR_YEARS_WITH_CLUB, l.years);
      PR_SetI8(&r, PR_TEAM_MOOD_A, l.content);
      PR_SetI8(&r, PR_TEAM_MOOD_B, l.loyalty);
    }
    Load(t);
    for (i32 c = 0; c < 30; ++c) SetRecord(c, 0, 0);
    WriteLE32(Season_GetRecord() + SEASON_GAMES_PER_TEAM, static_cast<u32>(games));
  }
  static PlayerRecord* P(i32 id) { return StatsDB_FindPlayerById(id); }
};

TEST_F(AssessTest, EachPlayersStepsAtTheirThresholds) {
  // position, age, ab, bb, hbp, r, rbi, h, ip, er, w, l, sv, g, years, content, loyalty -> content, loyalty
  const std::vector<Line> lines = {
      {2, 27, 100, 20, 5, 0, 0, 30, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -5},        // too few plate appearances
      {2, 26, 100, 20, 5, 0, 0, 30, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},         // too young to mind
      {2, 30, 149, 1, 0, 0, 0, 40, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},          // exactly 150
      {2, 30, 480, 20, 1, 100, 112, 119, 0, 0, 0, 0, 0, 0, 0, 0, 0, 13, 5},   // 501, +18, below .250
      {2, 30, 480, 20, 0, 100, 112, 120, 0, 0, 0, 0, 0, 0, 0, 0, 0, 18, 0},   // 500, exactly .250
      {2, 20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},             // no at-bats
      {1, 30, 0, 0, 0, 0, 0, 0, 24, 0, 0, 0, 0, 0, 0, 0, 0, 10, -5},          // few innings, ERA 0
      {1, 30, 0, 0, 0, 0, 0, 0, 101, 67, 10, 4, 8, 0, 0, 0, 0, -2, 5},        // ERA 5.97
      {1, 25, 0, 0, 0, 0, 0, 0, 60, 20, 0, 0, 0, 51, 0, 0, 0, 4, 5},          // 51 games, ERA 3.00
      {1, 30, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -5},            // no innings
      {1, 30, 0, 0, 0, 0, 0, 0, 25, 35, 0, 0, 0, 0, 0, 0, 0, -5, 0},          // ERA 12.6: no credit
      {2, 20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 4, 4},             // three seasons: +4
      {2, 20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1, 0, 0, 0, 0},            // joined in the season
      {2, 30, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 98, -97, 99, -96},       // clamped after each step
      {2, 30, 300, 0, 0, 250, 250, 100, 0, 0, 0, 0, 0, 0, 0, 90, 0, 99, 0},   // +66 held at 99
  };
  LoadLines(lines, 162);
  Assess_UpdateAttitudes();
  for (size_t i = 0; i < lines.size(); ++i) {
    const PlayerRecord* r = P(static_cast<i32>(i) + 1);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(PR_GetI8(r, PR_TEAM_MOOD_A), lines[i].wantContent) << "line " << i;
    EXPECT_EQ(PR_GetI8(r, PR_TEAM_MOOD_B), lines[i].wantLoyalty) << "line " << i;
  }
}

TEST_F(AssessTest, AShortSeasonScalesThePlayingTime) {
  // 10 games: 9.26 plate appearances, 30.9 for the bonus; 1.54 innings,
  // 6.17 for the bonus, 3.09 games.
  const std::vector<Line> lines = {
      {2, 30, 9, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -5},
      {2, 30, 10, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
      {2, 30, 31, 0, 0, 0, 0, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5},
      {1, 30, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 10, -5},
      {1, 30, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 3, 0, 0, 0, 10, 0},
      {1, 30, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 4, 0, 0, 0, 10, 5},
  };
  LoadLines(lines, 10);
  Assess_UpdateAttitudes();
  for (size_t i = 0; i < lines.size(); ++i) {
    const PlayerRecord* r = P(static_cast<i32>(i) + 1);
    EXPECT_EQ(PR_GetI8(r, PR_TEAM_MOOD_A), lines[i].wantContent) << "line " << i;
    EXPECT_EQ(PR_GetI8(r, PR_TEAM_MOOD_B), lines[i].wantLoyalty) << "line " << i;
  }
}

TEST_F(AssessTest, TheClubsStepByWinFractionAndPayroll) {
  struct Case {
    i32 wins, losses, salary, content, loyaltyLo, loyaltyHi;
  };
  const Case cases[] = {
      {59, 41, 300, 0, 15, 15},   {58, 42, 300, 0, 8, 8},       {52, 48, 300, 0, 0, 0},
      {50, 50, 300, 0, 0, 0},     {49, 51, 300, -10, -10, -10}, {42, 58, 300, -10, -10, -10},
      {41, 59, 300, -15, -20, -20}, {0, 0, 10, 0, 0, 0},        {50, 50, 10, 0, -15, -5},
  };
  PlayerTable t;
  i32 club = 0;
  for (const Case& c : cases) {
    PlayerRecord& r = Paid(t, club + 1, club, c.salary);
    PR_SetI8(&r, PR_AGE, 20);
    ++club;
  }
  Load(t);
  for (i32 c = 0; c < 30; ++c) SetRecord(c, 0, 0);
  club = 0;
  for (const Case& c : cases) SetRecord(club++, c.wins, c.losses);
  Assess_UpdateAttitudes();
  club = 0;
  for (const Case& c : cases) {
    const PlayerRecord* r = P(club + 1);
    EXPECT_EQ(PR_GetI8(r, PR_TEAM_MOOD_A), c.content) << c.wins << "-" << c.losses;
    EXPECT_GE(PR_GetI8(r, PR_TEAM_MOOD_B), c.loyaltyLo) << c.wins << "-" << c.losses;
    EXPECT_LE(PR_GetI8(r, PR_TEAM_MOOD_B), c.loyaltyHi) << c.wins << "-" << c.losses;
    ++club;
  }
}

TEST_F(AssessTest, ClubsOutOfThePlayoffsLoseALittle) {
  PlayerTable t;
  PR_SetI8(&Paid(t, 1, 4, 10), PR_TEAM_MOOD_B, -98);
  Paid(t, 2, 30, 10);  // an All-Star side's player is nobody's
  Load(t);
  Assess_PlayoffAttitudes();
  EXPECT_EQ(PR_GetI8(P(1), PR_TEAM_MOOD_B), -99);
  EXPECT_EQ(PR_GetI8(P(1), PR_TEAM_MOOD_A), -3);
  EXPECT_EQ(PR_GetI8(P(2), PR_TEAM_MOOD_A), 0);
}

// An eight-club bracket of clubs 0-7: club 5 (the user's) takes the title,
// club 6 loses the final, clubs 2 and 3 win a first-round series.
TEST_F(AssessTest, PlayoffAwardsAndAttitudes) {
  PlayerTable t;
  for (i32 club : {5, 6, 2, 0, 9}) Paid(t, club + 1, club, 10);
  Load(t);
  u8* g = GMCareer_GetRecord();
  g[GMC_OPTIONS + FOPT_CAREER_OFF] = 0;
  u8* season = Season_GetRecord();
  std::memcpy(season + SEASON_TODAY, season + SEASON_LAST_REGULAR_DAY, SEASON_DATE_SIZE);
  Team(5)[TR_STANDINGS_MARK] = '*';
  Team(6)[TR_LEAGUE] = 'A';
  PlayoffsFixture playoffs;
  const i32 series[7][3] = {{5, 0, 0}, {1, 2, 1}, {3, 4, 0}, {6, 7, 0}, {5, 2, 0}, {3, 6, 1}, {5, 6, 0}};
  for (i32 k = 0; k < 7; ++k) {
    playoffs.Series(k)->word[PLAYOFF_SERIES_WORD_SEED] = series[k][0];
    playoffs.Series(k)->word[PLAYOFF_SERIES_WORD_SEED + 1] = series[k][1];
    playoffs.Series(k)->word[PLAYOFF_SERIES_WORD_WINNER] = series[k][2];
  }
  ASSERT_EQ(Playoffs_CountSeriesWon(5), 3);
  const i32 score = static_cast<i32>(ReadLE32(g + GMC_GM_SCORE));
  Assess_PlayoffAwards();
  EXPECT_EQ(GMCareer_GetAwardTeam(17, 0), 5);
  EXPECT_EQ(GMCareer_GetAwardTeam(16, 0), 5);
  EXPECT_EQ(GMCareer_GetAwardTeam(15, 0), 6);
  EXPECT_EQ(g[GMC_AWARD_COUNTERS + 17 * 3], 1);
  EXPECT_EQ(g[GMC_AWARD_COUNTERS + 16 * 3], 1);
  EXPECT_EQ(g[GMC_AWARD_COUNTERS + 15 * 3], 0);
  EXPECT_EQ(static_cast<i32>(ReadLE32(g + GMC_GM_TITLES)), 1);
  EXPECT_EQ(static_cast<i32>(ReadLE32(g + GMC_GM_PLAYOFFS)), 1);
  EXPECT_EQ(static_cast<i32>(ReadLE32(g + GMC_GM_SCORE)), score + 550);

  Assess_PlayoffAttitudes();
  const struct {
    i32 club, loyalty, content;
  } want[] = {{5, 25, 15}, {6, 10, 10}, {2, 5, 5}, {0, 5, 5}, {9, -2, -3}};
  for (const auto& w : want) {
    EXPECT_EQ(PR_GetI8(P(w.club + 1), PR_TEAM_MOOD_B), w.loyalty) << w.club;
    EXPECT_EQ(PR_GetI8(P(w.club + 1), PR_TEAM_MOOD_A), w.content) << w.club;
  }
}

// The history line before the regular season's end (from the club's
// record, with the division place), after it (the stored wins), and the
// final step's result and shift after 20 seasons.
TEST_F(AssessTest, TheHistoryLine) {
  PlayerTable t;
  PR_SetI8(&Paid(t, 1, USER_TEAM, 10, 1), PR_CONTRACT_YEARS, 1);
  Paid(t, 2, USER_TEAM, 10, 3);
  Paid(t, 3, 7, 10, 1);
  Load(t);
  for (i32 c = 0; c < 30; ++c) {
    SetRecord(c, 50, 50);
    Team(c)[7] = 'E';
  }
  SetRecord(USER_TEAM, 60, 40);
  SetRecord(2, 61, 39);                    // same league and division, more wins
  SetRecord(20, 70, 30);                   // the other league
  Team(3)[7] = 'W';
  SetRecord(3, 80, 20);                    // another division
  u8* g = GMCareer_GetRecord();
  u8* season = Season_GetRecord();
  std::memcpy(season + SEASON_TODAY, season + SEASON_LAST_REGULAR_DAY, SEASON_DATE_SIZE);
  season[SEASON_TODAY + DATE_MONTH] = 0;
  g[GMC_RATING_THIS_YEAR] = 77;
  auto word = [g](i32 line, u32 w) { return static_cast<i32>(ReadLE32(g + GMC_HISTORY + static_cast<u32>(line) * HISTORY_ENTRY_SIZE + 4 * w)); };
  Assess_WriteHistory(0);
  EXPECT_EQ(word(0, 0), 2004);
  EXPECT_EQ(word(0, 1), 60);
  EXPECT_EQ(word(0, 2), 40);
  EXPECT_EQ(word(0, 3), 77);
  EXPECT_EQ(word(0, 4), 2);
  EXPECT_EQ(word(0, 9), 1);
  EXPECT_EQ(ReadLE32(g + GMC_HISTORY_INDEX), 0u);
  // After the regular season: the stored wins and the season's games.
  std::memcpy(season + SEASON_TODAY, season + SEASON_LAST_REGULAR_DAY, SEASON_DATE_SIZE);
  WriteLE32(g + GMC_SEASON_WINS + 4 * USER_TEAM, 90);
  Assess_WriteHistory(1);
  EXPECT_EQ(word(0, 1), 90);
  EXPECT_EQ(word(0, 2), 162 - 90);
  EXPECT_EQ(word(0, 20), 0) << "not clinched";
  EXPECT_EQ(ReadLE32(g + GMC_HISTORY_INDEX), 1u);
  // The twentieth line and beyond: the oldest drops out, the index stays.
  WriteLE32(g + GMC_HISTORY_INDEX, 19);
  WriteLE32(g + GMC_HISTORY + 4, 11);  // line 0's wins
  WriteLE32(g + GMC_HISTORY + HISTORY_ENTRY_SIZE + 4, 22);  // line 1's
  Team(USER_TEAM)[TR_STANDINGS_MARK] = '*';
  Assess_WriteHistory(1);
  EXPECT_EQ(ReadLE32(g + GMC_HISTORY_INDEX), 19u);
  EXPECT_EQ(word(0, 1), 22);
  EXPECT_EQ(word(18, 1), 90);
  EXPECT_EQ(word(18, 20), 1) << "clinched, no series won";
  EXPECT_EQ(word(19, 0), 0);
}

// The regular season's end on a 30-club league without players: every
// statistic equal unless set, so ties fall to the clubs' names (club i is
// named so that club 29 comes first alphabetically).
TEST_F(AssessTest, TheRegularSeasonEndGradesTheManagerAndGivesTheTeamAwards) {
  PlayerTable t;
  Load(t);
  u8* g = GMCareer_GetRecord();
  static std::vector<std::string> sLines;
  sLines.clear();
  Franchise_SetLogSink([](const char* line) { sLines.push_back(line); });
  for (i32 c = 0; c < 30; ++c) {
    const std::string name = std::string("Club") + static_cast<char>('Z' - c / 10) + static_cast<char>('9' - c % 10);
    std::memcpy(Team(c) + TR_NAME, name.c_str(), name.size());
    SetRecord(c, 40 + 2 * c, 122 - 2 * c);  // clubs 21-29 above .500
  }
  SetRecord(USER_TEAM, 10, 152);  // the worst
  SetRecord(20, 81, 81);          // exactly .500
  WriteLE16(Team(3) + TR_HOME_RUNS, 50);
  WriteLE16(Team(7) + TR_HOME_RUNS, 40);
  WriteLE16(Team(USER_TEAM) + TR_HOME_RUNS, 30);
  WriteLE16(Team(12) + TR_HOME_RUNS, 30);  // ties the user's club, named before it
  Team(8)[TR_TRADED_AWAY] = 3;
  Team(8)[TR_TRADED_IN] = 2;
  Team(12)[TR_TRADED_AWAY] = 5;  // as many trades, a higher index
  auto startRating = [g](i32 c, i32 v) { WriteLE32(g + GMC_START_RATINGS + 4 * static_cast<u32>(c), static_cast<u32>(v)); };
  startRating(20, -50);  // not a candidate however much it improved
  startRating(22, -7);
  startRating(25, -7);
  std::memset(g + GMC_AWARD_TABLE + 15 * TEAM_AWARD_COLUMNS, 9, 3 * TEAM_AWARD_COLUMNS);  // last year's playoffs
  WriteLE32(g + GMC_CAREER_WINS, 100);
  WriteLE32(g + GMC_CAREER_LOSSES, 60);
  const i32 bonus = Team_GetManagerRating(), cash = Payroll_GetUserCashScore();
  const i32 rating = static_cast<i32>(15.0f + 60.0f * TeamDB_GetWinPct(Team(USER_TEAM)) + static_cast<f32>(bonus + cash));
  i32 managerOfTheYear = -1, bestScore = 0;
  for (i32 c = 0; c < 30; ++c) {
    const i32 score = static_cast<i32>(60.0f * TeamDB_GetWinPct(Team(c)) +
                                       static_cast<f32>(Team_GetManagerRatingOf(Team(c)) + Payroll_GetCashScore(Team(c))));
    if (managerOfTheYear < 0 || score > bestScore) {
      managerOfTheYear = c;
      bestScore = score;
    }
  }

  Assess_RegularSeasonEnd();
  Franchise_SetLogSink(nullptr);
  EXPECT_EQ(static_cast<i32>(ReadLE32(g + GMC_CAREER_WINS)), 110);
  EXPECT_EQ(static_cast<i32>(ReadLE32(g + GMC_CAREER_LOSSES)), 212);
  EXPECT_EQ(static_cast<i8>(g[GMC_RATING_THIS_YEAR]), rating);
  auto row = [](i32 r) {
    std::vector<i32> teams;
    for (i32 k = 0; k < 4; ++k) teams.push_back(GMCareer_GetAwardTeam(r, k));
    return teams;
  };
  const std::vector<i32> none = {0xFF, 0xFF, 0xFF, 0xFF};
  // row -> its four clubs
  const struct {
    i32 row;
    std::vector<i32> teams;
  } rows[] = {
      {0, {29, 28, 27, 26}},         // all equal: by name
      {1, {0, 1, 2, 3}},             // the earned-run average: by name, reversed
      {3, {3, 7, 12, 5}},            // home runs; the tie by name
      {7, {29, 28, 27, 26}},         // most wins
      {8, {USER_TEAM, 0, 1, 2}},     // fewest wins, the worst first
      {12, {managerOfTheYear, 0xFF, 0xFF, 0xFF}},
      {13, {8, 0xFF, 0xFF, 0xFF}},   // most trades: the lower index of a tie
      {14, {22, 0xFF, 0xFF, 0xFF}},  // most improved: the lower index of a tie, above .500 only
      {15, none}, {16, none}, {17, none},
  };
  for (const auto& r : rows) EXPECT_EQ(row(r.row), r.teams) << "row " << r.row;
  for (i32 r = 0; r < 18; ++r) {
    EXPECT_EQ(g[GMC_AWARD_TABLE + TEAM_AWARD_COLUMNS * static_cast<u32>(r) + 4], 0xFF) << "spare " << r;
  }
  // The user's counters: fourth in home runs is not counted, the worst
  // record is.
  for (i32 b = 0; b < 54; ++b) EXPECT_EQ(g[GMC_AWARD_COUNTERS + static_cast<u32>(b)], b == 8 * 3 ? 1 : 0) << b;
  // The marks: home runs (fourth place) and none for the worst record;
  // the other rows do not name the user's club.
  i32 marks = 0;
  for (i32 r = 0; r < 15; ++r)
    for (i32 k = 0; k < 4; ++k) marks += GMCareer_GetAwardTeam(r, k) == USER_TEAM && r != 8;
  ASSERT_EQ(sLines.size(), 1u);
  EXPECT_EQ(sLines[0], "franchise assess rating=" + std::to_string(rating) + " mark=" + std::to_string(marks));
  EXPECT_GE(marks, 1);

  // Another season's end: the rating capped at 100; nobody above .500
  // leaves most improved empty.
  g[GMC_RATING_THIS_YEAR] = 90;
  for (i32 c = 0; c < 30; ++c) SetRecord(c, 81, 81);
  Assess_RegularSeasonEnd();
  EXPECT_EQ(g[GMC_RATING_THIS_YEAR], 100);
  EXPECT_EQ(row(14), none);
}

}  // namespace assess_test
