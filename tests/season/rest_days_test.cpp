// Rest days of regular starters: the share each starter rests by, the
// groups sharing a backup, the repeatable draw, the days without rest and
// the rebuild of stale lineups.
#include <vector>

#include "league/statsdb.h"
#include "league/teamdb.h"
#include "roster/lineup.h"
#include "roster/lineup_variant.h"
#include "frontend/pregame.h"
#include "season/season_lineup.h"
#include "season_support.h"

namespace {

constexpr i32 kTeam = 5;
constexpr i32 kBench = 31;  // bench players 31, 32, 33

// A club of eight regulars (ids 12-19 at positions 2-9, batting 1-8 in every
// variant, no backups) and three bench players, in a season with "Depth
// Chart Subs" on whose today is opening day; the games use the variant
// without designated hitter against a right-hander.
class RestDaysTest : public SeasonTest {
 protected:
  void SetUp() override {
    SeasonTest::SetUp();
    pregame_.assign(PREGAME_SIZE, 0);
    pregame_[PREGAME_OFFSET_GAME_MODE] = 4;  // a season game
    Pregame_SetRecord(pregame_.data());
    for (const i32 team : {kTeam, 0}) {
      for (i32 p = 2; p <= 9; ++p) {
        PlayerRecord& r = t_.Add(Regular(team, p), p, team);
        for (i32 m = 0; m < 4; ++m) Variant(&r, m & 1, m >> 1, p, p - 1, 100, -1);
      }
      for (i32 k = 0; k < 3; ++k) {
        PlayerRecord& r = t_.Add(Bench(team, k), 7, team);
        for (i32 m = 0; m < 4; ++m) Variant(&r, m & 1, m >> 1, 0, 0, 0, -1);
      }
    }
    Load(t_);
    season_.Setting(7, 1);
    season_.Attach();
    Record(kTeam, 3, 2);
    Record(0, 3, 2);
  }
  void TearDown() override {
    Lineup_Clear();
    SeasonTest::TearDown();
  }
  static i32 Regular(i32 team, i32 position) { return team * 100 + 10 + position; }
  static i32 Bench(i32 team, i32 k) { return team * 100 + kBench + k; }
  static void Variant(PlayerRecord* r, int dh, int right, i32 position, i32 order, i32 share, i32 backup) {
    const LineupVariantFields& f = LineupVariant_Fields(dh, right);
    PR_SetI8(r, f.position, position);
    PR_SetI8(r, f.battingOrder, order);
    PR_SetI8(r, f.startShare, share);
    PR_SetI16(r, f.backup, backup);
  }
  // The regular at the position starts with that share and backup in the
  // game's variant.
  static void Share(i32 team, i32 position, i32 share, i32 backup) {
    Variant(ById(Regular(team, position)), 0, 1, position, position - 1, share, backup);
  }
  static void Record(i32 team, i32 wins, i32 losses) {
    WriteLE16(TeamDB_GetTeam(team) + TR_WINS, static_cast<u16>(wins));
    WriteLE16(TeamDB_GetTeam(team) + TR_LOSSES, static_cast<u16>(losses));
  }
  // Plans the day for the team's lineup of regulars (side 0); -> the
  // positions whose regular rests, and the planner's answer.
  static std::vector<i32> Plan(i32 team, int* answer = nullptr) {
    Lineup_Clear();
    Lineup_SetTeams(team, 6);
    for (i32 p = 2; p <= 9; ++p) Lineup_SetPlayerAtPosition(0, p, ById(Regular(team, p)));
    const int rested = Lineup_PlanRestDays(team, 1, 0, 0);
    if (answer) *answer = rested;
    std::vector<i32> out;
    for (i32 p = 2; p <= 9; ++p)
      if (PR_GetI16(Lineup_GetPlayerFromPosition(0, p), PR_PLAYER_ID) != Regular(team, p)) out.push_back(p);
    return out;
  }
  // Rests of each position over n team-days of different records.
  static std::vector<i32> RestCounts(i32 team, i32 days) {
    std::vector<i32> counts(10, 0);
    for (i32 d = 0; d < days; ++d) {
      Record(team, 1 + d, 1);  // every day a different seed
      const std::vector<i32> rested = Plan(team);
      for (const i32 p : rested) ++counts[static_cast<size_t>(p)];
    }
    return counts;
  }

