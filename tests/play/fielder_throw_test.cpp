// Throws: the throw-motion choice, the speed model with the catcher's
// steal throw, the range limit, the throw to a base and its release, and
// the receiver's glove point.
#include <cmath>
#include <cstring>
#include <map>

#include "anim/animseq_support.h"
#include "base/event.h"
#include "base/mem.h"
#include "base/rand.h"
#include "char_support.h"
#include "game/ball.h"
#include "play/ai.h"
#include "play/fielder.h"
#include "play/fielder_throw_neighbours.h"
#include "play/fielder_throw.h"
#include "play/play.h"
#include "play/playbase_live.h"
#include "play_fixture.h"
#include "one_motion_phase.h"

namespace {

// Multiplying by this turns degrees into radians, the unit in which facings and throw turns are
// kept.
constexpr f32 kDeg = 3.14159265358979f / 180.0f;

// Starts each test from the same play: a ball held, both sides run by the computer, one live
// runner and no recorded events. The helpers then change just what a case needs, and thrown events
// land in a list that the tests compare whole.
class FielderThrowTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    AttachSides();
    SetComputer(FieldingTeam, true);
    SetComputer(BattingTeam, true);
    AI_ClearState();
    gBall = Ball{};
    Ball_Reset(&gBall);
    gGame.playState = PLAYSTATE_BALL_HELD;
    gGame.requestedPlayState = 0;
    gGame.stepInProgress = 1;
    gGame.drawCount = 0;
    gGame.pitchSpeed = 0.0f;
    LiveRunners(1);
    CharTest_ResetAll();
    // The list is a function-local static, so it outlives the fixture object; without this clear,
    // the throws of an earlier test would still be in it.
    events().clear();
    // The list of codes ends in a 0 entry. It is static, so it stays valid after SetUp returns.
    static const u8 kCodes[] = {EVT_THROW_TO_BASE, 0};
    Event_Init();
    Event_RegisterListener(&listener(), "FielderThrowTest", Record, kCodes);
  }
  void TearDown() override {
    gGame.stepInProgress = 0;
    Event_Init();
    PlayTest::TearDown();
  }
  // A fielder of the home side at a point facing a heading (degrees).
  Player* Fielder(i32 slot, f32 x, f32 y, f32 facingDegrees = 0.0f, u16 action = 227) {
    Player* p = Place(slot);
    p->team = FieldingTeam;
    p->fieldSlot = static_cast<i8>(slot);
    p->lineupPosition = slot + 1;
    p->character->active = 1;
    p->character->actionId = action;
    p->character->position[0] = x;
    p->character->position[1] = y;
    p->character->facing = facingDegrees * kDeg;
    p->fielder->arm = 1.0f;
    return p;
  }
  // The runner steals: his figure live, his steal flag set.
  static void MarkStealing(Player* runner) {
    // The same state 12 that LiveRunners uses to make a runner count as live.
    runner->character->actionState = 12;
    runner->runner->stealFlags[0] = 1;
  }
  // n active runners not out, on first, second, third.
  void LiveRunners(i32 n) {
    // All three slots are placed each time, with those from n upward placed as inactive, so a case
    // with fewer runners does not inherit some from the case before.
    for (i32 i = 0; i < 3; ++i) Place(FIELDSLOT_RUNNER_FIRST + i, i < n);
    // A runner is live while his figure has a state and he is not out.
    for (i32 i = 0; i < n; ++i) FieldSlot_GetPlayer(FIELDSLOT_RUNNER_FIRST + i)->character->actionState = 12;
  }
  // Leaves gRandGame so that its next float lies strictly between lo and hi. The draw is tried on
  // a copy, so the real generator is seeded but not yet advanced. The code under test must take
  // its deciding number as the first draw after this call.
  static void Injected(f32 lo, f32 hi) {
    for (u32 seed = 1; seed < 2000000; ++seed) {
      Rand_Seed(&gRandGame, seed);
      RandGen peek = gRandGame;
      const f32 r = Rand_Float(&peek);
      if (r > lo && r < hi) return;
    }
    FAIL() << "no seed";
  }
  // For a throw event, a is the base and b the motion id. The defaulted comparison lets a test
  // match the whole list at once, so an extra or missing event fails too.
  struct Posted {
    u8 code;
    u32 a, b;
    bool operator==(const Posted&) const = default;
  };
  // Static because Record is a plain callback with no fixture object to reach.
  static std::vector<Posted>& events() {
    static std::vector<Posted> e;
    return e;
  }

 private:
  static EventListener& listener() {
    static EventListener l;
    return l;
  }
  // Copies the fields out, so nothing depends on the message once the callback has returned.
  static void Record(const EventMessage* m) { events().push_back(Posted{m->code, m->a, m->b}); }
};

