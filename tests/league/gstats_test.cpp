// The box score: team totals, its queries and the save chunk.
#include "base/event.h"
#include "league/gstats.h"
#include "league/gtdb.h"
#include "roster/lineup.h"
#include "stats_fixtures.h"

namespace {

// Tests the box score's sums, lookups, save chunk and confidence checks on a small league of six
// players. SetUp clears the global box score, since the tests share it. A test either writes
// inning lines straight into the cleared blocks or calls StartGame first and then adds player
// lines. AddLine depends on that order, because it looks up the game copies that StartGame makes.
// In the blocks teamB is side 0, the visitors, and teamA is side 1, the home club.
class GStatsTest : public StatsTest {
 protected:
  void SetUp() override {
    StatsTest::SetUp();
    Event_Init();
    std::memset(&gGameStats, 0, sizeof gGameStats);
  }
  // Innings count from 1 here; 0 would index in front of the array.
  static InningLine& Inning(i32 side, i32 inning) { return GStats_GetTeamBlock(side)->innings[inning - 1]; }
  // Builds a two-team league and its game team block: side 0 players 1-3
  // of team 3, side 1 players 4-6 of team 4; the game view is current.
  void StartGame() {
    PlayerTable t;
    for (i32 id = 1; id <= 6; ++id) t.Add(id, id == 1 || id == 4 ? 1 : 5, id <= 3 ? 3 : 4);
    Load(t);
    StatsDB_ClearGTDB();
    // The order of adding fixes the copies' indexes: players 1-3 become copies 0-2 and players 4-6
    // copies 3-5. The save test relies on this.
    for (i32 id = 1; id <= 6; ++id) StatsDB_AddToGTDB(id <= 3 ? 0 : 1, ById(id));
    StatsDB_BuildGTDB(-1, -1);
    Lineup_SetTeams(3, 4);
    GStats_Init(1, 1, 9);
  }
  // Adds a line for the game copy of player `id` at a position.
  static GamePlayerLine* AddLine(i32 side, i32 id, i32 position) {
    GameStatsTeam* b = GStats_GetTeamBlock(side);
    GamePlayerLine* l = &b->lines[b->lineCount++];
    // The line refers to the side's game copy, not to the league's record, so the player must
    // belong to the side given.
    WriteLE32(l->b + GPL_PLAYER, GStats_PlayerRef(StatsDB_FindGamePlayerById(id, side)));
    l->b[GPL_POSITION] = static_cast<u8>(position);
    return l;
  }
};

TEST_F(GStatsTest, TeamTotalsFromTheInningLines) {
  // Totals stop at the block's current inning, so both blocks need 2 here for the figures of
  // inning 2 to count.
  gGameStats.teamB.inning = 2;
  gGameStats.teamA.inning = 2;
  // inning, plate appearances, walks, hit by pitch, sacrifices are not
  // subtracted: the at-bats of side 0 are 5 - 1 - 1.
  Inning(0, 1).c[IL_PLATE_APPEARANCES] = 3;
  Inning(0, 1).c[IL_WALKS] = 1;
  Inning(0, 2).c[IL_PLATE_APPEARANCES] = 2;
  Inning(0, 2).c[IL_HIT_BY_PITCH] = 1;
  EXPECT_EQ(GStats_GetTeamAtBats(0), 3);
  // runs: visitors 3, home 5
  Inning(0, 1).c[IL_RUNS] = 3;
  Inning(1, 2).c[IL_RUNS] = 5;
  const struct { i32 side, difference; } diffs[] = {{0, -2}, {1, 2}, {7, -2}};
  // A side other than 1 is read as the visitors: side 7 gives 3 - 5 = -2, the same as side 0.
  for (const auto& c : diffs) EXPECT_EQ(GStats_GetRunDifference(c.side), c.difference) << c.side;
  Inning(1, 1).c[IL_HITS] = 2;
  Inning(1, 1).c[IL_DOUBLES] = 1;
  Inning(1, 2).c[IL_HOME_RUNS] = 1;
  Inning(1, 2).c[IL_HITS] = 1;
  // The three hits give one base each, the double adds one more and the home run three more, 7 in
  // all.
  EXPECT_EQ(GStats_GetTeamTotalBases(1), 3 + 1 + 3);
}

TEST_F(GStatsTest, SumsCapAt255AndAt25Innings) {
  GameStatsTeam* b = GStats_GetTeamBlock(1);
  for (i32 i = 0; i < GSTATS_MAX_INNINGS; ++i) b->innings[i].c[IL_RUNS] = 1;
  b->innings[0].c[IL_HITS] = 200;
  b->innings[1].c[IL_HITS] = 100;
  // block's current inning -> innings summed (byte 0), runs
  const struct { i32 inning, summed, runs; } cases[] = {{30, 25, 25}, {25, 25, 25}, {3, 3, 3}, {0, 0, 0}, {-4, 0, 0}};
  for (const auto& c : cases) {
    b->inning = c.inning;
    InningLine sum;
    // A last argument of 0 sums from inning 1 to the block's current one, held to 0-25: 30 sums 25
    // innings and -4 none. The result starts uninitialised, so even an empty sum has to clear it.
    GStats_SumInningLines(&sum, b, 0);
    EXPECT_EQ(sum.c[IL_INNING], c.summed) << c.inning;
    EXPECT_EQ(sum.c[IL_RUNS], c.runs) << c.inning;
  }
  b->inning = 2;
  // The hits are 200 + 100 = 300, more than a byte holds. The sum stops at 255, where wrapping
  // would leave 44.
  EXPECT_EQ(GStats_GetTeamHits(1), 255);
  InningLine one;
  GStats_SumInningLines(&one, b, 40);  // past 25: inning 25
  EXPECT_EQ(one.c[IL_RUNS], 1);
  EXPECT_EQ(GStats_GetInningLine(b, 99), &b->innings[24]);
  EXPECT_EQ(GStats_GetInningLine(b, 0), &b->innings[0]);
}

TEST_F(GStatsTest, InitNumbersInningsBindsTeamsAndRegistersTheListener) {
  StartGame();
  EXPECT_EQ(gGameStats.countToSeason, 1);
  EXPECT_EQ(gGameStats.active, 1);
  // Half the scheduled innings, rounded up: 9 gives 5, and the 7 of the second game gives 4.
  EXPECT_EQ(gGameStats.middleInning, 5);
  EXPECT_EQ(gGameStats.teamA.side, 1);
  EXPECT_EQ(gGameStats.teamA.innings[24].c[IL_INNING], 25);
  EXPECT_EQ(GStats_GetBlockTeam(&gGameStats.teamA), TeamDB_GetTeam(4));
  EXPECT_EQ(GStats_GetBlockTeam(&gGameStats.teamB), TeamDB_GetTeam(3));
  EXPECT_EQ(Event_GetListenerCount(), 1);
  GStats_Init(0, 0, 7);  // a second game: still one listener
  EXPECT_EQ(Event_GetListenerCount(), 1);
  EXPECT_EQ(gGameStats.middleInning, 4);
}

TEST_F(GStatsTest, BasesPitchersAndLines) {
  StartGame();
  GamePlayerLine* pitcher = AddLine(1, 4, 1);
  GamePlayerLine* reliever = AddLine(1, 5, 1);
  GamePlayerLine* batter = AddLine(0, 2, 6);
  GamePlayerLine* runner = AddLine(0, 3, 7);
  GameStats& g = gGameStats;
  g.fieldingBlock = GStats_BlockOffset(&g.teamA);
  g.battingBlock = GStats_BlockOffset(&g.teamB);
  g.teamA.starter = g.teamA.currentPitcher = GStats_LineOffset(pitcher);
  WriteLE16(pitcher->b + GPL_PITCHES, 87);
  EXPECT_EQ(GStats_GetPitcherPitchCount(), 87);
  EXPECT_TRUE(GStats_IsStarterPitching());
  EXPECT_FALSE(GStats_IsHomeBatting());
  // A slot's first field is the base its player stands on, with 0 for the batter. Bases 0 and 2
  // set bits 0 and 2 of the mask, 0b101. Lookups go by that field and not by the slot's index, so
  // base 2 is found in slot 1. The runner count leaves out the batter: 2 - 1 = 1.
  g.bases[0] = {0, {}, 0, GStats_LineOffset(batter)};
  g.bases[1] = {2, {}, 1, GStats_LineOffset(runner)};
  for (i32 i = 2; i < 5; ++i) g.bases[i] = {GSTATS_BASE_EMPTY, {}, 3, 0};
  g.playersOnBase = 2;
  EXPECT_EQ(GStats_GetBasesMask(), 0b101);
  EXPECT_EQ(GStats_CountRunnersOnBase(), 1);
  EXPECT_EQ(GStats_GetRunnerOnBase(2), runner);
  EXPECT_EQ(GStats_GetRunnerOnBase(3), nullptr);
  EXPECT_EQ(GStats_FindPlayerLine(0, StatsDB_FindGamePlayerById(3, 0)), runner);
  EXPECT_EQ(GStats_FindPlayerLine(0, StatsDB_ViewRecord(StatsDB_GetLeagueView(), 2)), nullptr);  // not the copy
  EXPECT_EQ(GStats_FindLineByPosition(1, 1), reliever);   // the newest line
  EXPECT_EQ(GStats_FindLineByPosition(1, 0), nullptr);
  // Save situation: a reliever in the last inning with a lead of 1-3.
  g.teamA.currentPitcher = GStats_LineOffset(reliever);
  g.inning = 9;
  g.teamA.inning = g.teamB.inning = 9;
  // The lead is 4 - 2 = 2, inside the range. Taking away the visitors' runs further down makes it
  // 4, one too many.
  g.teamA.innings[0].c[IL_RUNS] = 4;
  g.teamB.innings[0].c[IL_RUNS] = 2;
  EXPECT_TRUE(GStats_IsSaveSituation());
  g.teamB.innings[0].c[IL_RUNS] = 0;
  EXPECT_FALSE(GStats_IsSaveSituation());
}

TEST_F(GStatsTest, Chunk1RoundTripWithIndexFixUps) {
  StartGame();
  GameStats& g = gGameStats;
  GamePlayerLine* pitcher = AddLine(1, 4, 1);
  GamePlayerLine* batter = AddLine(0, 2, 6);
  WriteLE32(batter->b + GPL_RESPONSIBLE, ReadLE32(pitcher->b + GPL_PLAYER));
  batter->b[GPL_HITS] = 3;
  g.fieldingBlock = GStats_BlockOffset(&g.teamA);
  g.battingBlock = GStats_BlockOffset(&g.teamB);
  g.batter = GStats_LineOffset(batter);
  g.battingInning = GStats_InningLineOffset(&g.teamB.innings[2]);
  g.teamA.starter = g.teamA.currentPitcher = GStats_LineOffset(pitcher);
  g.bases[0] = {0, {}, 0, GStats_LineOffset(batter)};
  g.watchE[3] = {ReadLE32(batter->b + GPL_PLAYER), 6};
  GameStats before = g;

  // Without a buffer the call just reports the size.
  EXPECT_EQ(GStats_Save(nullptr), GSTATS_SIZE);
  std::vector<u8> chunk(GSTATS_SIZE);
  ASSERT_EQ(GStats_Save(chunk.data()), GSTATS_SIZE);
  // saved word offset -> value: copies 0-5 of the game team block, team
  // indexes, offsets, none as 0x80000000.
  const u32 lineA = offsetof(GameStats, teamA) + offsetof(GameStatsTeam, lines);
  const u32 lineB = offsetof(GameStats, teamB) + offsetof(GameStatsTeam, lines);
  // Player references are saved as indexes of game copies: player 4 is copy 3 and player 2 is copy
  // 1. Line offsets such as the batter's go out unchanged. An unused line's player reads
  // 0x80000000 for none, while the unset fielder stays 0.
  const struct { u32 at, value; } words[] = {
      {lineA + GPL_PLAYER, 3},
      {lineB + GPL_PLAYER, 1},
      {lineB + GPL_RESPONSIBLE, 3},
      {lineA + GSTATS_LINE_SIZE + GPL_PLAYER, 0x80000000u},
      {offsetof(GameStats, teamA) + offsetof(GameStatsTeam, team), 4},
      {offsetof(GameStats, teamB) + offsetof(GameStatsTeam, team), 3},
      {offsetof(GameStats, batter), g.batter},
      {offsetof(GameStats, fielder), 0},  // kept as it is
      {offsetof(GameStats, teamA) + offsetof(GameStatsTeam, saveCandidate), 0x80000000u},
  };
  for (const auto& w : words) EXPECT_EQ(ReadLE32(chunk.data() + w.at), w.value) << "offset " << w.at;

  // Only the box score is wiped. The players and teams stay loaded, because the restore turns the
  // saved indexes back into references to them.
  std::memset(&g, 0, sizeof g);
  ASSERT_EQ(GStats_RestoreChunk(chunk.data(), GSTATS_SIZE), 1);
  EXPECT_EQ(std::memcmp(&before, &g, sizeof g), 0);
  EXPECT_EQ(GStats_GetLinePlayer(GStats_ResolveLine(g.batter)), StatsDB_FindGamePlayerById(2, 0));
  EXPECT_EQ(GStats_GetRunnerOnBase(0), GStats_ResolveLine(g.batter));

  // Indexes past the tables, offsets that name no line: none.
  WriteLE32(chunk.data() + lineA + GPL_PLAYER, 6);
  // An offset must name the start of a line, so even one byte further on is dropped to 0.
  WriteLE32(chunk.data() + offsetof(GameStats, batter), g.batter + 1);
  WriteLE32(chunk.data() + offsetof(GameStats, teamA) + offsetof(GameStatsTeam, team), 99);
  WriteLE32(chunk.data() + offsetof(GameStats, bases) + 8, 12345);
  WriteLE32(chunk.data() + offsetof(GameStats, teamA) + offsetof(GameStatsTeam, lineCount), 900);
  ASSERT_EQ(GStats_RestoreChunk(chunk.data(), GSTATS_SIZE), 1);
  EXPECT_EQ(ReadLE32(g.teamA.lines[0].b + GPL_PLAYER), 0u);
  EXPECT_EQ(g.batter, 0u);
  EXPECT_EQ(g.teamA.team, 0u);
  EXPECT_EQ(g.bases[0].line, 0u);
  EXPECT_EQ(g.teamA.lineCount, GSTATS_MAX_LINES);
  EXPECT_EQ(GStats_RestoreChunk(chunk.data(), GSTATS_SIZE - 1), 0);
}

// A damaged chunk's count of players on base is kept to the batter and
// three runners, so the listener's counting from it stays in range.
TEST_F(GStatsTest, ARestoredCountOfPlayersOnBaseIsKeptTo0Through4) {
  StartGame();
  AddLine(0, 2, 6);
  std::vector<u8> chunk(GSTATS_SIZE);
  ASSERT_EQ(GStats_Save(chunk.data()), GSTATS_SIZE);
  // saved count -> restored count
  const struct { u32 saved; i32 restored; } cases[] = {
      {0, 0}, {3, 3}, {4, 4}, {5, 4}, {0x7FFFFFFFu, 4}, {0x80000000u, 0}, {0xFFFFFFFFu, 0},
  };
  // Values from 0x80000000 up are negative as signed numbers and so become 0, not 4. Each pass
  // restores the whole chunk, which undoes what the listener changed in the pass before.
  for (const auto& c : cases) {
    WriteLE32(chunk.data() + offsetof(GameStats, playersOnBase), c.saved);
    ASSERT_EQ(GStats_RestoreChunk(chunk.data(), GSTATS_SIZE), 1);
    EXPECT_EQ(gGameStats.playersOnBase, c.restored) << c.saved;
    // A new batter steps in and walks: the count moves from the kept value.
    const EventMessage half{EVT_HALF_INNING, 0, 1}, batter{EVT_NEW_BATTER, 0, 6};
    GStats_OnGameEvent(&half);
    GStats_OnGameEvent(&batter);
    EXPECT_GE(GStats_CountRunnersOnBase(), 0) << c.saved;
    EXPECT_LE(GStats_CountRunnersOnBase(), 4) << c.saved;
  }
}

// So are the out counts (0-3): the listener books a play's runs against
// "3 - outs", which a damaged count would overflow.
TEST_F(GStatsTest, ARestoredOutCountIsKeptTo0Through3) {
  StartGame();
  AddLine(0, 2, 6);
  std::vector<u8> chunk(GSTATS_SIZE);
  ASSERT_EQ(GStats_Save(chunk.data()), GSTATS_SIZE);
  const struct { u32 saved; i32 restored; } cases[] = {
      {0, 0}, {2, 2}, {3, 3}, {4, 3}, {0x7FFFFFFFu, 3}, {0x80000000u, 0}, {0xFFFFFFFFu, 0},
  };
  // The third base slot stands for the slots' own out counts, which are held to 0-3 like the two
  // counts of the game.
  const u32 slotOuts = offsetof(GameStats, bases) + 2 * sizeof(GStatsBaseSlot) + offsetof(GStatsBaseSlot, outs);
  for (const auto& c : cases) {
    WriteLE32(chunk.data() + offsetof(GameStats, outs), c.saved);
    WriteLE32(chunk.data() + offsetof(GameStats, outsOnPlay), c.saved);
    WriteLE32(chunk.data() + slotOuts, c.saved);
    ASSERT_EQ(GStats_RestoreChunk(chunk.data(), GSTATS_SIZE), 1);
    EXPECT_EQ(gGameStats.outs, c.restored) << c.saved;
    EXPECT_EQ(gGameStats.outsOnPlay, c.restored) << c.saved;
    EXPECT_EQ(gGameStats.bases[2].outs, c.restored) << c.saved;
  }
}

TEST_F(GStatsTest, ConfidenceSnapshotAndNotableChanges) {
  StartGame();
  GamePlayerLine* l = AddLine(0, 2, 6);
  PlayerRecord* copy = StatsDB_FindGamePlayerById(2, 0);
  PR_SetI8(copy, PR_CONFIDENCE, 10);
  GStats_SnapshotConfidence();
  EXPECT_EQ(static_cast<i8>(l->b[GPL_CONFIDENCE]), 10);
  // confidence now, kind, flag -> notable
  const struct { i32 now, kind, flag; int notable; } cases[] = {
      {35, 0, 0, 1}, {34, 0, 0, 0}, {15, 0, 1, 1}, {30, 9, 0, 1}, {29, 9, 0, 0}, {-10, 3, 0, 1}, {19, 3, 0, 0}};
  // The change is measured from the snapshot's 10. Kind 0 needs 25, so 35 passes and 34 does not;
  // with the flag set a change of 5 passes. For kind 9 a rise of 20 passes and 19 does not, and
  // for kind 3 a fall of 20 to -10 passes.
  for (const auto& c : cases) {
    PR_SetI8(copy, PR_CONFIDENCE, c.now);
    EXPECT_EQ(GStats_IsConfidenceChangeNotable(copy, c.kind, c.flag), c.notable) << c.now << " " << c.kind;
  }
  PR_SetI8(copy, PR_CONFIDENCE, -20);
  // From 10 to -20 is a fall of 30, large enough to return the line; the rise of 20 tried next is
  // not.
  EXPECT_EQ(GStats_FindBiggestConfidenceChange(), l);
  PR_SetI8(copy, PR_CONFIDENCE, 30);
  EXPECT_EQ(GStats_FindBiggestConfidenceChange(), nullptr);
}

}  // namespace
