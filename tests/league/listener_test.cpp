// The "Game Stats" listener driven by the bus events of plays.
#include <algorithm>
#include <cctype>
#include <filesystem>

#include "event_script.h"
#include "game/ball.h"
#include "league/gstats_listener.h"
#include "roster/lineup.h"

namespace {

using ListenerTest = GameFixture;

// The visitors bat first against the home starter (201).
constexpr const char* TOP_OF_FIRST = "half 0 1\n";
// Batter at position P singles and the play ends.
std::string Single(i32 position) {
  const std::string p = std::to_string(position);
  return "batter 0 " + p + "\npitch\ncontact 1 40\nrunner " + p + " 1\ncall 0\nfielded 8\nplayover\n";
}
std::string StrikeOut(i32 position) {
  const std::string p = std::to_string(position);
  return "batter 0 " + p + "\npitch\noffer 1\nstrike 1\nout " + p + " 3\nplayover\n";
}

TEST_F(ListenerTest, TwoRunHomeRun) {
  StartGame();
  Run(std::string(TOP_OF_FIRST) + Single(7) + R"(
    batter 0 8
    pitch
    contact 1 90
    runner 8 1
    runner 8 2
    runner 8 3
    runner 8 4   # the batter's own run is booked at once
    runner 7 2
    runner 7 3
    runner 7 4   # the runner's waits for the end of the play
    call 2
  )");
  EXPECT_EQ(Posted(EVT_RUNS_SCORED), std::vector<u32>({1}));
  Run("playover");
  EXPECT_EQ(Posted(EVT_RUNS_SCORED), std::vector<u32>({1, 1}));
  // side, position, counter, value
  const struct { i32 side, position; u32 at; i32 value; } cases[] = {
      {0, 8, GPL_HOME_RUNS, 1}, {0, 8, GPL_RUNS, 1},          {0, 8, GPL_RBI, 2},  {0, 8, GPL_HITS, 1},
      {0, 8, GPL_AT_BATS, 1},   {0, 8, GPL_HALF_HOME_RUNS, 1}, {0, 7, GPL_RUNS, 1}, {0, 7, GPL_RBI, 0},
      {1, 1, GPL_RUNS_ALLOWED, 2}, {1, 1, GPL_EARNED_RUNS, 2}, {1, 1, GPL_HITS_ALLOWED, 2},
      {1, 1, GPL_HOME_RUNS_ALLOWED, 1},
  };
  for (const auto& c : cases) EXPECT_EQ(Line(c.side, c.position)->b[c.at], c.value) << c.side << "/" << c.position << " @" << c.at;
  EXPECT_EQ(Line(0, 8)->b[GPL_CONCLUDED_RESULT] & 31, GSR_HOME_RUN);
  EXPECT_EQ(GStats_GetTeamRuns(0), 2);
  EXPECT_EQ(GStats_GetRbiOnPlay(), 2);
  // Counted to the season as the events came.
  EXPECT_EQ(PR_GetI16(Copy(108), PR_HOME_RUNS), 1);
  EXPECT_EQ(PR_GetI16(Copy(108), PR_RBI), 2);
  EXPECT_EQ(PR_GetI16(Copy(201), PR_EARNED_RUNS), 2);
}

TEST_F(ListenerTest, RunOnAFoulOutIsDropped) {
  StartGame();
  Run(std::string(TOP_OF_FIRST) + StrikeOut(2) + StrikeOut(3) + R"(
    batter 0 4
    pitch
    contact 1 60
    runner 4 1
    runner 4 2
    runner 4 3
    call 0
    fielded 8
    playover
    batter 0 5
    pitch
    contact 5 20
    runner 4 4
    call 1          # foul: back to the pitch
  )");
  EXPECT_EQ(Line(0, 4)->b[GPL_BASE], 3);
  EXPECT_EQ(GStats_GetRunnerOnBase(3), Line(0, 4));
  Run(R"(
    caught 1        # the catcher
    out 5 0
    halfover
  )");
  EXPECT_EQ(GStats_GetTeamRuns(0), 0);
  EXPECT_EQ(Line(0, 4)->b[GPL_RUNS], 0);
  EXPECT_EQ(Line(0, 5)->b[GPL_RBI], 0);
  EXPECT_EQ(Line(1, 1)->b[GPL_RUNS_ALLOWED], 0);
  EXPECT_EQ(Line(1, 1)->b[GPL_EARNED_RUNS], 0);
  EXPECT_EQ(Line(1, 2)->b[GPL_PUTOUTS], 1);
  EXPECT_EQ(Line(1, 1)->b[GPL_INNINGS], 1);
  EXPECT_EQ(gGameStats.teamB.innings[0].c[IL_LEFT_ON_BASE], 1);
  EXPECT_EQ(Posted(EVT_RUNS_SCORED).size(), 0u);
  EXPECT_EQ(Posted(EVT_HALF_INNING_BOOKED).size(), 1u);
}

// The recorded play of game 3366: a slow roller is called fair where it
// comes down short of the bases, the runner from third scores, then the
// ball rolls foul and the catcher picks it up: the play goes back to the
// pitch. The run must not stand; it is booked only once a fielder has the
// ball fair, or at once for a ball that came down past 90 ft (it cannot
// roll foul any more).
TEST_F(ListenerTest, ARunOnAShortFairBallStandsOnlyOnceTheBallIsFairForGood) {
  struct Case {
    const char* what;
    f32 at;             // ft along the first-base line where the ball came down
    const char* after;  // after the run
    i32 runsAtTouch, runs;
  };
  const Case cases[] = {
      {"short, then foul", 30.0f, "call 1\n", 0, 0},
      {"short, then fielded", 30.0f, "fielded 1\nplayover\n", 0, 1},
      {"past 90 ft", 120.0f, "fielded 9\nplayover\n", 1, 1},
  };
  for (const Case& c : cases) {
    SetUp();
    StartGame();
    // Position 3 doubles, position 4 singles him to third.
    Run(std::string(TOP_OF_FIRST) + "batter 0 3\npitch\ncontact 1 40\nrunner 3 1\nrunner 3 2\ncall 0\nfielded 8\nplayover\n" +
        "batter 0 4\npitch\ncontact 1 40\nrunner 4 1\nrunner 3 3\ncall 0\nfielded 8\nplayover\n");
    ClearPosted();
    gBall.position = Vec3{c.at, 0.5f, 0.1f};
    Run("batter 0 5\npitch\ncontact 5 10\ncall 0\nrunner 3 4\n");
    EXPECT_EQ(GStats_GetTeamRuns(0), c.runsAtTouch) << c.what;
    Run(c.after);
    EXPECT_EQ(GStats_GetTeamRuns(0), c.runs) << c.what;
    EXPECT_EQ(Line(0, 3)->b[GPL_RUNS], c.runs) << c.what;
    EXPECT_EQ(Posted(EVT_RUNS_SCORED).size(), static_cast<size_t>(c.runs)) << c.what;
    gBall = Ball{};
  }
}

TEST_F(ListenerTest, AnErrorMakesRunsUnearned) {
  StartGame();
  Run(std::string(TOP_OF_FIRST) + R"(
    batter 0 2      # a double
    pitch
    contact 1 40
    runner 2 1
    call 0
    fielded 9
    runner 2 2
    playover
    batter 0 3      # a grounder the shortstop boots
    pitch
    contact 5 30
    call 0
    sure 6
    fielded 6
    error 6
    runner 3 1
    runner 2 3
    runner 2 4
    playover
  )");
  EXPECT_EQ(Line(0, 2)->b[GPL_RUNS], 1);
  EXPECT_EQ(Line(0, 3)->b[GPL_RBI], 0);
  EXPECT_EQ(Line(0, 3)->b[GPL_AT_BATS], 1);
  EXPECT_EQ(Line(0, 3)->b[GPL_HITS], 0);
  EXPECT_EQ(Line(0, 3)->b[GPL_CONCLUDED_RESULT] & 31, GSR_REACHED_ON_ERROR);
  EXPECT_EQ(Line(0, 3)->b[GPL_REACHED_ON_ERROR], 1);
  EXPECT_EQ(Line(1, 6)->b[GPL_ERRORS], 1);
  EXPECT_EQ(Line(1, 1)->b[GPL_RUNS_ALLOWED], 1);
  EXPECT_EQ(Line(1, 1)->b[GPL_EARNED_RUNS], 0);
  EXPECT_EQ(gGameStats.teamA.innings[0].c[IL_ERRORS], 1);

  // An error with two outs: every later run of the half-inning is unearned,
  // a home run's included.
  Run(StrikeOut(4) + StrikeOut(5) + R"(
    batter 0 6
    pitch
    contact 5 30
    call 0
    error 5
    runner 6 1
    runner 3 2
    playover
    batter 0 7
    pitch
    contact 1 95
    runner 3 3
    runner 3 4
    runner 6 2
    runner 6 3
    runner 6 4
    runner 7 1
    runner 7 2
    runner 7 3
    runner 7 4
    call 2
    playover
  )");
  EXPECT_EQ(gGameStats.twoOutError, 1);
  EXPECT_EQ(Line(0, 7)->b[GPL_RBI], 3);
  EXPECT_EQ(Line(1, 1)->b[GPL_RUNS_ALLOWED], 4);
  EXPECT_EQ(Line(1, 1)->b[GPL_EARNED_RUNS], 0);
  EXPECT_EQ(gGameStats.teamA.innings[0].c[IL_ERRORS], 2);
}

// Runs batted in on a play with an error: a run that scores before the
// error, or would have scored without it, is batted in; a run the error
// brings home is not; the error stands either way.
TEST_F(ListenerTest, RunsBattedInOnAPlayWithAnError) {
  struct Case {
    const char* what;
    const char* before;  // the half-inning up to the play
    const char* play;    // the play of the batter at position 1
    i32 rbi, runs, hits;
    i32 errorPosition;   // the fielder charged, 0 none
  };
  // Position 7 on third, 8 on second, two out (the recorded game's state).
  constexpr const char* TWO_ON_TWO_OUT = R"(
    batter 0 7
    pitch
    contact 1 40
    runner 7 1
    call 0
    fielded 8
    playover
    batter 0 8
    pitch
    contact 1 40
    runner 8 1
    runner 7 2
    runner 7 3
    call 0
    fielded 9
    playover
    batter 0 9
    pitch
    offer 1
    strike 1
    out 9 3
    playover
    batter 0 2
    pitch
    offer 1
    strike 1
    out 2 3
    playover
    batter 0 1
    pitch
    runner 8 2      # a steal
    ball
  )";
  // Position 2 on third, nobody out.
  constexpr const char* ON_THIRD = R"(
    batter 0 2
    pitch
    contact 1 60
    runner 2 1
    runner 2 2
    runner 2 3
    call 0
    fielded 9
    playover
    batter 0 1
  )";
  const Case cases[] = {
      // Game 9 (seed 9) of the season: a fly drops in centre field, the
      // runner from third scores, the centre fielder boots the ball, the
      // runner from second scores on it and the batter is tagged out going
      // to third for the third out.
      {"run, then the error", TWO_ON_TWO_OUT, R"(
        pitch
        offer 1
        contact 3 50
        at 120 220
        call 0
        runner 8 3
        runner 7 4
        runner 1 1
        error 8
        runner 8 4
        runner 1 2
        fielded 8
        throw 3
        out 1 2
        playover
      )", 1, 2, 1, 8},
      // A grounder the shortstop boots: the runner scores on the error.
      {"the error, then the run it brings home", ON_THIRD, R"(
        pitch
        contact 5 30
        call 0
        sure 6
        fielded 6
        error 6
        runner 1 1
        runner 2 4
        playover
      )", 0, 1, 0, 6},
      // A single the left fielder boots: the run scores as it would have,
      // the batter takes second on the error.
      {"the error, then a run it did not bring", ON_THIRD, R"(
        pitch
        contact 1 40
        at 40 200
        call 0
        error 7
        runner 2 4
        runner 1 1
        runner 1 2
        fielded 7
        playover
      )", 1, 1, 1, 7},
      // A grounder to short with a sure play: the run waits on the error
      // the batter's out at first then clears.
      {"a ground out scores the run", ON_THIRD, R"(
        pitch
        contact 5 30
        call 0
        sure 6
        fielded 6
        runner 2 4
        throw 1
        out 1 1
        playover
      )", 1, 1, 0, 0},
  };
  for (const Case& c : cases) {
    if (&c != cases) {
      TearDown();
      SetUp();
    }
    StartGame();
    Run(std::string(TOP_OF_FIRST) + c.before + c.play);
    EXPECT_EQ(Line(0, 1)->b[GPL_RBI], c.rbi) << c.what;
    EXPECT_EQ(GStats_GetTeamRuns(0), c.runs) << c.what;
    EXPECT_EQ(Line(0, 1)->b[GPL_HITS], c.hits) << c.what;
    EXPECT_EQ(gGameStats.teamA.innings[0].c[IL_ERRORS], c.errorPosition != 0 ? 1 : 0) << c.what;
    for (i32 position = 1; position <= 9; ++position)
      EXPECT_EQ(Line(1, position)->b[GPL_ERRORS], position == c.errorPosition ? 1 : 0) << c.what << " @" << position;
  }
}