TEST_F(FielderThrowTest, ThrowSpeedByDistanceThrowerAndUrgency) {
  struct Case {
    const char* what;
    i32 slot;
    f32 distance;  // ft from first base along the line
    bool computer;
    f32 arm;
    u8 urgency;
    f32 scale;
    f32 speed;
  };
  const Case cases[] = {
      {"computer infielder, 40 ft", FIELDSLOT_SHORTSTOP, 40.0f, true, 1.0f, 4, 1.0f, 95.0f},
      {"computer infielder, 10 ft", FIELDSLOT_SHORTSTOP, 10.0f, true, 1.0f, 4, 1.0f, 75.0f},
      {"225 ft: t = 1", FIELDSLOT_LEFT_FIELD, 225.0f, true, 1.0f, 4, 1.0f, 115.0f},
      {"arm 0: x 0.85", FIELDSLOT_SHORTSTOP, 40.0f, true, 0.0f, 4, 1.0f, 95.0f * 0.85f},
      {"a person's side: tuning 1.0 replaces the arm", FIELDSLOT_SHORTSTOP, 40.0f, false, 0.0f, 4, 1.0f, 95.0f},
      {"urgency 3", FIELDSLOT_SHORTSTOP, 40.0f, true, 1.0f, 3, 1.0f, 95.0f * 0.9f},
      {"urgency 1", FIELDSLOT_SHORTSTOP, 40.0f, true, 1.0f, 1, 1.0f, 95.0f * 0.8f},
      {"scale", FIELDSLOT_SHORTSTOP, 40.0f, true, 1.0f, 4, 1.05f, 95.0f * 1.05f},
  };
  for (const Case& c : cases) {
    SetComputer(FieldingTeam, c.computer);
    // First base is taken at (89.375, 0.625). With the same y, the difference in x is the whole
    // distance: 40 ft puts the thrower at x = 49.375.
    Player* p = Fielder(c.slot, 89.375f - c.distance, 0.625f);
    // Must follow Fielder, which has just set the arm to 1.0.
    p->fielder->arm = c.arm;
    gAIState.throwUrgency = c.urgency;
    EXPECT_NEAR(Fielder_GetThrowSpeed(p, 1, 0, c.scale), c.speed, 1e-3f) << c.what;
  }
}

// The toss needs all its conditions together: the batter not out, still short of first, and fewer
// than two live runners. Each later case breaks one of them and gets the ordinary 95 back.
TEST_F(FielderThrowTest, ThePitcherTossesToFirstAt85) {
  struct Case {
    const char* what;
    f32 progress;
    i32 out, live;
    f32 speed;
  };
  const Case cases[] = {
      {"batter halfway", 0.5f, 0, 1, 85.0f},
      {"batter out", 0.5f, 1, 1, 95.0f},
      {"two live runners", 0.5f, 0, 2, 95.0f},
      {"batter past first", 1.5f, 0, 1, 95.0f},
  };
  for (const Case& c : cases) {
    Player* batter = Place(FIELDSLOT_BATTER);
    batter->runner->progress = c.progress;
    batter->runner->out = c.out;
    LiveRunners(c.live);
    // x = 49.375 is 40 ft from first, the distance at which the speed test above also expects 95.
    Player* p = Fielder(FIELDSLOT_PITCHER, 49.375f, 0.625f);
    EXPECT_NEAR(Fielder_GetThrowSpeed(p, 1, 0, 1.0f), c.speed, 1e-3f) << c.what;
  }
}

