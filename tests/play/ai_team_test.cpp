// The computer team decisions: the throw choice's slider thresholds and
// its winning-run rule, the catcher's answer to a first-and-third double
// steal, the ball holder's first 1/6 s, late defensive replacements, the
// retaliation chance, and the holder who has a base but no runner.
#include <string>
#include <vector>

#include "../league/league_support.h"
#include "base/event.h"
#include "base/rand.h"
#include "base/standin_log.h"
#include "league/gtdb.h"
#include "league/ratings.h"
#include "roster/lineup.h"
#include "league/gstats.h"
#include "leaguegen.h"
#include "play/ai.h"
#include "play/ai_team_neighbours.h"
#include "play/play.h"
#include "play/playbase.h"
#include "play_fixture.h"

namespace {

// A small league in a heap of its own for the substitution rules: the home
// club (team 4) in the game view with its fielders at positions 2-9 (ids
// 212-219) and a bench of eight (ids 221-228) whose throwing rates 100
// against the fielders' 10 (or the other way round).
class BenchLeague {
 public:
  explicit BenchLeague(bool benchBetter) {
    heap_.resize(1u << 20);
    saved_ = Mem_GetCurrentPool();
    Mem_InitPool(&pool_, "DRAM", heap_.data(), static_cast<u32>(heap_.size()), 128, 0);
    Mem_SetCurrentPool(&pool_);
    Event_Init();
    StickyRam_Init();
    StatsDB_ForgetForTests();
    StatsDB_ResetState();
    PlayerTable t;
    for (i32 p = 2; p <= 9; ++p) Rate(t.Add(210 + p, p, 4), benchBetter ? 10 : 100);
    for (i32 k = 0; k < 8; ++k) Rate(t.Add(221 + k, 2 + k, 4), benchBetter ? 100 : 10);
    const std::vector<u8> teams = MakeTeamTable(150);
    TeamDB_LoadFromMemory(teams.data(), static_cast<u32>(teams.size()));
    const std::vector<u8> players = t.Bytes();
    StatsDB_LoadLeagueFromMemory(players.data(), static_cast<u32>(players.size()));
    StatsDB_SetCurrentView(StatsDB_GetLeagueView());
    StatsDB_ClearGTDB();
    StatsDB_BuildGTDB(3, 4);
    Lineup_Clear();
    Lineup_SetTeams(3, 4);
  }
  ~BenchLeague() {
    Lineup_Clear();
    Event_Init();
    StatsDB_ForgetForTests();
    Mem_SetCurrentPool(saved_);
  }
  // Every fielder back at his position; -> the record of the one at slot.
  static PlayerRecord* FielderAt(i32 slot) {
    for (i32 p = 2; p <= 9; ++p) {
      LineupSlot& s = Lineup_GetState()->sides[1].slots[p];
      s.player = Lineup_RefOf(StatsDB_FindGamePlayerById(210 + p, 1));
      s.battingOrder = static_cast<u32>(p - 1);
    }
    return StatsDB_FindGamePlayerById(210 + slot + 1, 1);
  }
  static i32 BenchInLineup() {
    i32 n = 0;
    for (i32 p = 2; p <= 9; ++p) n += PR_GetI16(Lineup_GetPlayerFromPosition(1, p), PR_PLAYER_ID) > 220;
    return n;
  }

