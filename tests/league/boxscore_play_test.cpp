// The box score against sequences of events as real play posts them: a
// runner caught stealing for the third out, sacrifices, the infield fly's
// putout, the runners left on base when the game ends, runners sent back by
// a caught fly, a batter tagged out after reaching base, the bases taken
// after the catcher's clean catch of a pitch, a base taken on a pick-off
// error after a foul ball, and a runner sent back off a base another runner
// holds.
#include "event_script.h"
#include "league/gstats_listener.h"
#include "roster/lineup.h"

namespace {

using BoxScorePlay = GameFixture;

std::string P(i32 position) { return std::to_string(position); }
std::string Single(i32 side, i32 position) {
  return "batter " + P(side) + " " + P(position) + "\npitch\noffer 1\ncontact 1 40\nrunner " + P(position) +
         " 1\ncall 0\nfielded 8\nplayover\n";
}
std::string StrikeOut(i32 side, i32 position) {
  return "batter " + P(side) + " " + P(position) + "\npitch\noffer 1\nstrike 1\nout " + P(position) + " 3\nplayover\n";
}
i32 Putouts(i32 side) {
  i32 n = 0;
  for (i32 position = 1; position <= 9; ++position) n += GStats_FindLineByPosition(side, position)->b[GPL_PUTOUTS];
  return n;
}

TEST_F(BoxScorePlay, CaughtStealingForTheThirdOutIsNoPlateAppearance) {
  StartGame();
  Run("half 0 1\n" + StrikeOut(0, 2) + StrikeOut(0, 3) + Single(0, 4) + R"(
    batter 0 5
    pitch
    ball
    throw 2
    out 4 1        # caught stealing second: the third out, the batter still up
    halfover
  )");
  const i32 fifth = Lineup_GetBattingOrderOfPosition(0, 5);
  EXPECT_EQ(Line(0, 5)->b[GPL_PLATE_APPEARANCES], 0);
  EXPECT_EQ(Line(0, 5)->b[GPL_AT_BATS], 0);
  EXPECT_EQ(Line(0, 4)->b[GPL_CAUGHT_STEALING], 1);
  EXPECT_EQ(gGameStats.teamB.innings[0].c[IL_PLATE_APPEARANCES], 3);
  EXPECT_EQ(gGameStats.teamB.innings[0].c[IL_LEFT_ON_BASE], 0);
  EXPECT_EQ(gGameStats.teamB.nextBatter, fifth) << "the index stays on the batter who is still up";
  EXPECT_EQ(Line(1, 1)->b[GPL_BATTERS_FACED], 3);
  // He leads off the next inning: one plate appearance in all.
  Run("half 1 1\n" + StrikeOut(1, 2) + StrikeOut(1, 3) + StrikeOut(1, 4) + "halfover\nhalf 0 2\n" + StrikeOut(0, 5));
  EXPECT_EQ(Line(0, 5)->b[GPL_PLATE_APPEARANCES], 1);
  EXPECT_EQ(Line(0, 5)->b[GPL_AT_BATS], 1);
  EXPECT_EQ(gGameStats.teamB.nextBatter, (fifth + 1) % 9);
}

TEST_F(BoxScorePlay, PickedOffForTheThirdOutAfterAFoulIsNoPlateAppearance) {
  // The foul leaves the play dead; the runner on first is picked off before
  // the next pitch.
  StartGame();
  Run("half 0 1\n" + StrikeOut(0, 2) + StrikeOut(0, 3) + Single(0, 4) + R"(
    batter 0 5
    pitch
    ball
    pitch
    offer 1
    contact 3 93
    call 1
    throw 1
    fielded 3
    out 4 2
    halfover
  )");
  EXPECT_EQ(Line(0, 5)->b[GPL_PLATE_APPEARANCES], 0);
  EXPECT_EQ(Line(0, 5)->b[GPL_AT_BATS], 0);
  EXPECT_EQ(Line(0, 4)->b[GPL_CAUGHT_STEALING], 1);
  EXPECT_EQ(gGameStats.teamB.innings[0].c[IL_PLATE_APPEARANCES], 3);
  EXPECT_EQ(gGameStats.teamB.nextBatter, Lineup_GetBattingOrderOfPosition(0, 5));
}

TEST_F(BoxScorePlay, BaseTakenOnAPickOffErrorAfterAFoulIsBooked) {
  // A recorded play: the runner on second (position 3) and the batter at
  // position 4, who fouls off the third pitch. Before the next pitch the
  // pitcher throws over to second, the shortstop errs and the runner takes
  // third; the next pitch finds him there.
  StartGame();
  Run("half 0 1\n" + StrikeOut(0, 2) + R"(
    batter 0 3
    pitch
    offer 1
    contact 1 60
    runner 3 1
    runner 3 2
    call 0
    fielded 8
    playover
    batter 0 4
    pitch
    strike 2
    pitch
    strike 2
    pitch
    offer 1
    contact 3 97
    call 1
    throw 2
    error 6
    sure 4
    fielded 4
    runner 3 3
    throw 4 926
    fielded 2
    playover
  )");
  const GamePlayerLine* third = GStats_GetRunnerOnBase(3);
  ASSERT_NE(third, nullptr) << "the runner was left on second";
  EXPECT_EQ(third->b[GPL_POSITION], 3);
  EXPECT_EQ(GStats_GetRunnerOnBase(2), nullptr);
  EXPECT_EQ(Line(0, 3)->b[GPL_BASE], 3);
  EXPECT_EQ(Line(0, 3)->b[GPL_STOLEN_BASES], 0) << "taken on the error";
  EXPECT_EQ(gGameStats.teamA.innings[0].c[IL_ERRORS], 1);
  EXPECT_EQ(Line(0, 4)->b[GPL_PLATE_APPEARANCES], 0) << "the batter is still up";
}

TEST_F(BoxScorePlay, SacrificesOnlyForBuntsAndScoringFlies) {
  // Runners: one on first (position 2), or one on third (position 2 after a
  // triple). The batter at position 3.
  const std::string onFirst = Single(0, 2);
  const std::string onThird = R"(
    batter 0 2
    pitch
    offer 1
    contact 3 80
    runner 2 1
    runner 2 2
    runner 2 3
    call 0
    fielded 8
    playover
  )";
  struct Case {
    const char* what;
    std::string before, play;
    i32 sacrifices, atBats;
    u8 result;
  };
  const Case cases[] = {
      {"bunt out, runner moves up first", onFirst,
       "pitch\noffer 3\ncontact 0 10\ncall 0\nrunner 2 2\nfielded 1\nthrow 1\nout 3 0\nplayover\n", 1, 0,
       GSR_SACRIFICE_BUNT},
      {"bunt out, runner moves up after", onFirst,
       "pitch\noffer 3\ncontact 0 10\ncall 0\nfielded 1\nthrow 1\nout 3 0\nrunner 2 2\nplayover\n", 1, 0,
       GSR_SACRIFICE_BUNT},
      {"ground out moving the runner up", onFirst,
       "pitch\noffer 1\ncontact 5 30\ncall 0\nfielded 4\nthrow 1\nout 3 0\nrunner 2 2\nplayover\n", 0, 1, GSR_OUT},
      {"caught fly, the runner scores", onThird, "pitch\noffer 1\ncontact 3 70\ncaught 7\nout 3 0\nrunner 2 4\nplayover\n",
       1, 0, GSR_SACRIFICE},
      {"caught fly, nobody scores", onFirst, "pitch\noffer 1\ncontact 3 70\ncaught 7\nout 3 0\nrunner 2 2\nplayover\n", 0,
       1, GSR_OUT},
      {"strike three, then the steal completes", onFirst, "pitch\noffer 1\nstrike 1\nout 3 3\nrunner 2 2\nplayover\n", 0,
       1, GSR_STRIKEOUT_SWINGING},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartGame();
    Run("half 0 1\n" + c.before + "batter 0 3\n" + c.play);
    EXPECT_EQ(Line(0, 3)->b[GPL_SACRIFICES], c.sacrifices);
    EXPECT_EQ(Line(0, 3)->b[GPL_AT_BATS], c.atBats);
    EXPECT_EQ(Line(0, 3)->b[GPL_PLATE_APPEARANCES], 1);
    EXPECT_EQ(Line(0, 3)->b[GPL_CONCLUDED_RESULT] & 31, c.result);
  }
}