// A throw beyond the arm's range is cut to 0.7 of its length, then held to the range. A throw
// within range is left alone, so an aim of 180 ft ends up longer than one of 250 ft, which drops
// to 175.
TEST_F(FielderThrowTest, ALongAimIsPulledBackWithinTheArmsRange) {
  struct Case {
    f32 arm, aim, kept;
  };
  const Case cases[] = {
      {0.5f, 250.0f, 175.0f},  // range 185: 0.7 x 250
      {0.5f, 400.0f, 185.0f},  // 0.7 x 400 = 280, held to the range
      {0.5f, 180.0f, 180.0f},  // within range
      {1.0f, 250.0f, 175.0f},  // range 200: 0.7 x 250
  };
  for (const Case& c : cases) {
    Player* p = Fielder(FIELDSLOT_LEFT_FIELD, 0.0f, 0.0f);
    p->fielder->arm = c.arm;
    // The ball is away from the thrower, who stands at the origin, so the test shows that the
    // distance is measured from the ball.
    gBall.position = Vec3{10.0f, 20.0f, 6.0f};
    // (0.6, 0.8) has length 1, so c.aim is the exact flat distance from the ball. An aim of 250 is
    // offset by (150, 200) and should come back with length 175.
    Vec3 aim{10.0f + c.aim * 0.6f, 20.0f + c.aim * 0.8f, 3.0f};
    Fielder_LimitThrowRange(p, &aim);
    EXPECT_NEAR(std::hypot(aim.x - 10.0f, aim.y - 20.0f), c.kept, 1e-3f) << c.arm << " " << c.aim;
    // The height of the aim is not shortened with the flat distance.
    EXPECT_EQ(aim.z, 3.0f);
  }
  Player* p = Fielder(FIELDSLOT_LEFT_FIELD, 0.0f, 0.0f);
  p->fielder->arm = 0.5f;
  gBall.position = Vec3{0.0f, 0.0f, 6.0f};
  // The cases above check the length alone; this one runs along +x and so also shows that the aim
  // keeps its direction.
  Vec3 aim{250.0f, 0.0f, 3.0f};
  Fielder_LimitThrowRange(p, &aim);
  EXPECT_NEAR(aim.x, 175.0f, 1e-3f);
}

