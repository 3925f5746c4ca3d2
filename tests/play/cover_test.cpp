// Base cover: the cover states, the spot at the bag, the receive plan of a
// throw and its off-target chance, stretches, pivots and the catcher's tag.
#include <array>
#include <cmath>

#include "play/catch_cover_neighbours.h"
#include "play/cover.h"
#include "play/fielder.h"
#include "play_fixture.h"

namespace {

// Places fielders, runners and the ball by hand, calls the base-cover functions and compares the
// cover state, spot, chance, motion or time that comes out with fixed expectations. Most tests
// walk a table of cases whose values sit close to either side of a limit. Input travels through
// shared globals (gBall, gPlayState, gGame, FieldingTeam) and through the fielder that Coverer
// puts straight into a cover state, so no test has to play through the earlier states. Because the
// globals carry over from one case to the next, a case must set each input it depends on, and
// loops that place players end with CharTest_ResetAll.
class CoverTest : public PlayFieldTest {
 protected:
  // The base set-up runs first, so the held ball at (60, 30) is laid on top of it. Tests that need
  // another play state or ball position override these defaults themselves.
  void SetUp() override {
    PlayFieldTest::SetUp();
    EnterState(PLAYSTATE_BALL_HELD);
    gBall.position = Vec3{60.0f, 30.0f, 3.0f};
  }
  void TearDown() override {
    PlayFieldTest::TearDown();
  }
  // A fielder covering base 1-4 (mode 4 + base) in a cover state.
  Player* Coverer(i32 slot, i32 base, f32 x, f32 y, u8 state, bool leftHanded = false) {
    Player* p = Fielder(slot, x, y, 0.0f);
    // The covered base is held twice, in mode and in coverBase, and the two have to agree:
    // covering second gives mode 6 and coverBase 2. A fielder whose mode is changed afterwards no
    // longer counts as covering.
    p->fielder->mode = static_cast<u8>(4 + base);
    p->fielder->coverBase = static_cast<u8>(base);
    p->fielder->coverSituation = state;
    p->fielder->throwsLeft = leftHanded ? 1 : 0;
    return p;
  }
  // The batter and the runner on first running (state 19), the runner on
  // first at most 2.0 bases along when the double play is to be on (fewer
  // than 2 outs, no bunt, the batter-runner live).
  void RunnersForDoublePlay(bool on) {
    gBall.bunt = 0;
    Player* batter = Runner(FIELDSLOT_BATTER, 30.0f, 30.0f, 0.0f, 19);
    batter->runner->progress = 0.3f;
    batter->runner->runningTo = 1;
    Player* first = Runner(FIELDSLOT_RUNNER_FIRST, 110.0f, 30.0f, 0.0f, 19);
    first->runner->lastBase = 1;
    // The two values lie half a base either side of the 2.0 limit. With the other conditions left
    // favourable, this progress alone decides whether the double play is on.
    first->runner->progress = on ? 1.5f : 2.5f;
    first->runner->runningTo = 2;
  }
  // The level scales the off-target chance: for a 225 ft throw with accuracy 0 and no boost,
  // levels 0, 1, 2 and 3 give 0, 0.24, 0.48 and 0.96.
  void SetErrorLevel(u8 level) { control_[1].bytes[TEAMCONTROL_ERROR_LEVEL] = level; }
};

TEST_F(CoverTest, LeftHandedMiddleInfieldersNeverTakeThePivot) {
  EnterState(PLAYSTATE_LANDED_FAIR);
  // The ball is about 117 ft from home and was hit at this very moment, so neither the distance
  // limit nor the time limit can call off the pivot. Only the slot and the throwing hand are left
  // to decide.
  gBall.position = Vec3{60.0f, 100.0f, 0.0f};
  gBall.launchTime = gGame.clock;
  struct Case {
    i32 slot;
    bool left;
    bool pivots;
  };
  const Case cases[] = {
      {FIELDSLOT_SECOND_BASE, false, true}, {FIELDSLOT_SECOND_BASE, true, false}, {FIELDSLOT_SHORTSTOP, false, true},
      {FIELDSLOT_SHORTSTOP, true, false},   {FIELDSLOT_FIRST_BASE, false, false},
  };
  for (const Case& c : cases) {
    // The runners are placed anew for each case because the reset at the end of the loop clears
    // the characters. The assertion after it keeps a missing double play from passing as a correct
    // refusal to pivot.
    RunnersForDoublePlay(true);
    ASSERT_TRUE(PlayBase_IsDoublePlayOn());
    Player* p = Coverer(c.slot, 2, 120.0f, 60.0f, COVER_START, c.left);
    Cover_Update(p);
    EXPECT_EQ(p->fielder->coverSituation == COVER_PIVOT_APPROACH, c.pivots) << c.slot << (c.left ? " left" : " right");
    CharTest_ResetAll();
  }
  // Without a double play on nobody pivots.
  RunnersForDoublePlay(false);
  ASSERT_FALSE(PlayBase_IsDoublePlayOn());
  // Same slot, hand and place as the first case in the table, which does pivot, so the only
  // difference is the runner on first being too far along.
  Player* p = Coverer(FIELDSLOT_SECOND_BASE, 2, 120.0f, 60.0f, COVER_START);
  Cover_Update(p);
  EXPECT_NE(p->fielder->coverSituation, COVER_PIVOT_APPROACH);
}

TEST_F(CoverTest, ThePivotIsOffAfterThreeAndAHalfSecondsOrAt150Feet) {
  Player* batter = Runner(FIELDSLOT_BATTER, 30.0f, 0.0f);
  struct Case {
    u8 state;
    f32 sinceHit;  // s
    f32 ballFromHome;
    u8 throwBase;
    bool batterOut;
    int off;
  };
  // The time limit is bracketed by 3.4 s and 3.6 s, while 150 ft itself already counts as off.
  // During a throw neither limit matters, only the target: 9 s and 300 ft still leave the pivot on
  // when the throw goes to second, but a throw to first ends it. A batter who is out ends it
  // whatever the time and distance.
  const Case cases[] = {
      {PLAYSTATE_BALL_IN_FLIGHT, 3.4f, 100.0f, 0, false, 0}, {PLAYSTATE_BALL_IN_FLIGHT, 3.6f, 100.0f, 0, false, 1},
      {PLAYSTATE_LANDED_FAIR, 1.0f, 149.0f, 0, false, 0},    {PLAYSTATE_LANDED_FAIR, 1.0f, 150.0f, 0, false, 1},
      {PLAYSTATE_BALL_HELD, 3.6f, 80.0f, 0, false, 1},       {PLAYSTATE_THROW, 9.0f, 300.0f, 2, false, 0},
      {PLAYSTATE_THROW, 1.0f, 80.0f, 1, false, 1},           {PLAYSTATE_BALL_IN_FLIGHT, 1.0f, 80.0f, 0, true, 1},
  };
  for (const Case& c : cases) {
    EnterState(c.state);
    gGame.clock = 100.0f;
    // The launch time is set back from a fixed clock of 100 s, so the elapsed time is exactly the
    // one in the table and does not depend on what ran before.
    gBall.launchTime = 100.0f - c.sinceHit;
    gBall.position = Vec3{c.ballFromHome, 0.0f, 5.0f};
    gPlayState.throwTargetBase = c.throwBase;
    batter->runner->out = c.batterOut ? 1 : 0;
    EXPECT_EQ(Cover_IsPivotOff(), c.off) << int(c.state) << " " << c.sinceHit << " s " << c.ballFromHome << " ft";
  }
}

TEST_F(CoverTest, OffTargetChanceByLengthArmAndErrorSetting) {
  Player* thrower = Fielder(FIELDSLOT_LEFT_FIELD, 0.0f, 0.0f, 0.0f);
  gBall.holder = thrower;
  struct Case {
    f32 length;       // ft from second base
    f32 coverOff;     // ft from the bag
    f32 accuracy;
    u8 errorLevel;
    f32 boost;
    f32 chance;
  };
  // The base chance goes by length: 0 below 100 ft, 0.12 from 100, 0.24 from 150 and 0.48 at 225.
  // Full accuracy takes off two thirds, so 149 ft gives 0.04, and half accuracy one third, so 225
  // ft gives 0.32. A boost of 0.5 multiplies by 1.5: 0.24 becomes 0.36, while 0.96 would become
  // 1.44 and is capped at 1. A coverer 10.5 ft from the bag brings the chance to 0.
  const Case cases[] = {
      {99.0f, 2.0f, 0.0f, 2, 0.0f, 0.0f},    {100.0f, 2.0f, 0.0f, 2, 0.0f, 0.12f}, {149.0f, 2.0f, 1.0f, 2, 0.0f, 0.04f},
      {150.0f, 2.0f, 0.0f, 2, 0.0f, 0.24f},  {225.0f, 2.0f, 0.0f, 2, 0.0f, 0.48f}, {225.0f, 2.0f, 0.0f, 3, 0.0f, 0.96f},
      {225.0f, 2.0f, 0.0f, 1, 0.0f, 0.24f},  {225.0f, 2.0f, 0.0f, 0, 0.0f, 0.0f},  {225.0f, 2.0f, 0.5f, 2, 0.0f, 0.32f},
      {225.0f, 10.5f, 0.0f, 2, 0.0f, 0.0f},  {225.0f, 2.0f, 0.0f, 3, 0.5f, 1.0f},  {150.0f, 2.0f, 0.0f, 2, 0.5f, 0.36f},
  };
  Player* cover = Coverer(FIELDSLOT_SECOND_BASE, 2, 90.0f, 90.0f, COVER_READY);
  for (const Case& c : cases) {
    gBall.position = Vec3{90.0f + c.length, 90.0f, 6.0f};
    thrower->fielder->accuracy = c.accuracy;
    SetErrorLevel(c.errorLevel);
    FieldingTeam->speedBoost = c.boost;
    // The coverer is moved away from the bag on the side opposite the ball, while the throw length
    // is still counted from the bag.
    const f32 at[3] = {90.0f - c.coverOff, 90.0f, 0.0f};
    Char_Teleport(cover->character, at);
    EXPECT_NEAR(Cover_GetOffTargetChance(2), c.chance, 1e-5f) << c.length << " ft, accuracy " << c.accuracy;
  }
  // The last case leaves a boost of 0.5 in the shared team data, so it is put back to 0.
  FieldingTeam->speedBoost = 0.0f;
}

TEST_F(CoverTest, TheReceivePlanMarksOffTargetThrowsAndDrawsAsCover) {
  Player* thrower = Fielder(FIELDSLOT_LEFT_FIELD, 0.0f, 0.0f, 0.0f);
  gBall.holder = thrower;
  Coverer(FIELDSLOT_SECOND_BASE, 2, 90.0f, 90.0f, COVER_READY);
  struct Case {
    f32 length;
    u8 errorLevel;
    f32 boost;
    int offTarget;  // every time
  };
  // These cases have a certain outcome, so a random draw cannot upset them: 95 ft is too short for
  // a wild throw, 300 ft at level 3 with a boost of 1 passes the cap and gives a chance of 1, and
  // level 0 gives 0.
  for (const Case& c : {Case{95.0f, 3, 1.0f, 0}, Case{300.0f, 3, 1.0f, 1}, Case{300.0f, 0, 0.0f, 0}}) {
    gBall.position = Vec3{90.0f + c.length, 90.0f, 6.0f};
    SetErrorLevel(c.errorLevel);
    FieldingTeam->speedBoost = c.boost;
    // Repeating the plan shows that the flag stays the same from draw to draw, and gives the
    // variant more chances to leave the range 0 to 9.
    for (int i = 0; i < 20; ++i) {
      InStep([&] {
        Vec3 point{};
        // Starting from -1, which is neither answer, proves that the call writes the flag.
        i32 off = -1;
        const i32 v = Cover_PlanReceive(2, &point, &off);
        EXPECT_EQ(off, c.offTarget) << c.length;
        EXPECT_EQ(gPlayState.throwOffTarget, c.offTarget) << c.length;
        EXPECT_GE(v, 0);
        EXPECT_LE(v, 9) << "no runner coming: the ten off-the-plate variants";
      });
    }
  }
  FieldingTeam->speedBoost = 0.0f;
  int cover = 0;
  // With a start position of 0, rfind can only match at the very beginning, so this counts the
  // draws whose name starts with the prefix. The check for more than zero below keeps an empty
  // list from passing.
  for (const std::string& d : Draws()) cover += d.rfind("Cover:", 0) == 0;
  EXPECT_EQ(cover, static_cast<int>(Draws().size())) << "every draw here is the cover's";
  EXPECT_GT(cover, 0);
  // Without a coverer the throw goes to the bag, 3 ft up.
  PlaceAt(FIELDSLOT_SECOND_BASE, 0.0f, 0.0f, 0.0f, 12)->fielder->mode = 1;
  gBall.position = Vec3{100.0f, 100.0f, 6.0f};
  Vec3 point{};
  // The off-target result is optional: a null pointer is accepted here.
  InStep([&] { Cover_PlanReceive(2, &point, nullptr); });
  EXPECT_NEAR(point.x, 90.0f, 1e-5f);
  EXPECT_NEAR(point.y, 90.0f, 1e-5f);
  EXPECT_NEAR(point.z, 3.0f, 1e-5f);
}

TEST_F(CoverTest, TheSpotMovesInForARunner) {
  struct Case {
    i32 base, approach;
    bool coming;
    f32 step;  // ft per unit offset
  };
  // The step shrinks when a runner is coming: 1.75 falls to 0.6, and at home from approach 0 to
  // 0.2. Approach 1 at home keeps the usual 0.6.
  const Case cases[] = {{1, 0, false, 1.75f}, {1, 0, true, 0.6f}, {2, 2, true, 0.6f},
                        {4, 0, true, 0.2f},   {4, 1, true, 0.6f}, {4, 0, false, 1.75f}};
  for (const Case& c : cases) {
    Player* p = Coverer(FIELDSLOT_PITCHER, c.base, 0.0f, 0.0f, COVER_APPROACH);
    p->fielder->coverApproach = static_cast<u8>(c.approach);
    p->fielder->coverRunnerComing = c.coming ? 1 : 0;
    Vec3 s{};
    Cover_GetSpot(p, &s);
    // The base points are indexed by the base number itself, the cover tables by base minus one.
    // Expected spots are built from the same tables the code uses, so this test pins the step and
    // not the table entries.
    const CoverApproach& a = kCoverTables[c.base - 1].approach[c.approach];
    EXPECT_NEAR(s.x, kCoverBasePoints[c.base].x + a.dx * c.step, 1e-4f) << c.base << "/" << c.approach;
    EXPECT_NEAR(s.y, kCoverBasePoints[c.base].y + a.dy * c.step, 1e-4f) << c.base << "/" << c.approach;
    EXPECT_EQ(s.z, 0.0f);
    CharTest_ResetAll();
  }
}

TEST_F(CoverTest, FourTenthsOfAFootFromTheSpotCountsAsArrived) {
  // The ball toward home from first: approach 0, spot (87.625, 2.375).
  struct Case {
    f32 off;
    bool throwComing;
    u8 next;
  };
  // The limit is inclusive: 0.4 ft has arrived, 0.41 ft has not. On arrival the fielder normally
  // turns first, but with a throw on its way to his base he goes straight to ready.
  const Case cases[] = {{0.0f, false, COVER_TURNING},
                        {0.4f, false, COVER_TURNING},
                        {0.41f, false, COVER_APPROACH},
                        {3.0f, false, COVER_APPROACH},
                        {0.3f, true, COVER_READY}};
  for (const Case& c : cases) {
    EnterState(c.throwComing ? PLAYSTATE_THROW : PLAYSTATE_BALL_HELD);
    gPlayState.throwTargetBase = c.throwComing ? 1 : 0;
    gPlayState.throwTarget[0] = 60.0f;
    gPlayState.throwTarget[1] = 30.0f;
    // The offset is applied along y only, so it equals the distance from the spot.
    Player* p = Coverer(FIELDSLOT_FIRST_BASE, 1, 87.625f, 2.375f - c.off, COVER_APPROACH);
    Cover_Update(p);
    EXPECT_EQ(p->fielder->coverApproach, 0) << c.off;
    EXPECT_EQ(p->fielder->coverSituation, c.next) << c.off;
    CharTest_ResetAll();
  }
}

TEST_F(CoverTest, StretchesByApproachAndFacingAndNoneForDeltasThreeToFive) {
  // Runs through all 48 combinations of approach, delta, returning and hand, since no stretch may
  // exist for these three deltas.
  for (i32 approach = 0; approach < 4; ++approach)
    for (i32 delta = 3; delta <= 5; ++delta)
      for (int returning = 0; returning < 2; ++returning)
        for (int left = 0; left < 2; ++left)
          EXPECT_EQ(Cover_GetStretchMotion(approach, delta, returning, left), 0) << approach << " " << delta;
  struct Case {
    i32 approach, delta;
    int returning, left;
    i32 motion;
  };
  // Some combinations outside deltas 3 to 5 have no stretch either, such as approach 1 with delta
  // 6. Deltas wrap around the eight octants: 8 gives the same 1107 as 0, and -1 the same 1113 as
  // 7.
  const Case cases[] = {
      {0, 0, 0, 0, 1107}, {0, 0, 1, 0, 1117}, {0, 7, 0, 0, 1113}, {1, 6, 0, 0, 0},    {2, 2, 1, 0, 0},
      {3, 6, 1, 0, 1115}, {3, 1, 0, 0, 1083}, {0, 0, 0, 1, 1117}, {2, 0, 0, 1, 1081}, {2, 7, 1, 1, 1093},
      {0, 8, 0, 0, 1107}, {0, -1, 0, 0, 1113},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Cover_GetStretchMotion(c.approach, c.delta, c.returning, c.left), c.motion)
        << c.approach << " " << c.delta << " " << c.returning << " " << c.left;
}

TEST_F(CoverTest, AfterTheCatchAStretchOnlyWhereTheTableHasOne) {
  // First base from approach 0 (octant 3): facing octant 3 is delta 0
  // (stretch 1107), octant 7 delta 4 (none: with the catch motion over the
  // cover ends and he plays the ball).
  Player* batter = Runner(FIELDSLOT_BATTER, 60.0f, 0.0f);
  batter->runner->runningTo = 1;
  batter->runner->lastBase = 0;
  batter->runner->baseOn = 0;
  struct Case {
    u8 facing;
    u8 next;
  };
  for (const Case& c : {Case{3, COVER_STRETCHING}, Case{7, COVER_START}}) {
    Player* p = Coverer(FIELDSLOT_FIRST_BASE, 1, 87.625f, 2.375f, COVER_AFTER_CATCH);
    p->fielder->coverApproach = 0;
    p->fielder->coverFacing = c.facing;
    p->ball = &gBall;
    p->character->actionId = 234;
    p->character->animTime = 1.0f;  // the catch motion has ended
    Cover_Update(p);
    EXPECT_EQ(p->fielder->coverSituation, c.next) << int(c.facing);
    if (c.next == COVER_START) {
      EXPECT_EQ(gPlayState.ballFielder, FIELDSLOT_FIRST_BASE);
    }
    p->ball = nullptr;
    CharTest_ResetAll();
    // The reset cleared the runner too, so he is placed again and the pointer renewed before the
    // next case.
    batter = Runner(FIELDSLOT_BATTER, 60.0f, 0.0f);
    batter->runner->runningTo = 1;
  }
}

TEST_F(CoverTest, QuestionsAboutCovers) {
  // Octants.
  struct Octant {
    f32 degrees;
    i32 octant;
  };
  // Each octant is 45 degrees wide and centred on a multiple of 45, so the borders lie at 22.5
  // degrees and so on. Angles wrap: -22.6 is the same as 337.4 and falls in octant 7, while 337.6
  // is back in octant 0.
  for (const Octant& o : {Octant{0, 0}, Octant{22.4f, 0}, Octant{22.6f, 1}, Octant{90, 2}, Octant{180, 4},
                          Octant{-90, 6}, Octant{337.4f, 7}, Octant{337.6f, 0}, Octant{-22.6f, 7}})
    EXPECT_EQ(Cover_AngleToOctant(o.degrees * kDeg), o.octant) << o.degrees;
  // The pivot's follow-up throw goes to first only.
  Player* p = Coverer(FIELDSLOT_SECOND_BASE, 2, 94.265f, 85.735f, COVER_PIVOTING);
  struct FollowUp {
    i32 motion;
    Vec3 to;
    i32 throwMotion;
  };
  // The follow-up motion is the pivot motion plus 15, as in 455 to 470. A target at (100, 10)
  // still counts as first, but (89, 30) does not. Motion 500 has no follow-up even with the target
  // at first, and 0 stands for none.
  for (const FollowUp& f : {FollowUp{455, {89.0f, 1.0f, 3.0f}, 470}, FollowUp{468, {100.0f, 10.0f, 3.0f}, 483},
                            FollowUp{890, {89.0f, 1.0f, 3.0f}, 905}, FollowUp{455, {89.0f, 30.0f, 3.0f}, 0},
                            FollowUp{500, {89.0f, 1.0f, 3.0f}, 0}}) {
    p->character->motionId = static_cast<u16>(f.motion);
    EXPECT_EQ(Cover_GetPivotFollowUp(p, f.to), f.throwMotion) << f.motion;
  }
  // Ready times by cover state.
  struct Ready {
    u8 state;
    f32 seconds;
  };
  for (const Ready& r : {Ready{COVER_TURNING, 0.2f}, Ready{COVER_READY, 0.2f}, Ready{COVER_RECEIVING, 0.0f},
                         Ready{COVER_AT_PIVOT, 0.0f}, Ready{COVER_AFTER_CATCH, -1.0f}}) {
    p->fielder->coverSituation = r.state;
    EXPECT_NEAR(Cover_GetReadyTime(2), r.seconds, 1e-6f) << int(r.state);
  }
  // The fielder is put 22 ft from the pivot spot he stood on, which has to give a ready time of
  // one second. A result of -1 means that no ready time can be given.
  const f32 away[3] = {94.265f + 22.0f, 85.735f, 0.0f};
  Char_Teleport(p->character, away);
  p->fielder->coverSituation = COVER_PIVOT_APPROACH;
  EXPECT_NEAR(Cover_GetReadyTime(2), 1.0f, 1e-4f);
  EXPECT_EQ(Cover_GetReadyTime(3), -1.0f) << "nobody covers third";
  EXPECT_EQ(Cover_FindCoverer(2), p);
  // Approach sides.
  struct Side {
    u8 approach;
    int flag;
    i32 side;
  };
  // The answers for flag 0 are those for flag 1 shifted by one approach: approach 0 with flag 0
  // gives 2, just as approach 1 does with flag 1.
  for (const Side& s : {Side{0, 1, 1}, Side{1, 1, 2}, Side{2, 1, 0}, Side{3, 1, 0}, Side{0, 0, 2}, Side{1, 0, 0},
                        Side{2, 0, 0}, Side{3, 0, 1}}) {
    p->fielder->coverApproach = s.approach;
    EXPECT_EQ(Cover_GetApproachSide(2, s.flag), s.side) << int(s.approach) << " " << s.flag;
  }
  EXPECT_EQ(Cover_GetApproachSide(3, 1), 0);
}

TEST_F(CoverTest, TheCatcherIsSetToTagOnlyRightHandedAndOnTarget) {
  EnterState(PLAYSTATE_THROW);
  gPlayState.throwTargetBase = 4;
  gPlayState.ballFielder = FIELDSLOT_LEFT_FIELD;
  struct Case {
    bool left, offTarget;
    u8 state, facing;
    f32 ballFromPlate;  // ft, at 100 ft/s
    int set;
  };
  // At 100 ft/s, 40 ft means 0.4 s to the plate, which is close enough, while 60 ft or 0.6 s is
  // too early. Facings 1 and 2 will do, 3 will not. Once he is tagging, neither facing nor time
  // matters, as the case with facing 5 and 300 ft shows, but a left-handed catcher or an
  // off-target throw still rules it out.
  const Case cases[] = {
      {false, false, COVER_RECEIVING, 1, 40.0f, 1}, {false, false, COVER_AFTER_CATCH, 2, 40.0f, 1},
      {false, false, COVER_RECEIVING, 1, 60.0f, 0}, {false, false, COVER_RECEIVING, 3, 40.0f, 0},
      {true, false, COVER_TAGGING, 1, 40.0f, 0},    {false, true, COVER_TAGGING, 1, 40.0f, 0},
      {false, false, COVER_TAGGING, 5, 300.0f, 1},  {false, false, COVER_READY, 1, 40.0f, 0},
  };
  for (const Case& c : cases) {
    Player* p = Coverer(FIELDSLOT_CATCHER, 4, 1.5f, 1.5f, c.state, c.left);
    p->fielder->coverApproach = 0;
    p->fielder->coverFacing = c.facing;
    gPlayState.throwOffTarget = c.offTarget ? 1 : 0;
    gBall.position = Vec3{0.625f + c.ballFromPlate, 0.625f, 5.0f};
    gBall.velocity = Vec3{-100.0f, 0.0f, 0.0f};
    gBall.horizontalSpeed = 100.0f;
    EXPECT_EQ(Cover_IsCatcherSetToTag(), c.set) << int(c.state) << " facing " << int(c.facing);
    CharTest_ResetAll();
  }
  gPlayState.throwOffTarget = 0;
}

TEST_F(CoverTest, TheSweepTagAtHomeEndsAtSeventyPercent) {
  struct Case {
    u16 motion;
    f32 time;
    bool holding;
    bool ends;
  };
  // Only motion 204 is ended here, from 0.7 of its length onward; motion 540 runs on even at 0.9.
  const Case cases[] = {{204, 0.69f, true, false}, {204, 0.7f, true, true}, {204, 0.9f, false, true}, {540, 0.9f, true, false}};
  for (const Case& c : cases) {
    // An earlier case may have made the catcher the ball fielder, so the slot is emptied first.
    // Otherwise the cases that expect -1 would see the old value.
    Fielder_SetBallFielder(-1);
    Player* p = Coverer(FIELDSLOT_CATCHER, 4, 1.5f, 1.5f, COVER_TAGGING);
    Player* runner = Runner(FIELDSLOT_RUNNER_THIRD, 5.0f, 5.0f);
    p->fielder->taggedRunner = runner;
    p->fielder->committed = 1;
    p->character->motionId = c.motion;
    p->character->animTime = c.time;
    p->character->actionState = 14;
    p->ball = c.holding ? &gBall : nullptr;
    Cover_AfterHomeTag(p);
    EXPECT_EQ(p->character->actionState, c.ends ? 12 : 14) << c.motion << " at " << c.time;
    EXPECT_EQ(p->fielder->taggedRunner == nullptr, c.ends) << c.motion << " at " << c.time;
    // Ending the tag releases the runner and changes the action state in either case. Only a
    // catcher who still has the ball also leaves the cover, drops his commitment and becomes the
    // ball fielder; without it he stays in the tagging state.
    const bool handsBack = c.ends && c.holding;
    EXPECT_EQ(p->fielder->coverSituation, handsBack ? COVER_START : COVER_TAGGING) << c.motion << " at " << c.time;
    EXPECT_EQ(p->fielder->committed, handsBack ? 0 : 1) << c.motion << " at " << c.time;
    EXPECT_EQ(gPlayState.ballFielder, handsBack ? FIELDSLOT_CATCHER : -1) << c.motion << " at " << c.time;
    p->ball = nullptr;
    CharTest_ResetAll();
  }
}

TEST_F(CoverTest, TheRunnerTimerHoldsWhileARunnerNearsTheBag) {
  // The calls below build on one another: each starts from the timer the previous one left, so
  // their order matters.
  Player* p = Coverer(FIELDSLOT_FIRST_BASE, 1, 87.625f, 2.375f, COVER_READY);
  Player* batter = Runner(FIELDSLOT_BATTER, 70.0f, 0.0f);
  batter->runner->targetBase = 1;
  batter->runner->lastBase = 0;
  batter->runner->progress = 0.8f;
  Cover_UpdateRunnerTimer(p);
  EXPECT_NEAR(p->fielder->coverRunnerTimer, 0.75f, 1e-6f);
  EXPECT_EQ(p->fielder->returningRunner, 0);
  // Farther than 40 ft: the timer runs down a step at a time.
  const f32 far[3] = {40.0f, 0.0f, 0.0f};
  Char_Teleport(batter->character, far);
  Cover_UpdateRunnerTimer(p);
  EXPECT_NEAR(p->fielder->coverRunnerTimer, 0.75f - 1.0f / 60.0f, 1e-6f);
  // A move command ends it at once; so does cover state 0.
  FieldingTeam->command = 1;
  Cover_UpdateRunnerTimer(p);
  EXPECT_EQ(p->fielder->coverRunnerTimer, 0.0f);
  FieldingTeam->command = 0;
  // Bringing the runner back within range sets the timer to 0.75 again, so that the zero after the
  // change of cover state cannot be left over from the move command. The temporary array lives
  // until the end of the call.
  Char_Teleport(batter->character, std::array<f32, 3>{70.0f, 0.0f, 0.0f}.data());
  Cover_UpdateRunnerTimer(p);
  EXPECT_NEAR(p->fielder->coverRunnerTimer, 0.75f, 1e-6f);
  p->fielder->coverSituation = COVER_START;
  Cover_UpdateRunnerTimer(p);
  EXPECT_EQ(p->fielder->coverRunnerTimer, 0.0f);
}

}  // namespace