TEST_F(BoxScorePlay, InfieldFlyPutoutGoesToTheFielderWhoCatchesIt) {
  StartGame();
  Run("half 0 1\n" + Single(0, 2) + Single(0, 3) + R"(
    batter 0 4
    pitch
    offer 1
    contact 4 20
    caught 9 4     # the infield-fly call names the batter's slot
    out 4 4
  )");
  EXPECT_EQ(Putouts(1), 0) << "nobody has the ball yet";
  Run(R"(
    fielded 6      # the shortstop catches it
    playover
  )");
  EXPECT_EQ(Line(1, 6)->b[GPL_PUTOUTS], 1);
  EXPECT_EQ(Putouts(1), 1);
  EXPECT_EQ(Line(0, 4)->b[GPL_AT_BATS], 1);
  EXPECT_EQ(Line(0, 4)->b[GPL_SACRIFICES], 0);
  // The next play's catch is an ordinary one.
  Run("batter 0 5\npitch\noffer 1\ncontact 3 60\ncaught 6\nout 5 0\nfielded 7\nplayover\n");  // slot 6: left field
  EXPECT_EQ(Line(1, 7)->b[GPL_PUTOUTS], 1);
  EXPECT_EQ(Putouts(1), 2);
}

TEST_F(BoxScorePlay, LeftOnBaseBookedAtGameOver) {
  // A one-inning game: the visitors strand one at the half's end, the home
  // side two when the game ends on its last out (no half-inning end).
  StartGame(1, 1, false, 1);
  Run("half 0 1\n" + Single(0, 2) + StrikeOut(0, 3) + StrikeOut(0, 4) + StrikeOut(0, 5) + "halfover\n");
  Run("half 1 1\n" + Single(1, 2) + Single(1, 3) + StrikeOut(1, 4) + StrikeOut(1, 5) + StrikeOut(1, 6) +
      "gameover\n");
  EXPECT_EQ(gGameStats.teamB.innings[0].c[IL_LEFT_ON_BASE], 1);
  EXPECT_EQ(gGameStats.teamA.innings[0].c[IL_LEFT_ON_BASE], 2);
  EXPECT_EQ(gGameStats.finished, 1);
}