TEST_F(FielderThrowTest, MotionChoiceByActionDistanceAndDirection) {
  // The thrower stands at (0, 200) facing +x; targets lie d ft away at an
  // angle from his facing.
  CatchMotionEntry straightMiddle{};
  // The row has two forms: 1046 is the second and 1045 the first for a throw straight ahead. Which
  // one is used depends on urgency and, for a person's side, on the base thrown to.
  straightMiddle.throwRow = 5;
  CatchMotionEntry barehand{};
  // Row 42 has motion 493 straight ahead but an empty cell at 135 degrees, where the choice must
  // fall back to the standard row's 930.
  barehand.throwRow = 42;
  struct Case {
    const char* what;
    u16 action;
    f32 distance, degrees;
    i32 live;
    const CatchMotionEntry* entry;
    bool computer, left;
    u8 urgency, targetBase, chosenBase;
    u16 motion;
  };
  // Distance picks the band: standing and straight ahead, 10, 60 and 200 ft give 859, 925 and 819.
  // With nobody on, a standing throw turns easy (598, or 777 when long), but the dives keep their
  // own motions. A catch entry's row counts at 60 ft, while at 10 ft the short throw 859 wins over
  // it.
  const Case cases[] = {
      {"standing, 60 ft ahead", 227, 60.0f, 0.0f, 1, nullptr, true, false, 0, 0, 0, 925},
      {"standing, 10 ft", 227, 10.0f, 0.0f, 1, nullptr, true, false, 0, 0, 0, 859},
      {"standing, 200 ft", 227, 200.0f, 0.0f, 1, nullptr, true, false, 0, 0, 0, 819},
      {"standing, 60 ft at 45 degrees", 227, 60.0f, 45.0f, 1, nullptr, true, false, 0, 0, 0, 931},
      {"left-handed: the sides swap", 227, 60.0f, 45.0f, 1, nullptr, true, true, 0, 0, 0, 928},
      {"nobody on: easy", 227, 60.0f, 0.0f, 0, nullptr, true, false, 0, 0, 0, 598},
      {"nobody on: easy long", 227, 160.0f, 0.0f, 0, nullptr, true, false, 0, 0, 0, 777},
      {"on the run", 200, 100.0f, 0.0f, 1, nullptr, true, false, 0, 0, 0, 851},
      {"on the run, long", 200, 160.0f, 0.0f, 1, nullptr, true, false, 0, 0, 0, 843},
      {"short dive back: final even with nobody on", 209, 60.0f, 0.0f, 0, nullptr, true, false, 0, 0, 0, 873},
      {"long dive, from the knees", 141, 60.0f, 0.0f, 0, nullptr, true, false, 0, 0, 0, 1011},
      {"long dive, from the ground", 141, 130.0f, 0.0f, 1, nullptr, true, false, 0, 0, 0, 661},
      {"infield catch: second form", 150, 60.0f, 0.0f, 1, &straightMiddle, true, false, 0, 0, 0, 1046},
      {"second form empty: row k", 150, 60.0f, 45.0f, 1, &straightMiddle, true, false, 0, 0, 0, 1054},
      {"full urgency: row k", 150, 60.0f, 0.0f, 1, &straightMiddle, true, false, 4, 0, 0, 1045},
      {"a person's throw to another base: row k", 150, 60.0f, 0.0f, 1, &straightMiddle, false, false, 0, 1, 2, 1045},
      {"a person's throw to the chosen base", 150, 60.0f, 0.0f, 1, &straightMiddle, false, false, 0, 2, 2, 1046},
      {"infield catch under 15 ft", 150, 10.0f, 0.0f, 1, &straightMiddle, true, false, 0, 0, 0, 859},
      {"infield catch without a row", 150, 60.0f, 0.0f, 1, nullptr, true, false, 0, 0, 0, 925},
      {"barehand: empty cell, standard", 118, 60.0f, 135.0f, 1, &barehand, true, false, 0, 0, 0, 930},
      {"barehand", 118, 60.0f, 0.0f, 1, &barehand, true, false, 0, 0, 0, 493},
  };
  for (const Case& c : cases) {
    SetComputer(FieldingTeam, c.computer);
    LiveRunners(c.live);
    Player* p = Fielder(FIELDSLOT_SHORTSTOP, 0.0f, 200.0f, 0.0f, c.action);
    // Set on every pass, since the flag would otherwise carry over from the left-handed case.
    p->fielder->throwsLeft = c.left ? 1 : 0;
    p->fielder->catchEntry = c.entry;
    gAIState.throwUrgency = c.urgency;
    gAIState.chosenBase = c.chosenBase;
    // Matters in the two cases of a person's side: target 1 against chosen base 2 gives 1045,
    // while 2 against 2 gives 1046.
    gPlayState.throwTargetBase = c.targetBase;
    // As he faces +x, the angle from his facing is the plain polar angle around (0, 200): 60 ft at
    // 45 degrees is about (42.4, 242.4).
    const Vec3 target{c.distance * std::cos(c.degrees * kDeg), 200.0f + c.distance * std::sin(c.degrees * kDeg), 0.0f};
    EXPECT_EQ(Fielder_ChooseThrowMotion(p, target), c.motion) << c.what;
  }
}

TEST_F(FielderThrowTest, TheCatcherThrowsFromTheCrouch) {
  struct Case {
    u8 base;
    bool left;
    u16 motion;
  };
  // From the crouch he faces second, so third is on his left and first on his right. Being
  // left-handed swaps 569 and 571; second, straight ahead, has 570.
  const Case cases[] = {{3, false, 571}, {3, true, 569}, {2, false, 570}, {1, false, 569}, {1, true, 571}};
  // With nobody on, a standing fielder would get an easy throw; the crouch motions must be chosen
  // all the same.
  LiveRunners(0);
  for (const Case& c : cases) {
    Player* p = Fielder(FIELDSLOT_CATCHER, -0.5f, -0.5f, 45.0f, 131);
    p->fielder->throwsLeft = c.left;
    gPlayState.throwTargetBase = c.base;
    // The cast makes a failure print the base as a number, not as a character.
    EXPECT_EQ(Fielder_ChooseThrowMotion(p, kAIBasePoints[c.base]), c.motion) << int(c.base);
  }
}

