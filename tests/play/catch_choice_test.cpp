// The special catch choices: wall leap, forward dive, dive and wall jump,
// on measured catch tables and a predicted path that holds the ball still.
#include <cmath>
#include <vector>

#include "play/catch_choice.h"
#include "play/catch_cover_neighbours.h"
#include "play/fielder.h"
#include "play/tuning.h"
#include "play_fixture.h"

namespace {

class CatchChoiceTest : public PlayFieldTest {
 protected:
  void SetUp() override {
    PlayFieldTest::SetUp();
    PlayBase_ResetLivePlay();
    // Every table unmeasured (never matched) until a test measures it; the
    // set-up's measurements come back afterwards.
    for (i32 t = 0; t < CATCH_TABLE_COUNT; ++t) {
      i32 n = 0;
      CatchMotionEntry* e = Fielder_GetCatchTable(t, &n);
      saved_[t].assign(e, e + n);
      for (i32 i = 0; i < n; ++i) {
        e[i].releaseFrame = 0;
        for (int k = 0; k < 3; ++k) e[i].bonePoint[k] = 0.0f;
      }
    }
    EnterState(PLAYSTATE_BALL_IN_FLIGHT);
  }
  void TearDown() override {
    for (i32 t = 0; t < CATCH_TABLE_COUNT; ++t) {
      i32 n = 0;
      CatchMotionEntry* e = Fielder_GetCatchTable(t, &n);
      for (i32 i = 0; i < n; ++i) e[i] = saved_[t][static_cast<size_t>(i)];
    }
    PlayBase_ResetLivePlay();
    PlayFieldTest::TearDown();
  }
  // Every entry of a table catches `frames` ahead with the glove at (ahead,
  // 0, up) in the fielder's own frame.
  static void Measure(i32 table, i32 frames, f32 ahead, f32 up) {
    i32 n = 0;
    CatchMotionEntry* e = Fielder_GetCatchTable(table, &n);
    for (i32 i = 0; i < n; ++i) {
      e[i].releaseFrame = frames;
      e[i].bonePoint[0] = ahead;
      e[i].bonePoint[1] = 0.0f;
      e[i].bonePoint[2] = up;
    }
  }
  // The predicted path holds the ball at one point; no events.
  static void PathAt(const Vec3& p, i32 count = 120) {
    gBallPath = BallPath{};
    gBallPath.count = count;
    for (i32 i = 0; i < count; ++i) gBallPath.samples[i] = Ball_PackSample(p);
    for (BallEvent& e : gBallEvents) e = BallEvent{};
  }
  static void Event(i32 slot, i32 sample) {
    gBallEvents[slot].state = BALL_EVENT_ESTIMATED;
    gBallEvents[slot].sample = sample;
    Ball_GetPathSample(&gBallEvents[slot].point, sample);
  }
  static void BallAt(const Vec3& p, f32 horizontalSpeed) {
    gBall.position = p;
    gBall.velocity = Vec3{horizontalSpeed, 0.0f, 0.0f};
    gBall.horizontalSpeed = horizontalSpeed;
    gBall.horizontalSpeedMph = horizontalSpeed / 1.4666667f;
  }
  // Intercepts: the ball reached late (second intercept 200 frames away).
  static void Intercepts(i32 slot, u32 secondUsable = 0) {
    PlayBaseIntercept ic{};
    ic.secondUsable = secondUsable;
    ic.first.playFrames = ic.second.playFrames = 200;
    ic.first.runFrames = ic.second.runFrames = 200;
    *PlayBase_GetIntercept(slot) = ic;
  }

