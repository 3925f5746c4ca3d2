// Scripted at-bats over riverside, driven by the game step with the
// stand-ins around it: a pitch launched to the middle of the zone meets a
// frozen swing whose bat point it crosses; the batted ball flies and the ballpark
// calls it. Each script run twice gives the same digest.
#include "coll_fixture.h"
#include "game/ball_launch.h"
#include "play/batter.h"
#include "game/game_local.h"
#include "park_fixture.h"
#include "platform/kit/kit_objects.h"
#include "render/stadium.h"

namespace {

struct Script {
  const char* what;
  f32 power;   // the batter's swing power
  i32 frame;   // the swing frame held while the pitch comes
  f32 up;      // ft above the bat point the pitch crosses (z' = up / 1.6)
  f32 batZ = 0.0f;  // the bat point's height (ft); 0: the zone's middle
};

struct Outcome {
  u8 state = 0;            // the play state the ballpark's call led to
  i32 contactStep = -1;    // the step of EVT_BAT_HIT
  i32 announcedStep = -1;  // the step EVT_BAT_CONTACT reached the listeners
  Vec3 afterLaunch{};      // the ball at the end of the contact step and the next
  Vec3 afterFirstFlight{};
  u32 contactA = 0, contactB = 0;
  u32 digest = 0;
};

}  // namespace

class AtBatTest : public CollTest {
 protected:
  void SetUp() override {
    CollTest::SetUp();
    world_ = ParkFixture_MakeWorld("riverside");
    ASSERT_NE(world_, nullptr);
    Stadium_InitWorldFrom(world_);
    // No ballpark database: the standard park's fence sectors.
    Coll_BuildFenceZones(0);
    // Each run starts from the same game.
    game_ = gGame;
    teams_[0] = *Team_Get(0);
    teams_[1] = *Team_Get(1);
  }
  void TearDown() override {
    Stadium_InitWorldFrom(nullptr);
    Kit_WorldDestroy(world_);
    CollTest::TearDown();
  }