  PlayerTable t_;
  SeasonFixture season_;
  std::vector<u8> pregame_;
};

TEST_F(RestDaysTest, AStarterRestsByHisShareOnAnyTeam) {
  // Team 0's seed would be 0 every day; it rests at the same rate.
  for (const i32 team : {kTeam, 0}) {
    SCOPED_TRACE(team);
    Share(team, 7, 80, Bench(team, 0));
    const std::vector<i32> counts = RestCounts(team, 1000);
    EXPECT_NEAR(counts[7], 200, 40);
    EXPECT_EQ(counts[2] + counts[8], 0) << "starters without a backup play every day";
  }
}

TEST_F(RestDaysTest, TheSameTeamAndRecordGiveTheSameAnswer) {
  Share(kTeam, 7, 50, Bench(kTeam, 0));
  Share(kTeam, 8, 50, Bench(kTeam, 1));
  for (i32 wins = 1; wins <= 20; ++wins) {
    Record(kTeam, wins, 4);
    const std::vector<i32> first = Plan(kTeam);
    EXPECT_EQ(Plan(kTeam), first) << wins;
  }
}

TEST_F(RestDaysTest, StartersSharingABackupCompeteForOneRest) {
  struct Case {
    const char* what;
    std::vector<i32> shares;  // of positions 7, 8, 9, one backup
    std::vector<i32> expected;
    i32 tolerance;
    bool alwaysOne;
  };
  const Case cases[] = {
      {"50 and 60: T = 90", {50, 60}, {500, 400}, 60, false},
      {"three of 50: T = 150, scaled", {50, 50, 50}, {333, 333, 333}, 60, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (size_t k = 0; k < c.shares.size(); ++k) Share(kTeam, 7 + static_cast<i32>(k), c.shares[k], Bench(kTeam, 0));
    i32 most = 0, none = 0;
    std::vector<i32> counts(10, 0);
    for (i32 d = 0; d < 1000; ++d) {
      Record(kTeam, 1 + d, 1);
      const std::vector<i32> rested = Plan(kTeam);
      for (const i32 p : rested) ++counts[static_cast<size_t>(p)];
      most = std::max(most, static_cast<i32>(rested.size()));
      if (rested.empty()) ++none;
    }
    EXPECT_EQ(most, 1);
    if (c.alwaysOne) {
      EXPECT_EQ(none, 0) << "one of them rests every day";
    }
    for (size_t k = 0; k < c.expected.size(); ++k) EXPECT_NEAR(counts[7 + k], c.expected[k], c.tolerance);
  }
}

TEST_F(RestDaysTest, NobodyRestsBeforeTheFirstGameOnTheLastDayOrForAHurtBackup) {
  Share(kTeam, 7, 50, Bench(kTeam, 0));
  Share(kTeam, 8, 50, Bench(kTeam, 1));
  Share(kTeam, 9, 50, Bench(kTeam, 1));  // 8 and 9 share: one of them rests every day
  Record(kTeam, 0, 0);
  int answer = 1;
  EXPECT_TRUE(Plan(kTeam, &answer).empty());
  EXPECT_EQ(answer, 0) << "before the team's first game";
  Record(kTeam, 3, 2);
  SeasonFixture_Date(season_.Record() + SEASON_TODAY, 9, 3, 0);
  EXPECT_TRUE(Plan(kTeam).empty()) << "on the last regular-season day";
  SeasonFixture_Date(season_.Record() + SEASON_TODAY, 9, 2, 0);
  EXPECT_FALSE(Plan(kTeam, &answer).empty()) << "the day before";
  EXPECT_EQ(answer, 1);
  // A backup on the disabled list: his starters never rest while injuries
  // are on (the season's option 4), and do again with them off.
  PR_SetI8(ById(Bench(kTeam, 1)), PR_DL_DAYS, 10);
  PR_SetI8(ById(Bench(kTeam, 1)), PR_MAJOR_ROSTER, 1);
  for (i32 d = 0; d < 100; ++d) {
    Record(kTeam, 1 + d, 2);
    for (const i32 p : Plan(kTeam)) EXPECT_EQ(p, 7);
  }
  season_.Setting(4, 0);
  i32 rests = 0;
  for (i32 d = 0; d < 20; ++d) {
    Record(kTeam, 1 + d, 2);
    for (const i32 p : Plan(kTeam)) rests += p != 7 ? 1 : 0;
  }
  EXPECT_EQ(rests, 20) << "injuries off: the shared backup stands in every day";
}

TEST_F(RestDaysTest, AHurtStarterOrAStaleBackupRebuildsTheFourVariantsWithoutRest) {
  struct Case {
    const char* what;
    void (*spoil)();
  };
  const Case cases[] = {
      {"a hurt starter in another variant",
       [] {
         PR_SetI8(ById(Regular(kTeam, 3)), PR_INJURY_DAYS, 4);
         Variant(ById(Regular(kTeam, 3)), 1, 0, 3, 2, 100, -1);
       }},
      {"a backup of another club", [] { PR_SetI8(ById(Bench(kTeam, 0)), PR_TEAM, 6); }},
      {"a backup in the minors", [] { PR_SetI8(ById(Bench(kTeam, 0)), PR_MAJOR_ROSTER, 0); }},
      {"a backup id nobody has", [] { Variant(ById(Regular(kTeam, 8)), 1, 1, 8, 7, 60, 999); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    t_ = PlayerTable{};
    TearDown();
    SetUp();
    Share(kTeam, 7, 50, Bench(kTeam, 0));
    Share(kTeam, 8, 50, Bench(kTeam, 0));
    c.spoil();
    EXPECT_EQ(Lineup_HasRestableStarters(kTeam), 0);
    int answer = 1;
    EXPECT_TRUE(Plan(kTeam, &answer).empty());
    EXPECT_EQ(answer, 0);
    // The rebuild gives every healthy regular of each variant a share anew.
    EXPECT_NE(Lineup_GetVariantShare(ById(Regular(kTeam, 2)), 1, 0), 100) << "the variants were rebuilt";
  }
}

TEST_F(RestDaysTest, TheVariantReadersFollowTheStoredFields) {
  PlayerRecord* r = ById(Regular(kTeam, 4));
  Variant(r, 0, 0, 0, 0, 70, Bench(kTeam, 2));  // no DH against a left-hander: share only
  Variant(r, 1, 1, 4, 3, 100, -1);
  EXPECT_EQ(Lineup_IsInVariantLineup(r, 0, 0), 1) << "that variant asks the start share";
  EXPECT_EQ(Lineup_IsInVariantLineup(r, 1, 1), 1);
  Variant(r, 1, 0, 0, 0, 100, -1);
  EXPECT_EQ(Lineup_IsInVariantLineup(r, 0, 1), 0);
  EXPECT_EQ(Lineup_GetVariantBackupId(r, 0, 0), Bench(kTeam, 2));
  EXPECT_EQ(Lineup_GetVariantBackup(r, 0, 0), ById(Bench(kTeam, 2)));
  EXPECT_EQ(Lineup_GetVariantBackup(r, 1, 1), nullptr);
  EXPECT_EQ(Lineup_GetVariantShare(r, 0, 0), 70);
}

}  // namespace
