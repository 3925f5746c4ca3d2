// The animation memory on the sample disc: the banks, tables and skeletons
// the set-up reads, and the budgets the disc's content must keep.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "anim/animdata.h"
#include "anim_support.h"
#include "base/mem.h"
#include "core/ps2main.h"
#include "disc/skyfs.h"
#include "platform/sys.h"
#include "resource/resource.h"
#include "sample_disc_anim.h"

namespace {

class AnimSampleDiscTest : public ::testing::Test {
 protected:
  static constexpr u32 HEAP_SIZE = 10u << 20;
  void SetUp() override {
    steps_ = disc_.Load(HEAP_SIZE);
    ASSERT_GE(steps_, 0) << SampleDiscAnim::Path();
  }
  void TearDown() override {
    disc_.Unload();
  }
  static MotionBank* Body() { return Anim_GetBodyBank(); }
  // The on-demand ids: the list file's empty entries.
  static std::vector<i32> OnDemandIds() {
    std::vector<i32> ids;
    const MotionBank* b = Body();
    for (i32 id = 0; id < b->count; ++id)
      if (ReadLE32(b->block + ANIM_LIST_OFS_HEADERS + 4 * static_cast<u32>(id)) == 0) ids.push_back(id);
    return ids;
  }
  SampleDiscAnim disc_;
  int steps_ = 0;
};

TEST_F(AnimSampleDiscTest, BanksTablesAndSkeletonsLoad) {
  EXPECT_LT(steps_, 1000);
  ASSERT_EQ(Anim_IsSetUp(), 1);
  EXPECT_EQ(Body()->count, ANIM_BODY_MOTION_COUNT);
  EXPECT_EQ(Anim_GetBatBank()->count, ANIM_BAT_MOTION_COUNT);
  std::vector<i32> onDemand = OnDemandIds();
  EXPECT_EQ(static_cast<i32>(onDemand.size()), Body()->onDemand);
  for (i32 id : onDemand) {
    EXPECT_EQ(Anim_GetHeader(Body(), id, 0), nullptr) << id;
  }
  // Codebooks: the word counts of the 65 files; the histogram's code.
  int dir = SkyFS_OpenDir("animdata\\cadata.dir", 0);
  ASSERT_NE(dir, 0);
  for (int bone = 0; bone < ANIMCODEC_BONE_COUNT; ++bone) {
    char name[32];
    std::snprintf(name, sizeof(name), "bone_id_%02d.gc", bone);
    EXPECT_EQ(Anim_GetCodebookWordCount(bone), static_cast<i32>(SkyFS_GetEntrySize(dir, name) / 4)) << bone;
  }
  ASSERT_NE(AnimCodec_GetHuffmanTables(), nullptr);
  EXPECT_EQ(AnimCodec_GetHuffmanTables()->symbolCount,
            static_cast<i32>(SkyFS_GetEntrySize(dir, "animcompress.th") / 4));
  SkyFS_CloseDir(dir);
  // A mirrored record for every index of both banks.
  for (MotionBank* bank : {Body(), Anim_GetBatBank()}) {
    for (i32 id = 0; id < bank->count; ++id) {
      AnimHeader* h = Anim_GetHeader(bank, id, 0);
      AnimHeader* m = Anim_GetHeader(bank, id, 1);
      ASSERT_NE(m, nullptr);
      if (h) {
        EXPECT_EQ(m->canim, h->canim) << id;
        EXPECT_EQ(m->flags & bank->flag, bank->flag) << id;
      }
    }
  }
  // Bone 1's rest rotation is motion 0's first key.
  AnimHeader* bind = Anim_GetHeader(Body(), 0, 0);
  Anim_AcquireDecoded(bind);
  const AnimChannel* c = AnimTest_FindChannel(*bind, bind->rotationList, 1);
  ASSERT_NE(c, nullptr);
  Quat q = AnimHeader_RotationKeys(bind, *c)[0];
  EXPECT_EQ(std::memcmp(&q, &Anim_GetHierarchy(ANIM_HIER_BODY)->bones[1].restRotation, sizeof(Quat)), 0);
  Anim_ReleaseDecoded(bind);
  // AnimData's budget.
  std::printf("AnimData used: %u of %u bytes\n", Anim_GetDataBytesUsed(), ANIM_DATA_SIZE);
  EXPECT_LE(Anim_GetDataBytesUsed(), ANIM_DATA_SIZE);
}

TEST_F(AnimSampleDiscTest, PreloadTakesAllItsMotionsWithinItsBudget) {
  Anim_InitInGame(ANIM_GAME_HEAP_SIZE, ANIM_GAME_BUFFER_SIZE);
  AnimPreloadRecord record{};
  Anim_PreloadGameMotions(&record);
  EXPECT_EQ(record.count, static_cast<i32>(ANIM_PRELOAD_COUNT));
  EXPECT_LT(static_cast<u32>(record.bytes), ANIM_PRELOAD_BUDGET);
  std::printf("preload: %d motions, %d decoded bytes\n", record.count, record.bytes);
  Anim_UnloadGameMotions(&record);
  EXPECT_EQ(record.count, 0);
}

TEST_F(AnimSampleDiscTest, EveryOnDemandMotionFitsTheDynamicBufferAtOnce) {
  Anim_InitInGame(ANIM_GAME_HEAP_SIZE, ANIM_GAME_BUFFER_SIZE);
  std::vector<i32> ids = OnDemandIds();
  for (i32 id : ids) Anim_MakeResident(id);
  for (i32 id : ids) ASSERT_NE(Anim_GetHeader(Body(), id, 0), nullptr) << id;
  u32 used = ResourceBuffer_GetUsedBytes(Anim_GetDynamicBuffer());
  std::printf("on demand: %zu motions, %u of %u bytes\n", ids.size(), used, ANIM_GAME_BUFFER_SIZE);
  for (i32 id : ids) Anim_ReleaseResident(id);
  EXPECT_EQ(ResourceBuffer_GetUsedBytes(Anim_GetDynamicBuffer()), 0u);
}

}  // namespace