  // The game from the pitch's release to the ballpark's call (or 12 s).
  Outcome Run(const Script& s) {
    Outcome out;
    gGame = game_;
    *Team_Get(0) = teams_[0];
    *Team_Get(1) = teams_[1];
    Game_ResetPlayStateFlags();
    CharTest_ResetAll();
    FieldSlot_ClearAll();
    ResetBall();
      posted().clear();
    Game_SeedRandom(2024);
    gGame.stepCounter = 0;
    gGame.clock = 0.0f;
    gGame.strikes = gGame.balls = gGame.outs = 0;
    gGame.pitchSpeed = 0.0f;
    gPlayState = PlayState{};
    gPlayState.ballFielder = -1;
    Team_GetControl(BattingTeam)->bytes[TEAMCONTROL_CONTROL] = 1;  // batting level 1
    FieldingTeam->pitching.beanBall = 0;
    EnterState(PLAYSTATE_RELEASED, PLAYSTATE_DELIVERY);
    Player* b = Batter(7, 82, s.frame);
    SetSwingPower(b, s.power);
    const Vec3 bat{0.4f, 0.4f, s.batZ > 0.0f ? s.batZ : ZoneMiddle()};
    b->batter->aimPoint[0] = bat.x;
    b->batter->aimPoint[1] = bat.y;
    b->batter->aimPoint[2] = bat.z;
    // The pitch from the mound at 130 ft/s, aimed at the bat point (raised
    // by the script's offset in units of the batter's contact size) in the
    // plate's plane.
    Batter_UpdateContactSize(b->batter);
    const f32 up = s.up * b->batter->contactSize;
    gBall = Ball{};
    Ball_Reset(&gBall);
    Ball_LaunchPitch(&gBall, Vec3{0.0f, 0.0f, 1.0f}, Vec3{40.0f, 40.0f, 6.0f}, Vec3{bat.x, bat.y, bat.z + up},
                     130.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    for (int step = 0; step < 720; ++step) {
      // The swing holds its frame (the figure's step counts one more).
      b->character->framesInState = s.frame - 1;
      b->character->timeInState = static_cast<f32>(s.frame - 1) / 60.0f;
      const size_t before = posted().size();
      const i32 now = gGame.stepCounter;
      Game_Step(0, APPDIR_MODE_GAME, 1.0f / 60.0f);
      for (size_t i = before; i < posted().size(); ++i) {
        const Event& e = posted()[i];
        if (e.code == EVT_BAT_HIT) out.contactStep = now;
        if (e.code == EVT_BAT_CONTACT) {
          out.announcedStep = now;
          out.contactA = e.a;
          out.contactB = e.b;
        }
      }
      if (out.contactStep == now) out.afterLaunch = gBall.position;
      if (out.contactStep >= 0 && out.contactStep + 1 == now) out.afterFirstFlight = gBall.position;
      const u8 st = gGame.playState;
      if (st == PLAYSTATE_LANDED_FAIR || st == PLAYSTATE_FOUL || st == PLAYSTATE_HOME_RUN ||
          st == PLAYSTATE_GROUND_RULE_DOUBLE) {
        out.state = st;
        break;
      }
    }
    out.digest = Game_ComputeDigest();
    return out;
  }
  static const Event* Call() { return Find(EVT_BALL_CALL); }

  KitWorld* world_ = nullptr;
  GameBlock game_{};
  GameTeam teams_[2]{};
};

TEST_F(AtBatTest, AFlyToTheOutfieldLandsFair) {
  const Script s{"fly", 140.0f, 9, 0.3f * 1.6f};
  const Outcome a = Run(s);
  ASSERT_GE(a.contactStep, 0);
  EXPECT_EQ(a.announcedStep, a.contactStep + 1) << "EVT_BAT_CONTACT through the delayed events";
  EXPECT_TRUE(a.contactA == HIT_TYPE_FLY_DEEP || a.contactA == HIT_TYPE_FLY_SHALLOW) << a.contactA;
  EXPECT_GE(a.contactB, 2u) << "a landing zone in fair ground";
  EXPECT_LE(a.contactB, 65u) << "inside the fences";
  EXPECT_EQ(a.state, PLAYSTATE_LANDED_FAIR);
  ASSERT_NE(Call(), nullptr);
  EXPECT_EQ(Call()->a, 0u) << "called fair";
  EXPECT_GE(Posted(EVT_BALL_ON_GROUND), 1);
  const f32 r = std::sqrt(gBall.position.x * gBall.position.x + gBall.position.y * gBall.position.y);
  EXPECT_GT(r, 150.0f) << "into the outfield";
  const Outcome again = Run(s);
  EXPECT_EQ(again.digest, a.digest);
  EXPECT_EQ(again.contactStep, a.contactStep);
}

TEST_F(AtBatTest, AHigherHarderLaunchIsAHomeRun) {
  // Harder and a little higher than the fly: over the fence onto the
  // home-run surface.
  const Script s{"home run", 170.0f, 9, 0.35f * 1.6f};
  const Outcome a = Run(s);
  ASSERT_GE(a.contactStep, 0);
  EXPECT_EQ(a.state, PLAYSTATE_HOME_RUN);
  ASSERT_NE(Call(), nullptr);
  EXPECT_EQ(Call()->a, 2u) << "called a home run";
  EXPECT_EQ(Run(s).digest, a.digest);
}

TEST_F(AtBatTest, APulledBallIsFoulAndAStrike) {
  const Script s{"foul", 140.0f, 14, 0.1f * 1.6f};
  const Outcome a = Run(s);
  ASSERT_GE(a.contactStep, 0);
  EXPECT_GT(gBall.launchHeading, 90.0f * kDeg) << "pulled past the third-base line";
  EXPECT_EQ(a.state, PLAYSTATE_FOUL);
  EXPECT_EQ(gGame.strikes, 1);
  ASSERT_NE(Call(), nullptr);
  EXPECT_EQ(Call()->a, 1u) << "called foul";
  EXPECT_EQ(Run(s).digest, a.digest);
}

// A low pitch hit on the rise: in the step of the contact the ball has not
// flown yet, so the ballpark does not bounce it off the ground behind the
// contact point. It climbs from the contact point and lands where its path,
// predicted at the launch, said it would. (Bounced down at the launch, it
// came up off the plate on a short hop while the path and the fielders
// running to it had a high fly: games 35 and 597 never ended.)
TEST_F(AtBatTest, ALowBallHitOnTheRiseLandsWhereItsPathSays) {
  const Script s{"low fly", 140.0f, 9, 0.2f * 1.6f, 0.4f};
  const Outcome a = Run(s);
  ASSERT_GE(a.contactStep, 0);
  const Vec3 contact = gBall.contactPoint;
  ASSERT_LT(contact.z, gBall.exitSpeed * std::sin(gBall.launchElevation) / 60.0f)
      << "the contact lies lower than one step of the launch's climb";
  EXPECT_NEAR(a.afterLaunch.x, contact.x, 1e-4f) << "still at the contact point";
  EXPECT_NEAR(a.afterLaunch.y, contact.y, 1e-4f);
  EXPECT_NEAR(a.afterLaunch.z, contact.z, 1e-4f);
  EXPECT_GT(a.afterFirstFlight.z, contact.z) << "climbing";
  ASSERT_EQ(a.state, PLAYSTATE_LANDED_FAIR);
  const BallEvent& landing = gBallEvents[BALL_EVENT_LANDING];
  ASSERT_EQ(landing.state, static_cast<u32>(BALL_EVENT_EXACT));
  EXPECT_NEAR(gBall.position.x, landing.point.x, 1.0f);
  EXPECT_NEAR(gBall.position.y, landing.point.y, 1.0f);
  EXPECT_GT(std::sqrt(gBall.position.x * gBall.position.x + gBall.position.y * gBall.position.y), 60.0f)
      << "over the infield's front";
}