TEST_F(BoxScorePlay, RunnersGoBackToTheirBasesOnACaughtFly) {
  // Bases loaded with one out (position 2 on third, 3 on second, 4 on
  // first); a fly on which all of them run, position 2 across the plate,
  // before it is caught; then a single on which position 2 scores.
  StartGame();
  Run("half 1 1\n" + StrikeOut(1, 1) + R"(
    batter 1 2
    pitch
    offer 1
    contact 6 16
    call 0
    fielded 8
    throw 2
    runner 2 1
    fielded 4
    runner 2 2
    playover
    batter 1 3
    pitch
    offer 1
    contact 5 3
    call 0
    fielded 6
    runner 3 1
    playover
    batter 1 4
    pitch
    offer 1
    contact 3 41
    call 0
    fielded 8
    throw 4
    runner 3 2
    runner 2 3
    runner 4 1
    playover
    batter 1 5
    pitch
    offer 1
    contact 3 38
    runner 3 3
    runner 2 4
    runner 4 2
    runner 5 1
    caught 6       # in left field: the runners must go back
    out 5 0
    fielded 7
    throw 3
    fielded 6
    playover
  )");
  EXPECT_EQ(GStats_GetTeamRuns(1), 0);
  EXPECT_EQ(Line(1, 5)->b[GPL_SACRIFICES], 0) << "nobody scored after the catch";
  EXPECT_EQ(Line(1, 5)->b[GPL_AT_BATS], 1);
  const i32 back[4] = {0, 4, 3, 2};  // the positions on first, second, third
  for (i32 base = 1; base <= 3; ++base) {
    ASSERT_NE(GStats_GetRunnerOnBase(base), nullptr) << base;
    EXPECT_EQ(GStats_GetRunnerOnBase(base)->b[GPL_POSITION], back[base]) << base;
  }
  Run(R"(
    batter 1 6
    pitch
    offer 1
    contact 6 42
    call 0
    fielded 8
    throw 4
    runner 3 3
    runner 2 4
    runner 4 2
    runner 6 1
    fielded 2
    playover
  )");
  EXPECT_EQ(GStats_GetTeamRuns(1), 1);
  EXPECT_EQ(Line(1, 2)->b[GPL_RUNS], 1);
  EXPECT_EQ(Line(1, 6)->b[GPL_RBI], 1);
  const i32 after[4] = {0, 6, 4, 3};
  for (i32 base = 1; base <= 3; ++base) {
    ASSERT_NE(GStats_GetRunnerOnBase(base), nullptr) << base;
    EXPECT_EQ(GStats_GetRunnerOnBase(base)->b[GPL_POSITION], after[base]) << base;
  }
}

