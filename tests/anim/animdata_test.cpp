#include "anim/animdata.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "anim_banks.h"
#include "anim_support.h"
#include "animbank_support.h"
#include "base/mem.h"
#include "core/ps2main.h"
#include "resource/resource.h"
#include "disc/skyfs.h"
#include "halt_catcher.h"
#include "platform/sys.h"
#include "skyfs_disc.h"

namespace {

using animtest::Content;

// Motion indexes inside the fixture's encoded bank.
enum : u32 { M_BIND, M_A, M_B, M_DYN1, M_DYN2, M_BAT, M_BIG, M_COUNT_SMALL = M_BIG };
constexpr u32 DYN1_ID = 100;
constexpr u32 DYN2_ID = 101;
constexpr u32 UNLOADED_ID = 102;  // on demand, but missing from animload.dir

Content MakeContent(bool withBig = false) {
  std::vector<AnimBuildMotion> motions = {
      AnimBuild_SyntheticMotion(1, 61, 6, 0),   // M_BIND
      AnimBuild_SyntheticMotion(2, 20, 30, 2),  // M_A
      AnimBuild_SyntheticMotion(3, 10, 20, 0),  // M_B
      AnimBuild_SyntheticMotion(4, 12, 25, 1),  // M_DYN1
      AnimBuild_SyntheticMotion(5, 8, 15, 0),   // M_DYN2
      AnimBuild_SyntheticMotion(6, 5, 10, 0),   // M_BAT
  };
  AnimBuildOptions options;
  if (withBig) {
    // About 400,000 decoded bytes: 61 bones keyed on every one of 330 frames.
    motions.push_back(AnimBuild_SyntheticMotion(7, 61, 330, 0));
    options.reduceKeys = false;
  }
  Content c;
  std::string error;
  EXPECT_TRUE(AnimBuild_EncodeBank(motions, options, &c.bank, &error)) << error;
  const auto& m = c.bank.motions;
  std::map<u32, const std::vector<u8>*> body = {{0, &m[M_BIND]}, {1, &m[M_A]}, {2, &m[M_B]}};
  for (u32 id = 3; id < 10; ++id) body[id] = &m[M_A];
  if (withBig) body[20] = &m[M_BIG];
  c.bodyList = animtest::ListFile(ANIM_BANK_BODY, ANIM_BODY_MOTION_COUNT, body);
  c.batList = animtest::ListFile(ANIM_BANK_BAT, ANIM_BAT_MOTION_COUNT, {{0, &m[M_BAT]}, {1, &m[M_BAT]}});
  c.dynamicFiles[DYN1_ID] = animtest::DynamicFile(m[M_DYN1]);
  c.dynamicFiles[DYN2_ID] = animtest::DynamicFile(m[M_DYN2]);
  return c;
}

class AnimDataTest : public ::testing::Test {
 protected:
  static constexpr u32 HEAP_SIZE = 10u << 20;
  void SetUp() override {
    static std::vector<u8> arena(HEAP_SIZE);
    arena_ = arena.data();
    // A table's cases run SetUp again: only the first finds the pool of
    // before the test (a later one would find the fixture's own).
    if (!previousKept_) previous_ = Mem_GetCurrentPool();
    previousKept_ = true;
    Mem_InitPool(&heap_, "DRAM", arena_, HEAP_SIZE, 128, 0);
    Mem_SetCurrentPool(&heap_);
    Sys_SetTraceEnabled(false);
    Anim_InitPermanent();
  }
  void TearDown() override {
    if (Anim_GetInGamePool()) Anim_ShutdownInGame();
    // The on-demand archive stays open between loads; each test has its own disc.
    Resource_CloseAnimLoadDir(Main_GetResources());
    TestDisc_Unmount();
    AnimCodec_ResetHuffmanTables();
    AnimTest_EmptyBanks();  // the banks point into the test's pool
    Mem_SetCurrentPool(previous_);
    Sys_SetTraceEnabled(true);
  }
  // Mounts the content and runs the set-up as the loading screen does, one
  // step per update with the disc serviced in between. -> steps taken.
  int Load(const Content& c, int limit = 1000) {
    EXPECT_EQ(TestDisc_Mount(animtest::DiscFiles(c)), 1);
    int steps = 0;
    for (i32 step = 0; (step = Anim_LoadDataStep(step)) != 0 && steps < limit; ++steps) SkyFS_Drain();
    Anim_InitMatrixStack();
    return steps;
  }
  static MotionBank* Body() { return Anim_GetBodyBank(); }
  static MotionBank* Bat() { return Anim_GetBatBank(); }
  static bool IsZero(const AnimHeader* h) {
    const u8* p = reinterpret_cast<const u8*>(h);
    for (size_t i = 0; i < sizeof(AnimHeader); ++i)
      if (p[i]) return false;
    return true;
  }
  static u32 State(const AnimHeader* h) { return h->flags & ANIM_STATE_MASK; }

