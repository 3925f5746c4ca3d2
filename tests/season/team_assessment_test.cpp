// The clubs' weaknesses (when they are assessed and how they are ranked)
// and the manager rating from the team statistics' ranks.
#include <memory>

#include "league/teamdb.h"
#include "season/team_assessment.h"
#include "season_support.h"

namespace {

class TeamAssessmentTest : public SeasonTest {
 protected:
  // A season attached with today and the last assessment as given (month,
  // day), every club's weakness speed, which no assessment of these alike clubs gives.
  void Attach(i32 todayMonth, i32 todayDay, i32 lastMonth, i32 lastDay) {
    season_ = std::make_unique<SeasonFixture>();
    season_->Today(todayMonth, todayDay);
    SeasonFixture_Date(season_->Record() + SEASON_LAST_ASSESSMENT, lastMonth, lastDay, 0);
    for (i32 t = 0; t < 30; ++t) WriteLE32(season_->Record() + SEASON_WEAKNESS + 4 * t, WEAKNESS_SPEED);
    season_->Attach();
  }
  std::unique_ptr<SeasonFixture> season_;
  static i32 Stored(i32 team) {
    return static_cast<i32>(ReadLE32(Season_GetRecord() + SEASON_WEAKNESS + 4 * team));
  }
};

TEST_F(TeamAssessmentTest, RunsOnOpeningDayTheAssessmentDateAndAfterThirtyDays) {
  // (today, last assessment) -> assessed. Opening day April 5; the last
  // regular day October 3 puts the assessment date on October 5.
  const struct {
    i32 month, day, lastMonth, lastDay;
    bool runs;
  } rows[] = {
      {3, 5, 3, 4, true},    // opening day, though it ran the day before
      {4, 6, 3, 6, false},   // 30 days after the last
      {4, 7, 3, 6, true},    // 31 days after
      {9, 5, 8, 30, true},   // the assessment date, 6 days after the last
      {9, 4, 8, 30, false},
  };
  for (const auto& r : rows) {
    Attach(r.month, r.day, r.lastMonth, r.lastDay);
    // Every club is alike (no players): all rank 31 in every category, so
    // an assessment makes each one's weakness power.
    const i32 answer = Season_AssessTeamWeaknesses(4);
    EXPECT_EQ(answer, r.runs ? WEAKNESS_POWER : WEAKNESS_SPEED) << r.month << "/" << r.day;
    EXPECT_EQ(Stored(29), r.runs ? WEAKNESS_POWER : WEAKNESS_SPEED) << r.month << "/" << r.day;
    const u8* last = Season_GetRecord() + SEASON_LAST_ASSESSMENT;
    EXPECT_EQ(last[DATE_DAY], r.runs ? r.day : r.lastDay) << r.month << "/" << r.day;
    Season_Detach();
  }
  EXPECT_EQ(Season_AssessTeamWeaknesses(0), WEAKNESS_NONE) << "no season";
}

TEST_F(TeamAssessmentTest, RanksCountTheClubsNotBelowAndTheWorstCategoryWins) {
  i32 values[30][4];
  for (i32 t = 0; t < 30; ++t)
    for (i32 c = 0; c < 4; ++c) values[t][c] = 50;
  // Club 0 best everywhere; club 1 ranked 11, 11, 5, 5; club 2 near the top
  // but for defence, the league's worst.
  for (i32 c = 0; c < 4; ++c) values[0][c] = 99;
  const i32 clubOne[4] = {70, 70, 90, 90};
  for (i32 c = 0; c < 4; ++c) values[1][c] = clubOne[c];
  for (i32 t = 3; t < 10; ++t) values[t][0] = values[t][1] = 80;  // with clubs 0 and 2, 9 above 70
  values[3][2] = values[3][3] = values[4][3] = 95;  // 3 not below 90 in speed, 3 in defence
  values[2][0] = values[2][1] = values[2][2] = 98;
  values[2][3] = 40;
  i32 categories[30], ranks[30][4];
  Season_RankWeaknesses(values, categories, ranks);
  EXPECT_EQ(ranks[0][0], 2);
  EXPECT_EQ(ranks[0][3], 2);
  EXPECT_EQ(categories[0], WEAKNESS_NONE);
  EXPECT_EQ(ranks[1][0], 11);
  EXPECT_EQ(ranks[1][1], 11);
  EXPECT_EQ(ranks[1][2], 5);
  EXPECT_EQ(ranks[1][3], 5);
  EXPECT_EQ(categories[1], WEAKNESS_POWER);
  EXPECT_EQ(ranks[2][2], 3);
  EXPECT_EQ(ranks[2][3], 31);
  EXPECT_EQ(categories[2], WEAKNESS_DEFENCE);
  // Ties share the worse rank: the 50s of power (18 clubs) all rank 31.
  EXPECT_EQ(ranks[29][0], 31);
  EXPECT_EQ(categories[29], WEAKNESS_POWER);
}

TEST_F(TeamAssessmentTest, StatRanksAndTheManagerRating) {
  // Home runs rise with the index; earned runs too over nine innings each
  // (earned run average = the index), which ranks lowest first.
  for (i32 t = 0; t < 30; ++t) {
    u8* team = TeamDB_GetTeam(t);
    WriteLE16(team + TR_HOME_RUNS, static_cast<u16>(10 + t));
    WriteLE16(team + TR_EARNED_RUNS, static_cast<u16>(t));
    WriteLE16(team + TR_INNINGS, 9);
  }
  EXPECT_EQ(Team_GetStatRankOf(230, TeamDB_GetTeam(29)), 1);
  EXPECT_EQ(Team_GetStatRankOf(230, TeamDB_GetTeam(0)), 30);
  EXPECT_EQ(Team_GetStatRankOf(TF_ERA, TeamDB_GetTeam(0)), 1);
  EXPECT_EQ(Team_GetStatRankOf(TF_ERA, TeamDB_GetTeam(29)), 30);
  EXPECT_EQ(Team_GetStatRankOf(TF_ERA, TeamDB_GetTeam(7)), 8);
  u8 stranger[TEAM_RECORD_SIZE] = {};
  stranger[TR_INDEX] = 40;
  EXPECT_EQ(Team_GetStatRankOf(230, stranger), 30);
  EXPECT_EQ(Team_GetStatRankOf(230, nullptr), 30);
  // Rank sums: first everywhere, last everywhere, rank 15 everywhere.
  EXPECT_EQ(Team_ManagerRatingFromRankSum(11), 31);
  EXPECT_EQ(Team_ManagerRatingFromRankSum(330), 16);
  EXPECT_EQ(Team_ManagerRatingFromRankSum(165), 24);
}

}  // namespace