TEST_F(BoxScorePlay, BatterTaggedOutPastTheBaseHeReachedKeepsHowHeGotThere) {
  // A ground ball to second; the batter reaches first and is tagged out
  // going for second.
  struct Case {
    const char* what;
    const char* error;  // a fielding error before the ball lands, or none
    i32 hits, errors;
  };
  const Case cases[] = {
      {"on a single", "", 1, 0},
      {"on the second baseman's error", "error 4\n", 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartGame();
    Run(std::string("half 0 1\nbatter 0 2\npitch\noffer 1\ncontact 6 35\n") + c.error +
        "call 0\nrunner 2 1\nfielded 3\nthrow 2\nfielded 6\nout 2 2\nplayover\n");
    EXPECT_EQ(Line(0, 2)->b[GPL_HITS], c.hits);
    EXPECT_EQ(Line(0, 2)->b[GPL_AT_BATS], 1);
    EXPECT_EQ(Line(0, 2)->b[GPL_PLATE_APPEARANCES], 1);
    EXPECT_EQ(Line(1, 4)->b[GPL_ERRORS], c.errors);
    EXPECT_EQ(gGameStats.teamA.innings[0].c[IL_ERRORS], c.errors);
    EXPECT_EQ(GStats_GetTeamHits(0), c.hits);
  }
}

TEST_F(BoxScorePlay, BasesTakenAfterACleanCatchOfThePitchAreNoError) {
  // The catcher holds the pitch, the pitcher the fielder the AI names: ball
  // four, or a runner on first steals second. A pitch that gets by and is
  // fielded after the call still charges the catcher (passed balls count
  // as errors).
  const std::string strikeOut = "pitch\noffer 1\nstrike 1\nout 3 3\nplayover\n";
  struct Case {
    const char* what;
    std::string before, play;
    u8 result;
    i32 walks, steals, errorPosition, errors;
  };
  const Case cases[] = {
      {"ball four", "", "sure 1\nfielded 2\nball\nwalk\nrunner 3 1\nplayover\n", GSR_WALK, 1, 0, 1, 0},
      {"a steal of second", Single(0, 2),
       "sure 1\nfielded 2\nball\nthrow 2\nrunner 2 2\nfielded 6\nplayover\n" + strikeOut, GSR_STRIKEOUT_SWINGING, 0,
       1, 1, 0},
      {"a passed ball", Single(0, 2), "ball\nsure 2\nfielded 2\nrunner 2 2\nplayover\n" + strikeOut,
       GSR_STRIKEOUT_SWINGING, 0, 0, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartGame();
    Run("half 0 1\n" + c.before + "batter 0 3\npitch\n" + c.play);
    EXPECT_EQ(Line(0, 3)->b[GPL_CONCLUDED_RESULT] & 31, c.result);
    EXPECT_EQ(Line(0, 3)->b[GPL_WALKS], c.walks);
    EXPECT_EQ(GStats_GetTeamStolenBases(0), c.steals);
    EXPECT_EQ(Line(1, c.errorPosition)->b[GPL_ERRORS], c.errors);
    EXPECT_EQ(gGameStats.teamA.innings[0].c[IL_ERRORS], c.errors);
  }
}

TEST_F(BoxScorePlay, ARunnerSentBackOffABaseAnotherHoldsIsBookedOnTheBaseBehind) {
  // Recorded plays, position 3 on second. A double steal with position 2 on
  // first: the catcher throws to third, position 3 turns back to second as
  // position 2 reaches it, and position 2 is sent back to first; no steal.
  // A hit on which position 3 holds second: the batter reaches second and
  // is sent back to first, a single. Then the next pitch; the runners stay.
  struct Case {
    const char* what;
    std::string before, play;
    i32 first, steals, hits, doubles;  // after the play: who is on first, the team's steals and doubles
  };
  const std::string onSecond = "runner 3 1\nrunner 3 2\n";
  const Case cases[] = {
      {"the double steal", Single(0, 2),
       "batter 0 4\npitch\nball\nthrow 3 571\nfielded 5\nrunner 2 2\nrunner 2 1\nplayover\npitch\nball\n", 2, 0, 2, 0},
      {"the batter's hit", "",
       "batter 0 4\npitch\noffer 1\ncontact 1 60\ncall 0\nrunner 4 1\nfielded 8\nthrow 5\nfielded 5\nrunner 4 "
       "2\nrunner 4 1\nplayover\nbatter 0 5\npitch\nball\n",
       4, 0, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartGame();
    // Position 3 doubles; position 2 (or nobody) then reaches first.
    Run("half 0 1\nbatter 0 3\npitch\noffer 1\ncontact 1 60\ncall 0\n" + onSecond +
        "fielded 8\nplayover\n" + c.before + c.play);
    ASSERT_NE(GStats_GetRunnerOnBase(1), nullptr) << "left on second";
    EXPECT_EQ(GStats_GetRunnerOnBase(1)->b[GPL_POSITION], c.first);
    ASSERT_NE(GStats_GetRunnerOnBase(2), nullptr);
    EXPECT_EQ(GStats_GetRunnerOnBase(2)->b[GPL_POSITION], 3);
    EXPECT_EQ(GStats_GetRunnerOnBase(3), nullptr);
    EXPECT_EQ(Line(0, c.first)->b[GPL_BASE], 1);
    EXPECT_EQ(GStats_GetTeamStolenBases(0), c.steals);
    EXPECT_EQ(GStats_GetTeamHits(0), c.hits);
    EXPECT_EQ(Line(0, 4)->b[GPL_DOUBLES], c.doubles);
  }
}

}  // namespace
