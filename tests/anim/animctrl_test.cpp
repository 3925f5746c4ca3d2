// The animation controller on small motions made by the encoder.
#include <cmath>
#include <cstring>
#include <vector>

#include "animseq_support.h"
#include "render/databody_events.h"

namespace {

constexpr u32 KIND5 = 0x0A0FA9B1;   // event kind 5: code 95
constexpr u32 KIND20 = 0x00FACA91;  // event kind 20: code 110
constexpr u32 NO_KIND = 100;        // not in the table: code 89, kind 255

class AnimCtrlTest : public AnimSeqTest {};

TEST(DataBodyEvents, KindsByTableIndexAndUnknownIds) {
  // id, kind
  const struct {
    u32 id;
    i32 kind;
  } cases[] = {
      {0x031D4765, 0}, {0x069A2385, 3}, {0x0A0FA9B0, 4}, {0x0A0FA9B9, 13}, {0x0A0FA9C0, 14},
      {0x0A0FA9C5, 19}, {0x00FACA91, 20}, {0x00FACA98, 24}, {0x086DD1CC, 34}, {0x0A0FA9BA, -1}, {0, -1},
  };
  for (const auto& c : cases) EXPECT_EQ(DataBody_FindEventKind(c.id), c.kind) << std::hex << c.id;
  for (i32 k = 0; k < DATABODY_EVENT_KIND_COUNT; ++k)
    EXPECT_EQ(DataBody_FindEventKind(gDataBodyEventChannelIds[k]), k);
}

TEST_F(AnimCtrlTest, AdvanceClampsWrapsAndHolds) {
  // loop, reverse, start seconds, dt, time after, wrapped
  const struct {
    u32 flags;
    f32 startSeconds;
    f32 dt;
    f32 time;
    bool wrapped;
  } cases[] = {
      {ANIM_PLAY_LOOP, 0.25f, 2.5f, 0.25f, true},                     // a step of 2.5 spans counts as one
      {ANIM_PLAY_LOOP, 0.25f, 0.5f, 0.75f, false},
      {0, 0.25f, 2.5f, 1.0f, false},                                  // one-shot: held at the end
      {ANIM_PLAY_LOOP | ANIM_PLAY_REVERSE, 1.0f, 0.25f, 0.75f, true},  // reverse from 0 wraps to the end
      {ANIM_PLAY_REVERSE, 1.0f, 0.25f, 0.0f, false},
      {0, 5.0f, 0.0f, 1.0f, false},                                   // start beyond the play: the end
      {ANIM_PLAY_REVERSE, 0.0f, 0.0f, 1.0f, false},                   // reverse plays start at the end
  };
  AnimBuildMotion m = AnimTest_Motion(61, 1.0f);
  AnimTest_AddRotation(&m, 0, {{0, Quat{0, 0, 0, 1}}, {60, AnimTest_ZRotation(30)}});
  Encode({m});
  AnimTestSkeleton skel(3);
  for (const auto& c : cases) {
    auto k = MakeCtrl(&skel.hierarchy);
    ASSERT_EQ(AnimCtrl_Play(&k->ctrl, 7, H(0), k->map.data(), c.flags, 1.0f, c.startSeconds), 1);
    AnimCtrl_Update(&k->ctrl, 0.1f);  // fresh: the time stays
    EXPECT_EQ(k->ctrl.fresh, 0);
    if (c.dt > 0.0f) AnimCtrl_Update(&k->ctrl, c.dt);
    EXPECT_FLOAT_EQ(k->ctrl.time, c.time) << c.flags << " " << c.startSeconds << " " << c.dt;
    EXPECT_EQ((k->ctrl.playFlags & ANIM_PLAY_WRAPPED) != 0, c.wrapped) << c.flags << " " << c.dt;
    AnimCtrl_Release(&k->ctrl);
  }
}

TEST_F(AnimCtrlTest, SpeedSetsDurationAndRate) {
  AnimBuildMotion m = AnimTest_Motion(61, 2.0f);
  Encode({m});
  AnimTestSkeleton skel(3);
  auto k = MakeCtrl(&skel.hierarchy);
  AnimCtrl_Play(&k->ctrl, 1, H(0), k->map.data(), ANIM_PLAY_HEADER_FLAGS, -4.0f, 0.25f);
  EXPECT_EQ(k->ctrl.speed, 4.0f);
  EXPECT_EQ(k->ctrl.playDuration, 0.5f);
  EXPECT_EQ(k->ctrl.rate, 2.0f);
  EXPECT_EQ(k->ctrl.time, 0.5f);
  EXPECT_EQ(AnimCtrl_GetElapsed(&k->ctrl), 0.25f);
}

TEST_F(AnimCtrlTest, FreshPausedControllerIsEvaluatedOnceThenStays) {
  AnimBuildMotion m = AnimTest_Motion(61, 1.0f);
  AnimTest_AddRotation(&m, 0, {{0, Quat{0, 0, 0, 1}}, {60, AnimTest_ZRotation(30)}});
  AnimTest_AddEvents(&m, KIND5, {{0, 1}, {30, 0}});
  Encode({m});
  AnimTestSkeleton skel(3);
  auto k = MakeCtrl(&skel.hierarchy);
  AnimCtrl_Play(&k->ctrl, 1, H(0), k->map.data(), ANIM_PLAY_PAUSED, 1.0f, 0.25f);
  AnimCtrl_Update(&k->ctrl, 0.1f);
  AnimCtrl_ExtractRootMotion(&k->ctrl, 0);
  EXPECT_EQ(k->ctrl.time, 0.25f);
  EXPECT_EQ(k->ctrl.poseDirty, 1);
  EXPECT_EQ(log_, (std::vector<AnimTestPost>{{95, 1, 5}}));
  k->ctrl.poseDirty = 0;
  for (int i = 0; i < 3; ++i) {
    AnimCtrl_Update(&k->ctrl, 0.1f);
    AnimCtrl_ExtractRootMotion(&k->ctrl, 0);
  }
  EXPECT_EQ(k->ctrl.time, 0.25f);
  EXPECT_EQ(k->ctrl.poseDirty, 0);
  EXPECT_EQ(log_.size(), 1u);
}

TEST_F(AnimCtrlTest, EventChangesArePostedInKeyOrderBothWays) {
  AnimBuildMotion m = AnimTest_Motion(61, 1.0f);
  AnimTest_AddEvents(&m, KIND5, {{0, 0}, {10, 1}, {20, 0}, {30, 1}, {60, 0}});
  AnimTest_AddEvents(&m, NO_KIND, {{0, 0}, {15, 1}, {60, 1}});
  Encode({m});
  AnimTestSkeleton skel(3);
  // Forward: three keys crossed in one update.
  auto k = MakeCtrl(&skel.hierarchy);
  AnimCtrl_Play(&k->ctrl, 1, H(0), k->map.data(), 0, 1.0f, 0.0f);
  AnimCtrl_Update(&k->ctrl, 0.6f);
  EXPECT_TRUE(log_.empty());
  AnimCtrl_Update(&k->ctrl, 0.6f);
  // Channels in the motion's order (the unknown id comes first), each in key order.
  EXPECT_EQ(log_, (std::vector<AnimTestPost>{{89, 1, 255}, {95, 1, 5}, {95, 0, 5}, {95, 1, 5}}));
  AnimCtrl_Release(&k->ctrl);  // never evaluated: nothing posted
  EXPECT_EQ(log_.size(), 4u);

  // Backward: a reverse play from the end walks back over the keys. Each
  // update is evaluated (root motion taken), as the sequencer does.
  auto step = [&](f32 dt) {
    log_.clear();
    AnimCtrl_Update(&k->ctrl, dt);
    AnimCtrl_ExtractRootMotion(&k->ctrl, 0);
  };
  AnimCtrl_Play(&k->ctrl, 1, H(0), k->map.data(), ANIM_PLAY_REVERSE, 1.0f, 0.0f);
  step(0.1f);  // at 1.0: the changes up to the end
  EXPECT_EQ(log_, (std::vector<AnimTestPost>{{89, 1, 255}, {95, 1, 5}, {95, 0, 5}, {95, 1, 5}, {95, 0, 5}}));
  step(0.5f);  // to 0.5: onto frame 30
  EXPECT_EQ(log_, (std::vector<AnimTestPost>{{95, 1, 5}}));
  step(0.25f);  // to 0.25: back over frames 30 and 20; the other sits on its key
  EXPECT_EQ(log_, (std::vector<AnimTestPost>{{95, 0, 5}, {95, 1, 5}}));
  step(0.2f);  // to 0.05
  EXPECT_EQ(log_, (std::vector<AnimTestPost>{{89, 0, 255}, {95, 0, 5}}));
}

TEST_F(AnimCtrlTest, ReleasePostsZeroForSetChannelsOnlyAfterAnEvaluation) {
  AnimBuildMotion m = AnimTest_Motion(61, 1.0f);
  AnimTest_AddEvents(&m, KIND5, {{0, 1}, {60, 1}});
  AnimTest_AddEvents(&m, KIND20, {{0, 0}, {60, 0}});
  Encode({m});
  AnimTestSkeleton skel(3);
  auto k = MakeCtrl(&skel.hierarchy);
  AnimCtrl_Play(&k->ctrl, 1, H(0), k->map.data(), 0, 1.0f, 0.0f);
  AnimCtrl_Update(&k->ctrl, 0.1f);
  EXPECT_EQ(log_, (std::vector<AnimTestPost>{{95, 1, 5}}));
  AnimCtrl_Release(&k->ctrl);  // updated but never evaluated
  EXPECT_EQ(log_.size(), 1u);
  EXPECT_EQ(k->ctrl.header, nullptr);
  EXPECT_EQ(k->ctrl.motionId, -1);

  log_.clear();
  AnimCtrl_Play(&k->ctrl, 2, H(0), k->map.data(), 0, 1.0f, 0.0f);
  AnimCtrl_Update(&k->ctrl, 0.1f);
  AnimCtrl_ExtractRootMotion(&k->ctrl, ANIMCTRL_UPDATE_OWNER_ADVANCES);
  AnimCtrl_Release(&k->ctrl);
  EXPECT_EQ(log_, (std::vector<AnimTestPost>{{95, 1, 5}, {95, 0, 5}}));
}

TEST_F(AnimCtrlTest, TimeToEventChange) {
  // keys (frame, state), loop, time reached, expected seconds (-1 none)
  const struct {
    std::vector<std::pair<u32, u8>> keys;
    u32 flags;
    f32 at;
    f32 expected;
  } cases[] = {
      {{{0, 0}, {30, 1}, {60, 1}}, 0, 0.25f, 0.25f},                // ahead
      {{{0, 0}, {30, 1}, {60, 1}}, 0, 0.75f, -1.0f},                // one-shot, passed
      {{{0, 0}, {30, 1}}, 0, 1.0f, -1.0f},                          // one-shot at its end
      {{{0, 1}, {60, 1}}, ANIM_PLAY_LOOP, 0.25f, -1.0f},            // never changes
      {{{0, 0}, {30, 1}, {60, 0}}, ANIM_PLAY_LOOP, 0.75f, 0.25f},   // wraps to key 0's value
      {{{0, 0}, {30, 1}}, ANIM_PLAY_LOOP, 0.75f, 0.25f},            // wraps: one play added
      {{{0, 0}, {30, 1}}, ANIM_PLAY_LOOP, 0.25f, 0.25f},            // last key still ahead
      {{{0, 1}, {15, 0}, {45, 1}}, ANIM_PLAY_LOOP, 0.5f, 0.25f},
  };
  AnimTestSkeleton skel(3);
  for (const auto& c : cases) {
    AnimBuildMotion m = AnimTest_Motion(61, 2.0f);
    AnimTest_AddEvents(&m, KIND20, c.keys);
    Encode({m});
    auto k = MakeCtrl(&skel.hierarchy);
    AnimCtrl_Play(&k->ctrl, 1, H(0), k->map.data(), c.flags, 2.0f, 0.0f);  // 1 s a play
    AnimCtrl_Update(&k->ctrl, 0.1f);
    if (c.at > 0.0f) AnimCtrl_Update(&k->ctrl, c.at);
    ASSERT_FLOAT_EQ(k->ctrl.time, c.at);
    EXPECT_NEAR(AnimCtrl_TimeToEventChange(&k->ctrl, 20), c.expected, 1e-5f) << c.flags << " at " << c.at;
    EXPECT_EQ(AnimCtrl_TimeToEventChange(&k->ctrl, 5), -1.0f);   // a kind the motion lacks
    EXPECT_EQ(AnimCtrl_TimeToEventChange(&k->ctrl, 35), -1.0f);  // no such kind
    AnimCtrl_Release(&k->ctrl);
  }
}

TEST_F(AnimCtrlTest, EventLookUpsOnTheHeader) {
  AnimBuildMotion m = AnimTest_Motion(61, 2.0f);
  AnimTest_AddEvents(&m, KIND20, {{0, 0}, {15, 1}, {30, 0}});
  AnimTest_AddEvents(&m, KIND5, {{0, 0}});
  Encode({m});
  Anim_AcquireDecoded(H(0));
  i32 channel = AnimHeader_GetEventChannel(H(0), KIND20);
  ASSERT_GE(channel, 0);
  EXPECT_EQ(AnimHeader_GetEventOnTime(H(0), KIND20), 0.25f);
  EXPECT_EQ(AnimHeader_GetEventOnSeconds(H(0), KIND20), 0.5f);
  EXPECT_EQ(AnimHeader_GetEventOnTime(H(0), KIND5), -1.0f);
  EXPECT_EQ(AnimHeader_GetEventChannel(H(0), NO_KIND), -1);
  AnimTestSkeleton skel(3);
  auto k = MakeCtrl(&skel.hierarchy);
  AnimCtrl_Play(&k->ctrl, 1, H(0), k->map.data(), 0, 1.0f, 0.0f);
  EXPECT_EQ(AnimCtrl_FindEventChannel(&k->ctrl, KIND20), channel);
  Anim_ReleaseDecoded(H(0));
}

TEST_F(AnimCtrlTest, RootMotionDeltas) {
  // Bone 0 moves 6 ft ahead and turns by the yaw over a looping 1 s motion
  // (or runs straight on: no turn at all).
  for (f32 yaw : {90.0f, -90.0f, 0.0f}) {
    AnimBuildMotion m = AnimTest_Motion(61, 1.0f, ANIM_PLAY_LOOP);
    std::vector<AnimBuildRotationKey> rot;
    std::vector<AnimBuildTranslationKey> pos;
    for (u32 f = 0; f <= 60; f += 10) {
      rot.push_back({f, AnimTest_ZRotation(yaw * static_cast<f32>(f) / 60.0f)});
      pos.push_back({f, Vec3{6.0f * static_cast<f32>(f) / 60.0f, 0.0f, 0.0f}});
    }
    AnimTest_AddRotation(&m, 0, rot);
    AnimTest_AddTranslation(&m, 0, pos);
    Encode({m});
    AnimTestSkeleton skel(3);
    auto k = MakeCtrl(&skel.hierarchy);
    AnimCtrl_Play(&k->ctrl, 1, H(0), k->map.data(), ANIM_PLAY_HEADER_FLAGS, 1.0f, 0.0f);
    AnimCtrl_Update(&k->ctrl, 0.25f);
    AnimCtrl_ExtractRootMotion(&k->ctrl, 0);
    EXPECT_EQ(k->ctrl.updateFlags & (ANIMCTRL_UPDATE_ROOT_VALID | ANIMCTRL_UPDATE_ROOT_RESTARTED),
              ANIMCTRL_UPDATE_ROOT_VALID | ANIMCTRL_UPDATE_ROOT_RESTARTED);
    // Pose node 0 is handed over, not drawn.
    EXPECT_EQ(k->nodes[0].translation.x, 0.0f);
    EXPECT_EQ(k->nodes[0].rotation.w, 1.0f);
    EXPECT_EQ(k->nodes[0].rotation.z, 0.0f);

    const f32 rad = yaw * 3.14159265f / 180.0f;
    // dt, flags, position delta x, yaw delta (radians, before the [0, 2 pi) wrap)
    const struct {
      f32 dt;
      u32 flags;
      f32 dx;
      f32 dyaw;
      bool restarted;
    } steps[] = {
        {0.25f, 0, 1.5f, rad / 4, false},
        {0.0f, 0, 0.0f, 0.0f, false},  // time unchanged: no movement
        {0.25f, ANIMCTRL_UPDATE_OWNER_ADVANCES, 1.5f, rad / 4, true},
        {0.75f, 0, 4.5f, rad * 0.75f, false},  // wraps: (last key - previous) + current
    };
    for (const auto& s : steps) {
      k->ctrl.updateFlags = 0;
      AnimCtrl_Update(&k->ctrl, s.dt);
      AnimCtrl_ExtractRootMotion(&k->ctrl, s.flags);
      const AnimRootMotion& r = k->ctrl.root;
      EXPECT_NEAR(r.positionDelta.x, s.dx, 0.01f) << yaw << " dt " << s.dt;
      EXPECT_NEAR(r.positionDelta.y, 0.0f, 0.01f);
      f32 expectYaw = s.dyaw;
      const bool wrapped = (k->ctrl.playFlags & ANIM_PLAY_WRAPPED) != 0;
      if (!wrapped && expectYaw < 0.0f) expectYaw += 6.2831853f;  // [0, 2 pi)
      EXPECT_NEAR(r.yawDelta, expectYaw, 0.02f) << yaw << " dt " << s.dt;
      if (!wrapped) {
        EXPECT_GE(r.yawDelta, 0.0f);
        EXPECT_LT(r.yawDelta, 6.2831853f);
      }
      // The turn as a rotation about z, bit for bit what the library gives
      // (without a turn no call is made).
      const f32 half = r.yawDelta * 0.5f;
      EXPECT_EQ(std::signbit(r.rotationDelta.z), std::signbit(std::sin(half))) << yaw << " dt " << s.dt;
      EXPECT_EQ(r.rotationDelta.z, std::sin(half)) << yaw << " dt " << s.dt;
      EXPECT_EQ(r.rotationDelta.w, std::cos(half)) << yaw << " dt " << s.dt;
      EXPECT_EQ((k->ctrl.updateFlags & ANIMCTRL_UPDATE_ROOT_RESTARTED) != 0, s.restarted) << s.dt;
      EXPECT_EQ((k->ctrl.updateFlags & ANIMCTRL_UPDATE_ROOT_VALID) != 0, s.dt > 0.0f || s.flags != 0) << s.dt;
      if (s.dt == 0.0f) {
        EXPECT_EQ(r.rotationDelta.w, 1.0f);
        EXPECT_EQ(r.previousYaw, r.currentYaw);
      }
    }
    EXPECT_TRUE(k->ctrl.playFlags & ANIM_PLAY_WRAPPED);
    AnimCtrl_Release(&k->ctrl);
  }
}

TEST(AnimInterpolation, RotationCases) {
  const Quat id{0, 0, 0, 1};
  const Quat z90 = AnimTest_ZRotation(90);
  const Quat small = AnimTest_ZRotation(2);  // d = cos 1 degree > 0.999
  // q0, q1, f, expected, exact
  const struct {
    Quat q0, q1;
    f32 f;
    Quat expected;
    bool exact;
  } cases[] = {
      {Quat{0.1f, 0.2f, 0.3f, 0.9f}, Quat{0.1f, 0.2f, 0.3f, -0.2f}, 0.5f, Quat{0.1f, 0.2f, 0.3f, -0.2f}, true},
      {id, Quat{-z90.x, -z90.y, -z90.z, -z90.w}, 0.5f, AnimTest_ZRotation(45), false},  // q1 negated
      {id, z90, 0.25f, AnimTest_ZRotation(22.5f), false},
      {id, z90, 0.0f, id, false},
      {id, z90, 1.0f, z90, false},
  };
  for (const auto& c : cases) {
    Quat r = AnimCtrl_InterpolateRotation(c.q0, c.q1, c.f);
    if (c.exact) {
      EXPECT_EQ(std::memcmp(&r, &c.expected, sizeof r), 0);
    } else {
      EXPECT_NEAR(r.x, c.expected.x, 2e-3f);
      EXPECT_NEAR(r.y, c.expected.y, 2e-3f);
      EXPECT_NEAR(r.z, c.expected.z, 2e-3f);
      EXPECT_NEAR(r.w, c.expected.w, 2e-3f);
      EXPECT_NEAR(r.x * r.x + r.y * r.y + r.z * r.z + r.w * r.w, 1.0f, 1e-6f);
    }
  }
  // Nearly parallel: linear, then normalised.
  const f32 f = 0.3f;
  Quat l{id.x + (small.x - id.x) * f, id.y + (small.y - id.y) * f, id.z + (small.z - id.z) * f,
         id.w + (small.w - id.w) * f};
  const f32 inv = 1.0f / std::sqrt(l.x * l.x + l.y * l.y + l.z * l.z + l.w * l.w);
  Quat r = AnimCtrl_InterpolateRotation(id, small, f);
  EXPECT_EQ(r.z, l.z * inv);
  EXPECT_EQ(r.w, l.w * inv);
  // The polynomial arccos.
  EXPECT_NEAR(AnimCtrl_FastArccos(0.5f), std::acos(0.5f), 1e-4f);
  EXPECT_NEAR(AnimCtrl_FastArccos(0.0f), 1.5707288f, 1e-7f);
}

TEST_F(AnimCtrlTest, PlayRefusesMotionsTheCachesCannotHold) {
  // A 61-bone skeleton holds two translation channels; three are refused
  // (the bat bank takes up to five).
  AnimBuildMotion three = AnimTest_Motion(11, 1.0f);
  for (i32 b : {0, 1, 2}) AnimTest_AddTranslation(&three, b, {{0, Vec3{0, 0, 0}}, {10, Vec3{1, 0, 0}}});
  AnimBuildMotion two = AnimTest_Motion(11, 1.0f);
  for (i32 b : {0, 1}) AnimTest_AddTranslation(&two, b, {{0, Vec3{0, 0, 0}}, {10, Vec3{1, 0, 0}}});
  Encode({three, two}, ANIM_BANK_BAT);
  AnimTestSkeleton skel(61);
  auto k = MakeCtrl(&skel.hierarchy);
  EXPECT_EQ(AnimCtrl_Play(&k->ctrl, 1, H(1), k->map.data(), 0, 1.0f, 0.0f), 1);
  EXPECT_EQ(AnimCtrl_Play(&k->ctrl, 2, H(0), k->map.data(), 0, 1.0f, 0.0f), 0);
  EXPECT_EQ(k->ctrl.header, nullptr);
  EXPECT_EQ(k->ctrl.motionId, -1);
  EXPECT_EQ(Users(H(1)), 0);   // the first play was released
  EXPECT_EQ(Users(H(0)), -1);  // never decoded
  EXPECT_EQ(AnimCtrl_Play(&k->ctrl, 3, nullptr, k->map.data(), 0, 1.0f, 0.0f), 0);
  AnimHeader empty{};
  EXPECT_EQ(AnimCtrl_Play(&k->ctrl, 4, &empty, k->map.data(), 0, 1.0f, 0.0f), 0);
  AnimCtrl_Update(&k->ctrl, 0.1f);  // an empty controller does nothing
  EXPECT_EQ(k->ctrl.time, 0.0f);
  // A small skeleton holds one translation channel per bone.
  AnimTestSkeleton small(3);
  auto s = MakeCtrl(&small.hierarchy);
  EXPECT_EQ(AnimCtrl_Play(&s->ctrl, 5, H(0), s->map.data(), 0, 1.0f, 0.0f), 1);
}

TEST_F(AnimCtrlTest, SamplingHoldsTheLastKeyAndFindsIntervalsBothWays) {
  AnimBuildMotion m = AnimTest_Motion(61, 1.0f);
  AnimTest_AddTranslation(&m, 0, {{0, Vec3{0, 0, 0}}, {60, Vec3{0, 0, 0}}});
  AnimTest_AddTranslation(&m, 1, {{0, Vec3{0, 0, 0}}, {20, Vec3{2, 0, 0}}, {40, Vec3{2, 4, 0}}});
  Encode({m});
  AnimTestSkeleton skel(3);
  auto k = MakeCtrl(&skel.hierarchy);
  AnimCtrl_Play(&k->ctrl, 1, H(0), k->map.data(), 0, 1.0f, 0.0f);
  AnimCacheRecord* r = k->ctrl.translationSlots[1];
  ASSERT_NE(r, nullptr);
  ASSERT_EQ(r->channel->boneId, 1u);
  // time, key, fraction
  const struct {
    f32 t;
    int key;
    f32 fraction;
  } cases[] = {{0.5f, 1, 0.5f}, {0.6f, 1, 0.8f}, {0.9f, 2, 0.0f}, {0.1f, 0, 0.3f}, {1.0f, 2, 0.0f}};
  for (const auto& c : cases) {
    k->ctrl.time = c.t;
    AnimCtrl_SampleTranslations(&k->ctrl, 1, 2);
    EXPECT_EQ(r->key, c.key) << c.t;
    EXPECT_NEAR(r->fraction, c.fraction, 1e-5f) << c.t;
  }
  AnimCtrl_ResetCaches(&k->ctrl);
  EXPECT_EQ(r->key, 0);
  EXPECT_EQ(r->searchFromStart, 1);
}

}  // namespace

