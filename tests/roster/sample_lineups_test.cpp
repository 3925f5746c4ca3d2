// The sample league's clubs pass the real checks, play with prepared
// lineups, stay valid after the computer rebuilds them, and pass the roster
// rules.
#include "../../tools/leaguebuild/lineupgen.h"
#include "roster/roster_check.h"
#include "roster_support.h"

// Runs the game's own lineup, rotation and roster checks over all thirty clubs of the sample
// league, which each test finds freshly loaded. Some tests check the clubs as they come, others
// after preparing a game, letting the computer rebuild them or damaging and repairing them. The
// computer's calls change the loaded database directly, whereas the lineup builder works on raw
// tables that must be loaded again before a check can see its result.
class SampleLineups : public RosterTest {
 protected:
  void SetUp() override {
    RosterTest::SetUp();
    LoadTables(::SampleLeague());
  }
};

TEST_F(SampleLineups, EveryClubHasValidLineupsARotationAndEnoughPlayers) {
  for (i32 team = 0; team < 30; ++team) {
    EXPECT_EQ(Lineup_IsValid(team), 1) << "team " << team;
    EXPECT_EQ(Roster_IsRotationValid(team), 1) << "team " << team;
    EXPECT_EQ(Roster_HasMinimumPlayers(team), 1) << "team " << team;
    const u8* t = TeamDB_GetTeam(team);
    EXPECT_EQ(t[TR_NEXT_ROTATION], 1) << "team " << team;
    EXPECT_EQ(t[TR_ROTATION_SIZE], 5) << "team " << team;
    const StatQuery starters[] = {{8, team}, {199, 0}, {193, 1}, {QUERY_END, 0}};
    EXPECT_GE(StatsDB_CountMatches(nullptr, starters, 0), 5) << "team " << team;
  }
}

// Each club visits the next one and club 29 visits club 0, so every club is prepared once on each
// side, both without and with the designated hitter.
TEST_F(SampleLineups, EveryClubPlaysItsNeighbourWithNineBattersAndAStarter) {
  for (int dh = 0; dh < 2; ++dh)
    for (i32 team = 0; team < 30; ++team) {
      const i32 home = (team + 1) % 30;
      SCOPED_TRACE(testing::Message() << "team " << team << " at " << home << " dh " << dh);
      StartGame(team, home);
      Lineup_PrepareForGame(team, home, dh);
      for (i32 side = 0; side < 2; ++side) {
        const PlayerRecord* pitcher = Lineup_GetPlayerFromPosition(side, 1);
        ASSERT_NE(pitcher, nullptr);
        EXPECT_TRUE(PR_IsPitcher(pitcher));
        // With a designated hitter the pitcher has no batting place, stored as 0; without one he
        // bats ninth.
        EXPECT_EQ(OrderAt(side, 1), dh ? 0u : 9u);
        for (i32 index = 0; index < 9; ++index) {
          const i32 position = Lineup_GetPositionAtBattingOrder(side, index);
          EXPECT_NE(position, 0) << "side " << side << " index " << index;
          EXPECT_NE(Lineup_GetPlayerFromPosition(side, position), nullptr);
        }
      }
      // Each pairing builds its own game block, so this one is ended before the next StartGame.
      StatsDB_EndGTDB(0);
    }
}

TEST_F(SampleLineups, TheComputersLineupsAndRotationsAreValid) {
  for (i32 team = 0; team < 30; ++team) {
    RosterAI_AutoLineups(team, 1);
    RosterAI_AutoRotation(team);
    EXPECT_EQ(StatsDB_GetCurrentView(), StatsDB_GetLeagueView());
    EXPECT_EQ(Lineup_IsValid(team), 1) << "team " << team;
    EXPECT_EQ(Roster_IsRotationValid(team), 1) << "team " << team;
    EXPECT_EQ(Roster_HasMinimumPlayers(team), 1) << "team " << team;
  }
}

