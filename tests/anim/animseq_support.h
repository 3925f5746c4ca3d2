// Shared fixture of the controller, mirroring and sequencer tests: an
// in-game pool, motions made by the encoder and turned into headers, small
// skeletons built here, a marked update and a log of the bus.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <cstring>
#include <map>
#include <string>

#include "anim/animdata.h"
#include "anim/animseq.h"
#include "anim_support.h"
#include "animbank_support.h"
#include "base/event.h"
#include "base/mem.h"
#include "core/appdir.h"
#include "platform/sys.h"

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
      bones[i].flags = ANIM_BONE_TRANSFORM;
      bones[i].restTranslation = Vec3{0.1f * static_cast<f32>(i), 0.02f * static_cast<f32>(i) - 0.3f, 0.05f};
      bones[i].restRotation = Quat{0.0f, 0.0f, 0.0f, 1.0f};
      nodeToBone[i] = static_cast<u8>(i);
    }
    hierarchy.nodeToBone = nodeToBone.data();
    hierarchy.boneCount = static_cast<u8>(n);
    hierarchy.bones = bones.data();
  }
};

// The animation memory set up as a game has it (permanent pools, an
// in-game phase); motions are installed as a bank's list file, so plays
// decode them into the resource buffer and mirrored plays use the bank's
// mirrored records.
class AnimSeqTest : public ::testing::Test {
 protected:
  static constexpr u32 HEAP_SIZE = 16u << 20;
  void SetUp() override {
    static std::vector<u8> arena(HEAP_SIZE);
    previous_ = Mem_GetCurrentPool();
    Mem_InitPool(&heap_, "DRAM", arena.data(), HEAP_SIZE, 128, 0);
    Mem_SetCurrentPool(&heap_);
    Sys_SetTraceEnabled(false);
    Anim_InitPermanent();
    Anim_InitInGame(ANIM_GAME_HEAP_SIZE, ANIM_GAME_BUFFER_SIZE);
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
    if (Anim_GetInGamePool()) Anim_ShutdownInGame();
    // The banks point into this test's blocks and pool: none is left
    // installed for the next test.
    *Anim_GetBodyBank() = MotionBank{};
    *Anim_GetBatBank() = MotionBank{};
    AnimCodec_ResetHuffmanTables();
    Mem_SetCurrentPool(previous_);
    Sys_SetTraceEnabled(true);
  }

  // Encodes the motions (keys kept) as the body or bat bank, ids 0, 1, ...
  void Encode(const std::vector<AnimBuildMotion>& motions, i32 kind = ANIM_BANK_BODY) {
    AnimBuildOptions options;
    options.reduceKeys = false;
    std::string error;
    bank_ = AnimBuildBank{};
    ASSERT_TRUE(AnimBuild_EncodeBank(motions, options, &bank_, &error)) << error;
    Anim_ResetResidency();
    AnimCodec_ResetHuffmanTables();
    std::vector<u8> scratch(ANIMCODEC_SCRATCH_SIZE);
    ASSERT_EQ(AnimCodec_BuildHuffmanTables(bank_.histogram.data(), static_cast<i32>(bank_.histogram.size()),
                                           ANIMCODEC_SCRATCH_SIZE, scratch.data()),
              ANIMCODEC_OK);
    for (int b = 0; b < ANIMCODEC_BONE_COUNT; ++b) {
      counts_[b] = static_cast<i32>(bank_.codebooks[b].size());
      words_[b] = bank_.codebooks[b].data();
    }
    AnimCodec_SetCodebooks(counts_, words_);
    std::map<u32, const std::vector<u8>*> ids;
    for (size_t i = 0; i < bank_.motions.size(); ++i) ids[static_cast<u32>(i)] = &bank_.motions[i];
    const bool bat = kind == ANIM_BANK_BAT;
    std::vector<u8> file =
        animtest::ListFile(kind, bat ? ANIM_BAT_MOTION_COUNT : ANIM_BODY_MOTION_COUNT, ids);
    auto block = std::make_unique<std::vector<u32>>((file.size() + 3) / 4 + 1);
    std::memcpy(block->data(), file.data(), file.size());
    bank = bat ? Anim_GetBatBank() : Anim_GetBodyBank();
    Anim_InstallBank(bank, kind, reinterpret_cast<u8*>(block->data()), static_cast<u32>(file.size()));
    MotionBank_BuildMirrored(bank, bat ? ANIM_FLAG_BAT_BANK : ANIM_FLAG_BODY_BANK);
    blocks_.push_back(std::move(block));
  }
  AnimHeader* H(size_t i) { return Anim_GetHeader(bank, static_cast<i32>(i), 0); }
  AnimHeader* M(size_t i) { return Anim_GetHeader(bank, static_cast<i32>(i), 1); }
  // Users of the header's decoded channels, -1 when not decoded.
  static i32 Users(const AnimHeader* h) {
    return (h->flags & ANIM_STATE_MASK) == ANIM_STATE_DECODED ? ResourceBuffer_GetRefCount(h->decoded) : -1;
  }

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
  MemPool heap_{};
  MemPool* previous_ = nullptr;
  AnimBuildBank bank_;
  MotionBank* bank = nullptr;
  std::vector<std::unique_ptr<std::vector<u32>>> blocks_;
  i32 counts_[ANIMCODEC_BONE_COUNT] = {};
  const u32* words_[ANIMCODEC_BONE_COUNT] = {};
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