  u8* arena_ = nullptr;
  MemPool heap_{};
  MemPool* previous_ = nullptr;
  bool previousKept_ = false;
};

TEST_F(AnimDataTest, SetUpReadsBothBanksTablesAndSkeletons) {
  Content c = MakeContent();
  c.missingCodebook = 7;
  int steps = Load(c);
  EXPECT_LT(steps, 1000);
  EXPECT_EQ(Anim_IsSetUp(), 1);
  EXPECT_EQ(Body()->count, ANIM_BODY_MOTION_COUNT);
  EXPECT_EQ(Bat()->count, ANIM_BAT_MOTION_COUNT);
  EXPECT_EQ(Body()->onDemand, ANIM_BODY_MOTION_COUNT - 10);
  EXPECT_EQ(Bat()->onDemand, ANIM_BAT_MOTION_COUNT - 2);
  // Codebook word counts as written, the missing one at 0.
  for (int bone = 0; bone < ANIMCODEC_BONE_COUNT; ++bone) {
    i32 expected = bone == 7 ? 0 : static_cast<i32>(c.bank.codebooks[bone].size());
    EXPECT_EQ(Anim_GetCodebookWordCount(bone), expected) << bone;
  }
  ASSERT_NE(AnimCodec_GetHuffmanTables(), nullptr);
  EXPECT_EQ(AnimCodec_GetHuffmanTables()->symbolCount, static_cast<i32>(c.bank.histogram.size()));
  // Headers: bank flags, compressed, a mirrored record for every index
  // (empty for motions never resident).
  struct Case {
    MotionBank* bank;
    u32 flag;
    i32 id;
    bool resident;
  };
  const Case cases[] = {{Body(), ANIM_FLAG_BODY_BANK, 1, true},   {Body(), ANIM_FLAG_BODY_BANK, 9, true},
                        {Body(), ANIM_FLAG_BODY_BANK, 10, false}, {Body(), ANIM_FLAG_BODY_BANK, 1630, false},
                        {Bat(), ANIM_FLAG_BAT_BANK, 1, true},     {Bat(), ANIM_FLAG_BAT_BANK, 299, false}};
  for (const Case& k : cases) {
    AnimHeader* h = Anim_GetHeader(k.bank, k.id, 0);
    AnimHeader* m = Anim_GetHeader(k.bank, k.id, 1);
    ASSERT_NE(m, nullptr) << k.id;
    EXPECT_EQ(h != nullptr, k.resident) << k.id;
    if (!k.resident) {
      EXPECT_TRUE(IsZero(m)) << k.id;
      continue;
    }
    EXPECT_EQ(h->flags & k.flag, k.flag) << k.id;
    EXPECT_EQ(m->flags & k.flag, k.flag) << k.id;
    EXPECT_EQ(State(h), ANIM_STATE_COMPRESSED);
    EXPECT_EQ(State(m), ANIM_STATE_COMPRESSED);
    EXPECT_EQ(h->canim, m->canim);
    EXPECT_EQ(h->ownerBlock, nullptr);
  }
  // Motion 0 gave the rest pose: decoded, and cached with no user.
  AnimHeader* bind = Anim_GetHeader(Body(), 0, 0);
  EXPECT_EQ(State(bind), ANIM_STATE_DECODED);
  EXPECT_EQ(ResourceBuffer_GetRefCount(bind->decoded), 0);
  EXPECT_EQ(State(Anim_GetHeader(Body(), 0, 1)), ANIM_STATE_COMPRESSED);
  // Out of range and bit 0x1000: the low 16 bits are checked against the count.
  EXPECT_EQ(Anim_GetHeader(Body(), 1631, 0), nullptr);
  EXPECT_EQ(Anim_GetHeader(Body(), 0x1000 + 1, 0), nullptr);
  EXPECT_EQ(Anim_GetHeader(Body(), 0x10000 + 1, 0), Anim_GetHeader(Body(), 1, 0));
  EXPECT_EQ(Anim_GetHeader(nullptr, 1, 0), nullptr);
  // Every skeleton shares the one matrix stack.
  ASSERT_NE(Anim_GetMatrixStack(), nullptr);
  const i32 bones[ANIM_HIER_COUNT] = {61, 61, 31, 5, 1};
  for (i32 i = 0; i < ANIM_HIER_COUNT; ++i) {
    EXPECT_EQ(Anim_GetHierarchy(i)->matrixStack, Anim_GetMatrixStack());
    EXPECT_EQ(Anim_GetHierarchy(i)->boneCount, bones[i]);
  }
  EXPECT_EQ(Anim_GetHierarchy(5), nullptr);
  EXPECT_GT(Anim_GetDataBytesUsed(), c.bodyList.size() + c.batList.size());
  EXPECT_LE(Anim_GetDataBytesUsed(), ANIM_DATA_SIZE);
}

TEST_F(AnimDataTest, RestPosesComeFromMotionZeroOfEachBank) {
  Load(MakeContent());
  struct Case {
    MotionBank* bank;
    i32 hierarchy;
  };
  for (Case k : {Case{Body(), ANIM_HIER_BODY}, Case{Bat(), ANIM_HIER_BAT}}) {
    AnimHeader* h = Anim_GetHeader(k.bank, 0, 0);
    Anim_AcquireDecoded(h);
    AnimHierarchy* hier = Anim_GetHierarchy(k.hierarchy);
    for (i32 bone : {0, 1, 4}) {
      const AnimChannel* r = AnimTest_FindChannel(*h, h->rotationList, bone);
      ASSERT_NE(r, nullptr);
      Quat q = AnimHeader_RotationKeys(h, *r)[0];
      EXPECT_EQ(std::memcmp(&q, &hier->bones[bone].restRotation, sizeof(Quat)), 0) << bone;
    }
    const AnimChannel* t = AnimTest_FindChannel(*h, h->translationList, 1);
    ASSERT_NE(t, nullptr);
    Vec3 v = AnimHeader_TranslationKeys(h, *t)[0];
    EXPECT_EQ(std::memcmp(&v, &hier->bones[1].restTranslation, sizeof(Vec3)), 0);
    Anim_ReleaseDecoded(h);
  }
  // The second body skeleton and the reduced one share the body's rest pose.
  const AnimHierarchy* body = Anim_GetHierarchy(ANIM_HIER_BODY);
  const AnimHierarchy* reduced = Anim_GetHierarchy(ANIM_HIER_REDUCED);
  EXPECT_EQ(std::memcmp(&Anim_GetHierarchy(ANIM_HIER_BODY_COPY)->bones[40].restRotation, &body->bones[40].restRotation,
                        sizeof(Quat)),
            0);
  EXPECT_EQ(reduced->nodeToBone[21], 36);
  EXPECT_EQ(std::memcmp(&reduced->bones[30].restRotation, &body->bones[60].restRotation, sizeof(Quat)), 0);
}

TEST_F(AnimDataTest, DecodedChannelsAreSharedCachedAndResetWithResidency) {
  Load(MakeContent());
  ResourceBuffer* buffer = Anim_GetResourceBuffer();
  AnimHeader* a = Anim_GetHeader(Body(), 1, 0);
  AnimHeader* mirrored = Anim_GetHeader(Body(), 1, 1);
  Anim_AcquireDecoded(a);
  Anim_AcquireDecoded(a);
  Anim_AcquireDecoded(mirrored);
  ASSERT_EQ(State(a), ANIM_STATE_DECODED);
  EXPECT_EQ(ResourceBuffer_GetRefCount(a->decoded), 2);
  EXPECT_EQ(ResourceBuffer_GetSize(a->decoded), (a->decodedSize + ANIMCODEC_DECODE_SLACK + 3) / 4 * 4);
  EXPECT_NE(mirrored->decoded, a->decoded);  // decoded on its own
  EXPECT_EQ(Anim_GetHeaderFromTag(ResourceBuffer_GetTag(mirrored->decoded)), mirrored);
  // Released to 0: still decoded (cached) until the buffer needs room.
  Anim_ReleaseDecoded(a);
  Anim_ReleaseDecoded(a);
  Anim_ReleaseDecoded(a);  // one more does nothing
  EXPECT_EQ(State(a), ANIM_STATE_DECODED);
  EXPECT_EQ(ResourceBuffer_GetRefCount(a->decoded), 0);
  // Eviction tells the header.
  ResourceBuffer_Evict(buffer, 0);
  EXPECT_EQ(State(a), ANIM_STATE_COMPRESSED);
  EXPECT_EQ(a->decoded, nullptr);
  EXPECT_EQ(a->rotationList, nullptr);
  EXPECT_EQ(State(mirrored), ANIM_STATE_DECODED);  // still in use
  // The residency reset forgets even used blocks; the next use decodes again.
  Anim_ResetResidency();
  for (i32 id = 0; id < 10; ++id) {
    EXPECT_EQ(State(Anim_GetHeader(Body(), id, 0)), ANIM_STATE_COMPRESSED) << id;
    EXPECT_EQ(State(Anim_GetHeader(Body(), id, 1)), ANIM_STATE_COMPRESSED) << id;
    EXPECT_EQ(Anim_GetHeader(Body(), id, 1)->decoded, nullptr);
  }
  EXPECT_EQ(ResourceBuffer_GetUsedBytes(buffer), 0u);
  Anim_AcquireDecoded(a);
  EXPECT_EQ(State(a), ANIM_STATE_DECODED);
  EXPECT_EQ(ResourceBuffer_GetRefCount(a->decoded), 1);
  // Headers without a motion and null are ignored.
  Anim_AcquireDecoded(nullptr);
  Anim_AcquireDecoded(Anim_GetHeader(Body(), 500, 1));
  Anim_ReleaseDecoded(nullptr);
}

TEST_F(AnimDataTest, ResidencyIsCountedAndTheLastReleaseUnloads) {
  Load(MakeContent());
  Anim_InitInGame(ANIM_GAME_HEAP_SIZE, ANIM_GAME_BUFFER_SIZE);
  ASSERT_NE(Anim_GetInGamePool(), nullptr);
  ResourceBuffer* dynamic = Anim_GetDynamicBuffer();
  ResourceBuffer* decoded = Anim_GetResourceBuffer();
  ASSERT_EQ(Anim_GetHeader(Body(), DYN1_ID, 0), nullptr);

  Anim_MakeResident(DYN1_ID);
  Anim_MakeResident(DYN1_ID | ANIM_MOTION_NO_BLEND);  // the same motion
  AnimHeader* h = Anim_GetHeader(Body(), DYN1_ID, 0);
  AnimHeader* m = Anim_GetHeader(Body(), DYN1_ID, 1);
  ASSERT_NE(h, nullptr);
  ASSERT_NE(h->ownerBlock, nullptr);
  EXPECT_EQ(ResourceBuffer_GetRefCount(h->ownerBlock), 2);
  EXPECT_EQ(ResourceBuffer_GetTag(h->ownerBlock), DYN1_ID);
  EXPECT_EQ(h->flags & ANIM_FLAG_BODY_BANK, ANIM_FLAG_BODY_BANK);
  EXPECT_EQ(m->flags & ANIM_FLAG_BODY_BANK, ANIM_FLAG_BODY_BANK);
  EXPECT_EQ(m->canim, h->canim);
  Anim_AcquireDecoded(h);
  Anim_AcquireDecoded(m);
  EXPECT_EQ(ResourceBuffer_GetReferencedBytes(decoded) > 0, true);

  // Released once: kept.
  Anim_ReleaseResident(DYN1_ID);
  ASSERT_EQ(Anim_GetHeader(Body(), DYN1_ID, 0), h);
  EXPECT_EQ(State(h), ANIM_STATE_DECODED);
  // The second release frees the file, both decoded buffers and both records.
  Anim_ReleaseResident(DYN1_ID);
  EXPECT_EQ(Anim_GetHeader(Body(), DYN1_ID, 0), nullptr);
  EXPECT_TRUE(IsZero(m));
  EXPECT_TRUE(IsZero(h));
  EXPECT_EQ(ResourceBuffer_GetUsedBytes(dynamic), 0u);
  EXPECT_EQ(ResourceBuffer_GetUsedBytes(decoded), 0u);
  Anim_ReleaseResident(DYN1_ID);  // nothing left to release

  // Motions of the list file are never loaded or unloaded by residency.
  AnimHeader* listed = Anim_GetHeader(Body(), 2, 0);
  Anim_MakeResident(2);
  Anim_ReleaseResident(2);
  Anim_ReleaseResident(2);
  EXPECT_EQ(Anim_GetHeader(Body(), 2, 0), listed);
  EXPECT_EQ(listed->ownerBlock, nullptr);
  // Ids outside the bank (after bit 0x1000 is stripped) do nothing.
  Anim_MakeResident(0xE000);
  Anim_ReleaseResident(0xE000);
  Anim_MakeResident(-1);

  // The phase's end unloads what is still resident.
  Anim_MakeResident(DYN2_ID);
  ASSERT_NE(Anim_GetHeader(Body(), DYN2_ID, 0), nullptr);
  Anim_ShutdownInGame();
  EXPECT_EQ(Anim_GetHeader(Body(), DYN2_ID, 0), nullptr);
  EXPECT_EQ(Anim_GetInGamePool(), nullptr);
  EXPECT_EQ(Anim_GetDynamicBuffer(), nullptr);
}

TEST_F(AnimDataTest, InGamePhaseTakesItsPoolsFromTheGameHeap) {
  struct Case {
    u32 heap, buffer;
  };
  for (Case k : {Case{ANIM_GAME_HEAP_SIZE, ANIM_GAME_BUFFER_SIZE}, Case{230400, 1572864}}) {
    u32 before = Mem_GetFreeSize();
    Anim_InitInGame(k.heap, k.buffer);
    EXPECT_EQ(before - Mem_GetFreeSize(), ANIM_INGAME_POOL_SIZE);
    MemPool* pool = Anim_GetInGamePool();
    ASSERT_NE(pool, nullptr);
    EXPECT_GE(Mem_PoolGetFreeSize(pool), k.heap - 16);
    EXPECT_EQ(Anim_GetDynamicBuffer()->size, k.buffer);
    Anim_ShutdownInGame();
  }
}

TEST_F(AnimDataTest, PreloadStopsAtTheFirstMotionReachingTheBudget) {
  Load(MakeContent(true));
  AnimHeader* big = Anim_GetHeader(Body(), 20, 0);
  AnimHeader* small = Anim_GetHeader(Body(), 2, 0);
  ASSERT_NE(big, nullptr);
  ASSERT_GT(big->decodedSize * 3, ANIM_PRELOAD_BUDGET);
  ASSERT_LT(big->decodedSize * 2 + small->decodedSize, ANIM_PRELOAD_BUDGET);
  // The big one twice (a repeated id is acquired twice), the third would
  // reach the budget: the preload stops there although motion 2 fits.
  const u16 ids[] = {20, 20, 20, 2};
  AnimPreloadRecord record{};
  Anim_PreloadMotionList(&record, ids, 4);
  EXPECT_EQ(record.count, 2);
  EXPECT_EQ(record.bytes, static_cast<i32>(big->decodedSize * 2));
  EXPECT_EQ(ResourceBuffer_GetRefCount(big->decoded), 2);
  EXPECT_EQ(State(small), ANIM_STATE_COMPRESSED);

  // The unload frees only blocks nobody uses.
  const u16 mixed[] = {2, 1, 1};
  AnimPreloadRecord second{};
  Anim_PreloadMotionList(&second, mixed, 3);
  EXPECT_EQ(second.count, 3);
  AnimHeader* one = Anim_GetHeader(Body(), 1, 0);
  Anim_ReleaseDecoded(small);
  Anim_UnloadMotionList(&second, mixed);
  EXPECT_EQ(second.count, 0);
  EXPECT_EQ(State(small), ANIM_STATE_COMPRESSED);
  EXPECT_EQ(State(one), ANIM_STATE_DECODED);
  EXPECT_EQ(ResourceBuffer_GetRefCount(one->decoded), 2);
}

TEST_F(AnimDataTest, SetUpFaultsHaltNamingWhatFailed) {
  struct Case {
    const char* name;
    void (*spoil)(Content*);
    const char* message;
  };
  const Case cases[] = {
      {"no body list", [](Content* c) { c->withBodyList = false; }, "animbodylist.bin"},
      {"no bat list", [](Content* c) { c->withBatList = false; }, "animbatlist.bin"},
      {"no histogram", [](Content* c) { c->withHistogram = false; }, "animcompress.th"},
      {"wrong count", [](Content* c) { animtest::Put32(&c->batList, ANIM_LIST_OFS_COUNT, 299); },
       "animation bank bat: animbatlist.bin refused: wrong motion count"},
      {"header outside", [](Content* c) { animtest::Put32(&c->bodyList, ANIM_LIST_OFS_HEADERS + 4 * 5, 0x7FFFFFF0); },
       "animation bank body: motion 5 refused: header offset outside its block"},
      {"corrupt motion",
       [](Content* c) {
         // Motion 1's frame count (the first motion after the bind pose).
         u32 header = ReadLE32(c->bodyList.data() + ANIM_LIST_OFS_HEADERS + 4);
         u32 motion = ReadLE32(c->bodyList.data() + header + ANIM_STORED_HEADER_CANIM);
         c->bodyList[motion + CANIM_OFS_FRAME_COUNT] = 1;
         c->bodyList[motion + CANIM_OFS_FRAME_COUNT + 1] = 0;
       },
       "animation bank body: motion 1 refused"},
  };
  for (const Case& k : cases) {
    SetUp();
    Content c = MakeContent();
    k.spoil(&c);
    testing::internal::CaptureStdout();
    EXPECT_HALT(Load(c, 1000)) << k.name;
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find(k.message), std::string::npos) << k.name << ": " << out;
    TearDown();
  }
}

