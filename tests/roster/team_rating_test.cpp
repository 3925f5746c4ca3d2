// The team ratings and the strengths by role, on small clubs.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <tuple>
#include <utility>

#include "base/list.h"
#include "base/rand.h"
#include "frontend/pregame.h"
#include "roster/rating.h"
#include "roster_support.h"
#include "roster/team_rating.h"
#include "roster/trade.h"

namespace {

// Every batting kind a hitter's value reads, both hands.
void SetBatting(PlayerRecord& r, i32 vsRight, i32 vsLeft) {
  for (u16 at : {PR_CONTACT_VS_R, PR_BAT_10_VS_R}) PR_SetI8(&r, at, vsRight);
  for (u16 at : {PR_CONTACT_VS_L, PR_BAT_10_VS_L}) PR_SetI8(&r, at, vsLeft);
}
// All seven ratings take the same value, so a fielder's figure comes out as v whichever of them
// his position reads.
void SetFielding(PlayerRecord& r, i32 v) {
  for (u16 at : {PR_FIELD_RATING_0, PR_FIELD_RATING_1, PR_FIELD_RATING_2, PR_FIELD_RATING_3, PR_FIELD_RATING_4,
                 PR_FIELD_RATING_5, PR_FIELD_RATING_6})
    PR_SetI8(&r, at, v);
}
// An id that is not in the table yields the first record instead of an error, so a mistyped id
// would quietly edit the wrong player.
PlayerRecord& InTable(PlayerTable& t, i32 id) {
  for (PlayerRecord& r : t.records)
    if (PR_GetI16(&r, PR_PLAYER_ID) == id) return r;
  return t.records.front();
}
// Finds the loaded league's record, not the table's. Edits made to the table count only before
// Load; afterwards a change has to go through here to reach the ratings.
PlayerRecord* Live(i32 id) { return StatsDB_FindLeaguePlayerById(id); }

class TeamRatingTest : public RosterTest {
 protected:
  void TearDown() override {
    // The pregame record points into pregame_, which dies with the fixture, so it is detached
    // before anything else is torn down.
    Pregame_SetRecord(nullptr);
    RosterTest::TearDown();
  }
  // Installs a zeroed pregame record holding just the game mode. The pointer is handed over after
  // assign, which may move the buffer. Passing false still installs a record, one with mode 0.
  void SetFranchise(bool on) {
    pregame_.assign(500, 0);
    pregame_[PREGAME_OFFSET_GAME_MODE] = on ? GAME_MODE_FRANCHISE : 0;
    Pregame_SetRecord(pregame_.data());
  }
  std::vector<u8> pregame_;
};

TEST_F(TeamRatingTest, PitchingWithoutACloserStartersAndAnEmptyBullpen) {
  PlayerTable t;
  const ClubIds a = AddClub(t, 0, 100);  // five starters, relievers 'M'
  for (i32 s = 1; s <= 5; ++s) PR_SetI8(&InTable(t, a.Starter(s)), PR_OVERALL, 95);
  PR_SetI8(&InTable(t, a.first + 5), PR_STAFF_ROLE, 'U');
  for (i32 i = 5; i < 9; ++i) PR_SetI8(&InTable(t, a.first + i), PR_OVERALL, 90);
  const ClubIds b = AddClub(t, 1, 200);  // three healthy starters of 80, two hurt aces
  for (i32 s = 1; s <= 5; ++s) PR_SetI8(&InTable(t, b.Starter(s)), PR_OVERALL, s <= 3 ? 80 : 99);
  // The two aces of 99 are hurt, so the expected 80 for this club's starters holds only if injured
  // pitchers are left out.
  for (i32 s = 4; s <= 5; ++s) PR_SetI8(&InTable(t, b.Starter(s)), PR_INJURY_DAYS, 3);
  AddClub(t, 2, 300);
  for (i32 i = 5; i < 9; ++i) PR_SetI8(&InTable(t, 300 + i), PR_TEAM, -1);  // no relievers at all
  Load(t);

  EXPECT_EQ(Rating_Closer(0), 0);
  EXPECT_EQ(Rating_TopStarters(0), 95);
  // Setup 90, middle 90, the others empty at the baseline 50.
  EXPECT_EQ(Rating_Bullpen(0), 84);
  // Worked through: 5 x 95 + 84 = 559, 559 / 7 = 79 in whole numbers, and 2 x 79 - 75 = 83. No
  // closer enters this sum, since nobody carries role 'C' yet.
  EXPECT_EQ(Rating_GetTeamRating(RATING_TEAM_PITCHING, 0, 0), 2 * ((5 * 95 + 84) / 7) - 75);
  // A closer of 90 lifts the same staff to the top.
  PR_SetI8(Live(a.first + 8), PR_STAFF_ROLE, 'C');
  EXPECT_EQ(Rating_Closer(0), 90);
  EXPECT_EQ(Rating_GetTeamRating(RATING_TEAM_PITCHING, 0, 0), 100);

  EXPECT_EQ(Rating_TopStarters(1), 80);
  EXPECT_EQ(Rating_Bullpen(2), 50);
  // The baseline for empty bullpen places depends on the game mode: the same club without
  // relievers goes from 50 to 65 in franchise mode.
  SetFranchise(true);
  EXPECT_EQ(Rating_Bullpen(2), 65);
}

TEST_F(TeamRatingTest, IdsClubsAndSpeedFloor) {
  PlayerTable t;
  AddClub(t, 0, 100);
  Load(t);
  // field id, team -> rating
  const struct {
    // Ids outside the known ratings give 0 even for a team number of 30 or more, while known ids
    // give 100 there. A negative team gives 0. Speed never reaches 0 in these cases: its floor of
    // 15 holds even with no players to read.
    i32 id, team, expected;
  } cases[] = {
      {22, 0, 0}, {23, 0, 0}, {24, 0, 0}, {18, 0, 0}, {30, 0, 0}, {19, 30, 100}, {21, 31, 100},
      {29, 35, 100}, {22, 30, 0}, {19, -1, 0},
      {RATING_TEAM_SPEED, 0, 15},  // every speed rating 0
      {RATING_TEAM_SPEED, 5, 15},  // a club without players
  };
  for (const auto& c : cases)
    EXPECT_EQ(Rating_GetTeamRating(c.id, c.team, 1), c.expected) << "id " << c.id << " team " << c.team;
}

TEST_F(TeamRatingTest, HittingStoredAndBuiltDefenceMinorsAndAverages) {
  PlayerTable t;
  const ClubIds a = AddClub(t, 16, 100, 'R', 1);  // an 'A' club: the DH variants count
  for (PlayerRecord& r : t.records)
    if (!PR_IsPitcher(&r)) {
      SetBatting(r, 60, 60);
      SetFielding(r, 70);
    }
  // A star on the bench, in no stored lineup: only the builder fields him.
  PlayerRecord& star = InTable(t, a.Bench(0));
  PR_SetI8(&star, PR_POSITION, 3);
  PR_SetI8(&star, PR_OVERALL, 99);
  SetBatting(star, 100, 100);
  // His fielding of 0 would show in the defence value if that read the built lineup, so the 70
  // expected below proves that it reads the stored one.
  SetFielding(star, 0);
  // Minor leaguers of 40 and 50, and one of 90 on the disabled list.
  for (const auto& [id, overall] : {std::pair{150, 40}, {151, 50}, {152, 90}}) {
    PlayerRecord& m = t.Add(id, 4, 16);
    PR_SetI8(&m, PR_MAJOR_ROSTER, 0);
    PR_SetI8(&m, PR_OVERALL, overall);
  }
  // A batter of 80 against right-handers and 40 against left-handers.
  SetBatting(InTable(t, a.Fielder(2)), 80, 40);
  Load(t);
  // Set on the live record after loading. Otherwise the 90 would count among the minor leaguers,
  // making (40 + 50 + 90) / 3 = 60 instead of 45.
  PR_SetI8(Live(152), PR_DL_DAYS, 5);  // the load clears the disabled list

  // Stored: eight batters of 60 and the catcher's 0.7 x 80 + 0.3 x 40 = 68.
  EXPECT_EQ(Rating_GetTeamHittingValue(16, 0, 0, 0), (8 * 60 + 68) / 9);
  // Built: the star plays and the weakest first baseman sits.
  EXPECT_EQ(Rating_GetTeamHittingValue(16, 0, 1, 0), (7 * 60 + 68 + 100) / 9);
  // The value is cut to a whole number before it is doubled: 548 / 9 = 60, then 2 x 60 - 35 = 85.
  // Doubling first would give 121 - 35 = 86.
  EXPECT_EQ(Rating_GetTeamRating(RATING_TEAM_HITTING, 16, 0), 2 * 60 - 35);
  // The last argument 1 asks for the built lineup: 588 / 9 = 65, so 2 x 65 - 35 = 95, ten points
  // above the stored lineup.
  EXPECT_EQ(Rating_GetTeamRating(RATING_TEAM_HITTING, 16, 1), 2 * ((7 * 60 + 68 + 100) / 9) - 35);
  // Defence: the stored no-DH lineups' fielders, all 70.
  EXPECT_EQ(Rating_GetTeamDefenceValue(16), 70);
  EXPECT_EQ(Rating_GetTeamRating(RATING_TEAM_DEFENCE, 16, 0), 80);
  EXPECT_EQ(Rating_TeamMinors(16), 45);
  EXPECT_EQ(Rating_GetTeamRating(RATING_TEAM_MINORS, 16, 0), 65);
  // By kind over every batter (the bench star too); kind 2 is nobody's.
  EXPECT_EQ(Rating_TeamBattingAverage(16, 0), (8 * 60 + 68 + 100) / 10);
  EXPECT_EQ(Rating_TeamBattingAverage(16, 2), 0);
  // 630 / 10 = 63. The divisor is ten because the three minor leaguers are left out of the
  // averages, though they belong to the club and play a fielding position.
  EXPECT_EQ(Rating_TeamFieldingAverage(16), (9 * 70 + 0) / 10);
}

TEST_F(TeamRatingTest, OverallWithoutGivesEveryTeamByteBack) {
  PlayerTable t;
  const ClubIds a = AddClub(t, 3, 100);
  PR_SetI8(&InTable(t, a.Starter(1)), PR_OVERALL, 99);
  AddClub(t, 4, 200);
  Load(t);
  // A copy of the whole player block, taken before either rating is computed, so that a byte left
  // changed in any record of any club shows up in the comparison.
  std::vector<u8> before(StatsDB_GetBlock(), StatsDB_GetBlock() + StatsDB_GetBlockSize());
  // The null in the third place is deliberate: the list may have holes, and the call has to cope
  // with them.
  PlayerRecord* list[4] = {Live(a.Starter(1)), Live(a.Fielder(2)), nullptr, Live(a.Fielder(3))};
  const i32 with = Rating_GetTeamRating(RATING_TEAM_OVERALL, 3, 1);
  const i32 without = Rating_TeamOverallWithout(3, list, Live(205));
  // The newcomer is an ordinary reliever of club 4, so he cannot make up for losing the 99
  // starter.
  EXPECT_LT(without, with);
  EXPECT_EQ(0, std::memcmp(before.data(), StatsDB_GetBlock(), before.size()));
}

TEST_F(TeamRatingTest, StrengthByRoleAndTheWeakestRole) {
  PlayerTable t;
  const ClubIds a = AddClub(t, 0, 100);  // an 'N' club
  PR_SetI8(&InTable(t, a.Fielder(2)), PR_OVERALL, 80);
  PR_SetI8(&t.Add(190, 2, 0), PR_OVERALL, 70);
  PR_SetI8(&t.Add(191, 2, 0), PR_OVERALL, 60);
  // A platoon at first base: 81 against left-handers, 60 against right-handers.
  PlayerRecord& lefty = t.Add(192, 3, 0);
  PR_SetI8(&lefty, PR_OVERALL, 81);
  SetVariant(lefty, 0, 0, 3, 3);
  SetVariant(InTable(t, a.Fielder(3)), 0, 0, 0, 0);
  Load(t);

  // With a last argument of 0 even the best catcher's 80 is not taken whole and the role comes to
  // 79; with 1 it is the plain 80.
  EXPECT_EQ(Rating_RoleStrength(0, 2, 0), 79);
  EXPECT_EQ(Rating_RoleStrength(0, 2, 1), 80);
  // Each hand supplies half, cut separately: 40 + 30 = 70. Neither first baseman covers both hands
  // here.
  EXPECT_EQ(Rating_RoleStrength(0, 3, 1), 81 / 2 + 60 / 2);
  EXPECT_EQ(Rating_RoleStrength(0, 4, 0), 57);  // one second baseman of 60: 0.95 x 60
  EXPECT_EQ(Rating_RoleStrength(0, 1, 1), Rating_TopStarters(0));
  EXPECT_EQ(Rating_RoleStrength(0, 10, 0), 0);
  // Nobody has staff role 'C', so the closer's role, numbered -1, rates 0 and comes out weakest.
  EXPECT_EQ(Rating_GetWeakestRole(0), -1);
  EXPECT_STREQ(Rating_GetPlayerRoleName(0), "closer");
  // With a closer the weakest is the role rated lowest, the first on ties.
  PR_SetI8(Live(a.first + 8), PR_STAFF_ROLE, 'C');
  PR_SetI8(Live(a.Fielder(6)), PR_OVERALL, 20);
  EXPECT_EQ(Rating_GetWeakestRole(0), 6);
  EXPECT_STREQ(Rating_GetPlayerRoleName(0), "shortstop");
  EXPECT_STREQ(Rating_RoleName(10), "designated hitter");
  EXPECT_STREQ(Rating_RoleName(11), "");
  // A club of nobody rates 0 everywhere: the closer is the first of the ties.
  EXPECT_EQ(Rating_GetWeakestRole(9), -1);
}

TEST_F(TeamRatingTest, RoleQueriesAndRoleNeeds) {
  PlayerTable t;
  const ClubIds a = AddClub(t, 0, 100);
  PR_SetI8(&InTable(t, a.first + 8), PR_STAFF_ROLE, 'C');
  // A second club of the same make-up, so a query that ignored the team would count ten starters
  // instead of five.
  AddClub(t, 1, 200);
  Load(t);
  // role -> players of team 0
  const struct {
    i32 role, count;
  } cases[] = {{1, 5}, {0, 3}, {-1, 1}, {2, 1}, {3, 2}, {9, 1}};
  for (const auto& c : cases) {
    // Role numbers: -1 closer, 0 the other relievers, 1 starters, 2 to 9 the fielding positions.
    // Below -1 there is no query, and the result is null.
    const StatQuery* q = Roster_GetRoleQuery(0, c.role);
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(StatsDB_CountMatches(nullptr, q, 0), c.count) << "role " << c.role;
  }
  EXPECT_EQ(Roster_GetRoleQuery(0, -2), nullptr);
  EXPECT_EQ(Roster_GetPlayerRole(Live(a.Starter(1))), 1);
  EXPECT_EQ(Roster_GetPlayerRole(Live(a.first + 8)), -1);
  EXPECT_EQ(Roster_GetPlayerRole(Live(a.first + 6)), 0);
  EXPECT_EQ(Roster_GetPlayerRole(Live(a.Fielder(7))), 7);

  for (const i32 flag : {0, 1}) {
    // The heap is created between the mark and its release, so its nodes must not be used after
    // Mem_PopMark.
    const i32 mark = Mem_PushMark();
    SortHeap* heap = SortHeap_Create(16);
    Rating_QueueRoleNeeds(0, heap, flag);
    ASSERT_EQ(SortHeap_GetCount(heap), 11);
    std::set<i32> roles;
    while (SortHeapNode* n = SortHeap_PopMax(heap)) {
      const i32 role = static_cast<i32>(n->b);
      roles.insert(role);
      EXPECT_EQ(n->a, 0u);
      // The key is the need, 100 less the strength, so the weakest role pops first. The flag works
      // the opposite way round to the last argument of Rating_RoleStrength: flag 1 goes with 0
      // there.
      EXPECT_EQ(n->key, 100 - Rating_RoleStrength(0, role, flag ? 0 : 1)) << "role " << role;
    }
    // Eleven different numbers with -1 the lowest and 9 the highest can only be every role from
    // closer to right field once, with the designated hitter's 10 absent.
    EXPECT_EQ(roles.size(), 11u);
    EXPECT_EQ(*roles.begin(), -1);
    EXPECT_EQ(*roles.rbegin(), 9);
    Mem_PopMark(mark);
  }
}

TEST_F(TeamRatingTest, ReleaseCandidatesSkipTheAttachedAndKeepTheCheapToLose) {
  PlayerTable t;
  const ClubIds a = AddClub(t, 0, 100);
  PR_SetI8(&InTable(t, a.Starter(1)), PR_OVERALL, 99);                         // losing him costs points
  PR_SetI8(&InTable(t, a.Starter(2)), PR_TEAM_MOOD_A, 100);                    // always passed over
  const ClubIds b = AddClub(t, 5, 200);
  Load(t);
  PlayerRecord* incoming = Live(b.Starter(1));
  const i32 base = Rating_GetTeamRating(RATING_TEAM_OVERALL, 0, 1);
  const i32 mark = Mem_PushMark();
  SortHeap* heap = SortHeap_Create(16);
  // A fixed seed makes the random draws, and with them the set of candidates, the same on each
  // run.
  Rand_Seed(&gRandSecond, 77);
  Rating_QueueReleaseCandidates(0, 1, incoming, heap, base);
  EXPECT_EQ(PR_GetI8(incoming, PR_TEAM), 5) << "his own club back";
  std::set<i32> ids;
  while (SortHeapNode* n = SortHeap_PopMax(heap)) {
    const PlayerRecord* r = Lineup_ResolveRef(n->a);
    ASSERT_NE(r, nullptr);
    ids.insert(PR_GetI16(r, PR_PLAYER_ID));
    EXPECT_EQ(n->key, Trade_GetPlayerValue(r, 0));
    // Node values are read back as signed, since a small negative number would otherwise look huge
    // and pass any lower bound.
    EXPECT_GE(static_cast<i32>(n->b), -2);
  }
  EXPECT_EQ(ids, (std::set<i32>{a.Starter(3), a.Starter(4), a.Starter(5)}));
  Mem_PopMark(mark);
  // The table still holds the clubs as they were before loading, so it serves as the reference
  // that nobody was left on another club.
  for (const PlayerRecord& r : t.records) {
    const PlayerRecord* live = Live(PR_GetI16(&r, PR_PLAYER_ID));
    EXPECT_EQ(PR_GetI8(live, PR_TEAM), PR_GetI8(&r, PR_TEAM));
  }
}

TEST_F(TeamRatingTest, PlayerForPositionOnAFullClubAndOnNone) {
  PlayerTable t;
  const ClubIds a = AddClub(t, 0, 100);
  for (i32 p = 2; p <= 9; ++p) PR_SetI8(&InTable(t, a.Fielder(p)), PR_OVERALL, 60 + p);
  Load(t);
  for (i32 p = 2; p <= 9; ++p)
    EXPECT_EQ(RosterAI_PlayerForPosition(0, p), Live(a.Fielder(p))) << "position " << p;
  EXPECT_EQ(RosterAI_PlayerForPosition(0, 10), Live(a.Hitter()));
  // Only 2 to 10 name a position to fill here; pitchers and numbers outside the range get null.
  for (const i32 p : {1, 11, 0}) EXPECT_EQ(RosterAI_PlayerForPosition(0, p), nullptr) << p;
  EXPECT_EQ(RosterAI_PlayerForPosition(7, 2), nullptr) << "no candidate";
  EXPECT_EQ(RosterAI_PlayerForPosition(7, 10), nullptr);

  PlayerRecord copy{};
  EXPECT_EQ(Roster_CopyPlayerRecord(&copy, Live(a.Fielder(4))), &copy);
  EXPECT_EQ(0, std::memcmp(copy.bytes, Live(a.Fielder(4))->bytes, PLAYER_RECORD_SIZE));
}

TEST_F(TeamRatingTest, Matchups) {
  PlayerTable t;
  AddClub(t, 0, 100);
  AddClub(t, 1, 200);
  Load(t);
  // Side 0 is the visiting club and side 1 the home club, which is why the home pitcher is placed
  // with side 1 below.
  Lineup_SetTeams(0, 1);
  // home pitcher, visiting pitcher -> pitching matchup
  const struct {
    // Both above 90 gives 6. Otherwise a gap of 16 makes a favourite, 0 for the home pitcher and 1
    // for the visitor, while a gap of 15 stays even at 2. With -1 there is no visiting pitcher,
    // and the home one is the favourite even at 20.
    i32 home, visitors, expected;
  } pitching[] = {{91, 100, 6}, {100, 91, 6}, {80, 64, 0}, {64, 80, 1}, {70, 85, 2}, {85, 70, 2}, {20, -1, 0}};
  for (const auto& c : pitching) {
    PR_SetI8(Live(200), PR_OVERALL, c.home);
    PR_SetI8(Live(100), PR_OVERALL, c.visitors < 0 ? 0 : c.visitors);
    Lineup_SetPlayerAtPosition(1, 1, Live(200));
    Lineup_SetPlayerAtPosition(0, 1, c.visitors < 0 ? nullptr : Live(100));
    EXPECT_EQ(Rating_PitchingMatchup(), c.expected) << c.home << " v " << c.visitors;
  }
  // home fielders, visiting fielders -> lineup matchup
  const struct {
    // Both above 80 gives 7 and goes before the gap: 90 v 84 differs by 6 and is still 7, while 86
    // v 80 falls to 3 because 80 is not enough. Below that, a gap of 6 gives 3 or 4 by side and a
    // gap of 5 is even at 5.
    i32 home, visitors, expected;
  } lineups[] = {{90, 84, 7}, {84, 81, 7}, {70, 64, 3}, {64, 70, 4}, {70, 65, 5}, {65, 70, 5}, {86, 80, 3}};
  for (const auto& c : lineups) {
    // All eight fielders of a side get one overall, so the side's figure is that number and the
    // case tests the limits exactly.
    for (i32 p = 2; p <= 9; ++p) {
      PR_SetI8(Live(210 + p), PR_OVERALL, c.home);
      PR_SetI8(Live(110 + p), PR_OVERALL, c.visitors);
    }
    EXPECT_EQ(Rating_LineupMatchup(), c.expected) << c.home << " v " << c.visitors;
  }
}

}  // namespace
