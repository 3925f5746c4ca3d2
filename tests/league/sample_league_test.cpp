// The sample league the builder makes for the disc: complete, plausible,
// and sortable with the qualification rules of the leader lists.
#include <map>
#include <set>

#include "league/specialteams.h"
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
    // Five starters on the active roster; minor-leaguers keep a starter's
    // natural role, up to nine starters a club.
    const StatQuery starters[] = {{8, team}, {199, 0}, {193, 1}, {QUERY_END, 0}};
    EXPECT_EQ(StatsDB_CountMatches(nullptr, starters, 0), 5) << "team " << team;
    const StatQuery allStarters[] = {{8, team}, {193, 1}, {QUERY_END, 0}};
    EXPECT_LE(StatsDB_CountMatches(nullptr, allStarters, 0), 9) << "team " << team;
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

// The special teams' rosters (SpecialTeams.stats): each division team is
// drawn from the clubs of its own league and division, each select team
// from the clubs of its time zone; and each roster is one a game can field.
TEST_F(SampleLeague, SpecialTeamsAreDrawnFromTheirOwnClubsAndComplete) {
  struct Draw {
    i32 team;
    char league, division, zone;  // '*' any
  };
  const Draw kDraws[] = {
      // team league division zone
      {33, 'A', 'W', '*'}, {34, 'A', 'E', '*'}, {35, 'A', 'C', '*'},  // AL West, East, Central
      {36, 'N', 'W', '*'}, {37, 'N', 'E', '*'}, {38, 'N', 'C', '*'},  // NL West, East, Central
      {39, '*', '*', 'E'}, {40, '*', '*', 'C'}, {41, '*', '*', 'M'}, {42, '*', '*', 'P'},  // the selects
  };
  const std::vector<u8>& table = tables_.specialTeams;
  ASSERT_GE(table.size(), STATS_FILE_HEADER_SIZE);
  const u32 count = StatsFile_GetCount(table.data());
  ASSERT_EQ(table.size(), STATS_FILE_HEADER_SIZE + count * SPECIAL_TEAM_ROW_SIZE);
  std::map<i32, std::vector<const SpecialTeamRow*>> rosters;
  i32 previous = 0;
  for (u32 i = 0; i < count; ++i) {
    const auto* row = reinterpret_cast<const SpecialTeamRow*>(table.data() + STATS_FILE_HEADER_SIZE + i * SPECIAL_TEAM_ROW_SIZE);
    // The rows of one team lie together, in team order.
    ASSERT_GE(row->team, previous) << "row " << i;
    previous = row->team;
    rosters[row->team].push_back(row);
  }
  ASSERT_EQ(rosters.size(), std::size(kDraws));
  for (const Draw& d : kDraws) {
    SCOPED_TRACE("special team " + std::to_string(d.team));
    const std::vector<const SpecialTeamRow*>& roster = rosters[d.team];
    ASSERT_EQ(roster.size(), 25u);
    std::set<i32> ids, clubs, rotation;
    i32 relievers = 0, closers = 0;
    // Per lineup variant (no DH / DH against left-handers, the same against
    // right-handers): the positions and batting orders taken.
    std::set<i32> positions[4], orders[4];
    for (const SpecialTeamRow* row : roster) {
      const i32 id = static_cast<i16>(ReadLE16(row->playerId));
      EXPECT_TRUE(ids.insert(id).second) << "player " << id << " twice";
      const PlayerRecord* p = StatsDB_FindPlayerById(id);
      ASSERT_NE(p, nullptr) << id;
      const i32 club = PR_GetI8(p, PR_TEAM);
      ASSERT_TRUE(club >= 0 && club < 30) << id;
      clubs.insert(club);
      const u8* t = TeamDB_GetTeam(club);
      EXPECT_TRUE(d.league == '*' || t[TR_LEAGUE] == d.league) << "player " << id << " of club " << club;
      EXPECT_TRUE(d.division == '*' || t[TR_DIVISION] == d.division) << "player " << id << " of club " << club;
      EXPECT_TRUE(d.zone == '*' || t[TR_TIME_ZONE] == d.zone) << "player " << id << " of club " << club;
      EXPECT_GT(PR_GetI8(p, PR_MAJOR_ROSTER), 0) << id;
      EXPECT_LE(PR_GetI8(p, PR_INJURY_DAYS), 0) << id;
      EXPECT_LE(PR_GetI8(p, PR_DL_DAYS), 0) << id;
      const i8 lineup[4][2] = {{row->orderNoDhVsL, row->posNoDhVsL},
                               {row->orderDhVsL, row->posDhVsL},
                               {row->orderNoDhVsR, row->posNoDhVsR},
                               {row->orderDhVsR, row->posDhVsR}};
      if (PR_IsPitcher(p)) {
        for (const auto& v : lineup) EXPECT_TRUE(v[0] == 0 && v[1] == 0) << "pitcher " << id << " in a lineup";
        if (row->staffRole == 'S') {
          EXPECT_TRUE(rotation.insert(row->rotationSlot).second) << "rotation slot " << int{row->rotationSlot};
        } else {
          EXPECT_EQ(row->rotationSlot, 0) << id;
          ++relievers;
          closers += row->staffRole == 'C' ? 1 : 0;
        }
        continue;
      }
      EXPECT_EQ(row->rotationSlot, 0) << id;
      for (i32 v = 0; v < 4; ++v) {
        const i32 order = lineup[v][0], position = lineup[v][1];
        EXPECT_EQ(order == 0, position == 0) << "player " << id << ", variant " << v;
        if (order == 0) continue;
        EXPECT_TRUE(orders[v].insert(order).second) << "order " << order << " twice, variant " << v;
        EXPECT_TRUE(positions[v].insert(position).second) << "position " << position << " twice, variant " << v;
      }
    }
    EXPECT_GE(clubs.size(), 2u) << "a team of several clubs";
    EXPECT_EQ(rotation, (std::set<i32>{1, 2, 3, 4, 5}));
    EXPECT_EQ(relievers, 7);
    EXPECT_EQ(closers, 1);
    // With a designated hitter nine bat 1-9 at positions 2-10; without one
    // the eight fielders bat 1-8 at 2-9 and the pitcher ninth.
    for (i32 v = 0; v < 4; ++v) {
      const bool dh = v % 2 == 1;
      std::set<i32> wantOrders, wantPositions;
      for (i32 k = 1; k <= (dh ? 9 : 8); ++k) wantOrders.insert(k);
      for (i32 k = 2; k <= (dh ? 10 : 9); ++k) wantPositions.insert(k);
      EXPECT_EQ(orders[v], wantOrders) << "variant " << v;
      EXPECT_EQ(positions[v], wantPositions) << "variant " << v;
    }
  }
}

