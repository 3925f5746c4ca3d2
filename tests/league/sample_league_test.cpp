// The sample league the builder makes for the disc: complete, plausible,
// and sortable with the qualification rules of the leader lists.
#include <set>

#include "league_support.h"

class SampleLeague : public LeagueTest {
 protected:
  void SetUp() override {
    LeagueTest::SetUp();
    tables_ = ::SampleLeague();
    LoadTables(tables_);
  }
  LeagueTables tables_;
};

TEST_F(SampleLeague, BuilderIsDeterministic) {
  LeagueTables again = ::SampleLeague();
  EXPECT_EQ(again.players, tables_.players);
  EXPECT_EQ(again.teams, tables_.teams);
}

// The same league from every compiler's build: a player's two name draws
// come in a fixed order (the last name first), so the first players' names
// are these with GCC and clang alike.
TEST_F(SampleLeague, PlayerNamesDoNotDependOnTheCompiler) {
  const char* const kNames[] = {"Fabian Halloran", "Orrin Quarrington", "Reuben Jarrowden"};
  for (i32 i = 0; i < 3; ++i) EXPECT_STREQ(PR_GetText(StatsDB_GetRecordByIndex(i), PR_NAME), kNames[i]) << i;
}

TEST_F(SampleLeague, EveryClubHasAFullPlausibleRoster) {
  const StatQuery active[] = {{8, 0}, {199, 0}, {QUERY_END, 0}};
  for (i32 team = 0; team < 30; ++team) {
    StatQuery q[3];
    StatsDB_CopyQuery(q, active);
    StatsDB_SetQueryValue(q, 8, team);
    EXPECT_EQ(StatsDB_CountMatches(nullptr, q, 0), 25) << "team " << team;
    const StatQuery starters[] = {{8, team}, {193, 1}, {QUERY_END, 0}};
    EXPECT_EQ(StatsDB_CountMatches(nullptr, starters, 0), 5) << "team " << team;
    const u8* t = TeamDB_GetTeam(team);
    EXPECT_EQ(t[TR_LEAGUE], team < 16 ? 'N' : 'A');
    EXPECT_EQ(ReadLE16(t + 202) + ReadLE16(t + 192), ReadLE16(t + TR_GAMES)) << "wins and losses, team " << team;
  }
  std::set<i32> ids;
  const StatsView* v = StatsDB_GetLeagueView();
  for (const StatsSlot* s = v->first; s <= v->last; ++s) {
    const PlayerRecord* r = StatsDB_SlotRecord(s);
    EXPECT_TRUE(ids.insert(PR_GetI16(r, PR_PLAYER_ID)).second);
    EXPECT_GE(PR_GetI8(r, PR_AGE), 19);
    EXPECT_LE(PR_GetI8(r, PR_AGE), 38);
    EXPECT_LE(PR_GetI16(r, PR_HITS), PR_GetI16(r, PR_AT_BATS));
    EXPECT_LE(PR_GetI16(r, PR_EARNED_RUNS), PR_GetI16(r, PR_RUNS_ALLOWED));
    EXPECT_NE(std::memchr(r->bytes + PR_NAME, 0, 24), nullptr);
    EXPECT_NE(std::strchr(PR_GetText(r, PR_NAME), ' '), nullptr);
  }
  EXPECT_EQ(ids.size(), StatsDB_GetViewCount(v));
}

TEST_F(SampleLeague, BattingAverageLeadersAmongQualifiedHitters) {
  StatsDB_SortByField(StatField::BATTING_AVERAGE);
  i32 qualified = 0, previous = 1000;
  const StatsView* v = StatsDB_GetLeagueView();
  for (const StatsSlot* s = v->first; s <= v->last; ++s) {
    const PlayerRecord* r = StatsDB_SlotRecord(s);
    const i32 avg = StatsDB_GetPlayerField(r, StatField::BATTING_AVERAGE);
    EXPECT_LE(avg, previous);
    previous = avg;
    if (!StatsDB_IsBattingQualified(r, StatField::BATTING_AVERAGE)) continue;
    ++qualified;
    EXPECT_FALSE(PR_IsPitcher(r));
    EXPECT_GT(avg, 150);
    EXPECT_LT(avg, 400);
  }
  // Nine regulars of most of the 30 clubs play enough.
  EXPECT_GT(qualified, 150);
  EXPECT_LT(qualified, 300);
}