// The errors the game posts and what the box score makes of them: an error
// that lets a runner move up is booked whoever then picks the ball up and
// whether or not an out came first; a passed ball is no error and the
// runners who move up on it steal nothing.
TEST_F(ListenerTest, ErrorsAsTheRulesOfScoringChargeThem) {
  struct Case {
    const char* what;
    const char* play;  // the play of the batter at position 3, the batter at 2 on second
    i32 errorPosition; // the fielder charged, 0 none
    i32 batterHits, steals;
  };
  const Case cases[] = {
      // The third baseman fumbles the grounder and picks it up again with
      // no play left: the batter reaches on the error.
      {"a fumble picked up again", R"(
        pitch
        contact 5 30
        call 0
        error 5 2
        sure 0
        fielded 5
        runner 3 1
        playover
      )", 5, 0, 0},
      // The left fielder's return throw after the catch gets by the third
      // baseman and the runner takes third.
      {"a dropped throw after a caught fly", R"(
        pitch
        contact 3 50
        at 40 220
        caught 6
        out 3 0
        fielded 7
        throw 3
        error 5 3
        runner 2 3
        playover
      )", 5, 0, 0},
      // The pitch gets by the catcher and the runner takes third.
      {"a passed ball", R"(
        pitch
        error 2 6
        runner 2 3
        ball
        fielded 2
        pitch
        offer 1
        strike 1
        out 3 3
        playover
      )", 0, 0, 0},
      // The fumble costs nothing: the batter is still thrown out.
      {"a fumble with the batter out anyway", R"(
        pitch
        contact 5 30
        call 0
        error 6 2
        sure 0
        fielded 6
        throw 1
        out 3 1
        playover
      )", 0, 0, 0},
      // The steal without a passed ball is one.
      {"a steal", R"(
        pitch
        runner 2 3
        ball
        pitch
        offer 1
        strike 1
        out 3 3
        playover
      )", 0, 0, 1},
  };
  for (const Case& c : cases) {
    if (&c != cases) {
      TearDown();
      SetUp();
    }
    StartGame();
    Run(std::string(TOP_OF_FIRST) + R"(
      batter 0 2
      pitch
      contact 1 40
      runner 2 1
      runner 2 2
      call 0
      fielded 9
      playover
      batter 0 3
    )" + c.play + "halfover\n");
    for (i32 position = 1; position <= 9; ++position)
      EXPECT_EQ(Line(1, position)->b[GPL_ERRORS], position == c.errorPosition ? 1 : 0) << c.what << " @" << position;
    EXPECT_EQ(gGameStats.teamA.innings[0].c[IL_ERRORS], c.errorPosition != 0 ? 1 : 0) << c.what;
    EXPECT_EQ(Line(0, 3)->b[GPL_HITS], c.batterHits) << c.what;
    EXPECT_EQ(Line(0, 2)->b[GPL_STOLEN_BASES], c.steals) << c.what;
  }
}