TEST_F(AnimDataTest, TooManyChannelsForTheBatBankHalts) {
  Content c = MakeContent();
  // A 6-bone motion in the bat bank: one rotation channel more than the bat's.
  std::vector<AnimBuildMotion> motions = {AnimBuild_SyntheticMotion(6, 6, 10, 0)};
  AnimBuildBank extra;
  std::string error;
  ASSERT_TRUE(AnimBuild_EncodeBank(motions, {}, &extra, &error));
  c.bank = extra;
  c.bodyList = animtest::ListFile(ANIM_BANK_BODY, ANIM_BODY_MOTION_COUNT, {{0, &extra.motions[0]}});
  c.batList = animtest::ListFile(ANIM_BANK_BAT, ANIM_BAT_MOTION_COUNT, {{3, &extra.motions[0]}});
  testing::internal::CaptureStdout();
  EXPECT_HALT(Load(c));
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("animation bank bat: motion 3 refused: more channels"), std::string::npos) << out;
}

TEST_F(AnimDataTest, OnDemandFaultsHalt) {
  Load(MakeContent());
  struct Case {
    const char* name;
    u32 buffer;
    u32 id;
    std::string message;
  };
  const Case cases[] = {
      {"missing file", ANIM_GAME_BUFFER_SIZE, UNLOADED_ID,
       std::string(Motion_GetName(UNLOADED_ID)) + ".bin missing from animdata\\animload.dir"},
      {"buffer full", 256, DYN1_ID, "animation buffer full: motion 100 needs"},
  };
  for (const Case& k : cases) {
    Anim_InitInGame(ANIM_GAME_HEAP_SIZE, k.buffer);
    testing::internal::CaptureStdout();
    EXPECT_HALT(Anim_MakeResident(static_cast<i32>(k.id))) << k.name;
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find(k.message), std::string::npos) << k.name << ": " << out;
    Anim_ShutdownInGame();
  }
}