// Each case damages one club in the raw tables, proves that a check notices, and lets the builder
// repair it. Afterwards all thirty clubs are checked, so a repair that upset a neighbour would
// show as well.
TEST_F(SampleLineups, TheBuildersLastPassRepairsDamagedClubs) {
  struct Case {
    const char* what;
    i32 team;
    void (*damage)(PlayerRecord* r, i32 indexInTeam);
  };
  const Case cases[] = {
      {"every starting fielder hurt", 4,
       [](PlayerRecord* r, i32) {
         // A position other than 0 marks a starter of this variant, so the designated hitter is
         // hurt along with the fielders.
         if (!PR_IsPitcher(r) && PR_GetI8(r, PR_POS_DH_VS_R) != 0) PR_SetI8(r, PR_INJURY_DAYS, 12);
       }},
      {"two catchers in one variant", 9,
       [](PlayerRecord* r, i32) {
         // Moving the first baseman to catcher breaks the variant twice: position 2 is held by two
         // players and position 3 by nobody.
         if (PR_GetI8(r, PR_POS_NODH_VS_L) == 3) PR_SetI8(r, PR_POS_NODH_VS_L, 2);
       }},
      {"the rotation emptied and the staff hurt", 17,
       [](PlayerRecord* r, i32 k) {
         if (!PR_IsPitcher(r)) return;
         PR_SetI8(r, PR_ROTATION_SLOT, 0);
         // The index counts all the club's major roster players, not just pitchers, so which
         // pitchers are hurt depends on their places in the table.
         if (k % 2 == 0) PR_SetI8(r, PR_INJURY_DAYS, 20);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LeagueTables tables = ::SampleLeague();
    const u32 count = StatsFile_GetCount(tables.players.data());
    i32 k = 0;
    for (u32 i = 0; i < count; ++i) {
      // The pointer reaches into the table's own bytes, so the damage lands in the data that is
      // loaded and later given to the builder.
      auto* r = reinterpret_cast<PlayerRecord*>(tables.players.data() + STATS_FILE_HEADER_SIZE + i * PLAYER_RECORD_SIZE);
      if (PR_GetI8(r, PR_TEAM) == c.team && PR_GetI8(r, PR_MAJOR_ROSTER) > 0) c.damage(r, k++);
    }
    tables.teams[STATS_FILE_HEADER_SIZE + static_cast<u32>(c.team) * TEAM_RECORD_SIZE + TR_ROTATION_SIZE] = 4;
    LoadTables(tables);
    ASSERT_FALSE(Lineup_IsValid(c.team) && Roster_IsRotationValid(c.team) && Roster_HasMinimumPlayers(c.team))
        << "the damage shows";
    LineupGen_AssignLineups(&tables.players, &tables.teams);
    LoadTables(tables);
    for (i32 team = 0; team < 30; ++team) {
      EXPECT_EQ(Lineup_IsValid(team), 1) << team;
      EXPECT_EQ(Roster_IsRotationValid(team), 1) << team;
      EXPECT_EQ(Roster_HasMinimumPlayers(team), 1) << team;
    }
  }
}

TEST_F(SampleLineups, EveryClubPassesTheRosterRulesAndItsFixMovesNobody) {
  for (i32 team = 0; team < 30; ++team) {
    SCOPED_TRACE(team);
    EXPECT_EQ(Roster_IsMajorRosterValid(team), 1) << "reason " << int{Roster_GetCheckResult()->reason};
    EXPECT_EQ(Roster_IsMinorRosterValid(team), 1);
    EXPECT_EQ(RosterRule_MinorTotal(team), 1);
    const StatQuery minors[] = {{8, team}, {QUERY_END, 0}};
    i32 minorCount = 0;
    for (StatsSlot* s = StatsDB_NextMatch(nullptr, minors, 0); s; s = StatsDB_NextMatch(s, minors, 0)) {
      const PlayerRecord* r = StatsDB_SlotRecord(s);
      // Only healthy reserves count: players on the major roster or the disabled list are left
      // out.
      minorCount += PR_GetI8(r, PR_MAJOR_ROSTER) <= 0 && PR_GetI8(r, PR_DL_DAYS) <= 0 ? 1 : 0;
    }
    EXPECT_GE(minorCount, 8);
  }
  // The fix of a legal club moves nobody: every roster byte stays.
  const StatsView* view = StatsDB_GetLeagueView();
  const u32 count = StatsDB_GetViewCount(view);
  std::vector<u8> before;
  auto rosterBytes = [&] {
    std::vector<u8> out;
    for (u32 i = 0; i < count; ++i) {
      const PlayerRecord* r = StatsDB_GetRecordByIndex(static_cast<i32>(i));
      // Each player adds four bytes with the team first. The failure message relies on this
      // layout: i / 4 is the player, i % 4 the field and i / 4 * 4 his team byte.
      for (u32 at : {PR_TEAM, PR_MAJOR_ROSTER, PR_DL_DAYS, PR_INJURY_DAYS}) out.push_back(r->bytes[at]);
    }
    return out;
  };
  // The snapshot has to precede the fixes, which work on the loaded records themselves.
  before = rosterBytes();
  for (i32 team = 0; team < 30; ++team) Roster_CheckAndFix(team, 0);
  const std::vector<u8> after = rosterBytes();
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < after.size(); ++i)
    EXPECT_EQ(after[i], before[i]) << "player index " << i / 4 << " byte " << i % 4 << " team "
                                   << int{static_cast<i8>(before[i / 4 * 4])};
  for (i32 team = 0; team < 30; ++team) {
    EXPECT_EQ(Lineup_IsValid(team), 1) << team;
    EXPECT_EQ(Roster_IsRotationValid(team), 1) << team;
  }
}

TEST_F(SampleLineups, TheFreeAgentsCoverEveryPositionCode) {
  i32 byCode[11] = {};  // code + 1: closers, relievers, starters, positions 2-9
  const StatQuery agents[] = {{8, -1}, {QUERY_END, 0}};
  for (StatsSlot* s = StatsDB_NextMatch(nullptr, agents, 0); s; s = StatsDB_NextMatch(s, agents, 0)) {
    const PlayerRecord* r = StatsDB_SlotRecord(s);
    const i32 position = PR_GetI8(r, PR_POSITION);
    const char role = PR_GetChar(r, PR_STAFF_ROLE);
    // Pitchers are split by role, closers to -1, starters to 1 and all others to 0, while other
    // players keep their position number. Adding 1 makes it an index, so a closer counts in entry
    // 0 and a right fielder in entry 10.
    const i32 code = position != 1 ? position : role == 'S' ? 1 : role == 'C' ? -1 : 0;
    if (code >= -1 && code <= 9) ++byCode[code + 1];
  }
  for (i32 code = -1; code <= 9; ++code) EXPECT_GT(byCode[code + 1], 0) << "code " << code;
}