TEST_F(ListenerTest, StealsCaughtStealingAndAStealThatDoesNotCount) {
  StartGame();
  Run(std::string(TOP_OF_FIRST) + Single(2) + R"(
    batter 0 3
    pitch
    runner 2 2      # off with the pitch, but the ball is put in play
    contact 1 40
    runner 3 1
    runner 2 3
    call 0
    fielded 8
    playover
  )");
  EXPECT_EQ(Line(0, 2)->b[GPL_STOLEN_BASES], 0);
  Run(R"(
    batter 0 4
    pitch
    runner 3 2      # a steal of second: final at the next pitch
    ball
    pitch
  )");
  EXPECT_EQ(Line(0, 3)->b[GPL_STOLEN_BASES], 1);
  EXPECT_EQ(gGameStats.teamB.innings[0].c[IL_STOLEN_BASES], 1);
  EXPECT_EQ(PR_GetI16(Copy(103), PR_STOLEN_BASES), 1);
  Run(R"(
    throw 3
    out 3 1         # thrown out stealing third
    ball
    pitch
    runner 2 4      # a walk takes back the steal of home's credit
    walk
    runner 4 1
    playover
  )");
  EXPECT_EQ(Line(0, 3)->b[GPL_CAUGHT_STEALING], 1);
  EXPECT_EQ(Line(0, 3)->b[GPL_RESULT + 1] & 15, GSS_CAUGHT_STEALING);
  EXPECT_EQ(Line(0, 2)->b[GPL_STOLEN_BASES], 0);
  EXPECT_EQ(Line(0, 2)->b[GPL_RUNS], 1);  // booked at once during the pitch
  EXPECT_EQ(Line(0, 4)->b[GPL_WALKS], 1);
  EXPECT_EQ(Line(0, 4)->b[GPL_AT_BATS], 0);
  EXPECT_EQ(Line(0, 4)->b[GPL_PLATE_APPEARANCES], 1);
  EXPECT_EQ(gGameStats.outs, 1);
}

