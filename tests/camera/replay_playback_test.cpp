// The replay modes' playback: the frame pair, the instant replay's speed
// buttons, a looped motion across its wrap, the previous-motion search,
// the recorded camera's cuts, the particle bursts when scrubbing back, and
// the ball path's contact and catch fixes.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "camera/replay_camera.h"
#include "camera/replay_fixture.h"
#include "render/scene.h"

namespace {

constexpr f32 kFoot = 1.0f / 64.0f;  // a packed position's step
constexpr f32 kDeg = 0.017453292f;

using PlaybackTest = ReplayTest;

TEST_F(PlaybackTest, TheFramePairIsTheFrameAtAWholePositionAndTheNextOneBetween) {
  FillRing(1600);  // the ring holds frames 100 to 1599
  ASSERT_EQ(gReplayPlayback.firstFrame, 100);
  struct Case {
    f32 position;
    i32 a, b;
    f32 t;
  };
  const Case cases[] = {{100.0f, 100, 100, 0.0f}, {100.25f, 100, 101, 0.25f}, {1499.5f, 1499, 1500, 0.5f},
                        {1599.0f, 1599, 1599, 0.0f}};
  for (const Case& c : cases) {
    gReplayPlayback.position = c.position;
    const ReplayFrame *a, *b;
    f32 t;
    Replay_GetFramePair(&a, &b, &t);
    EXPECT_EQ(a->frameNumber, c.a) << c.position;
    EXPECT_EQ(b->frameNumber, c.b) << c.position;
    EXPECT_FLOAT_EQ(t, c.t) << c.position;
  }
  // A seek is held to the ring: not before its first frame (those are
  // overwritten), not past its last.
  Replay_SetPlaybackPosition(-20.0f);
  EXPECT_FLOAT_EQ(gReplayPlayback.position, 100.0f);
  Replay_SetPlaybackPosition(2000.0f);
  EXPECT_FLOAT_EQ(gReplayPlayback.position, 1599.0f);
}

TEST_F(PlaybackTest, TheSpeedButtonsPlayRewindAndSnap) {
  FillRing(300);
  struct Case {
    const char* what;
    f32 start;
    u8 autoPlay;
    std::vector<int> held, pressed;
    int steps;
    f32 want;
    u8 wantAutoPlay;
  };
  const Case cases[] = {
      {"12 and 14: 0.16 a step", 50.0f, 0, {12, 14}, {}, 5, 50.8f, 0},
      {"14 alone: a frame a step", 50.0f, 1, {14}, {}, 3, 53.0f, 0},
      {"12 alone: back a frame a step", 50.5f, 0, {12}, {}, 2, 48.5f, 0},
      {"12 stops at the first frame", 1.5f, 0, {12}, {}, 4, 0.0f, 0},
      {"14 stops at the last frame", 298.5f, 0, {14}, {}, 4, 299.0f, 0},
      {"9 snaps to a whole frame and plays on", 40.6f, 0, {}, {9}, 1, 41.0f, 1},
      {"auto-play plays on", 40.0f, 1, {}, {}, 3, 43.0f, 1},
      {"9 again stops it", 40.0f, 1, {}, {9}, 1, 40.0f, 0},
      {"nothing held: still", 40.3f, 0, {}, {}, 3, 40.3f, 0},
  };
  for (const Case& c : cases) {
    gReplayPlayback.position = c.start;
    gReplayPlayback.autoPlay = c.autoPlay;
    PadInput& in = Pad_GetSlot(2)->latched;
    in = PadInput{};
    for (int b : c.held) in.held[b] = 1;
    for (int s = 0; s < c.steps; ++s) {
      for (int b : c.pressed) in.pressed[b] = s == 0 ? 1 : 0;
      Replay_ApplySpeedControls(2);
    }
    EXPECT_NEAR(gReplayPlayback.position, c.want, 1e-4f) << c.what;
    EXPECT_EQ(gReplayPlayback.autoPlay, c.wantAutoPlay) << c.what;
  }
}

TEST_F(PlaybackTest, ALoopedMotionPlaysForwardThroughItsWrap) {
  FillRing(20);
  gReplayPlayback.position = 10.0f;
  CharBody* body = CharTest_Create(1, 0, 0);
  const ReplayActorSample a = Sample(40, 0.95f, 1.0f), b = Sample(40, 0.05f, 1.0f);
  struct Case {
    f32 t, want;
  };
  // 0.95 -> 1.0 -> 0.05, never back through 0.5.
  for (const Case& c : {Case{0.0f, 0.95f}, Case{0.25f, 0.975f}, Case{0.75f, 0.025f}, Case{1.0f, 0.05f}}) {
    Replay_PlayActorSample(a, b, body, 0, c.t);
    EXPECT_NEAR(Char_GetAnimTime(body), c.want, 1e-3f) << c.t;
    EXPECT_EQ(body->motionId, 40);
  }
  // Another motion (blending in from nothing else in the ring) takes its
  // own time at once.
  for (i32 k = 0; k < 20; ++k) Frame(k).actors[0].anim = 42;
  Replay_PlayActorSample(Sample(41, 0.9f, 1.0f), Sample(42, 0.2f, 1.0f), body, 0, 0.5f);
  EXPECT_EQ(body->motionId, 42);
  EXPECT_NEAR(Char_GetAnimTime(body), 0.2f, 1e-3f);
}

TEST_F(PlaybackTest, ThePreviousMotionSearchEndsAtTheRingsFirstFrame) {
  struct Case {
    const char* what;
    i32 frames;
    std::vector<std::pair<i32, u16>> runs;  // from frame: motion
    i32 from;
    i32 wantFrame;
    u16 wantMotion;
  };
  const Case cases[] = {
      {"every frame of a full ring plays one motion", 3000, {{0, 5}}, 2999, -1, 0},
      {"the ring's frames play one motion", 40, {{0, 5}}, 39, -1, 0},
      {"motion 3 before 5", 300, {{0, 3}, {100, 5}}, 250, 99, 3},
      {"a two-frame flicker is walked past", 300, {{0, 3}, {60, 4}, {62, 3}, {100, 5}}, 250, 99, 3},
      {"a run of 3 ends the walk", 300, {{0, 3}, {60, 4}, {63, 3}, {100, 5}}, 250, 99, 3},
      {"back to the current motion: none", 300, {{0, 5}, {98, 3}, {100, 5}}, 250, -1, 0},
      {"the first frame is the change", 300, {{0, 3}, {1, 5}}, 250, 0, 3},
  };
  for (const Case& c : cases) {
    FillRing(c.frames);
    for (i32 k = gReplayPlayback.firstFrame; k <= gReplayPlayback.lastFrame; ++k) {
      u16 motion = 0;
      for (const auto& [from, m] : c.runs)
        if (k >= from) motion = m;
      Frame(k).actors[0].anim = motion;
    }
    u16 found = 0;
    EXPECT_EQ(Replay_FindPreviousMotion(0, c.from, 5, &found), c.wantFrame) << c.what;
    EXPECT_EQ(found, c.wantMotion) << c.what;
  }
}

TEST_F(PlaybackTest, ACameraMoveOfMoreThanFiveFeetOrTwoDegreesIsACut) {
  FillRing(20);
  auto setCamera = [](ReplayFrame& f, const Vec3& target, f32 yawDeg, f32 distance) {
    Replay_EncodePosition(f.camera.target, target);
    f.camera.yaw = Replay_EncodeTurn(yawDeg * kDeg);
    f.camera.pitch = static_cast<i16>(-5.0f * kDeg * REPLAY_STEPS_PER_RADIAN);
    f.camera.distance = static_cast<u16>(distance * REPLAY_DISTANCE_SCALE);
    f.camera.viewAngle = Replay_EncodeTurn(40.0f * kDeg);
  };
  struct Case {
    const char* what;
    f32 dx, dyawDeg, ddistance;
    bool cut;
  };
  const Case cases[] = {
      {"6 ft of target", 6.0f, 0.0f, 0.0f, true},       {"4 ft of target", 4.0f, 0.0f, 0.0f, false},
      {"3 degrees of yaw", 0.0f, 3.0f, 0.0f, true},     {"1 degree of yaw", 0.0f, 1.0f, 0.0f, false},
      {"6 ft of distance", 0.0f, 0.0f, 6.0f, true},     {"yaw across north", 0.0f, 1.0f, 0.0f, false},
  };
  for (const Case& c : cases) {
    const f32 yaw0 = std::string(c.what) == "yaw across north" ? 359.5f : 100.0f;
    setCamera(Frame(10), Vec3{50.0f, 40.0f, 5.0f}, yaw0, 80.0f);
    setCamera(Frame(11), Vec3{50.0f + c.dx, 40.0f, 5.0f}, yaw0 + c.dyawDeg, 80.0f + c.ddistance);
    gReplayPlayback.position = 10.5f;
    Vec3 target;
    f32 yaw, pitch, distance, view;
    Replay_GetRecordedCamera(&target, &yaw, &pitch, &distance, &view);
    const f32 u = c.cut ? 0.0f : 0.5f;
    EXPECT_NEAR(target.x, 50.0f + u * c.dx, kFoot) << c.what;
    EXPECT_NEAR(distance, 80.0f + u * c.ddistance, kFoot) << c.what;
    EXPECT_NEAR(Angle_WrapPi(yaw - (yaw0 + u * c.dyawDeg) * kDeg), 0.0f, 0.003f) << c.what;
    EXPECT_NEAR(pitch, -5.0f * kDeg, 0.002f) << c.what;
    EXPECT_NEAR(view, 40.0f * kDeg, 0.002f) << c.what;
  }
}

TEST_F(PlaybackTest, ParticleBurstsLookTheSameWhenScrubbingBackwards) {
  Particles_ClearRegistry();
  Particles_RestartSeeds();
  for (i32 step = 0, calls = 0; calls == 0 || step != 0; ++calls) step = Particles_InitStep(step);
  ParticleEmitter* dust = Particles_GetBuiltIn(0);
  ASSERT_NE(dust, nullptr);
  FillRing(120);
  for (i32 k : {20, 50, 90}) {
    Frame(k).burst.kind = 0;
    Frame(k).burst.parameter = 6;
    Replay_EncodePosition(Frame(k).burst.position, Vec3{60.0f + static_cast<f32>(k), 30.0f, 0.0f});
  }
  auto snapshot = [&](f32 position) {
    gReplayPlayback.position = position;
    Replay_PlayParticleBursts(position - std::floor(position));
    std::vector<f32> v;
    for (i32 i = 0; i < dust->liveCount; ++i) {
      const Particle& p = dust->particles[i];
      v.insert(v.end(), {p.position[0], p.position[1], p.position[2], p.age});
    }
    v.push_back(static_cast<f32>(dust->liveCount));
    return v;
  };
  const std::vector<f32> forward = snapshot(55.5f);
  EXPECT_GT(dust->liveCount, 0) << "the bursts of frames 20 and 50";
  snapshot(100.0f);  // on past the third burst
  EXPECT_EQ(snapshot(55.5f), forward) << "scrubbed back to 55.5";
  snapshot(10.0f);  // before any burst
  EXPECT_EQ(dust->liveCount, 0);
  Particles_Release();
  Particles_ClearRegistry();
}

// ---- The ball path fixes ----

// A pitch released at frame 10 (play state 14), the batter's swing (action
// 7) from frame 22, so frame 32 is its tenth frame; the ball is hit at
// frame 35 (state 17, contact 34) and lands fair at frame 60 (state 18, the
// play's end 59). The recorded ball moves 1 ft along x a frame.
class ContactFixTest : public ReplayTest {
 protected:
  void SetUp() override {
    ReplayTest::SetUp();
    FillRing(80);
    for (i32 k = 0; k < 80; ++k) {
      ReplayFrame& f = Frame(k);
      const u8 state = k < 10 ? PLAYSTATE_DELIVERY
                       : k < 35 ? PLAYSTATE_RELEASED
                       : k < 60 ? PLAYSTATE_BALL_IN_FLIGHT
                                : PLAYSTATE_LANDED_FAIR;
      f.play.playState = state;
      f.play.framesInPlayState = static_cast<u16>(k < 10 ? k : k < 35 ? k - 10 : k < 60 ? k - 35 : k - 60);
      f.play.batterAction = k >= 22 ? 7 : 3;
      f.play.batterFramesInAction = static_cast<u16>(k >= 22 ? k - 22 : k);
      SetBall(f, Vec3{static_cast<f32>(k), 20.0f, 3.0f});
    }
    batter_ = Place(FIELDSLOT_BATTER, 1.0f, 10, 0);
    buffer_->slotTracks[FIELDSLOT_BATTER].player = batter_;
    buffer_->batBreakKind = REPLAY_NO_BAT_BREAK;
  }
  Vec3 Playback(i32 k) { return Replay_GetBallPosition(k); }
  Vec3 Recorded(i32 k) { return Replay_DecodePosition(Frame(k).ball.recordedPosition); }
  Player* batter_ = nullptr;
};

TEST_F(ContactFixTest, ThePitchArrivesAtTheBatOnTheSwingFrameAndTheHitBlendsBack) {
  // The swing's tenth frame: bat bone 1 at (2, 1, 3), the bat along +y.
  PlayerBatter* part = batter_->batter;
  part->swingTrail[10] = BatterSwingSample{{2.0f, 1.0f, 3.0f}, {0.0f, 1.0f, 0.0f}};
  part->swingTrailMask = 1u << 10;
  Replay_FixContactPath(REPLAY_CONTACT_KEY);
  EXPECT_EQ(Replay_GetSwingFrame(), 32);
  // The contact point: bone 1 + 2.6 ft along the bat + (0.15, 0.15, 0).
  const Vec3 x{2.15f, 3.75f, 3.0f};
  const Vec3 d = Vec3_Sub(x, Recorded(34));
  struct Case {
    i32 frame;
    Vec3 want;
  };
  const Case cases[] = {
      {10, Recorded(10)},                                                     // released: as recorded
      {21, Vec3_Add(Recorded(10), Vec3_Scale(Vec3_Sub(Recorded(34), Recorded(10)), 0.5f))},  // half way, re-timed
      {32, x},                                                                // at the bat on the swing frame
      {59, Recorded(59)},                                                     // back on the recorded flight
  };
  for (const Case& c : cases) {
    Vec3 want = c.want;
    if (c.frame == 21) want = Vec3_Add(want, Vec3_Scale(d, 0.5f));
    const Vec3 got = Playback(c.frame);
    EXPECT_NEAR(got.x, want.x, 2 * kFoot) << c.frame;
    EXPECT_NEAR(got.y, want.y, 2 * kFoot) << c.frame;
    EXPECT_NEAR(got.z, want.z, 2 * kFoot) << c.frame;
  }
  // The recorded copy is never touched.
  for (i32 k = 0; k < 80; ++k) EXPECT_NEAR(Recorded(k).x, static_cast<f32>(k), kFoot);
}

TEST_F(ContactFixTest, WithoutTheSwingsBatPoseThePitchIsReTimedButNotShifted) {
  batter_->batter->swingTrailMask = 0;
  Replay_FixContactPath(REPLAY_CONTACT_KEY);
  EXPECT_EQ(Replay_GetSwingFrame(), 32);
  EXPECT_NEAR(Playback(32).x, Recorded(34).x, kFoot);
  EXPECT_NEAR(Playback(32).y, Recorded(34).y, kFoot);
}

TEST_F(ContactFixTest, APlayWithoutContactLeavesThePathAndHasNoSwingFrame) {
  for (i32 k = 35; k < 80; ++k) Frame(k).play.playState = PLAYSTATE_PITCH_RESULT;
  Replay_FixContactPath(REPLAY_CONTACT_KEY);
  EXPECT_EQ(Replay_GetSwingFrame(), -1);
  for (i32 k = 0; k < 80; ++k) EXPECT_NEAR(Playback(k).x, static_cast<f32>(k), kFoot) << k;
}

TEST_F(PlaybackTest, ACaughtFlyReachesTheGloveAFrameEarly) {
  // A fly in the air (state 17, 40 ft up, 2 ft a frame along x) caught at
  // frame 30 (state 22 from frame 31); the blend starts at the swing frame.
  FillRing(60);
  for (i32 k = 0; k < 60; ++k) {
    ReplayFrame& f = Frame(k);
    f.play.playState = k <= 30 ? PLAYSTATE_BALL_IN_FLIGHT : PLAYSTATE_BALL_HELD;
    f.play.framesInPlayState = static_cast<u16>(k <= 30 ? k : k - 31);
    // The glove is 3 ft on from where the flight would have been.
    SetBall(f, Vec3{k < 30 ? 2.0f * static_cast<f32>(k) : 61.0f, 10.0f, 40.0f});
  }
  gReplayPlayback.swingFrame = 10;
  Replay_FixCatchPaths();
  const f32 step = 61.0f - 58.0f;  // the jump into the glove, spread over frames 10-29
  for (i32 k : {0, 10, 20, 29, 30, 40}) {
    const f32 u = k >= 10 && k < 30 ? static_cast<f32>(k - 10) / 20.0f : 0.0f;
    const f32 recorded = k < 30 ? 2.0f * static_cast<f32>(k) : 61.0f;
    EXPECT_NEAR(Replay_GetBallPosition(k).x, recorded + u * step, 2 * kFoot) << k;
  }
  // Too short a flight (under 5 frames) is left alone.
  FillRing(60);
  for (i32 k = 0; k < 60; ++k) {
    Frame(k).play.playState = k <= 30 ? PLAYSTATE_BALL_IN_FLIGHT : PLAYSTATE_BALL_HELD;
    SetBall(Frame(k), Vec3{static_cast<f32>(k), 10.0f, 40.0f});
  }
  gReplayPlayback.swingFrame = 27;
  Replay_FixCatchPaths();
  for (i32 k = 0; k < 60; ++k) EXPECT_NEAR(Replay_GetBallPosition(k).x, static_cast<f32>(k), kFoot) << k;
}

}  // namespace