TEST_F(FielderThrowTest, AThrowStartsTheThrowingState) {
  Player* p = Fielder(FIELDSLOT_SHORTSTOP, 90.0f, 150.0f, 90.0f, 227);
  // An empty entry has throwRow 0, and row 0 of the table holds only zeros, so the choice falls
  // through to the standard row. A non-null entry is needed to see that the throw clears it.
  static const CatchMotionEntry entry{};
  p->fielder->catchEntry = &entry;
  // Set first so that the change to -1 below shows the throw giving up his claim on the ball.
  gPlayState.ballFielder = FIELDSLOT_SHORTSTOP;
  Fielder_ThrowToBase(p, 2, 1);
  // Second lies straight behind him (class 4): the standard row's 927.
  EXPECT_EQ(events(), (std::vector<Posted>{{EVT_THROW_TO_BASE, 2, 927}}));
  EXPECT_EQ(p->character->actionState, 5);
  EXPECT_EQ(p->fielder->task, 7);
  EXPECT_EQ(p->fielder->catchEntry, nullptr);
  EXPECT_EQ(p->fielder->framesToRelease, -1);
  EXPECT_EQ(gPlayState.throwTargetBase, 2);
  EXPECT_EQ(gPlayState.relayAim, 1);
  EXPECT_EQ(gPlayState.ballFielder, -1);
  // From (90, 150) second lies due -y, a heading of -90 degrees. He faces +90, so the turn is half
  // a circle.
  EXPECT_NEAR(p->fielder->throwTurn[1], -90.0f * kDeg, 1e-5f);
  // Half a turn may come out as +180 or -180 degrees, so the sign is left open.
  EXPECT_NEAR(std::fabs(p->fielder->throwTurn[2]), 180.0f * kDeg, 1e-5f);
}

TEST_F(FielderThrowTest, TheCatchersStealThrowMakesThePitcherDuck) {
  // He stands on the line from home to second, in the way of the throw.
  Player* pitcher = Fielder(FIELDSLOT_PITCHER, 42.78f, 42.78f);
  Player* runner = Place(FIELDSLOT_RUNNER_FIRST);
  MarkStealing(runner);
  Player* c = Fielder(FIELDSLOT_CATCHER, -0.5f, -0.5f, 45.0f, 227);
  Fielder_ThrowToBase(c, 2, 0);
  EXPECT_EQ(pitcher->character->actionState, 12);
  EXPECT_EQ(gPlayState.relayAim, 0);
}

TEST_F(FielderThrowTest, AMotionHoldingItsReleaseIsKeptAndReleasesTheBall) {
  // Sets up the release event (33) on motion 1045, which the rest of the test relies on, so it
  // must be alive for the whole test.
  OneMotionPhase phase(1045, 33);  // the release event
  ASSERT_TRUE(phase.ok());
  Player* p = Place(FIELDSLOT_SHORTSTOP);
  // This test plays and advances a motion, so the player gets a newly created figure. The link
  // must run both ways: player to figure and figure to owner.
  p->character = CharTest_Create(12, 0, 0);
  p->character->owner = p;
  p->team = FieldingTeam;
  p->fieldSlot = FIELDSLOT_SHORTSTOP;
  p->fielder->arm = 1.0f;
  const f32 at[3] = {90.0f, 150.0f, 0.0f};
  Char_Teleport(p->character, at);
  Char_PlayMotion(p->character, 1045, 0, 1.0f);
  // Guards the premise: the release must still lie ahead. Otherwise the throw would have no reason
  // to keep the motion, and the test would prove nothing.
  ASSERT_GT(Char_GetTimeToAnimEvent(p->character, 33, 1.0f / 60.0f), 0.0f);
  Fielder_ThrowToBase(p, 2, 0);
  EXPECT_EQ(events(), (std::vector<Posted>{{EVT_THROW_TO_BASE, 2, 1045}})) << "the current motion goes on";
  EXPECT_EQ(p->character->motionId, 1045);
  // At the release the ball leaves his hand toward second.
  gBall.holder = p;
  // Holder and player must point at each other before the release, which takes the ball from both
  // sides.
  p->ball = &gBall;
  Ball_SetState(&gBall, BALL_STATE_HELD);
  gBall.position = Vec3{90.0f, 150.0f, 5.0f};
  Char_SetAnimTime(p->character, 0.49f);
  Fielder_UpdateThrowing(p);
  EXPECT_EQ(p->ball, nullptr);
  EXPECT_EQ(gBall.state, BALL_STATE_IN_FLIGHT);
  EXPECT_EQ(gGame.requestedPlayState, PLAYSTATE_THROW);
  // The throw point is taken from where the ball leaves, here the same x and y as the thrower.
  EXPECT_EQ(gPlayState.throwPoint[0], 90.0f);
  EXPECT_EQ(gPlayState.throwPoint[1], 150.0f);
  // Second is at y = 90 and the ball starts at y = 150, so it must travel toward -y.
  EXPECT_LT(gBall.velocity.y, 0.0f);
}

