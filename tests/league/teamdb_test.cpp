// The team database: computed fields, queries by league and division,
// sorts and ranks, the rotation's next starter.
#include <cmath>

#include "league/franchise_state.h"
#include "league/neighbours.h"
#include "league/teamdb.h"
#include "league_support.h"

namespace {

// Base of the team tests: each one writes raw fields into loaded team records and reads the
// computed values back. The one player loaded here belongs to club 0, so tests that need a roster
// load their own.
class Teams : public LeagueTest {
 protected:
  void SetUp() override {
    LeagueTest::SetUp();
    PlayerTable t;
    t.Add(1, 8, 0);
    Load(t);
  }
  static u8* Team(i32 i) { return TeamDB_GetTeam(i); }
  static void Set16(u8* t, u32 at, i32 v) { WriteLE16(t + at, static_cast<u16>(v)); }
  // Clears the 16 name bytes first so no tail of a longer earlier name survives. The copy leaves
  // out the terminator, so a name must have at most 15 characters to keep a zero at its end.
  static void SetName(u8* t, const char* name) {
    std::memset(t + TR_NAME, 0, 16);
    std::memcpy(t + TR_NAME, name, std::strlen(name));
  }
  // The view's last slot is inclusive, hence <= in the loop; stopping before it would drop one
  // team.
  static std::vector<i32> ViewOrder() {
    std::vector<i32> out;
    TeamView* v = TeamDB_GetView();
    for (u32* s = v->first; s <= v->last; ++s) out.push_back(static_cast<i8>(TeamDB_SlotTeam(s)[TR_INDEX]));
    return out;
  }
};

TEST_F(Teams, WinningPercentageAndRecords) {
  struct Case {
    i32 wins, losses;
    f32 pct;
  };
  // A mixed record adds (wins - losses) / 100000 to the ratio, so 3-1 gives 0.75002 and ranks
  // above 0.75 reached with a smaller surplus. The addition is absent at 10-0 and 0-5, which stay
  // exactly 1 and 0, and 0-0 gives 0 without dividing.
  const Case cases[] = {{10, 0, 1.0f}, {0, 5, 0.0f}, {3, 1, 0.75f + 2.0f / 100000.0f}, {0, 0, 0.0f}};
  for (const Case& c : cases) {
    u8* t = Team(4);
    Set16(t, TR_WINS, c.wins);
    Set16(t, TR_LOSSES, c.losses);
    EXPECT_FLOAT_EQ(TeamDB_GetWinPct(t), c.pct) << c.wins << "-" << c.losses;
    EXPECT_FLOAT_EQ(TeamDB_GetFieldFloat(t, TF_WIN_PCT), c.pct);
  }
  u8* t = Team(7);
  Set16(t, TR_WINS, 50);
  Set16(t, TR_LOSSES, 40);
  Set16(t, TR_HOME_WINS, 30);
  Set16(t, TR_HOME_LOSSES, 15);
  // Records pack as wins x 256 + losses, here 7695. The away side is not set anywhere: it comes
  // from the totals less the home figures, 50 - 30 = 20 wins and 40 - 15 = 25 losses.
  EXPECT_EQ(TeamDB_GetField(t, 298), 30 * 256 + 15);
  EXPECT_EQ(TeamDB_GetField(t, 299), 20);
  EXPECT_EQ(TeamDB_GetField(t, 300), 25);
  EXPECT_EQ(TeamDB_GetField(t, 302), 20 * 256 + 25);
  EXPECT_FLOAT_EQ(TeamDB_GetFieldFloat(t, 297), 30.0f / 45.0f + 15.0f / 100000.0f);
  // The standings key: wins - losses, half the percentage, then the index.
  EXPECT_FLOAT_EQ(TeamDB_GetFieldFloat(t, TF_STANDINGS_KEY), 10.0f + TeamDB_GetWinPct(t) / 2.0f + 23.0f / 1000.0f);
}

TEST_F(Teams, BattingPitchingAndFieldingValues) {
  u8* t = Team(2);
  Set16(t, TR_AT_BATS, 3000);
  Set16(t, TR_HITS, 801);
  Set16(t, TR_AB_VS_L, 1000);
  Set16(t, TR_HITS_VS_L, 250);
  Set16(t, TR_DOUBLES, 150);
  Set16(t, TR_TRIPLES, 20);
  Set16(t, TR_HOME_RUNS, 100);
  Set16(t, TR_WALKS, 300);
  Set16(t, TR_HIT_BY_PITCH, 30);
  Set16(t, TR_SACRIFICES, 20);
  Set16(t, TR_INNINGS, 1000);
  t[TR_EXTRA_OUTS] = 2;
  Set16(t, TR_EARNED_RUNS, 400);
  Set16(t, TR_ASSISTS, 1500);
  Set16(t, TR_ERRORS, 100);
  Set16(t, TR_PUTOUTS, 3000);
  Set16(t, TR_SAVES, 40);
  Set16(t, TR_SAVE_OPPORTUNITIES, 50);
  EXPECT_EQ(TeamDB_GetField(t, 200), 267);  // 0.267 truncated
  // The other side of the split is total less the stored one: 801 - 250 = 551 hits in 3000 - 1000
  // = 2000 at-bats. Unlike field 200, this one is rounded by adding a half.
  EXPECT_EQ(TeamDB_GetField(t, 201), static_cast<i32>(1000.0f * (551.0f / 2000.0f) + 0.5f));
  EXPECT_EQ(TeamDB_GetField(t, 202), 250);
  EXPECT_EQ(TeamDB_GetField(t, 218), 2000);
  EXPECT_EQ(TeamDB_GetField(t, 221), 551);
  // Total bases: hits count every hit once, so doubles add 1 more, triples 2 and home runs 3,
  // giving 1291.
  EXPECT_EQ(TeamDB_GetField(t, 231), 801 + 150 + 40 + 300);
  const i32 slugging = static_cast<i32>(1000.0f * (1291.0f / 3000.0f) + 0.5f);
  // Times on base are 801 + 300 + 30 = 1131; the denominator adds walks, hit-by-pitch and
  // sacrifices to the at-bats, 3350.
  const i32 onBase = static_cast<i32>(1000.0f * (1131.0f / 3350.0f) + 0.5f);
  EXPECT_EQ(TeamDB_GetField(t, 206), slugging);
  EXPECT_EQ(TeamDB_GetField(t, 207), onBase);
  // Adds the two values after each has been rounded, not the rounded sum of the ratios.
  EXPECT_EQ(TeamDB_GetField(t, 208), slugging + onBase);
  // Full innings count three outs each plus the extra ones: 1000 x 3 + 2. The earned-run average
  // below divides by these outs over 3, so the partial inning counts.
  EXPECT_EQ(TeamDB_GetField(t, TF_OUTS_PITCHED), 3002);
  EXPECT_FLOAT_EQ(TeamDB_GetFieldFloat(t, TF_ERA), 9.0f * 400.0f / (3002.0f / 3.0f));
  // Chances are putouts, assists and errors together, 3000 + 1500 + 100; the next field is the
  // share handled without an error.
  EXPECT_EQ(TeamDB_GetField(t, 244), 4600);
  EXPECT_EQ(TeamDB_GetField(t, 245), static_cast<i32>(1000.0f * (4500.0f / 4600.0f) + 0.5f));
  EXPECT_EQ(TeamDB_GetField(t, 269), 10);
  EXPECT_FLOAT_EQ(TeamDB_GetFieldFloat(t, 271), 0.2f);
  // Fixed values, and ids with no value read the start of the record.
  EXPECT_EQ(TeamDB_GetField(t, 229), 1856);
  EXPECT_EQ(TeamDB_GetField(t, 239), 234);
  EXPECT_EQ(TeamDB_GetField(t, 270), 204);
  EXPECT_EQ(TeamDB_GetField(t, 315), 0);
  EXPECT_EQ(TeamDB_GetField(t, 276), 2);
  // Zero denominators give 0.
  u8* empty = Team(3);
  for (i32 id : {200, 201, 202, 204, 205, 206, 207, 245, 278})
    EXPECT_EQ(TeamDB_GetField(empty, id), 0) << id;
  for (i32 id : {264, 271, 272, 275, 277, 294}) EXPECT_EQ(TeamDB_GetFieldFloat(empty, id), 0.0f) << id;
  EXPECT_EQ(TeamDB_IsFieldNotFloat(200), 1);
  EXPECT_EQ(TeamDB_IsFieldNotFloat(TF_ERA), 0);
  // Text fields also answer 1, so a 1 does not prove that the field holds an integer.
  EXPECT_EQ(TeamDB_IsFieldNotFloat(TF_NAME), 1);
}

TEST_F(Teams, RatingsRecentResultsAndPowerScore) {
  u8* t = Team(5);
  t[TR_HITTING_RATING] = 80;
  t[TR_PITCHING_RATING] = 61;
  // Bit 0 is the newest game and a set bit is a win. The low ten bits hold three wins; the twenty
  // set bits from 12 to 31 bring the count over all 32 to 23.
  WriteLE32(t + TR_RECENT_RESULTS, 0xFFFFF00Bu);  // newest ten: 1101 0000 00
  EXPECT_EQ(TeamDB_CountRecentWins(t, 10), 3);
  EXPECT_EQ(TeamDB_CountRecentWins(t, 32), 23);
  EXPECT_EQ(TeamDB_GetField(t, 303), 3);
  // The overall rating averages the two halves in integers: (80 + 61) / 2 = 70.
  EXPECT_EQ(TeamDB_GetField(t, 19), 70);
  EXPECT_EQ(TeamDB_GetField(t, 23), 80);
  EXPECT_EQ(TeamDB_GetField(t, 24), 61);
  Set16(t, TR_WINS, 12);
  Set16(t, TR_LOSSES, 8);
  Set16(t, TR_RUNS, 90);
  Set16(t, TR_RUNS_ALLOWED, 70);
  t[TR_STANDINGS_MARK] = 'x';
  // With integer division the first term is 35, so the sum is 99. The 4 matches 12 - 8 wins over
  // losses and the 20 matches 90 - 70 runs.
  EXPECT_EQ(TeamDB_GetField(t, 32), 141 / 4 + 25 + 4 + 20 + 15);
  // An All-Star side rates 100 in every kind.
  u8 allStar[TEAM_RECORD_SIZE] = {};
  // Index 30 lies just past the clubs' 0 to 29. The record is a local one with every rating at
  // zero, so the 100 follows from the index alone.
  allStar[TR_INDEX] = 30;
  for (i32 id = 19; id <= 29; ++id) EXPECT_EQ(TeamDB_GetField(allStar, id), 100) << id;
}

// Field 17 is the cash rounded to a whole number; a damaged table's value
// past the integer range saturates and a NaN reads 0.
TEST_F(Teams, CashReadsRoundedAndSaturates) {
  u8* t = Team(3);
  // The finite in-range rows follow from adding 0.5 and then cutting toward zero: 1234.5 becomes
  // 1235, and -2.0 becomes -1.5, then -1.
  const struct {
    f32 cash;
    i32 want;
  } cases[] = {
      {1234.4f, 1234},   {1234.5f, 1235},          {-2.0f, -1},
      {3.0e9f, 0x7FFFFFFF}, {-3.0e9f, -0x7FFFFFFF - 1}, {std::nanf(""), 0},
  };
  for (const auto& c : cases) {
    u32 bits;
    // Copies the float's bit pattern, so the NaN and the out-of-range values reach the record
    // unconverted.
    std::memcpy(&bits, &c.cash, 4);
    WriteLE32(t + TR_CASH, bits);
    EXPECT_EQ(TeamDB_GetField(t, 17), c.want) << c.cash;
  }
}

TEST_F(Teams, NameWithTheStandingsMark) {
  u8* t = Team(6);
  SetName(t, "Herons");
  t[TR_STANDINGS_MARK] = 'y';
  EXPECT_STREQ(TeamDB_GetFieldText(t, TF_NAME_WITH_MARK), "Herons");  // no season loaded
  SeasonFixture season;
  season.Attach();
  EXPECT_STREQ(TeamDB_GetFieldText(t, TF_NAME_WITH_MARK), "Herons -y");
  t[TR_STANDINGS_MARK] = 0;
  EXPECT_STREQ(TeamDB_GetFieldText(t, TF_NAME_WITH_MARK), "Herons");
  EXPECT_STREQ(TeamDB_GetFieldText(t, TF_NAME), "Herons");
  // Detached so that no season stays loaded, the state the first expectation of this test depends
  // on.
  Season_Detach();
}

TEST_F(Teams, DivisionCodeQueries) {
  struct Case {
    i32 value;
    std::vector<i32> teams;
  };
  // MakeTeamTable: 0-15 league 'N', 16-29 'A', divisions W C E by i % 3.
  const Case cases[] = {
      {1, {1, 4, 7, 10, 13}},                  // "NC"
      {6, {17, 20, 23, 26, 29}},               // "AE"
      {3, {}},                                 // "NZ": nobody
      {8, {}},                                 // the code no team has
      {'N' * 256 + 'W', {0, 3, 6, 9, 12, 15}},  // 9 or more: compared unchanged
  };
  // Small values select a league and division pair, while larger ones are the two letters packed
  // as in the record: 'N' x 256 + 'W' = 20055.
  for (const Case& c : cases) {
    const StatQuery q[] = {{TEAM_QUERY_DIVISION, c.value}, {QUERY_END, 0}};
    std::vector<i32> found;
    // A null start begins the search, the previous match resumes it after that slot, and null ends
    // it.
    for (u32* s = TeamDB_NextMatch(nullptr, q, 0); s; s = TeamDB_NextMatch(s, q, 0))
      found.push_back(static_cast<i8>(TeamDB_SlotTeam(s)[TR_INDEX]));
    EXPECT_EQ(found, c.teams) << "value " << c.value;
  }
  const StatQuery league[] = {{QUERY_LEAGUE, 1}, {8, 20}, {QUERY_END, 0}};
  ASSERT_NE(TeamDB_NextMatch(nullptr, league, 0), nullptr);
  const StatQuery skip[] = {{QUERY_LEAGUE, 0}, {QUERY_END, 0}};
  // The last argument skips matches: passing over clubs 0 and 1 of league 'N' leaves club 2.
  EXPECT_EQ(TeamDB_SlotTeam(TeamDB_NextMatch(nullptr, skip, 2))[TR_INDEX], 2);
  EXPECT_EQ(TeamDB_GetDivisionIndex(Team(1)), 1);
  EXPECT_EQ(TeamDB_GetDivisionIndex(Team(2)), 2);
  // An unknown division letter falls back to index 0 instead of failing.
  Team(3)[TR_DIVISION] = 'Q';
  EXPECT_EQ(TeamDB_GetDivisionIndex(Team(3)), 0);
}

TEST_F(Teams, SortsBreakTiesByNameAndRanksCountTheLeague) {
  const char* names[] = {"Zebras", "Anteaters", "Moles"};
  for (i32 i = 0; i < 30; ++i) {
    SetName(Team(i), i < 3 ? names[i] : "Q");
    // This also overwrites the second letter of the first three names ("Zebras" becomes "Zabras"),
    // which is why they are set again after the loop.
    Team(i)[TR_NAME + 1] = static_cast<u8>('a' + i);  // distinct names past the first three
    Set16(Team(i), TR_WINS, i < 3 ? 90 : 10 + i);
  }
  SetName(Team(0), "Zebras");
  SetName(Team(1), "Anteaters");
  SetName(Team(2), "Moles");
  TeamDB_SortByField(TF_WINS);
  std::vector<i32> order = ViewOrder();
  EXPECT_EQ(std::vector<i32>(order.begin(), order.begin() + 4), (std::vector<i32>{1, 2, 0, 29}));
  // The reverse sort mirrors the whole order, ties included, so the three 90-win teams end as 0,
  // 2, 1 and team 3 with 13 wins leads.
  TeamDB_SortByFieldReverse(TF_WINS);
  order = ViewOrder();
  EXPECT_EQ(std::vector<i32>(order.end() - 3, order.end()), (std::vector<i32>{0, 2, 1}));
  EXPECT_EQ(order.front(), 3);
  TeamDB_SortByField(TF_NAME);
  EXPECT_EQ(ViewOrder().front(), 1);  // "Anteaters"
  EXPECT_EQ(TeamDB_GetView()->last - TeamDB_GetView()->first, 29);
  // Ranks: league 'N' is 0-15; lower is better for home runs allowed.
  EXPECT_EQ(TeamDB_GetLeagueRank(Team(15), TF_WINS), 4);
  EXPECT_EQ(TeamDB_GetLeagueRank(Team(29), TF_WINS), 1);
  // A rank is one more than the number of strictly better teams in the same league. Team 0 ties
  // two others at 90 and still ranks 1, although the sort by name places it third.
  EXPECT_EQ(TeamDB_GetLeagueRank(Team(0), TF_WINS), 1);
  for (i32 i = 0; i < 30; ++i) Set16(Team(i), TR_HOME_RUNS_ALLOWED, 100 + i);
  EXPECT_EQ(TeamDB_GetLeagueRank(Team(0), TF_HOME_RUNS_ALLOWED), 1);
  EXPECT_EQ(TeamDB_GetLeagueRank(Team(15), TF_HOME_RUNS_ALLOWED), 16);
}

TEST_F(Teams, RotationStarterWrapsOverFiveSlots) {
  PlayerTable t;
  for (i32 slot = 1; slot <= 5; ++slot) PR_SetI8(&t.Add(slot, 1, 4), PR_ROTATION_SLOT, slot);
  PR_SetI8(&t.Add(6, 1, 4), PR_ROTATION_SLOT, 0);
  // The fixture's setup has already loaded a table, so the database is reset before this one
  // replaces it.
  StatsDB_ForgetForTests();
  StatsDB_ResetState();
  Load(t);
  struct Case {
    i32 next, offset, slot;
  };
  // The slot is (next - 1 + offset) modulo 5, plus 1, with the remainder kept non-negative: 3 and
  // 7 give 9, then 4, so slot 5; 2 and -6 give -5, then 0, so slot 1.
  const Case cases[] = {{1, -1, 5}, {1, 0, 1}, {5, 1, 1}, {3, 7, 5}, {2, -6, 1}};
  for (const Case& c : cases) {
    Team(4)[TR_NEXT_ROTATION] = static_cast<u8>(c.next);
    PlayerRecord* p = TeamDB_GetRotationStarter(4, c.offset);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(PR_GetI8(p, PR_ROTATION_SLOT), c.slot) << c.next << " " << c.offset;
  }
  // A starter on the disabled list does not count.
  Team(4)[TR_NEXT_ROTATION] = 2;
  // Player 2 holds slot 2. The lookup returns null rather than moving on to slot 3, so callers
  // must handle a missing starter.
  PR_SetI8(ById(2), PR_DL_DAYS, 10);
  EXPECT_EQ(TeamDB_GetRotationStarter(4, 0), nullptr);
}

class ValidRosters : public LeagueTest {};

TEST_F(ValidRosters, TheMaskHoldsTheClubsWithLegalRosters) {
  // Clubs 0 and 2 have a legal major roster (12 pitchers, 5 of them
  // starters, and 13 position players); club 1 is one pitcher short.
  PlayerTable legal;
  // Starting club 1 at k = 1 drops one of its starters, leaving 11 pitchers, 4 starters and 24
  // players.
  for (i32 team : {0, 1, 2})
    for (i32 k = team == 1 ? 1 : 0; k < 25; ++k) {
      PlayerRecord& r = legal.Add(100 * team + k + 1, k < 12 ? 1 : 2 + k % 8, team);
      PR_SetI8(&r, PR_STAFF_ROLE, k < 5 ? 'S' : 'R');
    }
  Load(legal);
  TeamDB_RefreshValidRosterMask();
  // Bit i stands for club i, so clubs 0 and 2 give binary 101; the clubs without players stay
  // clear.
  EXPECT_EQ(TeamDB_GetValidRosterMask(), 0x5u);
  EXPECT_EQ(TeamDB_GetField(TeamDB_GetTeam(2), 31), 1);
  EXPECT_EQ(TeamDB_GetField(TeamDB_GetTeam(1), 31), 0);
}

TEST_F(Teams, SeasonClear) {
  u8* t = Team(9);
  Set16(t, TR_WINS, 40);
  t[TR_NEXT_ROTATION] = 4;
  t[TR_HITTING_RATING] = 70;
  TeamDB_ResetSeasonStats();
  EXPECT_EQ(TeamDB_GetField(t, TF_WINS), 0);
  // The rotation restarts at 1, not 0, because its slots count from 1. Ratings are not season
  // figures and survive the clear.
  EXPECT_EQ(TeamDB_GetField(t, TF_ROTATION), 1);
  EXPECT_EQ(t[TR_HITTING_RATING], 70);
}

TEST_F(Teams, FieldIdsSortByAPlayersValues) {
  PlayerRecord* r = ById(1);
  PR_SetI16(r, PR_HITS, 50);
  PR_SetI16(r, PR_HOME_RUNS, 70);
  PR_SetI16(r, PR_RBI, 60);
  // The list ends at a 0 and is sorted in place, greatest value first: 70, 60, 50. The call
  // returns 0 here and 1 for a list with no ids.
  i32 ids[] = {220, 230, 232, 0};
  EXPECT_EQ(StatsDB_SortFieldIdsByValue(r, ids), 0);
  EXPECT_EQ((std::vector<i32>(ids, ids + 3)), (std::vector<i32>{230, 232, 220}));
  i32 none[] = {0};
  EXPECT_EQ(StatsDB_SortFieldIdsByValue(r, none), 1);
}

}  // namespace
