// Single roster moves and the searches that pick whom to move.
#include "league/news.h"
#include "roster/roster_edit.h"
#include "roster/roster_moves.h"
#include "roster_clubs.h"

namespace {

class RosterMovesTest : public RosterClubTest {
 protected:
  static i32 Attitude(i32 id) { return PR_GetI8(ById(id), PR_TEAM_MOOD_B); }
  static i32 IdOf(const PlayerRecord* r) { return r ? PR_GetI16(r, PR_PLAYER_ID) : 0; }
};

TEST_F(RosterMovesTest, SwappingPlacesMovesAttitudeOnlyAcrossTheActiveRoster) {
  struct Case {
    const char* what;
    bool aMajor, aDisabled, bMajor;
    i32 aDelta, bDelta;
  };
  const Case cases[] = {
      {"a healthy major-leaguer for a call-up", true, false, false, -12, 10},
      {"a call-up for a major-leaguer", false, false, true, 10, -12},
      {"a disabled major-leaguer for a call-up", true, true, false, 0, 0},
      {"two minor-leaguers", false, false, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    t_ = PlayerTable{};
    // Starting values near the limits make the clamp matter: in the second case 95 + 10 = 105 is
    // held at 99 and -95 - 12 = -107 at -99, while the first case stays inside with 83 and -85.
    // Both records are set before LoadTable, which loads a copy of t_.
    PR_SetI8(&Player(1, 5, 2, c.aMajor), PR_TEAM_MOOD_B, 95);
    PR_SetI8(&Player(2, 5, 2, c.bMajor), PR_TEAM_MOOD_B, -95);
    LoadTable();
    PR_SetI8(ById(1), PR_DL_DAYS, c.aDisabled ? 15 : 0);
    Roster_SwapPlaces(ById(1), ById(2), 0);
    EXPECT_EQ(Attitude(1), StatsDB_ClampPlusMinus99(95 + c.aDelta));
    EXPECT_EQ(Attitude(2), StatsDB_ClampPlusMinus99(-95 + c.bDelta));
    EXPECT_EQ(PR_GetI8(ById(1), PR_MAJOR_ROSTER), c.bMajor ? 1 : 0);
    EXPECT_EQ(PR_GetI8(ById(2), PR_MAJOR_ROSTER), c.aMajor ? 1 : 0);
  }
}

TEST_F(RosterMovesTest, SwappingPlacesHandsOverTheLineupsWithoutBackupsAndSwapsPitcherRoles) {
  // SetVariant takes m & 1 and m >> 1, so the two calls for this player fill m = 0 and m = 3. The
  // other player gets a share and a backup at m = 2 but no position there, and neither may survive
  // the swap.
  PlayerRecord& a = Player(1, 5, 6, true);
  SetVariant(a, 0, 0, 6, 3, 80, 44);
  SetVariant(a, 1, 1, 6, 2, 60, 45);
  PlayerRecord& b = Player(2, 5, 6, false);
  SetVariant(b, 0, 1, 0, 0, 70, 46);
  Player(3, 5, 1, true, 'S');
  PR_SetI8(&t_.records.back(), PR_ROTATION_SLOT, 4);
  Player(4, 5, 1, false, 'R');
  LoadTable();
  Roster_SwapPlaces(ById(1), ById(2), 1);
  for (i32 m = 0; m < 4; ++m) {
    SCOPED_TRACE(m);
    const LineupVariantFields& f = LINEUP_VARIANTS[m];
    const bool bats = m == 0 || m == 3;
    EXPECT_EQ(PR_GetI8(ById(2), f.position), bats ? 6 : 0);
    EXPECT_EQ(PR_GetI8(ById(2), f.startShare), bats ? 100 : 0);
    EXPECT_EQ(PR_GetI8(ById(1), f.startShare), 0);
    EXPECT_EQ(PR_GetI16(ById(1), f.backup), -1);
    EXPECT_EQ(PR_GetI16(ById(2), f.backup), -1);
  }
  Roster_SwapPlaces(ById(3), ById(4), 1);
  EXPECT_EQ(PR_GetChar(ById(4), PR_STAFF_ROLE), 'S');
  EXPECT_EQ(PR_GetI8(ById(4), PR_ROTATION_SLOT), 4);
  EXPECT_EQ(PR_GetChar(ById(3), PR_STAFF_ROLE), 'R');
  EXPECT_EQ(PR_GetI8(ById(3), PR_ROTATION_SLOT), 0);
}

TEST_F(RosterMovesTest, TheCallUpSearchGoesGroupByGroupAndSkipsTheHurt) {
  Club(5, 12, 5, 13);
  Player(40, 5, 7, false, 'R', 80);  // left fielder
  Player(41, 5, 4, false, 'R', 70);  // second baseman
  Player(42, 5, 5, false, 'R', 75);  // third baseman, hurt
  PR_SetI8(&t_.records.back(), PR_INJURY_DAYS, 2);
  Player(43, 5, 1, false, 'R', 90);  // pitcher
  LoadTable();
  // The third baseman's 75 is out because he is hurt, and the left fielder's 80 and the pitcher's
  // 90 lie outside the infield group, so 70 is enough.
  EXPECT_EQ(IdOf(Roster_FindBestForPosition(5, 2, 0)), 41) << "no catcher: the best healthy infielder";
  EXPECT_EQ(IdOf(Roster_FindBestForPosition(5, 8, 0)), 40) << "an outfielder first";
  EXPECT_EQ(IdOf(Roster_FindBestForPosition(5, 1, 0)), 43);
  EXPECT_EQ(IdOf(Roster_FindBestForPosition(5, 0, 0)), 0) << "code 0 searches nobody";
  // With these three moved to another club, the hurt 42 is the last minor-leaguer of club 5. The
  // healthy third baseman on the major roster, id 16, is not returned either: with a last argument
  // of 0 the search is for call-ups.
  PR_SetI8(ById(41), PR_TEAM, 6);
  PR_SetI8(ById(40), PR_TEAM, 6);
  PR_SetI8(ById(43), PR_TEAM, 6);
  EXPECT_EQ(IdOf(Roster_FindBestForPosition(5, 5, 0)), 0) << "the hurt third baseman is the only one";
}

TEST_F(RosterMovesTest, TheBenchSearchLeavesOutTheGamesLineupAndBoxScore) {
  Club(5, 12, 5, 13);
  Club(6, 12, 5, 13, 100);
  LoadTable();
  // Against the 60 of everyone else he would be the first choice, so the lineup entry below is
  // what keeps him out; id 22 is the club's other first baseman.
  PR_SetI8(ById(14), PR_OVERALL, 90);  // a first baseman
  StartGame(5, 6);
  Lineup_SetTeams(5, 6);
  Lineup_GetState()->sides[0].slots[3] = {Lineup_RefOf(GameCopy(14, 0)), 4};
  const PlayerRecord* pick = Roster_FindBestForPosition(5, 3, 1);
  ASSERT_NE(pick, nullptr);
  EXPECT_NE(IdOf(pick), 14) << "he is in the lineup";
  EXPECT_EQ(PR_GetI8(pick, PR_POSITION), 3);
  StatsDB_EndGTDB(0);
}

TEST_F(RosterMovesTest, TheDemotionCandidateIsNeverAStarter) {
  // 9 pitchers (5 starters), one catcher, two shortstops, outfielders.
  for (i32 k = 0; k < 9; ++k) Player(1 + k, 5, 1, true, k < 5 ? 'S' : 'R', k < 5 ? 10 : 60 - k);
  // Overalls rise from 50 with k: the lone catcher, id 20, has 50, and the shortstops, ids 24 and
  // 25, have 54 and 55. The catcher is the lowest, yet he must not be picked, as nobody else plays
  // his position.
  const i32 fielders[] = {2, 3, 4, 5, 6, 6, 7, 8, 9};
  for (i32 k = 0; k < 9; ++k) Player(20 + k, 5, fielders[k], true, 'R', 50 + k);
  LoadTable();
  // The relievers, ids 6 to 9, have 55 down to 52; the starters' 10 is far lower but does not
  // count.
  EXPECT_EQ(IdOf(Roster_FindDemotionCandidate(5, 1)), 9) << "the lowest reliever";
  PR_SetI8(ById(9), PR_MAJOR_ROSTER, 0);
  EXPECT_EQ(IdOf(Roster_FindDemotionCandidate(5, 1)), 24) << "8 pitchers: the lower of the two shortstops";
}

TEST_F(RosterMovesTest, TheContractWeightKeepsACostlyWellLikedPlayer) {
  SeasonFixture season;
  season.Attach();
  Player(1, 5, 3, true, 'R', 80);
  PR_SetI8(&t_.records.back(), PR_TEAM_MOOD_A, 50);
  Player(2, 5, 3, true, 'R', 80);
  PR_SetI8(&t_.records.back(), PR_TEAM_MOOD_A, 50);
  LoadTable();
  // Cost is the one difference between two players with the same overall and mood, so it alone
  // decides the searches below. It is set through ById because the loaded record is what they
  // read.
  MakeCostlyVeteran(ById(1), 30);
  // 1.25 x 80 = 100 against 1.125 x 80 = 90.
  EXPECT_EQ(IdOf(Roster_FindLeastValuable(5, 1, 0, 0, 1)), 2);
  EXPECT_EQ(IdOf(Roster_FindLeastValuable(5, 1, 0, 0, 0)), 1) << "without the weight the first of equals";
  // Both of these pass over the costly player though he comes first in the table and is otherwise
  // equal.
  EXPECT_EQ(IdOf(Roster_FindLeastValuableCheap(5, 1, 0)), 2);
  EXPECT_EQ(IdOf(Roster_FindCheapestToDrop(5, 1, 0)), 2);
}

TEST_F(RosterMovesTest, TheDisabledListCallsUpAReplacementWithNewsAndFixesAComputerClub) {
  SeasonFixture season;
  // Club 5 is not among the users, so its fix runs as a computer club's. The date set here comes
  // back as month and day in the news entries.
  season.Users({0}).Today(5, 12);
  season.Attach();
  News_ResetRing();
  Club(5, 12, 5, 13);
  Minors(5, 3, 4, 100);
  LoadTable();
  BuildLineupsAndRotation(5);
  const i32 catcher = 13;  // the first position player
  const i32 before = static_cast<i16>(ReadLE16(TeamDB_GetTeam(5) + TR_DISABLED));
  Roster_PlaceOnDisabledList(ById(catcher), 15, Franchise_GetCurrentDate());
  EXPECT_EQ(PR_GetI8(ById(catcher), PR_DL_DAYS), 15);
  EXPECT_EQ(static_cast<i16>(ReadLE16(TeamDB_GetTeam(5) + TR_DISABLED)), before + 15);
  EXPECT_EQ(PR_GetI8(ById(103), PR_MAJOR_ROSTER), 1) << "the minor-league catcher is called up";
  // Entry 0 is the call-up and entry 1 the placement that caused it.
  const NewsEntry* hurt = Season_FindNewsEntry(1, 43, 0);
  const NewsEntry* up = Season_FindNewsEntry(0, 43, 0);
  ASSERT_NE(hurt, nullptr);
  ASSERT_NE(up, nullptr);
  EXPECT_EQ(ReadLE16(hurt->kind), 1);
  EXPECT_EQ(static_cast<i32>(ReadLE32(hurt->value)), 15);
  EXPECT_EQ(static_cast<i32>(ReadLE32(hurt->id)), catcher);
  EXPECT_EQ(ReadLE16(up->kind), 7);
  EXPECT_EQ(static_cast<i32>(ReadLE32(up->id)), 103);
  EXPECT_EQ(up->month, 5);
  EXPECT_EQ(up->day, 12);
  EXPECT_EQ(Roster_IsMajorRosterValid(5), 1);
  EXPECT_EQ(Lineup_IsValid(5), 1) << "the computer club's fix rebuilt the lineups";
}

TEST_F(RosterMovesTest, ALeavingStartersPlacesGoToTheBestFits) {
  Club(5, 12, 5, 13);
  LoadTable();
  BuildLineupsAndRotation(5);
  PlayerRecord* leaving = nullptr;  // the catcher of the first variant
  ForClub(5, [&](PlayerRecord* r) {
    if (PR_GetI8(r, LINEUP_VARIANTS[0].position) == 2) leaving = r;
  });
  ASSERT_NE(leaving, nullptr);
  // Read before the handover, which clears it on the leaving player.
  const i32 order = PR_GetI8(leaving, LINEUP_VARIANTS[0].battingOrder);
  ASSERT_GT(PR_GetI8(leaving, LINEUP_VARIANTS[0].position), 0);
  Roster_HandOverLineupPlaces(leaving);
  EXPECT_EQ(PR_GetI8(leaving, LINEUP_VARIANTS[0].position), 0);
  EXPECT_EQ(PR_GetI8(leaving, LINEUP_VARIANTS[0].battingOrder), 0);
  i32 holders = 0;
  ForClub(5, [&](PlayerRecord* r) {
    if (PR_GetI8(r, LINEUP_VARIANTS[0].battingOrder) == order) ++holders;
  });
  EXPECT_EQ(holders, 1) << "someone took his batting order";
  // The rotation: the reliever with the best 2 x stamina + overall.
  for (i32 id = 1; id <= 12; ++id) {
    // Roles and slots are laid out by hand here, replacing what the automatic rotation chose, so
    // starter 1 is known to hold slot 1.
    PR_SetI8(ById(id), PR_STAFF_ROLE, id <= 5 ? 'S' : 'M');
    PR_SetI8(ById(id), PR_ROTATION_SLOT, id <= 5 ? id : 0);
  }
  PlayerRecord* starter = ById(1);
  const i32 slot = 1;
  // An unchanged reliever scores 2 x 50 + 60 = 160. These two reach 220 and 199, so the better
  // stamina wins over the higher overall.
  PR_SetI8(ById(7), PR_STAMINA, 80);  // 160 + 60
  PR_SetI8(ById(8), PR_OVERALL, 99);  // 100 + 99
  Roster_HandOverLineupPlaces(starter);
  EXPECT_EQ(PR_GetI8(starter, PR_ROTATION_SLOT), 0);
  EXPECT_EQ(PR_GetI8(ById(7), PR_ROTATION_SLOT), slot);
  EXPECT_EQ(PR_GetChar(ById(7), PR_STAFF_ROLE), 'S');
}

TEST_F(RosterMovesTest, TheInjuryCountsTakeHurtPlayersAsWellAsTheDisabledList) {
  Club(5, 12, 5, 13);
  LoadTable();
  EXPECT_EQ(Roster_HasFewInjuredHitters(5), 1);
  PR_SetI8(ById(13), PR_INJURY_DAYS, 2);
  PR_SetI8(ById(14), PR_INJURY_DAYS, 2);
  EXPECT_EQ(Roster_HasFewInjuredHitters(5), 1);
  // The third absence tips the result. It comes from disabled-list days while the first two come
  // from injury days, so both kinds are added up.
  PR_SetI8(ById(15), PR_DL_DAYS, 15);
  EXPECT_EQ(Roster_HasFewInjuredHitters(5), 0);
  EXPECT_EQ(Roster_HasFewInjuredPitchers(5), 1);
}

}  // namespace