  std::vector<CatchMotionEntry> saved_[CATCH_TABLE_COUNT];
};

TEST_F(CatchChoiceTest, NoLeapAtTheWallTowardHomePlate) {
  // The centre fielder at (200, 200); home lies at 225 degrees from him.
  // The ball hangs 4 ft away in the direction he faces, 3 ft up: the
  // leap's glove meets it exactly.
  struct Case {
    f32 offHome;  // degrees between the ball's direction and home's
    int leaps;
  };
  const Case cases[] = {{0.0f, 0}, {30.0f, 0}, {-45.0f, 0}, {59.0f, 0}, {61.0f, 1}, {-90.0f, 1}, {180.0f, 1}};
  Measure(CATCH_TABLE_DIVES_ALL, 30, 4.0f, 3.0f);
  for (const Case& c : cases) {
    const f32 dir = (225.0f + c.offHome) * kDeg;
    Player* p = Fielder(FIELDSLOT_CENTER_FIELD, 200.0f, 200.0f, dir);
    Intercepts(FIELDSLOT_CENTER_FIELD);
    PathAt(Vec3{200.0f + 4.0f * std::cos(dir), 200.0f + 4.0f * std::sin(dir), 3.0f});
    Event(BALL_EVENT_LANDING, 100);
    BallAt(Vec3{200.0f, 200.0f, 3.0f}, 0.0f);
    CatchMatch r{};
    EXPECT_EQ(PlayBase_TryWallLeap(p, &r, 5.0f, 50.0f), c.leaps) << c.offHome;
    EXPECT_EQ(r.found, 1u) << "the solver found the catch: " << c.offHome;
    // Not with the wall nearer than 10 ft, nor for the pitcher.
    EXPECT_EQ(PlayBase_TryWallLeap(p, &r, 5.0f, 9.9f), 0) << c.offHome;
    CharTest_ResetAll();
  }
}

TEST_F(CatchChoiceTest, TheReachSliderWidensEveryMargin) {
  SetCustomSliders(true);
  struct Case {
    i16 slider;
    f32 factor;
    u32 secondUsable;
    f32 leap, dive;
  };
  const Case cases[] = {
      {50, 1.0f, 0, 5.0f, 5.0f},   {50, 1.0f, 1, 8.0f, 12.0f},   {100, 1.75f, 0, 8.75f, 8.75f},
      {100, 1.75f, 1, 14.0f, 21.0f}, {0, 0.8f, 0, 4.0f, 4.0f},
  };
  for (const Case& c : cases) {
    SetSlider(37, c.slider);
    ASSERT_NEAR(Tuning_GetValue(37), c.factor, 1e-5f);
    Player* p = Fielder(FIELDSLOT_LEFT_FIELD, 200.0f, 100.0f, 0.0f);
    Intercepts(FIELDSLOT_LEFT_FIELD, c.secondUsable);
    f32 a = 0.0f, b = 0.0f;
    PlayBase_GetReachMargins(p, &a, &b);
    EXPECT_NEAR(a, c.leap, 1e-4f) << c.slider << " " << c.secondUsable;
    EXPECT_NEAR(b, c.dive, 1e-4f) << c.slider << " " << c.secondUsable;
    CharTest_ResetAll();
  }
  // The height limits move too: a dive at 13 ft and a wall jump with a
  // 10.5 ft height miss need the slider above the middle.
  Measure(CATCH_TABLE_LUNGES, 30, 3.0f, 13.0f);
  Measure(CATCH_TABLE_WALL_JUMPS, 30, 3.0f, 9.0f - 10.5f);
  struct Limit {
    i16 slider;
    int dive, wallJump;
  };
  for (const Limit& l : {Limit{50, 0, 0}, Limit{100, 1, 1}}) {
    SetSlider(37, l.slider);
    Player* p = Fielder(FIELDSLOT_LEFT_FIELD, 200.0f, 100.0f, 0.0f);
    Intercepts(FIELDSLOT_LEFT_FIELD);
    CatchMatch r{};
    PathAt(Vec3{203.0f, 100.0f, 13.0f});
    Event(BALL_EVENT_LANDING, 100);
    BallAt(Vec3{190.0f, 100.0f, 20.0f}, 20.0f);
    EXPECT_EQ(PlayBase_TryDive(p, &r, 5.0f), l.dive) << l.slider;
    PathAt(Vec3{203.0f, 100.0f, 9.0f});
    Event(BALL_EVENT_WALL, 60);
    EXPECT_EQ(PlayBase_TryWallJump(p, &r, 12.0f, 5.0f), l.wallJump) << l.slider;
    CharTest_ResetAll();
  }
}

TEST_F(CatchChoiceTest, TheWallJumpOnlyWithTheWallNearerThanNineFeet) {
  Measure(CATCH_TABLE_WALL_JUMPS, 30, 3.0f, 9.0f);
  struct Case {
    f32 wall;
    bool wallEvent;
    int jumps;
  };
  const Case cases[] = {{5.0f, true, 1}, {8.99f, true, 1}, {9.0f, true, 0}, {30.0f, true, 0}, {5.0f, false, 0}};
  for (const Case& c : cases) {
    Player* p = Fielder(FIELDSLOT_RIGHT_FIELD, 300.0f, 100.0f, 0.0f);
    PathAt(Vec3{303.0f, 100.0f, 9.0f});
    if (c.wallEvent) Event(BALL_EVENT_WALL, 60);
    BallAt(Vec3{250.0f, 100.0f, 20.0f}, 0.0f);
    CatchMatch r{};
    EXPECT_EQ(PlayBase_TryWallJump(p, &r, 10.0f, c.wall), c.jumps) << c.wall;
    // A wall 9 ft or more away never runs the solver.
    if (c.wall >= 9.0f) {
      EXPECT_EQ(r.found, 0u) << c.wall;
    }
    CharTest_ResetAll();
  }
}

TEST_F(CatchChoiceTest, NoDiveForASlowOrLowBall) {
  Measure(CATCH_TABLE_LUNGES, 30, 3.0f, 6.0f);
  struct Case {
    f32 speed;   // ft/s horizontally
    f32 height;  // ft, the ball now
    int dives;
  };
  const Case cases[] = {{14.9f, 10.0f, 0}, {15.0f, 3.9f, 0}, {15.0f, 4.0f, 1}, {25.0f, 8.0f, 1}, {0.0f, 8.0f, 0}};
  for (const Case& c : cases) {
    Player* p = Fielder(FIELDSLOT_SHORTSTOP, 100.0f, 60.0f, 0.0f);
    Intercepts(FIELDSLOT_SHORTSTOP);
    PathAt(Vec3{103.0f, 60.0f, 6.0f});
    Event(BALL_EVENT_LANDING, 100);
    BallAt(Vec3{90.0f, 60.0f, c.height}, c.speed);
    CatchMatch r{};
    EXPECT_EQ(PlayBase_TryDive(p, &r, 5.0f), c.dives) << c.speed << " ft/s at " << c.height << " ft";
    CharTest_ResetAll();
  }
}

TEST_F(CatchChoiceTest, TheComputerBallFielderCommitsToTheChosenCatch) {
  // A ball 6 ft up at his lunge's glove: no wall, no forward dive (the
  // ball is below 8 ft where he reaches it), so the dive.
  Measure(CATCH_TABLE_LUNGES, 30, 3.0f, 6.0f);
  Player* p = Fielder(FIELDSLOT_SHORTSTOP, 100.0f, 60.0f, 0.0f);
  Intercepts(FIELDSLOT_SHORTSTOP);
  PathAt(Vec3{103.0f, 60.0f, 6.0f});
  Event(BALL_EVENT_LANDING, 100);
  BallAt(Vec3{90.0f, 60.0f, 8.0f}, 20.0f);
  Fielder_SetBallFielder(FIELDSLOT_SHORTSTOP);
  PlayBase_ChooseComputerCatch();
  EXPECT_EQ(p->fielder->divePending, 1);
  EXPECT_EQ(p->fielder->jumpPending, 0);
  EXPECT_GE(p->fielder->pendingMotion, 623) << "a lunge";
  EXPECT_LE(p->fielder->pendingMotion, 629) << "a lunge";
  EXPECT_NEAR(p->fielder->catchMissDistance, 0.0f, 1e-3f);
  // A person-controlled side chooses for itself.
  p->fielder->divePending = 0;
  p->fielder->pendingMotion = 0;
  SetComputer(FieldingTeam, false);
  PlayBase_ChooseComputerCatch();
  EXPECT_EQ(p->fielder->divePending, 0);
  // Busy (committed): the motion is cleared.
  SetComputer(FieldingTeam, true);
  p->fielder->pendingMotion = 999;
  p->fielder->committed = 1;
  PlayBase_ChooseComputerCatch();
  EXPECT_EQ(p->fielder->pendingMotion, 0);
}

TEST_F(CatchChoiceTest, ABackupLeavesTheBallToAComfortableBallFielder) {
  Measure(CATCH_TABLE_LUNGES, 30, 3.0f, 6.0f);
  Player* p = Fielder(FIELDSLOT_LEFT_FIELD, 100.0f, 60.0f, 0.0f);
  Player* bf = Fielder(FIELDSLOT_SHORTSTOP, 80.0f, 60.0f, 0.0f);
  PathAt(Vec3{103.0f, 60.0f, 6.0f});
  Event(BALL_EVENT_LANDING, 100);
  BallAt(Vec3{90.0f, 60.0f, 8.0f}, 20.0f);
  Fielder_SetBallFielder(FIELDSLOT_SHORTSTOP);
  struct Case {
    i32 theirFrames, mine;
    u32 theirSecondUsable;
    int dives;
  };
  const Case cases[] = {{130, 100, 0, 0}, {131, 100, 0, 1}, {100, 100, 1, 1}, {50, 100, 0, 0}};
  for (const Case& c : cases) {
    PlayBaseIntercept theirs{}, mine{};
    theirs.first.playFrames = c.theirFrames;
    theirs.secondUsable = c.theirSecondUsable;
    theirs.second.playFrames = 200;
    mine.first.playFrames = c.mine;
    mine.second.playFrames = 200;
    *PlayBase_GetIntercept(FIELDSLOT_SHORTSTOP) = theirs;
    *PlayBase_GetIntercept(FIELDSLOT_LEFT_FIELD) = mine;
    p->fielder->divePending = 0;
    PlayBase_ChooseBackupCatch(p);
    EXPECT_EQ(p->fielder->divePending, c.dives) << c.theirFrames << " vs " << c.mine;
  }
  (void)bf;
}

}  // namespace
