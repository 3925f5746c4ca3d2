// Ziv Azuz's scoring: points of pitches and batted balls, the outs of a
// turn, the change of turn and the game's end, and the HUD's result texts.
#include "camera/camera.h"
#include "duel_fixture.h"
#include "hud/hud.h"

namespace {

// One game event of a turn; the ball's distance (ft) and the play state when
// the event needs them.
struct Step {
  u8 code;
  // The event's two payload words. For EVT_BALL_CALL a is 0 for fair, 1 for foul and 2 for a home
  // run; for EVT_STRIKE b is 1 for swinging and 2 for looking.
  u32 a = 0, b = 0;
  i32 feet = 0;
  u8 playState = PLAYSTATE_NONE;
};
Step Swinging() { return {EVT_STRIKE, 0, 1}; }
Step Looking() { return {EVT_STRIKE, 0, 2}; }
Step Ball() { return {EVT_BALL}; }
Step HitBatter() { return {EVT_HIT_BY_PITCH}; }
Step Fair(i32 feet) { return {EVT_BALL_CALL, 0, 0, feet}; }
Step Foul(i32 feet) { return {EVT_BALL_CALL, 1, 0, feet}; }
Step HomeRun(i32 feet) { return {EVT_BALL_CALL, 2, 0, feet}; }
// Needs the in-flight play state: the same event during the pitch result makes no out.
Step Caught(i32 feet) { return {EVT_BALL_FIELDED, 3, 0, feet, PLAYSTATE_BALL_IN_FLIGHT}; }

class DuelScoreTest : public DuelTest {
 protected:
  // Two players, one round: player 0 pitches to player 1 first.
  void SetUp() override {
    DuelTest::SetUp();
    LoadDefaultLeague();
  }
  // Rebuilds the rules, the state block and the turns, so a loop can call it to begin each case
  // from nothing scored.
  void Start(i32 outs = 5, i32 penalty = 1) { InitTurns(2, 1, outs, penalty); }
  // A batted ball is met by the bat first.
  void Play(const Step& s) {
    BallAt(s.feet);
    if (s.code == EVT_BALL_CALL || s.code == EVT_BALL_FIELDED) Post(EVT_BAT_CONTACT);
    // Set after the contact and before the event itself, on each step, so an in-flight state from
    // an earlier catch does not linger.
    gGame.playState = s.playState;
    Post(s.code, s.a, s.b);
  }
};

TEST_F(DuelScoreTest, EachPitchAndBattedBallScoresByTheRules) {
  struct Case {
    const char* what;
    std::vector<Step> steps;
    std::vector<i32> pitcherPoints;  // per step
    std::vector<i32> hitterPoints;
    i32 penalty = 1;
  };
  // The expected points fit simple factors. A further strike in a row doubles the last award when
  // swinging (20, 40, 80) and adds half when looking (20, 30, 45). Hits in a row count 1, 1.5 and
  // 2 times their base: 320 ft is worth 25, so as the second hit it gives 37.5, cut to 37, and a
  // home run worth 100 gives 200 as the third. A hit batter costs 20, or 30 after a ball.
  const Case cases[] = {
      {"three swinging strikes", {Swinging(), Swinging(), Swinging()}, {20, 40, 80}, {0, 0, 0}},
      {"three looking strikes", {Looking(), Looking(), Looking()}, {20, 30, 45}, {0, 0, 0}},
      {"looking after two swinging", {Swinging(), Swinging(), Looking()}, {20, 40, 60}, {0, 0, 0}},
      {"strike, ball, strike", {Swinging(), Ball(), Swinging()}, {20, -10, 20}, {0, 0, 0}},
      {"strike, ball, strike without the penalty", {Swinging(), Ball(), Swinging()}, {20, 0, 20}, {0, 0, 0}, 0},
      {"a hit batter after a ball", {Ball(), HitBatter()}, {-10, -30}, {0, 0}},
      {"a streak of hits", {Fair(150), Fair(320), Fair(410)}, {0, 0, 0}, {15, 37, 100}},
      {"a home run as the third hit", {Fair(150), Fair(320), HomeRun(405)}, {0, 0, 0}, {15, 37, 200}},
      {"hits by distance", {Fair(199), Swinging(), Fair(200), Swinging(), Fair(349), Swinging(), Fair(399)},
       {0, 20, 0, 20, 0, 20, 0}, {15, 0, 20, 0, 25, 0, 30}},
      {"99 ft is an out, 100 ft a hit", {Fair(99), Fair(100)}, {0, 0}, {0, 10}},
      {"a foul ends the streak", {Fair(150), Foul(380), Fair(150)}, {0, 0, 0}, {15, 0, 15}},
      {"contact resets the strike multiplier", {Swinging(), {EVT_BAT_CONTACT}, Swinging()}, {20, 0, 20}, {0, 0, 0}},
      {"a caught fly scores nobody", {Caught(300)}, {0}, {0}},
  };
  for (const Case& k : cases) {
    // No case makes more than three outs, so with five allowed the turn does not change and player
    // 0 stays the pitcher.
    Start(5, k.penalty);
    for (std::size_t i = 0; i < k.steps.size(); ++i) {
      // Scores add up over the steps, so each step is judged by its difference.
      const i32 pitcher = Duel_GetScore(0), hitter = Duel_GetScore(1);
      Play(k.steps[i]);
      EXPECT_EQ(Duel_GetScore(0) - pitcher, k.pitcherPoints[i]) << k.what << ", step " << i;
      EXPECT_EQ(Duel_GetScore(1) - hitter, k.hitterPoints[i]) << k.what << ", step " << i;
    }
    i32 p = 0, h = 0, pp = 0, hp = 0;
    Duel_GetTurn(0, &p, &h, &pp, &hp);
    EXPECT_EQ(pp, Duel_GetScore(0)) << k.what;  // the turn table keeps the same points
    EXPECT_EQ(hp, Duel_GetScore(1)) << k.what;
  }
}

TEST_F(DuelScoreTest, OutsEndATurnButLongHitsMakeNone) {
  Start(5);
  // Eight fair balls from 100 to 310 ft: more than the five outs of a turn, so counting them as
  // outs would change the turn.
  for (i32 n = 0; n < 8; ++n) Play(Fair(100 + 30 * n));
  EXPECT_EQ(Duel_GetOuts(), 0);
  EXPECT_EQ(Duel_GetCurrentTurn(), 0);
  // Four different ways to make an out; the fair ball counts because 50 ft is short of the 100
  // that makes a hit.
  const Step outs[] = {Swinging(), Foul(250), Caught(200), Fair(50)};
  for (const Step& s : outs) Play(s);
  EXPECT_EQ(Duel_GetOuts(), 4);
  EXPECT_EQ(Duel_IsNewTurn(), 0);
  Play(Looking());
  EXPECT_EQ(Duel_GetOuts(), 0);
  EXPECT_EQ(Duel_GetCurrentTurn(), 1);
  EXPECT_EQ(Duel_IsNewTurn(), 1);
  EXPECT_EQ(Duel_IsSideSwapPending(), 1);  // player 1 pitches now
  EXPECT_EQ(Duel_GetPitchingPlayer(), 1);
  EXPECT_EQ(Lineup_GetPlayerFromPosition(1, 1), Duel_GetPitcher(1));
  EXPECT_EQ(Duel_IsGameOver(), 0);
}

TEST_F(DuelScoreTest, TheLongestHitCountsFairBallsAndCaughtFliesNotFouls) {
  Start(5);
  Play(Foul(430));
  EXPECT_EQ(Duel_GetLongestHit(1), 0);
  Play(Caught(312));
  EXPECT_EQ(Duel_GetLongestHit(1), 312);
  Play(Fair(250));
  EXPECT_EQ(Duel_GetLongestHit(1), 312);
  Play(HomeRun(401));
  EXPECT_EQ(Duel_GetLongestHit(1), 401);
  EXPECT_EQ(Duel_GetLongestHomeRun(1), 401);
  EXPECT_EQ(Duel_GetHomeRuns(1), 1);
  // A fly fielded outside the ball's flight is no out.
  Play({EVT_BALL_FIELDED, 3, 0, 500, PLAYSTATE_PITCH_RESULT});
  // The foul and the first catch; the 500 ft ball added none.
  EXPECT_EQ(Duel_GetOuts(), 2);
}

TEST_F(DuelScoreTest, TheLastOutOfTheLastTurnEndsTheGame) {
  // Two players and one round make two turns, and with one out each the game is two strikes long.
  Start(1);
  Play(Swinging());  // turn 0 over
  EXPECT_EQ(Duel_GetCurrentTurn(), 1);
  Duel_OnNewBatter();
  EXPECT_EQ(Duel_IsSideSwapPending(), 0);
  StandIn_ClearLog();
  // Posted directly because Play would set the play state back to PLAYSTATE_NONE first.
  gGame.playState = PLAYSTATE_PITCH_RESULT;
  Post(EVT_STRIKE, 0, 2);
  EXPECT_EQ(Duel_IsGameOver(), 1);
  EXPECT_EQ(Duel_AllTurnsPlayed(), 1);
  EXPECT_EQ(gGame.requestedPlayState, PLAYSTATE_GAME_OVER);
  EXPECT_EQ(Duel_LastTurnPitcherPoints(), 20);
  EXPECT_EQ(Duel_LastTurnHitterPoints(), 0);
  EXPECT_EQ(Duel_LastTurnPitcherWon(), 1);
  EXPECT_EQ(Duel_LastTurnWasLopsided(), 0);
}

TEST_F(DuelScoreTest, ANewTurnDuringThePitchResultGoesBackToPlayStateFour) {
  InitTurns(3, 1, 1);  // (0,1) (0,2): the same pitcher
  gGame.playState = PLAYSTATE_PITCH_RESULT;
  Post(EVT_STRIKE, 0, 1);
  EXPECT_EQ(Duel_GetCurrentTurn(), 1);
  // Player 0 pitches again, now to player 2, so the sides stay as they are.
  EXPECT_EQ(Duel_IsSideSwapPending(), 0);
  EXPECT_EQ(gGame.requestedPlayState, 4);
}

TEST_F(DuelScoreTest, TheResultTextsFollowTheLastResults) {
  struct Case {
    const char* what;
    std::vector<Step> steps;
    const char* batter;
    const char* pitcher;
  };
  // The points shown are sums over the run of results: 15 + 30 for two hits, 100 + 150 for two
  // home runs, 20 + 30 for two strikes, -10 - 15 for two balls. The side without a result gets a
  // single space, not an empty string.
  const Case cases[] = {
      {"nothing yet", {}, " ", " "},
      {"a foul", {Foul(200)}, "Foul Ball\n1 out", " "},
      {"two outs", {Foul(200), Fair(40)}, "Infield hit\n2 outs", " "},
      {"a fly out", {Caught(260)}, "Fly Out\n1 out", " "},
      {"a hit", {Fair(180)}, "180 ft hit\n15 points", " "},
      {"straight hits", {Fair(180), Fair(250)}, "250 ft hit\n2 straight hits\n45 points", " "},
      {"a home run", {HomeRun(402)}, "402 ft HR\n100 points", " "},
      {"straight home runs", {HomeRun(402), HomeRun(410)}, "410 ft HR\n2 straight hits\n250 points", " "},
      {"a swinging strike", {Swinging()}, " ", "Strike Swinging\n20 points"},
      {"straight strikes", {Swinging(), Looking()}, " ", "Strike Looking\n2 straight strikes\n50 points"},
      {"a ball", {Ball()}, " ", "Ball thrown\n-10 points"},
      {"balls this round", {Ball(), Ball()}, " ", "2 balls this round\n-25 points"},
      {"a hit batter", {HitBatter()}, " ", "Batter hit by pitch\n-20 points"},
  };
  char text[128];
  for (const Case& k : cases) {
    Start(5);
    for (const Step& s : k.steps) Play(s);
    DuelScoreText(text, sizeof text);
    EXPECT_STREQ(text, k.batter) << k.what;
    Duel_PitchResultText(text, sizeof text);
    EXPECT_STREQ(text, k.pitcher) << k.what;
  }
  // Clearing the last results blanks both texts.
  Duel_ClearLastResult();
  EXPECT_EQ(Duel_HadHittingResult(), 0);
  EXPECT_EQ(Duel_HadPitchingResult(), 0);
  DuelScoreText(text, sizeof text);
  EXPECT_STREQ(text, " ");
}

TEST_F(DuelScoreTest, ThePitchReleaseIsKeptForTheHud) {
  Start();
  Post(EVT_PITCH_RELEASED, 3, 91);
  EXPECT_EQ(Duel_GetLastPitchType(), 3);
  EXPECT_EQ(Duel_GetLastPitchSpeed(), 91);
}

TEST_F(DuelScoreTest, TheHitDistanceTakesTheHomeRunSurfaceWhenItCameFirst) {
  Start();
  BallAt(0);
  // The flat distance is 500 (300 and 400 at right angles), and the height of 12.7 adds 12 whole
  // feet. The second values are compared with gBallPath.current: the surface is reached at 10, the
  // landing at 30.
  gBallEvents[BALL_EVENT_HOME_RUN] = BallEvent{BALL_EVENT_EXACT, 10, Vec3{300.0f, 400.0f, 12.7f}};
  gBallEvents[BALL_EVENT_LANDING] = BallEvent{BALL_EVENT_EXACT, 30, Vec3{330.0f, 440.0f, 0.0f}};
  gBallPath.current = 5;  // the surface is still ahead: the ball where it is
  EXPECT_EQ(Duel_GetHitDistance(), 0);
  gBallPath.current = 20;  // surface passed, landing ahead: 500 + 12
  EXPECT_EQ(Duel_GetHitDistance(), 512);
  gBallPath.current = 40;  // landed farther than the surface's sum
  EXPECT_EQ(Duel_GetHitDistance(), 550);
  // The ball and its events are globals that outlast this test.
  ClearBall();
}

}  // namespace
