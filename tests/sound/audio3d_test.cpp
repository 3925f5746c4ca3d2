// Positional sound: the fall of a source's volume with distance, slow
// motion's single whoosh, the delayed queue's order, the 24 source records
// and the listener heard again after a game start.
#include <algorithm>
#include <cmath>

#include "route_fixture.h"

namespace {

using soundtest::RouteTest;

// Drives positional sound through its direct calls and through posted events, then reads back the
// effect numbers that were played. Clear empties that record between steps, so each check sees
// only what followed it. The source records and the listener's position belong to one shared
// environment, while queued sounds wait on the game clock until an update finds them due.
class Audio3dTest : public RouteTest {};

// Beyond the minimum the gain is 2 to the power (min - r) / min, with r the distance held to the
// maximum. At 50 with min 10 and max 40, r is 40 and the gain 2^-3 = 0.125. The real distance is
// compared with the minimum before r is held, so 20 with min 30 and max 10 gives 1, but 50 gives
// 2^(20/30).
TEST_F(Audio3dTest, TheGainHalvesEveryMinDistanceBeyondItDownToTheMax) {
  struct Case {
    f32 distance, minD, maxD, gain;
  };
  const Case cases[] = {
      {20.0f, 10.0f, 10.0f, 1.0f},                      // r is held to max = min
      {20.0f, 10.0f, 40.0f, 0.5f},
      {50.0f, 10.0f, 40.0f, 0.125f},                    // held to 40
      {5.0f, 10.0f, 40.0f, 1.0f},                       // within min
      {20.0f, 30.0f, 10.0f, 1.0f},                      // within min 30
      {50.0f, 30.0f, 10.0f, std::pow(2.0f, 20.0f / 30.0f)},  // above 1: the effects player clamps it
  };
  Ps2AudioEnv* env = Audio3d_GetEnv();
  // Away from the origin, so that a distance not measured from the listener would give wrong
  // gains.
  env->listener.position = Vec3{1.0f, 2.0f, 3.0f};
  for (const Case& c : cases) {
    Ps2AudioSrc src;
    src.minDistance = c.minD;
    src.maxDistance = c.maxD;
    EXPECT_FLOAT_EQ(Audio3d_Attenuation(&src, Vec3{1.0f + c.distance, 2.0f, 3.0f}), c.gain)
        << c.distance << " " << c.minD << " " << c.maxD;
  }
}

TEST_F(Audio3dTest, SlowMotionEnteredTwicePlaysItsSoundOnce) {
  Audio3d_Register();
  Event_Post(EVT_SLOMO_START, 0, 0);
  Event_Post(EVT_SLOMO_START, 0, 0);
  EXPECT_EQ(Effects(), (std::vector<std::string>{"51"}));
  Event_Post(EVT_SLOMO_END, 0, 0);
  // Drops whatever the end event may have played, leaving only the second start to be checked.
  Clear();
  Event_Post(EVT_SLOMO_START, 0, 0);
  EXPECT_EQ(Effects(), (std::vector<std::string>{"51"})) << "again after leaving";
}

// A played entry is removed and the later ones move up, but the pass goes on to the next index. In
// [13, 11, 14], 11 plays at index 1, 14 moves into index 1 and the pass is already at index 2, so
// 14 waits.
TEST_F(Audio3dTest, DueSoundsPlayInQueueOrderAndAnEntryMovedUpWaitsAnUpdate) {
  Audio3d_QueueSound(11, 0.1f);
  Audio3d_QueueSound(13, 5.0f);
  Audio3d_QueueSound(14, 0.2f);
  gGame.clock = 1.0f;
  Audio3d_Update();
  EXPECT_EQ(Effects(), (std::vector<std::string>{"11", "14"})) << "due ones in order, without a volume call";
  Clear();
  Audio3d_QueueSound(11, 0.1f);
  Audio3d_QueueSound(14, 0.1f);  // [13, 11, 14]
  gGame.clock = 2.0f;
  Audio3d_Update();
  EXPECT_EQ(Effects(), (std::vector<std::string>{"11"})) << "14 moved into 11's place";
  Clear();
  Audio3d_Update();
  EXPECT_EQ(Effects(), (std::vector<std::string>{"14"}));
  // 13 is not due until later and still holds a place, so twelve entries compete for ten. Each one
  // too many pushes out the oldest.
  for (i32 i = 0; i < 11; ++i) Audio3d_QueueSound(20 + i, 100.0f);
  EXPECT_EQ(Audio3d_GetDroppedCount(), 2) << "13 and the first of the eleven";
}

TEST_F(Audio3dTest, TheTwentyFifthSourceTakesAFreedRecordAndNoneFreePlaysNothing) {
  Ps2AudioEnv* env = Audio3d_GetEnv();
  for (i32 i = 0; i < AUDIO3D_SOURCES; ++i) ASSERT_EQ(env->PlayAt(23, Vec3{}, Vec3{}), 1) << i;
  EXPECT_EQ(env->handedOut, AUDIO3D_SOURCES);
  Clear();
  EXPECT_EQ(env->PlayAt(23, Vec3{}, Vec3{}), 0) << "all 24 still sound";
  EXPECT_TRUE(Effects().empty());
  // Nothing is patched here, so the sounds end at once and their
  // completions free the records' voices.
  for (int i = 0; i < 4; ++i) {
    SOUND_ServerAdvance(nullptr);
    Audio_Update(AUDIO_STEP_SECONDS);
  }
  EXPECT_EQ(env->sources[5].voice, -1);
  i32 freed = -1;
  // Counting down leaves the lowest free index in freed, the record a search from the start would
  // take first.
  for (i32 i = AUDIO3D_SOURCES - 1; i >= 0; --i)
    if (env->sources[i].voice == -1 && env->sources[i].useCount == 0) freed = i;
  ASSERT_GE(freed, 0);
  EXPECT_EQ(env->PlayAt(23, Vec3{}, Vec3{}), 1);
  EXPECT_NE(env->sources[freed].voice, -1) << "the first freed record was taken";
  // Taking over a freed record does not raise the count of records handed out.
  EXPECT_EQ(env->handedOut, AUDIO3D_SOURCES);
  // A source that is not one of the environment's own records is refused.
  Ps2AudioSrc outside;
  EXPECT_EQ(env->ReleaseSource(&outside), 0);
}

TEST_F(Audio3dTest, AfterAGameStartTheBatAtContactSoundsFromTheBatter) {
  Audio3d_Register();  // at the title
  // The order matters: this removes the listener registered above, and Audio_RegisterDirector has
  // to bring it back for the knock to be heard.
  Event_Init();        // the game's initialisation empties the bus
  Audio_RegisterDirector();
  Player* batter = Put(&batting_, 4, FIELDSLOT_BATTER);
  batter->character->position[0] = 1.0f;
  Clear();
  Event_Post(EVT_BAT_CONTACT, 12, 0);
  const std::vector<std::string> fx = Effects();
  EXPECT_EQ(std::count(fx.begin(), fx.end(), "46"), 1) << "the positioned knock, besides the bat sounds";
  const i32 listeners = Event_GetListenerCount();
  Audio_RegisterDirector();
  // The second call adds one listener, not two, so the positioned one was not added again.
  EXPECT_EQ(Event_GetListenerCount(), listeners + 1) << "the positioned listener is never listed twice";
}

TEST_F(Audio3dTest, TheUmpiresCallsSoundFromNearHomePlate) {
  Audio3d_Register();
  Ps2AudioEnv* env = Audio3d_GetEnv();
  Event_Post(EVT_STRIKE, 0, 1);
  Event_Post(EVT_BALL, 0, 0);
  Event_Post(EVT_BALL_CALL, 1, 0);
  Event_Post(EVT_BALL_CALL, 0, 0);
  std::vector<std::string> fx = Effects();
  // Keeps only the effect number, cutting each entry at its '@'; an entry without one stays whole.
  for (std::string& e : fx) e = e.substr(0, e.find('@'));
  EXPECT_EQ(fx, (std::vector<std::string>{"54", "53", "52"}));
  // The first record keeps its position and distances after its release, so they can still be read
  // here.
  EXPECT_EQ(env->sources[0].position.y, -3.0f);
  EXPECT_EQ(env->sources[0].position.z, 4.0f);
  EXPECT_EQ(env->sources[0].minDistance, 10.0f);
  EXPECT_EQ(env->sources[0].useCount, 0) << "released once played";
}

}  // namespace