// A relay throw of 100 ft or more aims at the cut-off man of its base; a
// thrower who holds the cut-off role himself throws to the base. (Aimed at
// his own feet, the second baseman's throw from right-centre fell back into
// his glove and he stood holding it for good.)
TEST_F(FielderThrowTest, ARelayThrowAimsAtTheCutoffManNeverAtTheThrowerHimself) {
  Player* thrower = Fielder(FIELDSLOT_SECOND_BASE, 180.0f, 143.0f, 0.0f, 227);
  Player* shortstop = Fielder(FIELDSLOT_SHORTSTOP, 130.0f, 70.0f, 0.0f, 227);
  struct Case {
    const char* what;
    Player* cutoff;
    f32 minFromThrower, maxFromThrower;  // ft to the throw's target
    u8 relayAim;
  };
  // The offset is (-50, -73), about 88.5 ft.
  const f32 toShortstop = std::hypot(130.0f - 180.0f, 70.0f - 143.0f);
  // In the second case the target must be first base, about 169 ft away, well inside 120 to 200. A
  // throw at his own feet would give a distance near 0 and fail the lower bound. The relay flag
  // must also drop to 0, since the throw no longer goes to a cut-off man.
  const Case cases[] = {
      {"the shortstop is the cut-off man", shortstop, toShortstop - 0.01f, toShortstop + 0.01f, 1},
      {"the thrower holds the cut-off role", thrower, 120.0f, 200.0f, 0},
  };
  for (const Case& c : cases) {
    // Clears the role given in the pass before, so that only this case's man holds it.
    PlayBase_ClearModeAssignees();
    PlayBase_AssignMode(c.cutoff, PLAYBASE_MODE_CUTOFF + 1);
    // The cut-off spot is put where the man stands, which makes the expected target exact.
    for (i32 k = 0; k < 3; ++k) c.cutoff->cutoffSpot[k] = c.cutoff->character->position[k];
    gPlayState.throwTargetBase = 1;
    // Set again for each case, because a release may turn it to 0.
    gPlayState.relayAim = 1;
    gBall.holder = thrower;
    thrower->ball = &gBall;
    Ball_SetState(&gBall, BALL_STATE_HELD);
    gBall.position = Vec3{180.0f, 143.0f, 5.0f};
    Fielder_ReleaseThrow(thrower, PLAYSTATE_THROW, 100.0f);
    const f32 d = std::hypot(gPlayState.throwTarget[0] - 180.0f, gPlayState.throwTarget[1] - 143.0f);
    EXPECT_GE(d, c.minFromThrower) << c.what;
    EXPECT_LE(d, c.maxFromThrower) << c.what;
    EXPECT_EQ(gPlayState.relayAim, c.relayAim) << c.what;
    EXPECT_EQ(gBall.state, BALL_STATE_IN_FLIGHT) << c.what;
  }
  // Roles live outside the fixture object, so they are cleared before the next test.
  PlayBase_ClearModeAssignees();
}