namespace {

// The full 10,000 rounds take minutes under the sanitizers and tens of
// seconds optimized: the test command runs fewer, VARDLE_ANIM_STRESS_ROUNDS
// asks for any number.
#if defined(__SANITIZE_ADDRESS__)
constexpr int STRESS_ROUNDS = 60;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr int STRESS_ROUNDS = 60;
#else
constexpr int STRESS_ROUNDS = 1000;
#endif
#else
constexpr int STRESS_ROUNDS = 1000;
#endif

int StressRounds() {
  const char* text = std::getenv("VARDLE_ANIM_STRESS_ROUNDS");
  return text ? std::atoi(text) : STRESS_ROUNDS;
}

// The motion families the characters of a game play (batting, running,
// fielding, pitching, coaching and umpiring), by name prefix.
bool IsInGameFamily(const char* name) {
  static const char* const kFamilies[] = {
      "bat_a", "swing", "check_swing", "stance", "run", "lead", "steal", "slide", "turn", "jog", "cycle",
      "throw", "catch", "fielder", "dive", "wall_jump", "lunge", "drift", "toss", "pitcher", "catcher",
      "windup_dlv", "stretch", "come_set", "coach", "ump"};
  for (const char* f : kFamilies)
    if (std::strncmp(name, f, std::strlen(f)) == 0) return true;
  return false;
}

TEST_F(AnimSampleDiscTest, ResourceBufferHoldsTheGameWithItsPreload) {
  Anim_InitInGame(ANIM_GAME_HEAP_SIZE, ANIM_GAME_BUFFER_SIZE);
  AnimPreloadRecord preload{};
  Anim_PreloadGameMotions(&preload);
  ASSERT_EQ(preload.count, static_cast<i32>(ANIM_PRELOAD_COUNT));
  std::vector<i32> pool;
  for (i32 id = 1; id < Body()->count; ++id)
    if (Anim_GetHeader(Body(), id, 0) && IsInGameFamily(Motion_GetName(id))) pool.push_back(id);
  ASSERT_GT(pool.size(), 500u);
  ResourceBuffer* buffer = Anim_GetResourceBuffer();
  // A fixed sequence (a small LCG of the test's own): two motions for each
  // of 58 characters, both records of each, acquired then released.
  u32 seed = 12345;
  u32 peak = 0;
  std::vector<AnimHeader*> held;
  const int rounds = StressRounds();
  for (int round = 0; round < rounds; ++round) {
    held.clear();
    for (int i = 0; i < 116; ++i) {
      seed = seed * 1103515245u + 12345u;
      i32 id = pool[(seed >> 8) % pool.size()];
      for (i32 mirrored = 0; mirrored < 2; ++mirrored) {
        AnimHeader* h = Anim_GetHeader(Body(), id, mirrored);
        Anim_AcquireDecoded(h);  // halts when the buffer cannot hold it
        held.push_back(h);
      }
    }
    peak = std::max(peak, ResourceBuffer_GetReferencedBytes(buffer));
    for (AnimHeader* h : held) Anim_ReleaseDecoded(h);
  }
  std::printf("resource buffer: peak %u of %u referenced bytes over %d rounds\n", peak, ANIM_RESOURCE_BUFFER_SIZE,
              rounds);
  EXPECT_LE(peak, ANIM_RESOURCE_BUFFER_SIZE);
  Anim_UnloadGameMotions(&preload);
}

}  // namespace