#include "anim/animctrl_local.h"

namespace {

// The kernel runs lanes side by side at -O3; every lane must round exactly
// as the scalar interpolation does.
TEST(AnimInterpolation, KernelMatchesTheScalarFormBitForBit) {
  u32 seed = 12345;
  auto next = [&seed]() {
    seed = seed * 1103515245u + 12345u;
    return static_cast<f32>((seed >> 8) & 0xFFFF) / 32768.0f - 1.0f;
  };
  auto unit = [](Quat q) {
    f32 n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    return Quat{q.x / n, q.y / n, q.z / n, q.w / n};
  };
  AnimRotationBlock block;
  std::vector<Quat> q0(ANIM_KERNEL_BLOCK), q1(ANIM_KERNEL_BLOCK);
  std::vector<f32> f(ANIM_KERNEL_BLOCK);
  for (int i = 0; i < ANIM_KERNEL_BLOCK; ++i) {
    q0[i] = unit(Quat{next(), next(), next(), next()});
    switch (i % 4) {
      case 0: q1[i] = unit(Quat{next(), next(), next(), next()}); break;              // any, either sign
      case 1: q1[i] = unit(Quat{q0[i].x + 0.01f * next(), q0[i].y, q0[i].z, q0[i].w}); break;  // nearly parallel
      case 2: q1[i] = Quat{q0[i].x, q0[i].y, q0[i].z, -q0[i].w}; break;               // equal x, y, z
      default: q1[i] = Quat{-q0[i].x, -q0[i].y, -q0[i].z + 0.05f, -q0[i].w}; break;   // negative dot
    }
    f[i] = 0.5f + 0.5f * next();
    block.ax[i] = q0[i].x, block.ay[i] = q0[i].y, block.az[i] = q0[i].z, block.aw[i] = q0[i].w;
    block.bx[i] = q1[i].x, block.by[i] = q1[i].y, block.bz[i] = q1[i].z, block.bw[i] = q1[i].w;
    block.f[i] = f[i];
  }
  AnimInterpBlock(&block, ANIM_KERNEL_BLOCK);
  for (int i = 0; i < ANIM_KERNEL_BLOCK; ++i) {
    Quat s = AnimCtrl_InterpolateRotation(q0[i], q1[i], f[i]);
    Quat k{block.rx[i], block.ry[i], block.rz[i], block.rw[i]};
    EXPECT_EQ(std::memcmp(&s, &k, sizeof s), 0) << "lane " << i;
  }
}

// The root's key interpolation (AnimSlerpKey) takes the next key as it
// stands when the two keys are equal in x, y and z: it must give what the
// interpolation gives, bit for bit, on keys equal or not, a signed zero
// against zero, a NaN (equal to nothing), and the last key held.
TEST(AnimInterpolation, RootKeyMatchesTheInterpolationBitForBit) {
  const f32 nan = std::nanf("");
  const struct {
    Quat a, b;
    f32 f;
    u16 key;  // 1: the last key, held (no next key)
  } cases[] = {
      {Quat{0.1f, 0.2f, 0.3f, 0.9f}, Quat{0.1f, 0.2f, 0.3f, -0.2f}, 0.5f, 0},   // equal x, y, z; w differs
      {Quat{0.0f, 0.0f, 0.0f, 1.0f}, Quat{-0.0f, 0.0f, -0.0f, 1.0f}, 0.3f, 0},  // -0 equals 0: b's bits
      {Quat{0.0f, 0.0f, 0.0f, 1.0f}, Quat{0.0f, 0.0f, 0.7071068f, 0.7071068f}, 0.25f, 0},
      {Quat{0.0f, 0.0f, 0.7071068f, 0.7071068f}, Quat{0.0f, 0.0f, -0.7071068f, 0.7071068f}, 0.5f, 0},
      {Quat{nan, 0.0f, 0.0f, 1.0f}, Quat{nan, 0.0f, 0.0f, 1.0f}, 0.5f, 0},      // a NaN: interpolated
      {Quat{0.3f, 0.1f, 0.2f, 0.9273618f}, Quat{0.0f, 0.0f, 0.0f, 1.0f}, 0.0f, 1},
  };
  for (const auto& c : cases) {
    alignas(16) Quat keys[2] = {c.a, c.b};
    AnimChannel channel{0, 0, 2, 0};
    AnimHeader header{};
    header.decoded = reinterpret_cast<u8*>(keys);
    AnimCacheRecord record{&channel, c.f, c.key, 0, 0};
    const Quat got = AnimSlerpKey(&header, record);
    const Quat want = c.key + 1 < 2 ? AnimInterp(keys[c.key], keys[c.key + 1], c.f) : AnimInterp(keys[1], keys[1], c.f);
    EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0)
        << c.a.x << " " << c.a.y << " " << c.a.z << " " << c.a.w << " to " << c.b.x << " key " << c.key;
  }
}

}  // namespace