TEST_F(ListenerTest, ASubstituteInheritsTheRunnerOnBase) {
  StartGame();
  Run(std::string(TOP_OF_FIRST) + R"(
    batter 0 2
    pitch
    contact 1 50
    runner 2 1
    runner 2 2
    call 0
    fielded 9
    playover
  )");
  // A new pitcher, then a pinch runner for the man on second.
  SetLineup(1, 1, 211);
  SetLineup(0, 2, 113);
  Run("sub 1 1\nsub 0 2\n");
  GamePlayerLine* old = GStats_FindPlayerLine(0, Copy(102));
  GamePlayerLine* runner = Line(0, 2);
  ASSERT_NE(runner, old);
  EXPECT_EQ(GStats_GetLinePlayer(runner), Copy(113));
  EXPECT_EQ(GStats_GetRunnerOnBase(2), runner);
  EXPECT_EQ(runner->b[GPL_BASE], 2);
  EXPECT_EQ(runner->b[GPL_ENTERED_AS_RUNNER], 1) << "he came in for a runner";
  EXPECT_EQ(ReadLE32(runner->b + GPL_RESPONSIBLE), GStats_PlayerRef(Copy(201)));
  EXPECT_EQ(GStats_CurrentPitcher(), GStats_FindPlayerLine(1, Copy(211)));
  EXPECT_EQ(GStats_CurrentPitcher()->b[GPL_ENTERED_AS_RUNNER], 0);
  Run(R"(
    batter 0 3
    pitch
    contact 1 90
    runner 2 3
    runner 2 4
    runner 3 1
    call 0
    fielded 8
    playover
  )");
  EXPECT_EQ(runner->b[GPL_RUNS], 1);
  EXPECT_EQ(old->b[GPL_RUNS], 0);
  EXPECT_EQ(GStats_FindPlayerLine(1, Copy(201))->b[GPL_EARNED_RUNS], 1);
  EXPECT_EQ(GStats_FindPlayerLine(1, Copy(211))->b[GPL_EARNED_RUNS], 0);
  EXPECT_EQ(Line(0, 3)->b[GPL_RBI], 1);

  // The 26th player of a side gets no line.
  for (i32 i = 0; i < 20; ++i) Run("sub 0 9");
  EXPECT_EQ(GStats_GetTeamBlock(0)->lineCount, GSTATS_MAX_LINES);
}