// Clubs short of a position or of starters still give a full roster: the
// best fielder there takes the position, the relievers with the most
// stamina fill the rotation; clubs with too few batters are refused.
TEST(SpecialTeamBuilder, FillsWhatTheClubsLack) {
  struct Case {
    const char* what;
    i32 starters, relievers, batters;  // of club 0, none a catcher
    bool built;
  };
  const Case kCases[] = {
      // what                       starters relievers batters built
      {"no catcher",                5,       7,        12,     true},
      {"three starters",            3,       9,        12,     true},
      {"eight batters",             5,       7,        8,      false},
      {"four pitchers",             2,       2,        12,     false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    PlayerTable t;
    i32 id = 1;
    for (i32 i = 0; i < c.starters + c.relievers; ++i) {
      PlayerRecord& r = t.Add(id++, 1, 0);
      PR_SetI8(&r, PR_STAFF_ROLE, i < c.starters ? 'S' : 'R');
      PR_SetI8(&r, PR_STAMINA, i < c.starters ? 80 : 10 + i);
    }
    for (i32 i = 0; i < c.batters; ++i) {
      PlayerRecord& r = t.Add(id++, 3 + i % 7, 0);  // first base to right field
      PR_SetI8(&r, PR_OVERALL, 50 + i);
      PR_SetI8(&r, PR_PROFICIENCY, i == 4 ? 90 : 10);  // the fifth is the best catcher
    }
    t.Add(id++, 2, 1);  // a catcher of another club is not drawn
    std::vector<u8> out;
    std::string error;
    const bool built = LeagueGen_BuildSpecialTeams(t.Bytes(), {{33, {0}}}, &out, &error);
    ASSERT_EQ(built, c.built) << error;
    if (!built) {
      EXPECT_NE(error.find("special team 33"), std::string::npos) << error;
      continue;
    }
    std::set<i32> rotation;
    i32 catcher = 0;
    for (u32 i = 0; i < StatsFile_GetCount(out.data()); ++i) {
      const auto* row = reinterpret_cast<const SpecialTeamRow*>(out.data() + STATS_FILE_HEADER_SIZE + i * SPECIAL_TEAM_ROW_SIZE);
      if (row->staffRole == 'S' && row->rotationSlot > 0) rotation.insert(row->rotationSlot);
      if (row->posDhVsR == 2) catcher = static_cast<i16>(ReadLE16(row->playerId));
    }
    EXPECT_EQ(rotation, (std::set<i32>{1, 2, 3, 4, 5}));
    EXPECT_EQ(catcher, c.starters + c.relievers + 5);
  }
}
