// The live defence: intercepts of predicted paths, the choice of the ball
// fielder and the live-play roles, on the play fixture.
#include <algorithm>
#include <cmath>

#include "game/ball.h"
#include "camera_support.h"
#include "play/ai.h"
#include "play/cover.h"
#include "play/fielder.h"
#include "play/play.h"
#include "play/playbase_live.h"
#include "play_fixture.h"

namespace {

class PlayBaseLiveTest : public PlayFieldTest {
 protected:
  // A batted ball from the plate: speed (ft/s), heading and elevation
  // (degrees), its path predicted.
  static void Hit(f32 speed, f32 headingDeg, f32 elevationDeg, f32 height = 3.0f) {
    const f32 h = headingDeg * kDeg, e = elevationDeg * kDeg;
    const Vec3 v{speed * std::cos(e) * std::cos(h), speed * std::cos(e) * std::sin(h), speed * std::sin(e)};
    Fly(Vec3{0.0f, 0.0f, height}, v);
    gBall.exitSpeed = speed;
    gBall.launchHeading = h;
    gBall.launchElevation = e;
  }
  // An intercept record written by hand (the ball-fielder choice reads them).
  static void SetIntercept(i32 slot, i32 play, i32 run) {
    PlayBaseIntercept* r = PlayBase_GetIntercept(slot);
    r->first = PlayBaseInterceptPoint{play, run, Vec3{}, play};
    r->second = r->first;
    r->secondUsable = 0;
  }
  static i32 Mode(const Player* p) { return p->fielder->mode; }
  // A fresh fixture for the next case of a table.
  void Fresh() {
    TearDown();
    SetUp();
  }
};

// ---- Intercepts ----

TEST_F(PlayBaseLiveTest, HeldBallMakesTheHolderPrimaryWithNoFrames) {
  FieldersAtUsualSpots();
  EnterState(PLAYSTATE_BALL_HELD);
  Player* holder = FieldSlot_GetPlayer(FIELDSLOT_SHORTSTOP);
  Ball_GiveToPlayer(&gBall, holder);
  gBall.state = BALL_STATE_HELD;
  gBall.holder = holder;
  PlayBase_EvaluateIntercepts();
  EXPECT_EQ(PlayBase_GetPrimaryFielder(), FIELDSLOT_SHORTSTOP);
  EXPECT_EQ(gPlayBaseLive.bestPlayFrames, 0);
  EXPECT_EQ(gPlayBaseLive.smallestRunFrames, 0);
  EXPECT_EQ(gAIState.interceptingFielder, FIELDSLOT_SHORTSTOP);
  EXPECT_EQ(gAIState.framesToIntercept, 0);
  EXPECT_EQ(gAIState.quickestFielderFrames, 0);
}

TEST_F(PlayBaseLiveTest, EqualPlayFramesGoByRunFramesThenBySlot) {
  // A fly along the 45-degree line; the second baseman and the shortstop
  // stand mirrored about it (same projection on the path), each some feet
  // off the line. Both reach the whole window: equal play frames.
  struct Case {
    const char* what;
    f32 offSecond, offShort;  // ft off the line
    i32 primary;
  };
  const Case cases[] = {
      {"same distance: the lower slot", 8.0f, 8.0f, FIELDSLOT_SECOND_BASE},
      {"the shortstop nearer: fewer run frames", 20.0f, 4.0f, FIELDSLOT_SHORTSTOP},
      {"the second baseman nearer", 4.0f, 20.0f, FIELDSLOT_SECOND_BASE},
  };
  for (const Case& c : cases) {
    Fresh();
    EnterState(PLAYSTATE_BALL_IN_FLIGHT);
    Hit(75.0f, 45.0f, 55.0f);
    const Vec3 land = gBallEvents[BALL_EVENT_LANDING].point;
    const f32 k = 0.70710678f;
    Fielder(FIELDSLOT_SECOND_BASE, land.x + c.offSecond * k, land.y - c.offSecond * k, FacingHome(land.x, land.y));
    Fielder(FIELDSLOT_SHORTSTOP, land.x - c.offShort * k, land.y + c.offShort * k, FacingHome(land.x, land.y));
    PlayBase_EvaluateIntercepts();
    const PlayBaseIntercept* second = PlayBase_GetIntercept(FIELDSLOT_SECOND_BASE);
    const PlayBaseIntercept* shortstop = PlayBase_GetIntercept(FIELDSLOT_SHORTSTOP);
    EXPECT_EQ(second->first.playFrames, shortstop->first.playFrames) << c.what;
    EXPECT_EQ(PlayBase_GetPrimaryFielder(), c.primary) << c.what;
    EXPECT_EQ(PlayBase_GetSecondaryFielder(),
              c.primary == FIELDSLOT_SECOND_BASE ? FIELDSLOT_SHORTSTOP : FIELDSLOT_SECOND_BASE)
        << c.what;
  }
}

TEST_F(PlayBaseLiveTest, BallFielderKeepsTheBallForAWhileAndNeverGoesBackToTheInfield) {
  struct Case {
    const char* what;
    u8 state;
    i32 counter;       // the ball fielder's step counter before the call
    i32 ballFielder;
    i32 best;          // the fielder with the fewest run frames
    bool committed;
    bool human;
    i32 expected;
  };
  const Case cases[] = {
      {"on the ground, 79 steps: kept", PLAYSTATE_LANDED_FAIR, 78, FIELDSLOT_SHORTSTOP, FIELDSLOT_CENTER_FIELD, false,
       false, FIELDSLOT_SHORTSTOP},
      {"on the ground, 80 steps: to the outfielder", PLAYSTATE_LANDED_FAIR, 79, FIELDSLOT_SHORTSTOP,
       FIELDSLOT_CENTER_FIELD, false, false, FIELDSLOT_CENTER_FIELD},
      {"in the air, 80 steps: kept", PLAYSTATE_BALL_IN_FLIGHT, 79, FIELDSLOT_SHORTSTOP, FIELDSLOT_CENTER_FIELD, false,
       false, FIELDSLOT_SHORTSTOP},
      {"in the air, 299 steps: kept", PLAYSTATE_BALL_IN_FLIGHT, 298, FIELDSLOT_SHORTSTOP, FIELDSLOT_CENTER_FIELD, false,
       false, FIELDSLOT_SHORTSTOP},
      {"in the air, 300 steps: to the outfielder", PLAYSTATE_BALL_IN_FLIGHT, 299, FIELDSLOT_SHORTSTOP,
       FIELDSLOT_CENTER_FIELD, false, false, FIELDSLOT_CENTER_FIELD},
      {"never outfielder to infielder", PLAYSTATE_LANDED_FAIR, 500, FIELDSLOT_CENTER_FIELD, FIELDSLOT_SHORTSTOP, false,
       false, FIELDSLOT_CENTER_FIELD},
      {"never infielder to infielder", PLAYSTATE_LANDED_FAIR, 500, FIELDSLOT_SHORTSTOP, FIELDSLOT_SECOND_BASE, false,
       false, FIELDSLOT_SHORTSTOP},
      {"never away from a committed catch", PLAYSTATE_LANDED_FAIR, 500, FIELDSLOT_SHORTSTOP, FIELDSLOT_CENTER_FIELD,
       true, false, FIELDSLOT_SHORTSTOP},
      {"a person's team without reselection keeps him", PLAYSTATE_BALL_IN_FLIGHT, 5000, FIELDSLOT_SHORTSTOP,
       FIELDSLOT_CENTER_FIELD, false, true, FIELDSLOT_SHORTSTOP},
      {"nobody plays it: the best", PLAYSTATE_LANDED_FAIR, 0, -1, FIELDSLOT_SECOND_BASE, false, false,
       FIELDSLOT_SECOND_BASE},
  };
  for (const Case& c : cases) {
    Fresh();
    SetComputer(FieldingTeam, !c.human);
    EnterState(c.state);
    Hit(60.0f, 45.0f, 2.0f);
    gBall.exitSpeed = 30.0f;  // no weighing of the run frames
    for (i32 slot : {FIELDSLOT_SECOND_BASE, FIELDSLOT_SHORTSTOP, FIELDSLOT_CENTER_FIELD}) {
      Fielder(slot, 100.0f, 100.0f, 0.0f);
      SetIntercept(slot, 200, slot == c.best ? 40 : 120);
    }
    gPlayBaseLive.primary = c.best;
    if (c.ballFielder >= 0) {
      Fielder_SetBallFielder(c.ballFielder);
      FieldSlot_GetPlayer(c.ballFielder)->fielder->committed = c.committed ? 1 : 0;
    }
    gPlayState.chaseCounter = c.counter;
    PlayBase_ChooseBallFielder();
    EXPECT_EQ(gPlayState.ballFielder, c.expected) << c.what;
  }
}

TEST_F(PlayBaseLiveTest, PitcherIsNeverChosenForAHardHitBall) {
  struct Case {
    const char* what;
    f32 speed, elevationDeg;
    bool bunt;
    i32 expected;
  };
  const Case cases[] = {
      {"79 ft/s across: the pitcher", 79.0f, 0.0f, false, FIELDSLOT_PITCHER},
      {"80 ft/s across: never the pitcher", 80.0f, 0.0f, false, FIELDSLOT_SHORTSTOP},
      {"100 ft/s at 30 degrees is 86.6 across", 100.0f, 30.0f, false, FIELDSLOT_SHORTSTOP},
      {"100 ft/s at 40 degrees is 76.6 across", 100.0f, 40.0f, false, FIELDSLOT_PITCHER},
      {"a bunt is not weighed", 100.0f, 0.0f, true, FIELDSLOT_PITCHER},
  };
  for (const Case& c : cases) {
    Fresh();
    EnterState(PLAYSTATE_LANDED_FAIR);
    Fielder(FIELDSLOT_PITCHER, 60.0f, 60.0f, 0.0f);
    Fielder(FIELDSLOT_SHORTSTOP, 60.0f, 70.0f, 0.0f);
    SetIntercept(FIELDSLOT_PITCHER, 200, 30);
    SetIntercept(FIELDSLOT_SHORTSTOP, 200, 40);
    for (BallEvent& e : gBallEvents) e = BallEvent{};  // no landing: no slot factors
    gBall.exitSpeed = c.speed;
    gBall.launchElevation = c.elevationDeg * kDeg;
    gBall.bunt = c.bunt ? 1 : 0;
    EXPECT_EQ(PlayBase_FindBestFielder(0, 0, 0, 0), c.expected) << c.what;
  }
}

TEST_F(PlayBaseLiveTest, EveryOutfielderWaitsForABallComingToHim) {
  // A line drive lands in front of the outfielder and rolls on toward him:
  // playing the ball he takes it later, where it comes to him; as a
  // back-up (not the ball fielder) he does not wait.
  struct Case {
    i32 slot;
    f32 headingDeg;
  };
  const Case cases[] = {{FIELDSLOT_LEFT_FIELD, 75.0f}, {FIELDSLOT_CENTER_FIELD, 45.0f}, {FIELDSLOT_RIGHT_FIELD, 15.0f}};
  for (const Case& c : cases) {
    for (bool playsIt : {true, false}) {
      Fresh();
      EnterState(PLAYSTATE_BALL_IN_FLIGHT);
      const f32 h = c.headingDeg * kDeg;
      // The ball 80 ft out at 6 ft, 90 ft/s outward and a little up.
      Fly(Vec3{80.0f * std::cos(h), 80.0f * std::sin(h), 6.0f},
          Vec3{88.0f * std::cos(h), 88.0f * std::sin(h), 12.0f});
      gBall.exitSpeed = 100.0f;
      const f32 d = 215.0f;
      Fielder(c.slot, d * std::cos(h), d * std::sin(h), FacingHome(d * std::cos(h), d * std::sin(h)));
      if (playsIt) Fielder_SetBallFielder(c.slot);
      PlayBase_EvaluateIntercepts();
      const PlayBaseIntercept* r = PlayBase_GetIntercept(c.slot);
      const i32 landing = Ball_GetFramesToEvent(BALL_EVENT_LANDING);
      SCOPED_TRACE(testing::Message() << "slot " << c.slot << " plays it " << playsIt << " landing " << landing
                                      << " sample " << r->first.sample << " run " << r->first.runFrames);
      EXPECT_EQ(r->waiting, playsIt ? 1 : 0);
      if (playsIt) {
        EXPECT_GT(r->first.sample - landing, 19) << "moved past the landing window";
        EXPECT_NEAR(r->waitPoint.x, r->first.point.x, 1e-4f);
      } else {
        EXPECT_GE(r->first.sample - landing, 1);
        EXPECT_LE(r->first.sample - landing, 19);
      }
      }
  }
}

TEST_F(PlayBaseLiveTest, AWaitingOutfielderNeverTakesTheBallBehindHim) {
  // A line drive lands well in front of the outfielder and comes on to him
  // (game 402: 122 ft/s at 19.6 degrees to straightaway centre). Once he
  // waits, each evaluation moves the intercept later, but never past where
  // he stands: taken up to 25 samples beyond the earliest reachable one, the
  // point lay behind him, he ran back to it and the next evaluation put it
  // farther back again; he fielded the ball 60 ft deeper than it came to
  // him, and the runners took extra bases.
  struct Case {
    i32 slot;
    f32 headingDeg;
  };
  const Case cases[] = {{FIELDSLOT_LEFT_FIELD, 70.0f}, {FIELDSLOT_CENTER_FIELD, 45.8f}, {FIELDSLOT_RIGHT_FIELD, 20.0f}};
  auto fromHome = [](f32 x, f32 y) { return std::sqrt(x * x + y * y); };
  for (const Case& c : cases) {
    Fresh();
    EnterState(PLAYSTATE_BALL_IN_FLIGHT);
    Hit(122.1f, c.headingDeg, 19.6f);
    for (int i = 0; i < 40; ++i) Ball_PredictPath(nullptr, 1);  // the bounces and the roll
    const f32 h = c.headingDeg * kDeg, d = 340.0f;
    Player* p = Fielder(c.slot, d * std::cos(h), d * std::sin(h), FacingHome(d * std::cos(h), d * std::sin(h)));
    f32* at = p->character->position;
    Fielder_SetBallFielder(c.slot);
    const PlayBaseIntercept* r = PlayBase_GetIntercept(c.slot);
    bool waited = false;
    // Every step from the contact until the ball is nearly at him, he runs
    // toward the intercept at full speed (0.44 ft a step).
    for (i32 step = 0; step < gBallPath.count - 1; ++step) {
      gBallPath.current = step;
      Ball_GetPathSample(&gBall.position, step);
      if (fromHome(gBall.position.x, gBall.position.y) > fromHome(at[0], at[1]) - 10.0f) break;
      PlayBase_EvaluateIntercepts();
      waited = waited || r->waiting;
      SCOPED_TRACE(testing::Message() << "slot " << c.slot << " step " << step << " waiting " << int{r->waiting}
                                      << " point " << r->first.point.x << ", " << r->first.point.y);
      const bool inFront = fromHome(r->first.point.x, r->first.point.y) <= fromHome(at[0], at[1]) + 0.01f;
      EXPECT_TRUE(inFront) << "the intercept lies behind him";
      if (!inFront) break;
      const f32 dx = r->first.point.x - at[0], dy = r->first.point.y - at[1];
      const f32 k = std::min(1.0f, 0.4435f / std::max(std::sqrt(dx * dx + dy * dy), 1e-6f));
      at[0] += dx * k;
      at[1] += dy * k;
    }
    EXPECT_TRUE(waited) << "slot " << c.slot << ": he waits for the ball";
    EXPECT_LE(fromHome(at[0], at[1]), d + 0.01f) << "slot " << c.slot << ": he never backs away from the ball";
  }
}

TEST_F(PlayBaseLiveTest, AWallCaromIsPlayedAtItsTargetOnlyUntilTheBallHasRolledPastIt) {
  // A ball that hit the wall in the air rolls back toward the infield (the
  // path starts at the wall). The outfielders playing it or backing it up
  // run to the carom's target, the path point 90 samples after the wall,
  // while the ball has still to get there; once it has rolled past, they
  // play the ball on the rest of its path (kept at the spot it had left,
  // they stood there while it lay behind them and the play never ended).
  struct Case {
    i32 slot;
    u8 mode;
    i32 rolled;  // samples since the wall
    bool carom;
  };
  const Case cases[] = {
      {FIELDSLOT_CENTER_FIELD, PLAYBASE_MODE_BALL, 60, true},
      {FIELDSLOT_CENTER_FIELD, PLAYBASE_MODE_BALL, 90, true},
      {FIELDSLOT_CENTER_FIELD, PLAYBASE_MODE_BALL, 91, false},
      {FIELDSLOT_CENTER_FIELD, PLAYBASE_MODE_BALL, 150, false},
      {FIELDSLOT_RIGHT_FIELD, PLAYBASE_MODE_BACKUP, 60, true},
      {FIELDSLOT_RIGHT_FIELD, PLAYBASE_MODE_BACKUP, 150, false},
  };
  auto fromHome = [](const Vec3& v) { return std::sqrt(v.x * v.x + v.y * v.y); };
  for (const Case& c : cases) {
    Fresh();
    EnterState(PLAYSTATE_LANDED_FAIR);
    Fly(Vec3{294.0f, 276.0f, 1.0f}, Vec3{-17.0f, -7.0f, 0.0f});
    for (int i = 0; i < 20; ++i) Ball_PredictPath(nullptr, 1);  // the rest of the roll
    gBallEvents[BALL_EVENT_WALL] = BallEvent{BALL_EVENT_EXACT, 0, Vec3{294.0f, 276.0f, 1.0f}};
    ASSERT_GT(gBallPath.count, 200) << "the ball rolls on past the carom's target";
    Vec3 target{};
    Ball_GetPathSample(&target, 90);
    // He stands 20 ft behind the target, deeper than the ball has been since.
    Player* p = Fielder(c.slot, target.x + 16.0f, target.y + 12.0f, FacingHome(target.x, target.y));
    p->fielder->mode = c.mode;
    if (c.mode == PLAYBASE_MODE_BALL) Fielder_SetBallFielder(c.slot);
    gBallPath.current = c.rolled;
    Ball_GetPathSample(&gBall.position, c.rolled);
    PlayBase_EvaluateIntercepts();
    const PlayBaseIntercept* r = PlayBase_GetIntercept(c.slot);
    SCOPED_TRACE(testing::Message() << "slot " << c.slot << " rolled " << c.rolled << " point " << r->second.point.x
                                    << ", " << r->second.point.y);
    EXPECT_EQ(r->carom, c.carom ? 1 : 0);
    EXPECT_LT(r->first.playFrames, AI_FAR_FRAMES);
    if (c.carom) {
      EXPECT_NEAR(r->second.point.x, target.x, 1e-3f);
      EXPECT_NEAR(r->second.point.y, target.y, 1e-3f);
    } else {
      // A point still ahead of the ball on its way in, short of the target.
      EXPECT_LE(fromHome(r->second.point), fromHome(gBall.position) + 0.01f);
      EXPECT_LT(fromHome(r->second.point), fromHome(target));
    }
  }
}

// ---- Roles ----

TEST_F(PlayBaseLiveTest, OneHolderPerRoleAndTheDisplacedFallsBack) {
  struct Case {
    const char* what;
    u8 previous;        // the displaced holder's previous mode
    i32 previousHeldBy; // a third fielder already holds that mode (-1 none)
    i32 fallsTo;
  };
  const Case cases[] = {
      {"back to back-up", 4, -1, 4},
      {"normal spot becomes no role", 1, -1, 2},
      {"playing the ball becomes no role", 3, -1, 2},
      {"a previous mode held by another: none", 7, FIELDSLOT_THIRD_BASE, 0},
      {"a free previous cover", 7, -1, 7},
  };
  for (const Case& c : cases) {
    Fresh();
    Player* a = Fielder(FIELDSLOT_SECOND_BASE, 100.0f, 80.0f, 0.0f);
    Player* b = Fielder(FIELDSLOT_SHORTSTOP, 80.0f, 100.0f, 0.0f);
    Player* other = Fielder(FIELDSLOT_THIRD_BASE, 10.0f, 90.0f, 0.0f);
    PlayBase_AssignMode(a, 6);
    a->fielder->previousMode = c.previous;
    if (c.previousHeldBy >= 0) PlayBase_AssignMode(other, c.previous);
    PlayBase_AssignMode(b, 6);
    EXPECT_EQ(PlayBase_GetModeHolder(6), b) << c.what;
    EXPECT_EQ(Mode(b), 6) << c.what;
    EXPECT_EQ(Mode(a), c.fallsTo) << c.what;
    int holders = 0;
    for (Player* p : {a, b, other}) holders += Mode(p) == 6;
    EXPECT_EQ(holders, 1) << c.what;
  }
  Fresh();
  // Forcing does not displace: the holder keeps his mode.
  Player* a = Fielder(FIELDSLOT_SECOND_BASE, 100.0f, 80.0f, 0.0f);
  Player* b = Fielder(FIELDSLOT_SHORTSTOP, 80.0f, 100.0f, 0.0f);
  PlayBase_AssignMode(a, 4);
  PlayBase_ForceMode(b, 4);
  EXPECT_EQ(Mode(a), 4);
  EXPECT_EQ(PlayBase_GetModeHolder(4), b);
}

TEST_F(PlayBaseLiveTest, ACoverHolderIsReplacedOnlyByOneMoreThan15FramesFaster) {
  struct Case {
    const char* what;
    i32 holderFrames, offerFrames;
    int any, onlyIfFree;
    bool takes;
  };
  const Case cases[] = {
      {"16 frames faster", 100, 84, 1, 0, true},
      {"15 frames faster", 100, 85, 1, 0, false},
      {"slower", 100, 120, 1, 0, false},
      {"only if free", 100, 10, 1, 1, false},
  };
  for (const Case& c : cases) {
    Fresh();
    EnterState(PLAYSTATE_LANDED_FAIR);
    Player* holder = Fielder(FIELDSLOT_FIRST_BASE, 100.0f, 20.0f, 0.0f);
    Player* offer = Fielder(FIELDSLOT_PITCHER, 60.0f, 20.0f, 0.0f);
    holder->framesToBase[0] = c.holderFrames;
    offer->framesToBase[0] = c.offerFrames;
    PlayBase_AssignMode(holder, 5);
    offer->fielder->mode = 2;
    PlayBase_OfferCover(offer, 1, c.any, c.onlyIfFree);
    EXPECT_EQ(PlayBase_GetModeHolder(5), c.takes ? offer : holder) << c.what;
    EXPECT_EQ(Mode(offer), c.takes ? 5 : 2) << c.what;
  }
}

TEST_F(PlayBaseLiveTest, NoCutoffNearTheBaseOrHome) {
  struct Case {
    const char* what;
    i32 base;
    Vec3 ball;
    bool cutoff;
  };
  const Case cases[] = {
      {"149 ft from second", 2, Vec3{239.0f, 90.0f, 0.0f}, false},
      {"151 ft from second", 2, Vec3{241.0f, 90.0f, 0.0f}, true},
      {"119 ft from home", 3, Vec3{0.0f, -119.0f, 0.0f}, false},
      {"121 ft from home", 3, Vec3{0.0f, -121.0f, 0.0f}, true},
      {"149 ft from home", 4, Vec3{105.36f, 105.36f, 0.0f}, false},
      {"151 ft from home", 4, Vec3{106.77f, 106.77f, 0.0f}, true},
  };
  for (const Case& c : cases) {
    Fresh();
    EnterState(PLAYSTATE_LANDED_FAIR);
    FieldersAtUsualSpots();
    for (i32 slot = 0; slot < 9; ++slot) FieldSlot_GetPlayer(slot)->fielder->mode = 0;
    gBall.position = c.ball;
    PlayBase_SetupCutoff(c.base, c.ball);
    Player* man = PlayBase_GetModeHolder(11 + c.base);
    EXPECT_EQ(man != nullptr, c.cutoff) << c.what;
    if (man) {
      // The spot: on the line from the base toward the ball, 0.3 or 0.5 of
      // the way.
      const Vec3 base = kAIBasePoints[c.base];
      const f32 d = std::hypot(c.ball.x - base.x, c.ball.y - base.y);
      const f32 f = 0.7f * d < 200.0f ? 0.3f : 0.5f;
      EXPECT_NEAR(man->cutoffSpot[0], base.x + (c.ball.x - base.x) * f, 1e-3f) << c.what;
      EXPECT_NEAR(man->cutoffSpot[1], base.y + (c.ball.y - base.y) * f, 1e-3f) << c.what;
      EXPECT_EQ(Mode(man), 11 + c.base) << c.what;
    }
  }
}

TEST_F(PlayBaseLiveTest, CameraModes3And4RunOnlyKeepOrLose) {
  struct Case {
    i32 camera;
    bool fullRun;
  };
  const Case cases[] = {{0, true}, {2, true}, {3, false}, {4, false}, {5, true}};
  for (const Case& c : cases) {
    Fresh();
    GameCam_SetMode(c.camera);
    EnterState(PLAYSTATE_LANDED_FAIR);
    Hit(60.0f, 45.0f, 2.0f);
    FieldersAtUsualSpots();
    for (i32 slot = 0; slot < 9; ++slot) FieldSlot_GetPlayer(slot)->fielder->mode = 1;
    Player* cover = FieldSlot_GetPlayer(FIELDSLOT_SECOND_BASE);
    cover->fielder->mode = 6;  // covering second: kept either way
    Fielder_SetBallFielder(FIELDSLOT_SHORTSTOP);
    PlayBase_EvaluateIntercepts();
    PlayBase_AssignRoles();
    EXPECT_EQ(Mode(cover), 6) << c.camera;
    EXPECT_EQ(PlayBase_GetModeHolder(6), cover) << c.camera;
    const Player* ss = FieldSlot_GetPlayer(FIELDSLOT_SHORTSTOP);
    EXPECT_EQ(Mode(ss), c.fullRun ? 3 : 0) << c.camera;
    int unassigned = 0;
    for (i32 slot = 0; slot < 9; ++slot) unassigned += Mode(FieldSlot_GetPlayer(slot)) == 0;
    EXPECT_EQ(unassigned, c.fullRun ? 0 : 8) << c.camera;
  }
}

TEST_F(PlayBaseLiveTest, RelayBaseOneIsTreatedAsTwo) {
  struct Case {
    u8 relayBefore, chosen;
    u8 relayAfter;
  };
  const Case cases[] = {{1, 0, 2}, {0, 0, 0}, {1, 1, 2}, {2, 3, 3}, {4, 2, 4}, {0, 4, 4}};
  for (const Case& c : cases) {
    Fresh();
    EnterState(PLAYSTATE_LANDED_FAIR);
    gPlayBaseLive.relayBase = c.relayBefore;
    gAIState.chosenBase = c.chosen;
    PlayBase_AssignCutoffs();
    EXPECT_EQ(gPlayBaseLive.relayBase, c.relayAfter) << int(c.relayBefore) << " " << int(c.chosen);
  }
}

TEST_F(PlayBaseLiveTest, BasesNeedCoverAheadOfTheRunners) {
  struct Case {
    const char* what;
    f32 batterProgress;  // < 0: no live batter-runner
    u8 batterLast, batterTo;
    f32 firstProgress;   // < 0: no runner on first
    u8 firstLast, firstTo;
    i32 ballFielder;
    Vec3 ball;
    bool needs[4];       // first, second, third, home
  };
  const Case cases[] = {
      {"batter leaving home", 0.1f, 0, 1, -1.0f, 0, 0, FIELDSLOT_SHORTSTOP, Vec3{60, 60, 0}, {true, false, false, false}},
      {"batter past 0.75 to second", 0.8f, 0, 1, -1.0f, 0, 0, FIELDSLOT_SHORTSTOP, Vec3{60, 60, 0}, {true, true, false, false}},
      {"runner on first going", 0.1f, 0, 1, 1.2f, 1, 2, FIELDSLOT_SHORTSTOP, Vec3{60, 60, 0}, {true, true, false, false}},
      {"runner on first past 1.75", 0.1f, 0, 1, 1.8f, 1, 2, FIELDSLOT_SHORTSTOP, Vec3{60, 60, 0}, {true, true, true, false}},
      {"an outfielder plays the ball", 0.1f, 0, 1, -1.0f, 0, 0, FIELDSLOT_CENTER_FIELD, Vec3{60, 60, 0}, {true, true, true, true}},
      {"the ball beyond 140 ft", 0.1f, 0, 1, -1.0f, 0, 0, FIELDSLOT_SHORTSTOP, Vec3{100, 100, 0}, {true, true, true, true}},
      {"nobody live", -1.0f, 0, 0, -1.0f, 0, 0, FIELDSLOT_SHORTSTOP, Vec3{60, 60, 0}, {false, false, false, false}},
  };
  for (const Case& c : cases) {
    Fresh();
    EnterState(PLAYSTATE_LANDED_FAIR);
    FieldersAtUsualSpots();
    Fielder_SetBallFielder(c.ballFielder);
    gBall.position = c.ball;
    if (c.batterProgress >= 0.0f) {
      Player* b = Runner(FIELDSLOT_BATTER, 20.0f, 2.0f);
      b->runner->progress = c.batterProgress;
      b->runner->lastBase = c.batterLast;
      b->runner->runningTo = c.batterTo;
    }
    if (c.firstProgress >= 0.0f) {
      Player* r = Runner(FIELDSLOT_RUNNER_FIRST, 90.0f, 20.0f);
      r->runner->progress = c.firstProgress;
      r->runner->lastBase = c.firstLast;
      r->runner->runningTo = c.firstTo;
    }
    for (i32 base = 1; base <= 4; ++base)
      EXPECT_EQ(PlayBase_BaseNeedsCover(base), c.needs[base - 1] ? 1 : 0) << c.what << " base " << base;
  }
}

// With nobody on, the ball goes to a base only when its cover man will be
// there before it; else to the next, else nowhere (the holder keeps it and
// the ball goes back to the pitcher with the next pitch). Game 101, bottom
// of the first: after the out at first the first baseman threw to second
// with the second baseman still 25 ft away and the ball rolled into left.
TEST_F(PlayBaseLiveTest, AReturnThrowGoesOnlyToABaseCoveredBeforeTheBall) {
  struct Case {
    const char* what;
    Vec3 holder;           // the first baseman with the ball
    f32 secondX, secondY;  // the second baseman, covering second
    u8 secondState;        // his cover state
    bool thirdReady;       // the third baseman ready on third
    u8 chosen;
  };
  const Case cases[] = {
      {"second baseman on the bag", Vec3{89.0f, 1.0f, 0.0f}, 91.0f, 89.0f, COVER_READY, false, 2},
      {"second baseman 25 ft away", Vec3{89.0f, 1.0f, 0.0f}, 111.0f, 76.0f, COVER_APPROACH, false, 0},
      {"second late, third ready", Vec3{89.0f, 1.0f, 0.0f}, 111.0f, 76.0f, COVER_APPROACH, true, 3},
      {"deep, second baseman on the bag", Vec3{200.0f, 180.0f, 0.0f}, 91.0f, 89.0f, COVER_READY, false, 2},
      {"deep, second baseman 25 ft away", Vec3{200.0f, 180.0f, 0.0f}, 111.0f, 76.0f, COVER_APPROACH, true, 0},
  };
  for (const Case& c : cases) {
    Fresh();
    EnterState(PLAYSTATE_BALL_HELD);
    FieldersAtUsualSpots();
    Player* holder = Fielder(FIELDSLOT_FIRST_BASE, c.holder.x, c.holder.y, 0.0f);
    Ball_GiveToPlayer(&gBall, holder);
    gBall.state = BALL_STATE_HELD;
    gBall.holder = holder;
    gBall.position = c.holder;
    Player* second = Fielder(FIELDSLOT_SECOND_BASE, c.secondX, c.secondY, 0.0f);
    second->fielder->mode = PLAYBASE_MODE_COVER + 2;
    second->fielder->coverSituation = c.secondState;
    if (c.thirdReady) {
      Player* third = Fielder(FIELDSLOT_THIRD_BASE, 1.0f, 89.0f, 0.0f);
      third->fielder->mode = PLAYBASE_MODE_COVER + 3;
      third->fielder->coverSituation = COVER_READY;
    }
    AI_UpdateReachTables();
    // The first baseman's throws: a second to second or third base.
    for (i32 base = 1; base <= 4; ++base) gAIState.throwFrames[base - 1] = 60;
    gAIState.chosenBase = 9;
    PlayBase_ChooseReturnThrow();
    EXPECT_EQ(gAIState.chosenBase, c.chosen) << c.what;
  }
}

TEST_F(PlayBaseLiveTest, CutoffManDuringAThrowAndTheAimPulledToHim) {
  EnterState(PLAYSTATE_THROW);
  // A throw from deep left-centre toward second; the shortstop stands on
  // the line as the cut-off man.
  Player* thrower = Fielder(FIELDSLOT_LEFT_FIELD, 120.0f, 300.0f, 0.0f);
  Player* cutoff = Fielder(FIELDSLOT_SHORTSTOP, 100.0f, 180.0f, 0.0f);
  gPlayState.throwTargetBase = 2;
  const Vec3 spot{100.0f, 180.0f, 0.0f};
  PlayBase_AssignMode(cutoff, 13);
  cutoff->cutoffSpot[0] = spot.x;
  cutoff->cutoffSpot[1] = spot.y;
  struct Case {
    const char* what;
    f32 ballX;
    bool man;
  };
  // The spot's x (100) is beyond second's (90): past the ball when the
  // ball's x is below it.
  const Case cases[] = {{"ball still beyond the spot", 110.0f, true}, {"ball past the spot", 95.0f, false}};
  for (const Case& c : cases) {
    gBall.position = Vec3{c.ballX, 250.0f, 8.0f};
    EXPECT_EQ(PlayBase_GetCutoffMan(2) == cutoff, c.man) << c.what;
    EXPECT_EQ(PlayBase_HasCutoffMan(2), c.man ? 1 : 0) << c.what;
  }
  // The aim: a throw of 100 ft or more to a base with a cut-off man goes
  // to his distance from the thrower, at 5 ft.
  gBall.position = Vec3{115.0f, 290.0f, 6.0f};
  Vec3 aim{90.0f, 90.0f, 3.0f};
  PlayBase_AimAtCutoff(thrower, &aim);
  const f32 keep = std::hypot(100.0f - 120.0f, 180.0f - 300.0f);
  EXPECT_NEAR(std::hypot(aim.x - 120.0f, aim.y - 300.0f), keep, 1e-3f);
  EXPECT_FLOAT_EQ(aim.z, 5.0f);
  // Never nearer than 25 ft to the base's target point.
  cutoff->character->position[0] = 92.0f;
  cutoff->character->position[1] = 95.0f;
  aim = Vec3{90.0f, 90.0f, 3.0f};
  PlayBase_AimAtCutoff(thrower, &aim);
  EXPECT_NEAR(std::hypot(aim.x - 90.0f, aim.y - 90.0f), 25.0f, 1e-3f);
  // A short throw keeps its aim.
  thrower->character->position[0] = 95.0f;
  thrower->character->position[1] = 170.0f;
  aim = Vec3{90.0f, 90.0f, 3.0f};
  PlayBase_AimAtCutoff(thrower, &aim);
  EXPECT_FLOAT_EQ(aim.x, 90.0f);
  EXPECT_FLOAT_EQ(aim.z, 3.0f);
}

TEST_F(PlayBaseLiveTest, ARunnerCaughtBetweenBasesIsChasedByTheNearestFreeFielder) {
  struct Case {
    const char* what;
    f32 holderX, holderY;  // the ball holder (the second baseman)
    i32 throws;
    u8 chosenBase;
    i32 shortstopMode;     // the free fielder nearest to second
  };
  const Case cases[] = {
      {"holder 5 ft from second", 85.0f, 88.0f, 0, 0, 17},
      {"holder on the bag, no throws yet", 90.0f, 89.0f, 0, 0, 2},
      {"holder on the bag after two throws", 90.0f, 89.0f, 2, 0, 17},
      {"holder far from any base: no chase, second needs a cover", 60.0f, 60.0f, 2, 0, 6},
      {"a throw base is chosen", 85.0f, 88.0f, 0, 2, 2},
  };
  for (const Case& c : cases) {
    Fresh();
    EnterState(PLAYSTATE_BALL_HELD);
    Player* holder = Fielder(FIELDSLOT_SECOND_BASE, c.holderX, c.holderY, 0.0f);
    Player* shortstop = Fielder(FIELDSLOT_SHORTSTOP, 70.0f, 110.0f, 0.0f);
    Player* third = Fielder(FIELDSLOT_THIRD_BASE, 10.0f, 95.0f, 0.0f);
    Player* first = Fielder(FIELDSLOT_FIRST_BASE, 85.0f, 5.0f, 0.0f);
    AI_UpdateReachTables();
    gBall.state = BALL_STATE_HELD;
    gBall.holder = holder;
    Fielder_SetBallFielder(FIELDSLOT_SECOND_BASE);
    gPlayState.throwsThisPitch = c.throws;
    gPlayState.holdCount = 1;
    gAIState.chosenBase = c.chosenBase;
    // The runner from first between first and second, heading back
    // (running: action state 19).
    Player* r = Runner(FIELDSLOT_RUNNER_FIRST, 90.0f, 45.0f, 0.0f, 19);
    r->runner->progress = 1.5f;
    r->runner->lastBase = 1;
    r->runner->runningTo = 1;
    r->framesToBase[0] = 100;
    gAIState.throwFrames[0] = 50;
    PlayBase_AssignRoles();
    // The shortstop is nearer to second than the third baseman; the first
    // baseman covers first.
    EXPECT_EQ(Mode(shortstop), c.shortstopMode) << c.what;
    EXPECT_EQ(Mode(third), 2) << c.what;
    EXPECT_EQ(Mode(first), 5) << c.what;
    EXPECT_EQ(Mode(holder), 3) << c.what;
  }
}

TEST_F(PlayBaseLiveTest, DoublePlayNeedsTheRunnerOnFirstAndTheBatterRunning) {
  struct Case {
    const char* what;
    i32 outs;
    bool runnerOnFirst;
    f32 firstProgress;
    bool bunt;
    bool on;
  };
  const Case cases[] = {
      {"none out", 0, true, 1.3f, false, true},
      {"one out", 1, true, 2.0f, false, true},
      {"two outs", 2, true, 1.3f, false, false},
      {"runner beyond 2.0", 0, true, 2.01f, false, false},
      {"no runner on first", 0, false, 0.0f, false, false},
      {"a bunt", 0, true, 1.3f, true, false},
  };
  for (const Case& c : cases) {
    Fresh();
    EnterState(PLAYSTATE_LANDED_FAIR);
    gGame.outs = c.outs;
    Runner(FIELDSLOT_BATTER, 20.0f, 2.0f)->runner->progress = 0.2f;
    if (c.runnerOnFirst) Runner(FIELDSLOT_RUNNER_FIRST, 90.0f, 30.0f)->runner->progress = c.firstProgress;
    gBall.bunt = c.bunt ? 1 : 0;
    EXPECT_EQ(PlayBase_IsDoublePlayOn(), c.on ? 1 : 0) << c.what;
  }
}

}  // namespace