TEST_F(SampleLeague, EarnedRunAverageLeadersAmongQualifiedPitchers) {
  StatsDB_SortByField(StatField::QUALIFIED_ERA);
  const StatsView* v = StatsDB_GetLeagueView();
  i32 previous = 0, qualified = 0;
  bool pastQualified = false;
  for (const StatsSlot* s = v->first; s <= v->last; ++s) {
    const PlayerRecord* r = StatsDB_SlotRecord(s);
    const i32 era = StatsDB_GetPlayerField(r, StatField::QUALIFIED_ERA);
    EXPECT_GE(era, previous);
    previous = era;
    const bool q = StatsDB_IsPitchingQualified(r, StatField::ERA) != 0;
    if (era < 999990) {
      EXPECT_FALSE(pastQualified);
      EXPECT_TRUE(PR_IsPitcher(r));
      EXPECT_GT(era, 1000);
      EXPECT_LT(era, 8000);
      ++qualified;
    } else {
      pastQualified = true;
      EXPECT_FALSE(q && PR_IsPitcher(r) && PR_GetI8(r, PR_STAFF_ROLE) == 'S' &&
                   StatsDB_GetPlayerField(r, StatField::OUTS_PITCHED) / 3 >= 81)
          << "a qualified starter sorted among the rest";
    }
  }
  EXPECT_GT(qualified, 60);  // most starters of 30 rotations
  const PlayerRecord* leader = StatsDB_FindLeagueLeader(StatField::QUALIFIED_ERA, 0, 1, nullptr, nullptr);
  ASSERT_NE(leader, nullptr);
  EXPECT_EQ(StatsDB_GetLeagueRank(leader, StatField::QUALIFIED_ERA, 1), 1);
}

// After the 30 clubs the table holds the All-Star sides, the legends and
// the special teams 33-42, each with its own name, abbreviation and short
// text, in a division of its own; the team view, the league ranks and the
// season reset keep to the clubs.
TEST_F(SampleLeague, TeamRowsAfterTheClubsAreNamed) {
  ASSERT_EQ(TeamDB_GetCount(), STATS_TEAM_TABLE_ROWS);
  EXPECT_STREQ(TeamDB_GetFieldText(TeamDB_GetTeam(33), TF_NAME), "AL West");  // the default exhibition home team
  std::set<std::string> names, abbreviations;
  for (i32 team = 0; team < static_cast<i32>(STATS_TEAM_TABLE_ROWS); ++team) {
    const u8* t = TeamDB_GetTeam(team);
    ASSERT_NE(t, nullptr) << team;
    EXPECT_EQ(t[TR_INDEX], team);
    const std::string name(reinterpret_cast<const char*>(t + TR_NAME), strnlen(reinterpret_cast<const char*>(t + TR_NAME), 16));
    const std::string abbreviation(reinterpret_cast<const char*>(t + TR_ABBREVIATION), 3);
    EXPECT_FALSE(name.empty()) << team;
    EXPECT_NE(t[TR_SHORT_TEXT], 0) << team;
    EXPECT_TRUE(names.insert(name).second) << team << " " << name;
    EXPECT_TRUE(abbreviations.insert(abbreviation).second) << team << " " << abbreviation;
    EXPECT_TRUE(t[TR_LEAGUE] == 'N' || t[TR_LEAGUE] == 'A') << team;
    EXPECT_EQ(t[TR_DIVISION] == 'Z', team >= 30) << team;
  }
  const TeamView* view = TeamDB_GetView();
  EXPECT_EQ(view->last - view->first + 1, 30);
  // League ranks count the clubs of the league (16 N, 14 A), whose earned
  // run averages the rows after them (no games: 0) would all beat.
  for (i32 team = 0; team < 30; ++team)
    EXPECT_LE(TeamDB_GetLeagueRank(TeamDB_GetTeam(team), TF_ERA), team < 16 ? 16 : 14) << team;
  // The season reset clears the clubs' counters and leaves the other rows.
  u8* club = TeamDB_GetTeam(29);
  u8* special = TeamDB_GetTeam(33);
  WriteLE16(special + TR_WINS, 3);
  special[TR_NEXT_ROTATION] = 4;
  TeamDB_ResetSeasonStats();
  EXPECT_EQ(ReadLE16(club + TR_WINS), 0);
  EXPECT_EQ(ReadLE16(special + TR_WINS), 3);
  EXPECT_EQ(special[TR_NEXT_ROTATION], 4);
}
