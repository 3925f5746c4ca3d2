// The automatic roster fix: filling and trimming the major roster, the
// starters and the minors, and the end of the fix's re-entry.
#include "base/rand.h"
#include "franchise/freeagent.h"
#include "frontend/pregame.h"
#include "roster/injury.h"
#include "roster/roster_moves.h"
#include "roster_clubs.h"

namespace {

class RosterFixTest : public RosterClubTest {
 protected:
  static i32 IdOf(const PlayerRecord* r) { return r ? PR_GetI16(r, PR_PLAYER_ID) : 0; }
  static bool Major(i32 id) { return PR_GetI8(ById(id), PR_MAJOR_ROSTER) >= 1; }
  static i32 Team(i32 id) { return PR_GetI8(ById(id), PR_TEAM); }
};

TEST_F(RosterFixTest, ElevenPitchersAndFourteenHittersBringOnePitcherUpAndSendOneHitterDown) {
  struct Case {
    const char* what;
    i32 starters;
    char upRole;
  };
  const Case cases[] = {{"five starters: a reliever comes up", 5, 'R'}, {"six starters: a starter", 6, 'S'}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    t_ = PlayerTable{};
    Club(5, 11, c.starters, 14);
    Player(100, 5, 1, false, 'R', 70);
    Player(101, 5, 1, false, 'S', 65);
    Minors(5, 2, 3, 102);
    LoadTable();
    PR_SetI8(ById(25), PR_OVERALL, 40);  // the weakest position player
    Roster_AutoAdjust(5, 1, -1);
    EXPECT_EQ(ActiveMajors(5, true), 12);
    EXPECT_EQ(ActiveMajors(5, false), 13);
    EXPECT_TRUE(Major(c.upRole == 'S' ? 101 : 100));
    EXPECT_FALSE(Major(c.upRole == 'S' ? 100 : 101));
    EXPECT_FALSE(Major(25));
  }
}

TEST_F(RosterFixTest, ACostlyPlayerIsWeighedAgainstACheapAlternative) {
  struct Case {
    const char* what;
    int payroll;
    f32 cash;
    i32 others;  // the overall of every other pitcher; the alternative is the first
    bool costlyStays;
  };
  // The costly pitcher: overall 70, release cost 30 (keep factor 0.8), the
  // lowest value by his attachment (-99: 0.7525 x 70 = 52).
  const Case cases[] = {
      {"60 x 0.8 = 48 < 70: the alternative goes down", 1, 500.0f, 60, true},
      {"90 x 0.8 = 72: the costly one is released", 1, 500.0f, 90, false},
      {"a balance of 0: always the alternative", 1, 0.0f, 90, true},
      {"no payroll: released with his cost", 0, 500.0f, 60, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    t_ = PlayerTable{};
    SeasonFixture season;
    season.Users({0});
    season.Attach();
    Club(5, 13, 5, 13);
    LoadTable();
    // The payroll counts only in franchise mode.
    const u8 mode = Pregame_GetSettings()[PREGAME_OFFSET_GAME_MODE];
    if (c.payroll) Pregame_GetSettings()[PREGAME_OFFSET_GAME_MODE] = GAME_MODE_FRANCHISE;
    WriteLEF32(TeamDB_GetTeam(5) + 44, c.cash);
    WriteLE16(TeamDB_GetTeam(5) + 50, 0);
    for (i32 id = 1; id <= 13; ++id) PR_SetI8(ById(id), PR_OVERALL, c.others);
    PR_SetI8(ById(12), PR_OVERALL, 70);
    PR_SetI8(ById(12), PR_TEAM_MOOD_A, -99);
    MakeCostlyVeteran(ById(12), 30);
    Roster_RemoveMajorPlayer(5, 1);
    EXPECT_EQ(Team(12), c.costlyStays ? 5 : -1);
    EXPECT_EQ(Major(1), !c.costlyStays) << "the alternative";
    Pregame_GetSettings()[PREGAME_OFFSET_GAME_MODE] = mode;
    Season_Detach();
  }
}

TEST_F(RosterFixTest, TwelveStartersLoseTheThreeLowest) {
  Club(5, 12, 10, 13);
  Player(100, 5, 1, false, 'S', 30);
  Player(101, 5, 1, false, 'S', 80);
  LoadTable();
  PR_SetI8(ById(3), PR_OVERALL, 35);
  PR_SetI8(ById(7), PR_OVERALL, 40);
  Roster_FixStarterCount(5);
  EXPECT_EQ(Team(100), -1);
  EXPECT_EQ(Team(3), -1);
  EXPECT_EQ(Team(7), -1);
  EXPECT_EQ(Team(101), 5);
  EXPECT_TRUE(Major(101)) << "the best minor-league pitcher replaces a released major-leaguer";
}

TEST_F(RosterFixTest, TheMinorsAreTrimmedAndFilledByKind) {
  // 21 with 3 pitchers: 3 position players go.
  Club(5, 12, 5, 13);
  Minors(5, 3, 18, 100);
  LoadTable();
  Roster_BalanceMinors(5);
  EXPECT_EQ(ActiveMajors(5, true, false), 3);
  EXPECT_EQ(ActiveMajors(5, false, false), 15);
  // 5 with 1 pitcher: 2 pitchers and 1 position player signed.
  t_ = PlayerTable{};
  Club(5, 12, 5, 13);
  Minors(5, 1, 4, 100);
  FreeAgents(-1, 4, 4, 200);
  LoadTable();
  Roster_BalanceMinors(5);
  EXPECT_EQ(ActiveMajors(5, true, false), 3);
  EXPECT_EQ(ActiveMajors(5, false, false), 5);
}

TEST_F(RosterFixTest, OnlyComputerClubsGetTheBonusForCheapFreeAgents) {
  SeasonFixture season;
  season.Attach();
  Season_SetSideTeam(0, 5);
  Player(200, -1, 1, false, 'R', 90);  // worth 600, above half the budget
  PR_SetI16(&t_.records.back(), PR_WORTH, 600);
  Player(201, -1, 1, false, 'R', 40);  // worth 1: within the budget
  PR_SetI16(&t_.records.back(), PR_WORTH, 1);
  LoadTable();
  EXPECT_EQ(IdOf(CpuGM_PickFreeAgentForMinors(6, 1)), 201) << "40 + 100 against 2 x 90 / 600 = 0";
  EXPECT_EQ(IdOf(CpuGM_PickFreeAgentForMinors(5, 1)), 201) << "the user's club: 2 x 40 / 1 = 80";
  PR_SetI16(ById(201), PR_WORTH, 3);
  EXPECT_EQ(IdOf(CpuGM_PickFreeAgentForMinors(5, 1)), 201) << "2 x 40 / 3 = 26 against 0";
  PR_SetI16(ById(200), PR_WORTH, 2);
  EXPECT_EQ(IdOf(CpuGM_PickFreeAgentForMinors(5, 1)), 200) << "2 x 90 / 2 = 90";
  EXPECT_EQ(IdOf(CpuGM_PickFreeAgentForMinors(6, 1)), 200) << "90 + 100";
}

TEST_F(RosterFixTest, TheThinnestPositionsTieIsASeededDraw) {
  // One player at each of 2-9: every later position ties.
  for (i32 p = 2; p <= 9; ++p) Player(p, 5, p, true);
  LoadTable();
  Rand_Seed(&gRandSecond, 777);
  const i32 first = Roster_FindThinnestPosition(5);
  Rand_Seed(&gRandSecond, 777);
  EXPECT_EQ(Roster_FindThinnestPosition(5), first);
  RandGen g;
  Rand_Seed(&g, 777);
  i32 expected = 2;
  for (i32 p = 3; p <= 9; ++p)
    if (Rand_Int(&g) % 100 >= 21) expected = p;
  EXPECT_EQ(first, expected);
  PR_SetI8(ById(6), PR_MAJOR_ROSTER, 0);
  EXPECT_EQ(Roster_FindThinnestPosition(5), 6) << "an empty position ends the search";
}

TEST_F(RosterFixTest, AClubOfHurtHittersWithNobodyToCallEndsItsFix) {
  // Eight hurt hitters, no minor-leaguer and no free agent: after the eight
  // placements the hurt-hitter search finds nobody and asks for the club's
  // fix, which is running: the chain ends.
  Club(5, 12, 5, 8);
  LoadTable();
  for (i32 id = 13; id <= 20; ++id) PR_SetI8(ById(id), PR_INJURY_DAYS, 5 + id);
  Roster_CheckAndFix(5, 0);
  i32 disabled = 0;
  for (i32 id = 13; id <= 20; ++id) disabled += PR_GetI8(ById(id), PR_DL_DAYS) == 15 ? 1 : 0;
  EXPECT_EQ(disabled, 8);
  EXPECT_EQ(Injury_FindLongestHurtHitter(5), nullptr);
  EXPECT_EQ(Roster_IsMajorRosterValid(5), 0) << "the roster stays short";
}

}  // namespace