namespace {

// Sampling and interpolating the rotation channels in one pass gives what
// AnimCtrl_SampleRecord and the scalar interpolation give channel by
// channel, bit for bit: forward steps inside a key interval, steps over
// keys, steps back, the last key held, intervals whose two keys are equal
// next to ones that turn, turns of nearly half a turn (either way round)
// and the identity.
TEST_F(AnimCtrlTest, OnePassSamplingMatchesTheRecordByRecordForm) {
  AnimBuildMotion m = AnimTest_Motion(61, 1.0f);
  AnimTest_AddTranslation(&m, 0, {{0, Vec3{0, 0, 0}}, {60, Vec3{0, 0, 0}}});
  AnimTest_AddRotation(&m, 1, {{0, AnimTest_ZRotation(0)}, {20, AnimTest_ZRotation(40)}, {40, AnimTest_ZRotation(90)}});
  const Quat a = AnimTest_ZRotation(-30), b{0.3f, 0.1f, 0.2f, 0.9273618f};
  AnimTest_AddRotation(&m, 2, {{0, a}, {20, a}, {40, b}, {60, b}});
  AnimTest_AddRotation(&m, 3, {{10, b}, {30, a}, {50, a}});
  AnimTest_AddRotation(&m, 4, {{0, AnimTest_ZRotation(0)}, {15, AnimTest_ZRotation(179.5f)},
                               {30, AnimTest_ZRotation(-179.5f)}, {45, AnimTest_ZRotation(0.5f)}});
  AnimTest_AddRotation(&m, 5, {{0, Quat{0, 0, 0, 1}}, {25, Quat{0, 0, 0, 1}}, {50, AnimTest_ZRotation(1)}});
  Encode({m});
  AnimTestSkeleton skel(6);
  auto k = MakeCtrl(&skel.hierarchy);
  ASSERT_EQ(AnimCtrl_Play(&k->ctrl, 1, H(0), k->map.data(), 0, 1.0f, 0.0f), 1);
  const AnimHeader* h = k->ctrl.header;
  const i32 n = h->rotationList ? h->rotationList->count : 0;
  ASSERT_GE(n, 3);
  // Decoded keys equal in x, y and z only do not come out of the encoder:
  // bone 2's last key becomes the one before with w turned (the interval
  // between them takes the last key as it stands).
  for (i32 i = 1; i < n; ++i)
    if (const AnimCacheRecord* r = k->ctrl.rotationSlots[i]; r && r->channel->boneId == 2) {
      Quat* keys = const_cast<Quat*>(AnimHeader_RotationKeys(h, *r->channel));
      const i32 last = r->channel->keyCount - 1;
      keys[last] = Quat{keys[last - 1].x, keys[last - 1].y, keys[last - 1].z, -keys[last - 1].w};
    }
  int sameKeys = 0, turnedW = 0;
  for (f32 t : {0.0f, 0.05f, 0.1f, 0.3f, 0.31f, 0.32f, 0.45f, 0.7f, 0.2f, 0.25f, 0.9f, 1.0f, 0.0f}) {
    k->ctrl.time = t;
    std::vector<AnimCacheRecord> expect(static_cast<size_t>(n));
    for (i32 i = 0; i < n; ++i)
      if (const AnimCacheRecord* r = k->ctrl.rotationSlots[i]) {
        expect[i] = *r;
        AnimCtrl_SampleRecord(&expect[i], h, t);
      }
    AnimBlendRotationChannels(&k->ctrl, 1, n, true);
    for (i32 i = 1; i < n; ++i) {
      const AnimCacheRecord* r = k->ctrl.rotationSlots[i];
      if (!r) continue;
      EXPECT_EQ(r->key, expect[i].key) << t << " channel " << i;
      EXPECT_EQ(std::memcmp(&r->fraction, &expect[i].fraction, sizeof(f32)), 0) << t << " channel " << i;
      EXPECT_EQ(r->changed, expect[i].changed) << t << " channel " << i;
      EXPECT_EQ(r->searchFromStart, expect[i].searchFromStart) << t << " channel " << i;
      const Quat want = AnimSlerpKey(h, expect[i]);
      const Quat& got = k->nodes[r->channel->boneId].rotation;
      EXPECT_EQ(std::memcmp(&got, &want, sizeof want), 0) << t << " channel " << i;
      const Quat* keys = AnimHeader_RotationKeys(h, *r->channel);
      const i32 next = r->key + 1 < r->channel->keyCount ? r->key + 1 : r->key;
      const bool same =
          keys[r->key].x == keys[next].x && keys[r->key].y == keys[next].y && keys[r->key].z == keys[next].z;
      sameKeys += same;
      turnedW += same && keys[r->key].w != keys[next].w && r->fraction > 0.0f;
    }
  }
  EXPECT_GT(sameKeys, 0) << "intervals with equal keys were met";
  EXPECT_GT(turnedW, 0) << "and one whose keys differ in w only";
}

}  // namespace