TEST_F(FielderThrowTest, TheStealThrowNeverHelpsTheWrongSide) {
  // The runner from first is safe when his jump beats the pitch (p > 1)
  // and out when it came a second late (p = 0).
  // Standing, he counts as running 20 ft/s: an out runner's time t gives
  // the divisor t - 0.55; the clamp to 0.75-1.33 v takes a quotient at or
  // below zero (a runner all but there) to 0.75 v, so his throw stays v;
  // just above zero the quotient is large and clamps to 1.33 v.
  struct Case {
    const char* what;
    f32 stealClock;
    f32 fromSecond;  // ft from second base along the path
    bool safe;
    f32 ratio;       // the steal throw over the plain one; 0 unchecked
  };
  // At 20 ft/s, 2 ft takes 0.1 s, giving a divisor of 0.1 - 0.55 = -0.45, and the throw stays v.
  // 11.4 ft takes 0.57 s, giving 0.02, and the huge quotient clamps to 1.33 v. A clock of 0 or 1.5
  // puts the chance above 1 or at 0, so the outcome does not hang on the random number and no seed
  // is needed.
  const Case cases[] = {
      {"safe, far", 0.0f, 60.0f, true, 0.0f},
      {"out, far", 1.5f, 60.0f, false, 0.0f},
      {"out, at the bag (divisor -0.45)", 1.5f, 2.0f, false, 1.0f},
      {"out, 11.4 ft short (divisor 0.02)", 1.5f, 11.4f, false, 1.33f},
      {"safe, at the bag", 0.0f, 2.0f, true, 0.0f},
  };
  for (const Case& c : cases) {
    Player* catcher = Fielder(FIELDSLOT_CATCHER, -0.5f, -0.5f, 45.0f, 227);
    catcher->fielder->arm = 0.0f;
    catcher->ball = &gBall;
    gBall.position = Vec3{-0.5f, -0.5f, 5.0f};
    Player* runner = Place(FIELDSLOT_RUNNER_FIRST);
    runner->runner->speedRating = 1.0f;
    runner->runner->stealClock = c.stealClock;
    runner->character->position[0] = 90.0f;
    runner->character->position[1] = 90.0f - c.fromSecond;
    MarkStealing(runner);
    FieldingTeam->deliveryTime = 0.0f;
    // A third argument of 1 leaves the steal out and gives the plain speed to compare with; 0
    // below brings it in.
    const f32 plain = Fielder_GetThrowSpeed(catcher, 2, 1, 1.0f);
    // Reset after the plain call, so the count covers the steal throw alone.
    gGame.drawCount = 0;
    const f32 steal = Fielder_GetThrowSpeed(catcher, 2, 0, 1.0f);
    // Exactly one logged draw is allowed, with this file tag and line number; a further draw would
    // shift the random sequence for whatever draws next.
    EXPECT_EQ(gGame.drawCount, 1) << c.what;
    EXPECT_STREQ(gGame.drawFile[0], "Fielder");
    EXPECT_EQ(gGame.drawLine[0], 4076);
    // A safe runner must not meet a faster throw than the plain one, nor an out runner a slower
    // one. Equality is allowed, as for the out runner at the bag.
    if (c.safe) {
      EXPECT_LE(steal, plain) << c.what;
    } else {
      EXPECT_GE(steal, plain) << c.what;
    }
    if (c.ratio > 0.0f) {
      EXPECT_NEAR(steal, c.ratio * plain, 1e-3f) << c.what;
    }
    EXPECT_GE(steal, 0.75f * plain) << c.what;
    EXPECT_LE(steal, 1.33f * plain + 1e-3f) << c.what;
  }
}