TEST_F(AnimDataTest, DynamicMotionParseRefusesBadFiles) {
  Content c = MakeContent();
  struct Case {
    const char* name;
    void (*spoil)(std::vector<u8>*);
    bool accepted;
  };
  const Case cases[] = {
      {"as written", [](std::vector<u8>*) {}, true},
      {"short", [](std::vector<u8>* b) { b->resize(10); }, false},
      {"header past the end", [](std::vector<u8>* b) { animtest::Put32(b, ANIM_DYNAMIC_OFS_HEADER, 0x10000); }, false},
      {"motion past the end",
       [](std::vector<u8>* b) {
         u32 header = ReadLE32(b->data() + ANIM_DYNAMIC_OFS_HEADER);
         animtest::Put32(b, header + ANIM_STORED_HEADER_CANIM, static_cast<u32>(b->size()));
       },
       false},
      {"bad relocation list", [](std::vector<u8>* b) { animtest::Put32(b, 4, 3); }, false},
  };
  for (const Case& k : cases) {
    std::vector<u8> file = c.dynamicFiles[DYN1_ID];
    k.spoil(&file);
    AnimCodec_ResetHuffmanTables();
    std::vector<u8> scratch(ANIMCODEC_SCRATCH_SIZE);
    ASSERT_EQ(AnimCodec_BuildHuffmanTables(c.bank.histogram.data(), static_cast<i32>(c.bank.histogram.size()),
                                           ANIMCODEC_SCRATCH_SIZE, scratch.data()),
              ANIMCODEC_OK);
    std::vector<u32> aligned((file.size() + 3) / 4 + 1);
    std::memcpy(aligned.data(), file.data(), file.size());
    AnimHeader h{};
    const char* fault = Anim_ParseDynamicMotion(reinterpret_cast<u8*>(aligned.data()), static_cast<u32>(file.size()), &h);
    EXPECT_EQ(fault == nullptr, k.accepted) << k.name << (fault ? fault : "");
    if (k.accepted) {
      EXPECT_EQ(h.frameCount, 25);
    }
  }
}

