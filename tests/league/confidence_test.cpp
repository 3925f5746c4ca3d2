// Confidence changes during a played game.
#include "event_script.h"
#include "frontend/shell.h"
#include "game/game.h"

namespace {

using ConfidenceTest = GameFixture;

// Events of a single with medium contact: the batter reaches first, the ball is in play and
// position 8 fields it. Single(0, 2) starts with "batter 0 2" and ends with "playover", so plays
// can be joined into one script.
std::string Single(i32 side, i32 p) {
  const std::string s = std::to_string(side) + " ", q = std::to_string(p);
  return "batter " + s + q + "\npitch\ncontact 1 40\nrunner " + q + " 1\ncall 0\nfielded 8\nplayover\n";
}
// The closing "out" line also raises the game's outs in RunLine, so three of these fill a
// half-inning.
std::string FlyOut(i32 side, i32 p) {
  const std::string s = std::to_string(side) + " ", q = std::to_string(p);
  return "batter " + s + q + "\npitch\ncontact 3 40\ncaught 7\nout " + q + " 0\nplayover\n";
}

TEST_F(ConfidenceTest, CallsOfThePitch) {
  StartGame();
  // Side 0 position 2 is player 102, and he faces 201, the pitcher of side 1.
  Run("half 0 1\nbatter 0 2\n");
  // script, batter change, pitcher change
  const struct { const char* script; i32 batter, pitcher; } cases[] = {
      {"zone 3 0 0\npitch\noffer 1\nstrike 1", -2, 2},
      {"zone 3 0 0\npitch\nstrike 2", -2, 2},
      {"zone 12 0 0\npitch\nstrike 2", -7, 2},  // taken right down the middle
      {"pitch\nball", 1, -1},
  };
  // Both values go back to 0 before each script, so a case shows its own change, but the plate
  // appearance and the zone carry on. A called strike costs the batter 2 at zone code 3 and 7 at
  // code 12, while the pitcher gains 2 either way.
  for (const auto& c : cases) {
    SetConfidence(102, 0);
    SetConfidence(201, 0);
    Run(c.script);
    EXPECT_EQ(Confidence(102), c.batter) << c.script;
    EXPECT_EQ(Confidence(201), c.pitcher) << c.script;
  }
}

TEST_F(ConfidenceTest, ClampsAtTheLimits) {
  StartGame();
  SetConfidence(102, 95);
  // A home run is call 2 followed by the batter touching bases 1 to 4. Starting from 95, its gain
  // would pass the limit, so the result stops at 100.
  Run("half 0 1\nbatter 0 2\npitch\ncontact 1 95\ncall 2\nrunner 2 1\nrunner 2 2\nrunner 2 3\nrunner 2 4\nplayover\n");
  EXPECT_EQ(Confidence(102), 100);
  // Bases loaded by three walks, then a fourth walks in a run.
  Run("batter 0 3\npitch\nwalk\nrunner 3 1\nplayover\n"
      "batter 0 4\npitch\nwalk\nrunner 4 1\nrunner 3 2\nplayover\n"
      "batter 0 5\npitch\nwalk\nrunner 5 1\nrunner 4 2\nrunner 3 3\nplayover\n");
  // Set after the first three walks, so the drop to the limit comes from the run-scoring walk
  // alone. The script stops at "walk", which shows that confidence and the box-score walk do not
  // wait for "playover".
  SetConfidence(201, -90);
  Run("batter 0 6\npitch\nwalk\n");
  EXPECT_EQ(Confidence(201), -100);
  EXPECT_EQ(Line(0, 6)->b[GPL_WALKS], 1);
}

TEST_F(ConfidenceTest, NoChangeWithTheOptionOffInZivAzuzOrInAQuickSimulation) {
  // option, settings game mode, active -> changes
  const struct { i32 option, mode, active; bool changes; } cases[] = {
      {1, 0, 1, true}, {0, 0, 1, false}, {1, 3, 1, false}, {1, 0, 0, false},
  };
  for (const auto& c : cases) {
    WriteLE32(pregame_.data() + PREGAME_OFFSET_CONFIDENCE, static_cast<u32>(c.option));
    Shell_GetGameSettings()->word[GAMESETTINGS_WORD_GAME_MODE] = c.mode;
    // A new game per case loads the records again and zeroes the score, so neither confidence nor
    // the single hit adds up across cases.
    StartGame(1, c.active);
    Run("half 0 1\n" + Single(0, 2));
    EXPECT_EQ(Confidence(102) != 0, c.changes) << c.option << c.mode << c.active;
    EXPECT_EQ(Line(0, 2)->b[GPL_HITS], 1);  // the box score counts regardless
  }
  Shell_GetGameSettings()->word[GAMESETTINGS_WORD_GAME_MODE] = 0;
}

TEST_F(ConfidenceTest, ABattingPitcherGainsNothingWhileTheOtherPitcherLoses) {
  StartGame();
  // Position 1 of side 0 is that side's own pitcher, 101, who bats here against 201.
  Run("half 0 1\n" + Single(0, 1));
  EXPECT_EQ(Confidence(101), 0);
  EXPECT_EQ(Confidence(201), -10);
}

TEST_F(ConfidenceTest, OutsInARow) {
  StartGame();
  // out in a row -> the pitcher's change (third outs of a clean half-inning
  // add 10 of their own)
  const i32 want[] = {0, 0, 10, 0, 15, 10, 0, 0, 10, 30};
  i32 next = 2;
  // The row of outs runs on across half-innings, because the bottom halves are pitched by 101 and
  // leave 201's count alone. Outs 3, 6 and 9 pay 10 for the clean half; out 5 pays 15 and out 10
  // pays 30 for the row itself.
  for (i32 out = 1; out <= 10; ++out) {
    // Outs 1, 4, 7 and 10 open innings 1 to 4, which also sets the outs back to 0.
    if (out % 3 == 1) Run("half 0 " + std::to_string(out / 3 + 1) + "\n");
    SetConfidence(201, 0);
    Run(FlyOut(0, next));
    next = next == 9 ? 1 : next + 1;
    EXPECT_EQ(Confidence(201), want[out - 1]) << "out " << out;
    if (out % 3 == 0) Run("halfover\nhalf 1 " + std::to_string(out / 3) + "\n" + FlyOut(1, 2) + FlyOut(1, 3) + FlyOut(1, 4) + "halfover\n");
  }
}

TEST_F(ConfidenceTest, ARunOnAnErrorCountsForTheRunnerButNotTheBatter) {
  StartGame();
  Run("half 0 1\nbatter 0 2\npitch\ncontact 1 40\nrunner 2 1\ncall 0\nfielded 9\nrunner 2 2\nplayover\n");
  // Clears what the single and the advance to second earned, so the next play is measured alone.
  SetConfidence(102, 0);
  SetConfidence(103, 0);
  // The error comes before any runner moves. Player 102 then goes from second through third to
  // home (base 4), and his 15 is for the run.
  Run("batter 0 3\npitch\ncontact 5 30\ncall 0\nerror 6\nrunner 3 1\nrunner 2 3\nrunner 2 4\nplayover\n");
  EXPECT_EQ(Confidence(102), 15);
  EXPECT_EQ(Confidence(103), 0);
}

TEST_F(ConfidenceTest, StealsPickOffsAndTheMoundVisit) {
  StartGame();
  Run("half 0 1\n" + Single(0, 2));
  SetConfidence(102, 0);
  SetConfidence(201, 0);
  Run("batter 0 3\npitch\nrunner 2 2\nball\npitch\n");  // a steal credited at the next pitch
  EXPECT_EQ(Confidence(102), 15);
  EXPECT_EQ(Confidence(201), -15 - 1);  // the steal, and the ball
  // A runner out during a pitch: picked off (the pitcher was throwing) or
  // thrown out stealing.
  SetConfidence(102, 0);
  SetConfidence(201, 0);
  // The flag must be set before "out", since the same out event is read as a pick-off or a caught
  // stealing by it. A pick-off costs the runner 10 and pays the pitcher 20; a caught stealing
  // costs 20 and pays 10.
  Run("pickoff 1\nout 2 1\n");
  EXPECT_EQ(Confidence(102), -10);
  EXPECT_EQ(Confidence(201), 20);
  // The walk puts 103 on first, so there is a new runner to throw out during the next batter's
  // pitch.
  Run("ball\nwalk\nrunner 3 1\nplayover\nbatter 0 4\npitch\n");
  SetConfidence(103, 0);
  SetConfidence(201, 0);
  Run("pickoff 0\nout 3 1\n");
  EXPECT_EQ(Confidence(103), -20);
  EXPECT_EQ(Confidence(201), 10);
  SetConfidence(201, 95);
  // No script word stands for the visit, so it is called directly. It takes no player and must
  // find 201, the one now pitching, and from 95 it stops at 100.
  GStats_RaisePitcherConfidence();
  EXPECT_EQ(Confidence(201), 100);
}

}  // namespace