 private:
  static void Rate(PlayerRecord& r, i32 throwing) {
    PR_SetI8(&r, PR_FIELD_RATING_3, throwing);
    PR_SetI8(&r, PR_ENERGY, 100);
    for (u32 p = 0; p < 8; ++p) PR_SetI8(&r, PR_PROFICIENCY + p, 100);
  }
  std::vector<u8> heap_;
  MemPool pool_{};
  MemPool* saved_ = nullptr;
};

class AITeam : public PlayFieldTest {
 protected:
  void SetUp() override {
    PlayFieldTest::SetUp();
    Team_Get(0)->side = 0;
    Team_Get(1)->side = 1;
    for (int side = 0; side < 2; ++side) {
      GameTeam* t = Team_Get(side);
      t->command = t->commandDetail = t->commandArgument = t->commandArgument2 = 0;
      t->hitBatsmen = t->pitcherHit = 0;
    }
    SetRuns(0, 0);
    EnterState(PLAYSTATE_LANDED_FAIR, PLAYSTATE_BALL_IN_FLIGHT);
  }
  void TearDown() override {
    SetPlan("NN");
    PlayFieldTest::TearDown();
  }
  // The runs of the visitors (side 0) and the home side (side 1).
  static void SetRuns(i32 visitors, i32 home) {
    GStats_GetTeamBlock(0)->inning = GStats_GetTeamBlock(1)->inning = 1;
    GStats_GetTeamBlock(0)->innings[0].c[IL_RUNS] = static_cast<u8>(visitors);
    GStats_GetTeamBlock(1)->innings[0].c[IL_RUNS] = static_cast<u8>(home);
  }
  // The play plan of every situation, from a play-base table of one code.
  static void SetPlan(const char* code) {
    std::vector<u8> table;
    std::string error;
    ASSERT_TRUE(LeagueGen_BuildPlayBase(std::string("default ") + code + " NN\n", &table, &error)) << error;
    PlayBase_LoadFromMemory(table.data(), static_cast<u32>(table.size()));
    PlayBase_ChooseAlignment();
    PlayBase_ForgetTable();
  }
  // A base runner in action (running, state 19) with his assessment.
  Player* Running(i32 slot, f32 x, f32 y, i32 baseAhead, i32 marginAhead) {
    Player* p = Runner(slot, x, y, 0.0f, 19);
    PlayerBaserunner* r = p->runner;
    r->baseAhead = baseAhead;
    r->baseBehind = baseAhead - 1;
    r->marginAhead = marginAhead;
    r->marginBehind = -9999;
    r->lastBase = static_cast<u8>(baseAhead - 1);
    r->progress = static_cast<f32>(baseAhead - 1) + 0.5f;
    r->runningTo = static_cast<u8>(baseAhead);
    for (i32 b = 0; b < 4; ++b) p->framesToBase[b] = 60;
    return p;
  }
  // The batter running to first and out of the throw choice (not in play):
  // with a runner on first short of second and fewer than two outs, the
  // double play is on.
  void BatterRunning() {
    Player* batter = Running(FIELDSLOT_BATTER, 20.0f, 20.0f, 1, -9999);
    batter->runner->inPlay = 0;
  }
  static void BallAt(f32 x, f32 y) {
    gBall.position = {x, y, 0.0f};
    Ball_SetState(&gBall, BALL_STATE_IN_FLIGHT);
  }
  // The fielder in slot holds the ball and plays it, far from every base.
  Player* Holding(i32 slot, f32 x, f32 y) {
    Player* f = Fielder(slot, x, y, 0.0f, 24);
    for (i32 b = 0; b < 4; ++b) {
      f->baseDistance[b] = 100.0f;
      f->framesToBase[b] = 200;
    }
    Fielder_SetBallFielder(slot);
    Ball_SetState(&gBall, BALL_STATE_HELD);
    gBall.holder = f;
    gBall.position = {x, y, 3.0f};
    return f;
  }
  u8 FieldingCommand() const { return FieldingTeam->command; }
};

TEST_F(AITeam, ThrowChoiceSliderThresholds) {
  // Row 38 at t gives a and c: 0 -> (15, 20), 50 -> (0, 0), 100 -> (-22, -30).
  // a: a double play is chosen on the runner on first when his margin ahead
  // exceeds a - 15 (urgency 4), else the deep ball's choice (urgency 3)
  // decides. c: a sent runner's base is chosen when his margin ahead exceeds
  // c - 20; else the deep ball's choice picks another base.
  struct Case {
    i16 slider;
    i32 a, c;
  };
  const Case kCases[] = {{0, 15, 20}, {50, 0, 0}, {100, -22, -30}};
  SetCustomSliders(true);
  for (i32 row = 0; row < 40; ++row) SetSlider(row, 50);
  for (const Case& k : kCases) {
    SetSlider(38, k.slider);
    for (i32 above = 0; above <= 1; ++above) {
      // Plan 4 (double play), the runner on first not sent, a deep ball.
      FieldSlot_ClearAll();
      CharTest_ResetAll();
      SetPlan("DD");
      BallAt(200.0f, 200.0f);
      BatterRunning();
      Player* first = Running(FIELDSLOT_RUNNER_FIRST, 60.0f, 90.0f, 2, k.a - 15 + above);
      first->runner->inPlay = 0;
      ASSERT_TRUE(PlayBase_IsDoublePlayOn());
      AI_ChooseThrowTarget();
      EXPECT_EQ(gAIState.chosenRunner, FIELDSLOT_RUNNER_FIRST) << k.slider;
      EXPECT_EQ(gAIState.throwUrgency, above ? 4 : 3) << "a at slider " << k.slider << " margin a-15+" << above;

      // Plan 1 without a double play (nobody on first); a runner sent to
      // second, heading to third by his assessment.
      FieldSlot_ClearAll();
      CharTest_ResetAll();
      SetPlan("NN");
      BallAt(200.0f, 200.0f);
      Player* sent = Running(FIELDSLOT_RUNNER_SECOND, 90.0f, 60.0f, 3, k.c - 20 + above);
      sent->runner->sentToBase = 2;
      sent->runner->inPlay = 0;
      ASSERT_FALSE(PlayBase_IsDoublePlayOn());
      AI_ChooseThrowTarget();
      EXPECT_EQ(gAIState.chosenBase == 2, above == 1) << "c at slider " << k.slider << " margin c-20+" << above;
    }
  }
}

TEST_F(AITeam, WinningRunOnThirdDrawsTheThrowHome) {
  // Otherwise the double play to second on the runner on first is chosen
  // (with fewer than two outs, the batter running).
  struct Case {
    const char* what;
    i32 inning;
    i8 homeBatting;
    i32 outs;
    i32 visitors, home;
    u8 sentTo, runningTo;
    i32 base;
  };
  const Case kCases[] = {
      {"tied, bottom of the 9th, one out, sent home", 9, 1, 1, 2, 2, 4, 4, 4},
      {"running home, not sent to third", 9, 1, 1, 2, 2, 0, 4, 4},
      {"extra innings", 11, 1, 0, 0, 0, 4, 4, 4},
      {"running home but sent back to third", 9, 1, 1, 2, 2, 3, 4, 2},
      {"the 8th inning", 8, 1, 1, 2, 2, 4, 4, 2},
      {"top of the 9th", 9, 0, 1, 2, 2, 4, 4, 2},
      {"two outs: no double play either, nothing chosen", 9, 1, 2, 2, 2, 4, 4, 0},
      {"not tied", 9, 1, 1, 2, 3, 4, 4, 2},
  };
  SetPlan("DD");
  for (const Case& c : kCases) {
    FieldSlot_ClearAll();
    CharTest_ResetAll();
    gGame.inning = c.inning;
    gGame.homeBatting = c.homeBatting;
    gGame.outs = c.outs;
    SetRuns(c.visitors, c.home);
    BallAt(60.0f, 60.0f);
    Player* third = Running(FIELDSLOT_RUNNER_THIRD, 2.0f, 60.0f, 4, -60);
    third->runner->sentToBase = c.sentTo;
    third->runner->runningTo = c.runningTo;
    Running(FIELDSLOT_RUNNER_FIRST, 90.0f, 40.0f, 2, 80);
    BatterRunning();
    AI_ChooseThrowTarget();
    EXPECT_EQ(gAIState.chosenBase, c.base) << c.what;
    if (c.base) {
      EXPECT_EQ(gAIState.chosenRunner, c.base == 4 ? FIELDSLOT_RUNNER_THIRD : FIELDSLOT_RUNNER_FIRST) << c.what;
    }
  }
}

TEST_F(AITeam, FirstAndThirdDoubleStealDraws) {
  // d = draw ("AI", 365) mod 100: below 20 second, 20-29 first, 30-39
  // third, else the catcher holds the ball (no command, hold flag set).
  bool seen[4] = {};
  for (i32 seed = 1; seed <= 200; ++seed) {
    FieldSlot_ClearAll();
    CharTest_ResetAll();
    Game_SeedRandom(seed);
    FieldingTeam->command = 0;
    FieldingTeam->commandArgument = 0;
    gAIState.firstAndThirdHold = false;
    EnterState(PLAYSTATE_PITCH_RESULT, PLAYSTATE_RELEASED);
    Player* first = Running(FIELDSLOT_RUNNER_FIRST, 60.0f, 90.0f, 2, 0);
    first->runner->lastBase = 1;
    Player* third = Runner(FIELDSLOT_RUNNER_THIRD, 0.6f, 89.0f, 0.0f, 12);
    third->runner->lastBase = 3;
    third->runner->runningTo = 0;
    RandGen peek = gRandGame;
    const i32 d = Rand_Int(&peek) % 100;
    draws_.clear();
    InStep([] { AI_UpdateFieldingSide(); });
    ASSERT_EQ(CountDraws("AI", 365), 1);
    const i32 outcome = d < 20 ? 0 : (d < 30 ? 1 : (d < 40 ? 2 : 3));
    seen[outcome] = true;
    if (outcome == 3) {
      EXPECT_EQ(FieldingCommand(), 0) << d;
      EXPECT_TRUE(gAIState.firstAndThirdHold) << d;
    } else {
      static constexpr u8 kBase[3] = {2, 1, 3};
      EXPECT_EQ(FieldingCommand(), AI_COMMAND_THROW) << d;
      EXPECT_EQ(FieldingTeam->commandArgument, kBase[outcome]) << d;
      EXPECT_FALSE(gAIState.firstAndThirdHold) << d;
    }
  }
  for (bool s : seen) EXPECT_TRUE(s);

  // A plain steal of second: the throw goes there without a draw.
  FieldSlot_ClearAll();
  CharTest_ResetAll();
  FieldingTeam->command = 0;
  EnterState(PLAYSTATE_PITCH_RESULT, PLAYSTATE_RELEASED);
  Player* first = Running(FIELDSLOT_RUNNER_FIRST, 60.0f, 90.0f, 2, 0);
  first->runner->lastBase = 1;
  draws_.clear();
  InStep([] { AI_UpdateFieldingSide(); });
  EXPECT_EQ(CountDraws("AI", 365), 0);
  EXPECT_EQ(FieldingCommand(), AI_COMMAND_THROW);
  EXPECT_EQ(FieldingTeam->commandArgument, 2);
}

TEST_F(AITeam, HolderWaitsASixthOfASecondUnlessHeDoveOrCaughtReadyToThrow) {
  struct Case {
    const char* what;
    f32 time;
    u16 action;
    bool throwReady;
    bool acts;
  };
  const Case kCases[] = {
      {"just caught", 0.0f, 0, false, false},
      {"0.15 s", 0.15f, 0, false, false},
      {"1/6 s", 1.0f / 6.0f, 0, false, true},
      {"0.5 s", 0.5f, 0, false, true},
      {"throw-ready catch", 0.0f, 0, true, true},
      {"dive 209", 0.05f, 209, false, true},
      {"dive 211", 0.05f, 211, false, true},
      {"dive 141", 0.05f, 141, false, true},
      {"another action", 0.05f, 140, false, false},
  };
  for (const Case& c : kCases) {
    FieldSlot_ClearAll();
    CharTest_ResetAll();
    FieldingTeam->command = 0;
    EnterState(PLAYSTATE_BALL_HELD, PLAYSTATE_LANDED_FAIR);
    gGame.timeInState = c.time;
    gAIState.chosenBase = 0;
    gAIState.chosenRunner = -1;
    Player* f = Holding(FIELDSLOT_SHORTSTOP, 60.0f, 130.0f);
    f->character->actionId = c.action;
    f->fielder->committed = c.throwReady ? 1 : 0;
    f->fielder->throwReady = c.throwReady ? 1 : 0;
    // A runner between first and second to chase.
    Player* r = Runner(FIELDSLOT_RUNNER_FIRST, 90.0f, 40.0f, 0.0f, 19);
    r->runner->inPlay = 1;
    r->runner->progress = 1.4f;
    r->runner->lastBase = 1;
    AI_UpdateFieldingSide();
    EXPECT_EQ(FieldingCommand(), c.acts ? AI_COMMAND_MOVE : 0) << c.what;
    if (c.acts) {
      EXPECT_EQ(FieldingTeam->commandDetail, AI_MOVE_RUN) << c.what;
      EXPECT_FLOAT_EQ(FieldingTeam->commandPoint[0], 90.0f) << c.what;
      EXPECT_FLOAT_EQ(FieldingTeam->commandPoint[1], 40.0f) << c.what;
    }
  }
}

TEST_F(AITeam, ChosenBaseWithoutRunnerLeavesTheHolderIdle) {
  struct Case {
    const char* what;
    u8 base;
    i8 runner;
    u8 command;
  };
  const Case kCases[] = {
      {"base 2, no runner", 2, -1, 0},
      {"base 4, no runner", 4, -1, 0},
      {"base 2 on the runner from first: carries it there", 2, FIELDSLOT_RUNNER_FIRST, AI_COMMAND_MOVE},
      {"no base: chases the runner", 0, -1, AI_COMMAND_MOVE},
  };
  for (const Case& c : kCases) {
    FieldSlot_ClearAll();
    CharTest_ResetAll();
    FieldingTeam->command = 0;
    EnterState(PLAYSTATE_BALL_HELD, PLAYSTATE_LANDED_FAIR);
    gGame.timeInState = 1.0f;
    Holding(FIELDSLOT_SECOND_BASE, 120.0f, 70.0f);
    Player* r = Runner(FIELDSLOT_RUNNER_FIRST, 90.0f, 40.0f, 0.0f, 19);
    r->runner->inPlay = 1;
    r->runner->progress = 1.4f;
    r->runner->lastBase = 1;
    r->runner->runningTo = 2;
    for (i32 b = 0; b < 4; ++b) r->framesToBase[b] = 60;
    gAIState.chosenBase = c.base;
    gAIState.chosenRunner = c.runner;
    AI_UpdateFieldingSide();
    EXPECT_EQ(FieldingCommand(), c.command) << c.what;
    EXPECT_EQ(gAIState.cutoffBase, c.base) << c.what;
  }
}

TEST_F(AITeam, DefensiveReplacementChancesFallAfterEachReplacement) {
  // p starts at 15 / 35 / 75 in the 7th / 8th / 9th (with a lead of at
  // least max(10 - n, 1)); after each replacement p := p / 4, then / 6,
  // / 8: a three-run lead in the 8th gives 35, 8, 1, 0. Every offer is made
  // to the substitution rules; with a bench that fields better each one
  // puts a bench player in, with a worse bench none does.
  struct Case {
    i32 inning;
    i32 lead;
    int made;
    i32 start;  // 0: nothing is considered, nothing drawn
  };
  const Case kCases[] = {
      {8, 3, 1, 35}, {8, 2, 1, 35}, {8, 1, 1, 0}, {7, 3, 1, 15}, {7, 2, 1, 0},
      {9, 1, 1, 75}, {10, 1, 1, 75}, {6, 10, 1, 0}, {8, 3, 0, 35},
  };
  for (const Case& c : kCases) {
    BenchLeague league(c.made != 0);
    gGameStats.teamA.lineCount = gGameStats.teamB.lineCount = 0;
    for (i32 seed = 1; seed <= 40; ++seed) {
      FieldSlot_ClearAll();
      CharTest_ResetAll();
      gGame.inning = c.inning;
      SetRuns(0, c.lead);  // the home side fields
      for (i32 slot = 0; slot <= FIELDSLOT_RIGHT_FIELD; ++slot) {
        Player* f = Fielder(slot, 10.0f * slot, 5.0f, 0.0f);
        f->record = slot == FIELDSLOT_PITCHER ? nullptr : BenchLeague::FielderAt(slot);
      }
      Game_SeedRandom(seed);
      // What the draws predict.
      RandGen peek = gRandGame;
      i32 p = c.start, m = 4, offers = 0;
      std::vector<i32> chances;
      for (i32 slot = 1; c.start && slot <= FIELDSLOT_RIGHT_FIELD; ++slot) {
        if (Rand_Int(&peek) % 100 >= p) continue;
        ++offers;
        if (c.made) {
          p /= m;
          m += 2;
          chances.push_back(p);
        }
      }
      draws_.clear();
      InStep([] { AI_MakeDefensiveReplacements(); });
      EXPECT_EQ(CountDraws("AI", 690), c.start ? 8 : 0) << c.inning << " " << c.lead;
      EXPECT_EQ(BenchLeague::BenchInLineup(), c.made ? offers : 0) << c.inning << " " << c.lead << " seed " << seed;
      if (c.start == 35 && c.made && chances.size() >= 2) {
        EXPECT_EQ(chances[0], 8);
        EXPECT_EQ(chances[1], 1);
      }
    }
  }
}

TEST_F(AITeam, RetaliationOnlyOnTheFirstPitchOfAHalf) {
  struct Case {
    const char* what;
    i32 h, k;
    i32 pitches, outs;
    bool runnerOn;
    i32 inning, lead;
    i32 chance;
  };
  const Case kCases[] = {
      {"no hit batsman", 0, 0, 0, 0, false, 1, 0, 0},
      {"one", 1, 0, 0, 0, false, 1, 0, 25},
      {"one, a pitcher", 1, 1, 0, 0, false, 1, 0, 50},
      {"two", 2, 0, 0, 0, false, 1, 0, 50},
      {"two, a pitcher", 2, 1, 0, 0, false, 1, 0, 75},
      {"three", 3, 1, 0, 0, false, 1, 0, 0},
      {"second pitch", 1, 0, 1, 0, false, 1, 0, 0},
      {"one out", 1, 0, 0, 1, false, 1, 0, 0},
      {"a runner on", 1, 0, 0, 0, true, 1, 0, 0},
      {"6th inning, close", 1, 0, 0, 0, false, 6, 4, 0},
      {"6th inning, a five-run lead", 1, 0, 0, 0, false, 6, 5, 25},
      {"5th inning, close", 1, 0, 0, 0, false, 5, 0, 25},
  };
  for (const Case& c : kCases) {
    FieldSlot_ClearAll();
    CharTest_ResetAll();
    FieldingTeam->hitBatsmen = c.h;
    FieldingTeam->pitcherHit = c.k;
    gAIState.pitchHistoryCount = c.pitches;
    gGame.outs = c.outs;
    gGame.inning = c.inning;
    SetRuns(0, c.lead);
    if (c.runnerOn) Runner(FIELDSLOT_RUNNER_SECOND, 90.0f, 90.0f, 0.0f, 12);
    EXPECT_EQ(AI_GetRetaliationChance(), c.chance) << c.what;
  }

  // Through the half: the chance is stored at the pitch set-up, and the
  // counters go at the release, so the next batter's first pitch carries
  // none.
  FieldSlot_ClearAll();
  gGame.outs = 0;
  gGame.inning = 1;
  SetRuns(0, 0);
  gAIState.pitchHistoryCount = 0;
  FieldingTeam->hitBatsmen = 1;
  FieldingTeam->pitcherHit = 0;
  gAIState.firstAndThirdHold = true;
  EnterState(PLAYSTATE_PITCH_SETUP, PLAYSTATE_RESET);
  InStep([] { AI_UpdatePlay(); });
  EXPECT_EQ(gAIState.retaliationChance, 25);
  EXPECT_FALSE(gAIState.firstAndThirdHold);
  EnterState(PLAYSTATE_RELEASED, PLAYSTATE_DELIVERY);
  gGame.framesInState = 1;
  InStep([] { AI_UpdatePlay(); });
  EXPECT_EQ(FieldingTeam->hitBatsmen, 0);
  gAIState.pitchHistoryCount = 0;  // a new batter
  EnterState(PLAYSTATE_PITCH_SETUP, PLAYSTATE_RESET);
  InStep([] { AI_UpdatePlay(); });
  EXPECT_EQ(gAIState.retaliationChance, 0);
}

TEST_F(AITeam, ThrowInFlightKeepsTheCutoffOnlyForClosePlays) {
  // The cut-off man takes the throw (flag on) only while every runner
  // heading for the throw's base is clear of the ball there: at least 10
  // frames ahead of it or at least 60 behind it.
  struct Case {
    i32 runnerFrames;
    bool cutoff;
  };
  const Case kCases[] = {{90, true}, {91, false}, {100, false}, {159, false}, {160, true}};
  for (const Case& c : kCases) {
    FieldSlot_ClearAll();
    CharTest_ResetAll();
    EnterState(PLAYSTATE_THROW, PLAYSTATE_BALL_HELD);
    gPlayState.throwTargetBase = 3;
    gAIState.ballAtBaseFrames[2] = 100;
    gAIState.chosenBase = 3;
    Player* r = Running(FIELDSLOT_RUNNER_SECOND, 90.0f, 60.0f, 3, 0);
    r->framesToBase[2] = c.runnerFrames;
    AI_UpdateFieldingSide();
    EXPECT_EQ(gAIState.cutoff, c.cutoff) << c.runnerFrames;
    EXPECT_EQ(gAIState.cutoffBase, 3);
  }
}

TEST_F(AITeam, BattingSideTimesItsOrders) {
  // Pick-off: the runners go back (command 10) when the runner at the
  // throw's base is in action and ("AI", 221) mod 100 < 5 x frames in state.
  for (i32 frames = 1; frames <= 25; frames += 3) {
    for (u8 state : {u8{0}, u8{12}}) {
      FieldSlot_ClearAll();
      CharTest_ResetAll();
      BattingTeam->command = 0;
      EnterState(PLAYSTATE_PICKOFF, PLAYSTATE_PITCHER_SET);
      gGame.framesInState = frames;
      gPlayState.throwTargetBase = 2;
      Runner(FIELDSLOT_RUNNER_SECOND, 96.0f, 88.0f, 0.0f, state);
      RandGen peek = gRandGame;
      const bool back = state != 0 && Rand_Int(&peek) % 100 < 5 * frames;
      draws_.clear();
      InStep([] { AI_UpdateComputerSide(); });
      EXPECT_EQ(CountDraws("AI", 221), state != 0 ? 1 : 0) << frames;
      EXPECT_EQ(BattingTeam->command, back ? AI_COMMAND_RUNNERS_BACK : 0) << frames << " state " << int(state);
    }
  }
  // The delivery draws the sacrifice bunt once, on its second step; the
  // flag then swings with kind 0 every step until the pitch set-up's second
  // step clears it.
  FieldSlot_ClearAll();
  CharTest_ResetAll();
  EnterState(PLAYSTATE_DELIVERY, PLAYSTATE_PITCHER_SET);
  draws_.clear();
  for (i32 frames = 0; frames < 4; ++frames) {
    gGame.framesInState = frames;
    InStep([] { AI_UpdateComputerSide(); });
  }
  EXPECT_EQ(CountDraws("AI", 228), 1);
  gAIState.sacrificeBunt = true;
  gAIState.checkSwing = true;
  for (u8 state : {PLAYSTATE_DELIVERY, PLAYSTATE_RELEASED}) {
    EnterState(state, 0);
    gGame.framesInState = 5;
    BattingTeam->command = 0;
    BattingTeam->commandArgument2 = 3;
    AI_UpdateComputerSide();
    EXPECT_EQ(BattingTeam->command, AI_COMMAND_SWING) << int(state);
    EXPECT_EQ(BattingTeam->commandArgument2, SWING_SACRIFICE_BUNT) << int(state);
  }
  EnterState(PLAYSTATE_PITCH_SETUP, PLAYSTATE_RESET);
  gGame.framesInState = 1;
  AI_UpdateComputerSide();
  EXPECT_TRUE(gAIState.sacrificeBunt);
  gGame.framesInState = 2;
  InStep([] { AI_UpdateComputerSide(); });
  EXPECT_FALSE(gAIState.sacrificeBunt);
  EXPECT_FALSE(gAIState.checkSwing);
}

TEST_F(AITeam, TagTargetByTheRunnersLeg) {
  // The shortstop holds the ball near the base path; the runner from
  // first to second is tagged when he is close and the fielder gets to
  // the line first.
  struct Case {
    const char* what;
    f32 fx, fy;     // the fielder
    f32 rx, ry;     // the runner, from first to second
    i32 slot;       // the fielder's slot
    bool tagged;
  };
  const Case kCases[] = {
      {"on the line ahead of him", 91.0f, 75.0f, 90.0f, 55.0f, FIELDSLOT_SHORTSTOP, true},
      {"an outfielder never tags", 91.0f, 75.0f, 90.0f, 55.0f, FIELDSLOT_LEFT_FIELD, false},
      {"farther from second than the runner", 91.0f, 40.0f, 90.0f, 55.0f, FIELDSLOT_SHORTSTOP, false},
      {"beyond second (y >= 90)", 95.0f, 92.0f, 90.0f, 70.0f, FIELDSLOT_SHORTSTOP, false},
      {"too far away (90 ft)", 91.0f, 88.0f, 90.0f, -5.0f, FIELDSLOT_SHORTSTOP, false},
  };
  for (const Case& c : kCases) {
    FieldSlot_ClearAll();
    CharTest_ResetAll();
    EnterState(PLAYSTATE_BALL_HELD, PLAYSTATE_LANDED_FAIR);
    gAIState.chosenBase = 2;
    Holding(c.slot, c.fx, c.fy);
    Player* r = Runner(FIELDSLOT_RUNNER_FIRST, c.rx, c.ry, 1.5708f, 19);
    r->runner->lastBase = 1;
    r->runner->runningTo = 2;
    r->runner->progress = 1.5f;
    EXPECT_EQ(AI_FindTagTarget(), c.tagged ? r : nullptr) << c.what;
  }
}

}  // namespace