// An on-demand motion file laid out by hand, byte by byte: the block head,
// the payload's header offset (12), the 60-byte stored header whose 14th
// word (bytes 52-55, block bytes 64-67) holds the motion's offset (72), the
// motion, and (4-aligned) the step list marking block bytes 8 and 64. The writer makes
// exactly these bytes and the reader takes the motion from there; the same
// offset one word later (the decoded-buffer word, bytes 56-59) is refused.
TEST_F(AnimDataTest, AHandLaidStoredHeaderHoldsItsMotionInBytes52To55) {
  Content c = MakeContent();
  const std::vector<u8>& motion = c.bank.motions[M_DYN1];
  auto handLaid = [&](u32 motionWordAt) {
    std::vector<u8> b((72 + motion.size() + 3) / 4 * 4, 0);  // the step list starts 4-aligned
    std::copy(motion.begin(), motion.end(), b.begin() + 72);
    const u32 list = static_cast<u32>(b.size());
    animtest::Put32(&b, 4, list);
    animtest::Put32(&b, 8, 12);
    animtest::Put32(&b, 12 + motionWordAt, 72);
    for (u32 step : {8u, motionWordAt + 12 - 8, 0x8000u}) {  // steps: to byte 8, to the motion word, end
      b.push_back(static_cast<u8>(step));
      b.push_back(static_cast<u8>(step >> 8));
    }
    b.resize((b.size() + 3) / 4 * 4, 0);
    return b;
  };
  EXPECT_EQ(AnimContent_MotionFile(motion), handLaid(52));
  struct Case {
    const char* name;
    u32 motionWordAt;  // byte of the stored header holding the motion's offset
    bool accepted;
  };
  const Case cases[] = {
      {"bytes 52-55 (word 14)", 52, true},
      {"bytes 56-59 (word 15, the decoded buffer)", 56, false},
  };
  std::vector<u8> scratch(ANIMCODEC_SCRATCH_SIZE);
  ASSERT_EQ(AnimCodec_BuildHuffmanTables(c.bank.histogram.data(), static_cast<i32>(c.bank.histogram.size()),
                                         ANIMCODEC_SCRATCH_SIZE, scratch.data()),
            ANIMCODEC_OK);
  for (const Case& k : cases) {
    const std::vector<u8> file = handLaid(k.motionWordAt);
    std::vector<u32> aligned(file.size() / 4);
    std::memcpy(aligned.data(), file.data(), file.size());
    AnimHeader h{};
    const char* fault = Anim_ParseDynamicMotion(reinterpret_cast<u8*>(aligned.data()), static_cast<u32>(file.size()), &h);
    EXPECT_EQ(fault == nullptr, k.accepted) << k.name << ": " << (fault ? fault : "accepted");
    if (k.accepted) {
      EXPECT_EQ(h.frameCount, 25) << k.name;
      EXPECT_EQ(h.canim, reinterpret_cast<u8*>(aligned.data()) + 72) << k.name;
    }
  }
}

}  // namespace

namespace {

// The committed seeds of the fuzz target "animbank" are what our builders
// make (VARDLE_WRITE_SEEDS=1 rewrites them).
TEST(AnimBankSeeds, CommittedSeedsAreTheBuildersOutput) {
  std::string dir = std::string(VARDLE_SOURCE_DIR) + "/fuzz/corpus/animbank/";
  bool write = std::getenv("VARDLE_WRITE_SEEDS") != nullptr;
  for (const auto& [name, bytes] : animtest::FuzzSeeds()) {
    if (write) {
      ASSERT_TRUE(DiscBuild_WriteHostFile(dir + name, bytes));
    }
    std::FILE* f = std::fopen((dir + name).c_str(), "rb");
    ASSERT_NE(f, nullptr) << name;
    std::vector<u8> stored(bytes.size() + 1);
    size_t n = std::fread(stored.data(), 1, stored.size(), f);
    std::fclose(f);
    stored.resize(n);
    EXPECT_EQ(stored, bytes) << name;
  }
}

}  // namespace