TEST_F(ListenerTest, AFullRingSaysSoAndKeepsWhatItHolds) {
  StartGame();
  GamePlayerLine* catcher = Line(1, 2);
  for (i32 i = 0; i < GSTATS_CREDIT_RING_SIZE; ++i) GStats_AddCredit(catcher, GPL_PUTOUTS);
  testing::internal::CaptureStdout();
  GStats_AddCredit(catcher, GPL_PUTOUTS);
  const std::string said = testing::internal::GetCapturedStdout();
  EXPECT_NE(said.find("pending-credit ring full"), std::string::npos) << said;
  GStats_CommitCredits();
  EXPECT_EQ(catcher->b[GPL_PUTOUTS], GSTATS_CREDIT_RING_SIZE);
  // Emptied: a drop sends the search back to the start and every place is
  // free again.
  EXPECT_EQ(GStats_DropCredits(GSTATS_ANY, GSTATS_ANY), 0);
}

TEST_F(ListenerTest, SeasonByteFieldsStopAt127) {
  StartGame();
  GamePlayerLine* l = Line(0, 2);
  PlayerRecord* r = Copy(102);
  // record field, start, line counter, amount -> record value
  const struct { u32 field; i32 start; u32 counter; i32 amount, want; } cases[] = {
      {PR_TRIPLES, 126, GPL_TRIPLES, 2, 127},  // saturates instead of staying at 126
      {PR_TRIPLES, 127, GPL_TRIPLES, 1, 127},
      {PR_TRIPLES, 100, GPL_TRIPLES, 1, 101},
      {PR_HIT_BY_PITCH, 120, GPL_HIT_BY_PITCH, 9, 127},
  };
  for (const auto& c : cases) {
    PR_SetI8(r, c.field, c.start);
    GStats_AddToLine(l, c.counter, c.amount);
    EXPECT_EQ(PR_GetI8(r, c.field), c.want) << c.field << " from " << c.start;
  }
  PR_SetI16(r, PR_HITS, 300);  // i16 fields just add
  GStats_AddToLine(l, GPL_HITS, 1);
  EXPECT_EQ(PR_GetI16(r, PR_HITS), 301);
  // Outs carry into whole innings on the line and on the record.
  GamePlayerLine* p = Line(1, 1);
  PlayerRecord* pr = Copy(201);
  PR_SetI8(pr, PR_EXTRA_OUTS, 2);
  p->b[GPL_OUTS] = 2;
  GStats_AddToLine(p, GPL_OUTS, 1);
  EXPECT_EQ(p->b[GPL_OUTS], 0);
  EXPECT_EQ(p->b[GPL_INNINGS], 1);
  EXPECT_EQ(PR_GetI8(pr, PR_EXTRA_OUTS), 0);
  EXPECT_EQ(PR_GetI16(pr, PR_INNINGS), 1);
  // Counters outside the transfer map are not touched.
  GStats_AddToLine(l, GPL_PLATE_APPEARANCES, 1);
  EXPECT_EQ(l->b[GPL_PLATE_APPEARANCES], 0);
}

