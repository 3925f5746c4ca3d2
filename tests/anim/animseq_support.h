// Shared fixture of the controller, mirroring and sequencer tests: an
// in-game pool, motions made by the encoder and turned into headers, small
// skeletons built here, a marked update and a log of the bus.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "anim/animmem_standin.h"
#include "anim/animseq.h"
#include "anim_support.h"
#include "base/event.h"
#include "core/appdir.h"

// Runs the enclosed calls as if inside the mode's update handler.
struct AnimTestUpdate {
  u32 saved;
  AnimTestUpdate() : saved(gAppDirector.updating) { gAppDirector.updating = 1; }
  ~AnimTestUpdate() { gAppDirector.updating = saved; }
};

struct AnimTestPost {
  u8 code;
  u32 a, b;
  bool operator==(const AnimTestPost& o) const { return code == o.code && a == o.a && b == o.b; }
};
inline std::ostream& operator<<(std::ostream& os, const AnimTestPost& p) {
  return os << "(" << int(p.code) << ", " << p.a << ", " << p.b << ")";
}

// A skeleton of n bones, each a child of the one before (flag 1 only),
// rest translations (0.1 i, 0.02 i - 0.3, 0.05) and identity rotations.
struct AnimTestSkeleton {
  std::vector<AnimBone> bones;
  std::vector<u8> nodeToBone;
  AnimHierarchy hierarchy{};
  explicit AnimTestSkeleton(u32 n) : bones(n), nodeToBone(n) {
    for (u32 i = 0; i < n; ++i) {
      bones[i] = AnimBone{};
      bones[i].nodeId = i;
      bones[i].flags = ANIMBONE_TRANSFORM;
      bones[i].restTranslation = Vec3{0.1f * static_cast<f32>(i), 0.02f * static_cast<f32>(i) - 0.3f, 0.05f};
      bones[i].restRotation = Quat{0.0f, 0.0f, 0.0f, 1.0f};
      nodeToBone[i] = static_cast<u8>(i);
    }
    hierarchy.nodeToBone = nodeToBone.data();
    hierarchy.boneCount = static_cast<u8>(n);
    hierarchy.bones = bones.data();
  }
};

class AnimSeqTest : public AnimCodecTest {
 protected:
  void SetUp() override {
    AnimCodecTest::SetUp();
    heap_.assign(1 << 20, 0);
    Mem_InitPool(&inGame_, "AnimationHeapInGame", heap_.data(), static_cast<u32>(heap_.size()), 16, 0);
    AnimStandIn_SetInGamePool(&inGame_);
    AnimStandIn_Reset();
    Event_Init();
    log_.clear();
    sLog = &log_;
    static const u8 codes[] = {89,  90,  91,  92,  93,  94,  95,  96,  97,  98,  99,  100, 101,
                               102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 114,
                               115, 116, 117, 118, 119, 120, 121, 122, 123, 124, 0};
    Event_RegisterListener(&listener_, "AnimTest", [](const EventMessage* m) {
      sLog->push_back(AnimTestPost{m->code, m->a, m->b});
    }, codes);
  }
  void TearDown() override {
    Event_RegisterListener(&listener_, nullptr, nullptr, nullptr);
    AnimStandIn_Reset();
    AnimStandIn_SetInGamePool(nullptr);
    for (int i = 0; i < ANIM_HIERARCHY_COUNT; ++i) AnimStandIn_SetHierarchy(i, nullptr);
    AnimCodecTest::TearDown();
  }

  // Encodes the motions as one bank (keys kept) and makes a compressed
  // header for each; flags are added to every header.
  void Encode(const std::vector<AnimBuildMotion>& motions, u32 headerFlags = 0) {
    AnimBuildOptions options;
    options.reduceKeys = false;
    bank_ = EncodeAndInstall(motions, options);
    headers_.clear();
    for (const std::vector<u8>& m : bank_.motions) {
      ASSERT_EQ(AnimCodec_Validate(m.data(), static_cast<u32>(m.size())), ANIMCODEC_OK);
      auto h = std::make_unique<AnimHeader>();
      AnimCodec_InitHeader(h.get(), m.data());
      h->flags |= headerFlags;
      headers_.push_back(std::move(h));
    }
  }
  // A fresh compressed header of motion i (a second record of the same
  // stored motion, like a bank's mirrored record).
  std::unique_ptr<AnimHeader> Copy(size_t i, u32 headerFlags = 0) {
    auto h = std::make_unique<AnimHeader>();
    AnimCodec_InitHeader(h.get(), bank_.motions[i].data());
    h->flags |= headerFlags;
    return h;
  }
  AnimHeader* H(size_t i) { return headers_[i].get(); }

  // A controller on its own pose of the skeleton.
  struct Ctrl {
    AnimPose pose{};
    std::vector<AnimPoseNode> nodes;
    std::vector<u32> map;
    AnimCtrl ctrl{};
  };
  std::unique_ptr<Ctrl> MakeCtrl(AnimHierarchy* h) {
    auto c = std::make_unique<Ctrl>();
    c->nodes.resize(h->boneCount);
    c->map.resize(h->boneCount);
    for (u32 i = 0; i < h->boneCount; ++i) {
      c->nodes[i].rotation = h->bones[i].restRotation;
      c->nodes[i].translation = h->bones[i].restTranslation;
      c->map[i] = i;
    }
    c->pose = AnimPose{h, c->nodes.data(), h->boneCount, c->map.data()};
    AnimCtrl_Init(&c->ctrl, &c->pose);
    return c;
  }

  static inline std::vector<AnimTestPost>* sLog = nullptr;
  std::vector<AnimTestPost> log_;
  EventListener listener_{};
  std::vector<u8> heap_;
  MemPool inGame_{};
  AnimBuildBank bank_;
  std::vector<std::unique_ptr<AnimHeader>> headers_;
};

// A motion of F frames over the duration with flags, no bones.
inline AnimBuildMotion AnimTest_Motion(u32 frames, f32 duration, u32 flags = 0) {
  AnimBuildMotion m;
  m.frameCount = frames;
  m.duration = duration;
  m.flags = flags;
  return m;
}
// Adds a rotation channel with keys (frame, quaternion) on the bone.
inline void AnimTest_AddRotation(AnimBuildMotion* m, i32 bone, std::vector<AnimBuildRotationKey> keys) {
  for (AnimBuildBone& b : m->bones)
    if (b.boneId == bone) {
      b.rotations = std::move(keys);
      return;
    }
  AnimBuildBone b;
  b.boneId = bone;
  b.rotations = std::move(keys);
  m->bones.push_back(std::move(b));
}
inline void AnimTest_AddTranslation(AnimBuildMotion* m, i32 bone, std::vector<AnimBuildTranslationKey> keys) {
  for (AnimBuildBone& b : m->bones)
    if (b.boneId == bone) {
      b.translations = std::move(keys);
      return;
    }
  AnimBuildBone b;
  b.boneId = bone;
  b.translations = std::move(keys);
  m->bones.push_back(std::move(b));
}
inline void AnimTest_AddEvents(AnimBuildMotion* m, u32 channel, std::vector<std::pair<u32, u8>> keys) {
  for (auto [frame, state] : keys) m->events.push_back(AnimBuildEventKey{static_cast<i32>(channel), frame, state});
}
inline Quat AnimTest_ZRotation(f32 degrees) {
  f32 h = degrees * 3.14159265f / 360.0f;
  return Quat{0.0f, 0.0f, std::sin(h), std::cos(h)};
}