TEST_F(FielderThrowTest, StealSuccessDrawAgainstItsChance) {
  // p = (0.2 + 0.5 x 0.5) x 0.8 (lead 0) x 1.3 (a quick jump) x 1.2 (no
  // pitch speed) x 1.4 (catcher's arm 0) = 0.78624 with the computer
  // batting.
  Fielder(FIELDSLOT_CATCHER, -0.5f, -0.5f)->fielder->arm = 0.0f;
  Player* runner = Place(FIELDSLOT_RUNNER_FIRST);
  runner->runner->speedRating = 0.5f;
  for (bool safe : {true, false}) {
    // The two windows lie just either side of 0.78624, so a small change in any factor flips a
    // result. A draw below the chance means safe.
    safe ? Injected(0.77f, 0.786f) : Injected(0.7863f, 0.80f);
    EXPECT_EQ(Fielder_DrawStealSuccess(runner), safe);
  }
  FieldingTeam->pitchOut = 1;  // x 0.4: 0.3145
  // A draw of 0.32 to 0.4 would be safe against 0.786, so being out here shows that the pitch-out
  // lowered the chance.
  Injected(0.32f, 0.4f);
  EXPECT_FALSE(Fielder_DrawStealSuccess(runner));
  FieldingTeam->pitchOut = 0;
}

TEST_F(FielderThrowTest, TheReceiversGlovePointTurnsTowardTheBall) {
  i32 count = 0;
  CatchMotionEntry* table = Fielder_GetCatchTable(CATCH_TABLE_CATCHER_ZONES, &count);
  ASSERT_EQ(count, 16);
  // The point is forward, sideways and up from the receiver. Facing -y from (88.25, 88.25), 1
  // forward gives y = 87.25, and 0.5 sideways gives x = 88.75, or 87.75 when the left-handed flag
  // mirrors it.
  table[3].bonePoint[0] = 1.0f;
  table[3].bonePoint[1] = 0.5f;
  table[3].bonePoint[2] = 3.0f;
  // The receiver covers second from approach 0: his spot at the bag is
  // (88.25, 88.25), wherever he stands.
  Player* r = Fielder(FIELDSLOT_SECOND_BASE, 80.0f, 70.0f);
  r->fielder->mode = 6;
  r->fielder->coverBase = 2;
  r->fielder->coverApproach = 0;
  // The x matches his spot at the bag, so the direction to the ball is exactly -y and the expected
  // values need no rounding.
  gBall.position = Vec3{88.25f, 0.0f, 5.0f};  // straight toward -y
  gPlayState.throwTargetBase = 2;
  struct Case {
    bool left;
    i32 kind, entry;
    Vec3 out;
  };
  const Case cases[] = {
      {false, 1, 3, {88.75f, 87.25f, 3.0f}},
      {true, 1, 3, {87.75f, 87.25f, 3.0f}},
      {false, 1, 16, {90.0f, 90.0f, 3.0f}},  // outside the table: the base point 3 ft up
      {false, 0, 10, {90.0f, 90.0f, 3.0f}},
  };
  for (const Case& c : cases) {
    r->fielder->throwsLeft = c.left;
    Vec3 out{};
    Fielder_GetReceiverGlovePoint(r, c.kind, c.entry, &out);
    EXPECT_NEAR(out.x, c.out.x, 1e-4f) << c.entry << c.left;
    EXPECT_NEAR(out.y, c.out.y, 1e-4f) << c.entry << c.left;
    EXPECT_NEAR(out.z, c.out.z, 1e-4f) << c.entry << c.left;
  }
  // The table is shared, not a copy, so the edited entry is put back to zeros for later tests.
  table[3].bonePoint[0] = table[3].bonePoint[1] = table[3].bonePoint[2] = 0.0f;
}

TEST_F(FielderThrowTest, TheThrowTableHasItsNamedRows) {
  EXPECT_EQ(kThrowMotions[THROW_ROW_STANDARD][0], 925);
  EXPECT_EQ(kThrowMotions[THROW_ROW_EASY_LONG][7], 780);
  EXPECT_EQ(kThrowMotions[THROW_ROW_DIVE_BACK][0], 873);
  EXPECT_EQ(kThrowMotions[42][0], 493);
  // Row 0 must stay empty: a catch entry whose throwRow is 0 depends on it to reach the standard
  // motions.
  for (i32 c = 0; c < 8; ++c) EXPECT_EQ(kThrowMotions[0][c], 0);
  // Every motion id lies in the body bank.
  for (i32 row = 0; row < THROW_ROWS; ++row)
    for (i32 c = 0; c < 8; ++c) EXPECT_LT(kThrowMotions[row][c], ANIM_BODY_MOTION_COUNT) << row << " " << c;
}

}  // namespace