TEST_F(ListenerTest, NothingAfterTheFinish) {
  StartGame();
  gGameStats.finished = 1;
  EXPECT_EQ(GStats_OnGameEvent(nullptr), 0);
  const EventMessage caught = {EVT_FLY_CAUGHT, 1, 0}, half = {EVT_HALF_INNING, 0, 1};
  EXPECT_EQ(GStats_OnGameEvent(&caught), 1);
  EXPECT_EQ(GStats_OnGameEvent(&half), 0);
  EXPECT_EQ(gGameStats.battingBlock, 0u);
}

// Whole games recorded as scripts: one case per file in scripts/, each
// carrying its own expectations.
class RecordedGameTest : public GameFixture, public testing::WithParamInterface<std::string> {};

TEST_P(RecordedGameTest, Replays) {
  StartGame();
  std::string error;
  EXPECT_TRUE(EventScript_RunFile(GetParam(), &error)) << error;
}

std::vector<std::string> ScriptFiles() {
  std::vector<std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(VARDLE_SOURCE_DIR "/tests/league/scripts"))
    if (e.path().extension() == ".txt") files.push_back(e.path().string());
  std::sort(files.begin(), files.end());
  return files;
}

INSTANTIATE_TEST_SUITE_P(Scripts, RecordedGameTest, testing::ValuesIn(ScriptFiles()),
                         [](const testing::TestParamInfo<std::string>& info) {
                           std::string name = std::filesystem::path(info.param).stem().string();
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

}  // namespace
