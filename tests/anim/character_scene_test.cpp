// A field of figures through the character passes: two runs of 10 s of
// game time from one seed agree byte for byte, and the budget of a game's
// figures, bats and shared draw skins in the in-game animation pool and the
// game heap (printed).
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "anim/anim.h"
#include "animseq_support.h"
#include "base/rand.h"
#include "render/databody.h"

namespace {

constexpr f32 STEP = 1.0f / 60.0f;
constexpr int FIGURES = 56;

class CharacterSceneTest : public AnimSeqTest {
 protected:
  void SetUp() override {
    AnimSeqTest::SetUp();
    Anim_InitMatrixStack();
    std::vector<AnimBuildMotion> motions;
    for (u32 i = 0; i < 4; ++i) {
      AnimBuildMotion m = AnimBuild_SyntheticMotion(40 + i, 61, 31, 1);
      m.flags = i % 2 ? ANIM_PLAY_LOOP : 0;
      motions.push_back(m);
    }
    Encode(motions);
    Char_ReleaseAll();
  }
  void TearDown() override {
    Char_ClearList();
    AnimSeqTest::TearDown();
  }

  // Every figure's state, action, motion, time, place, facing and bone
  // cache after each step, as bytes.
  std::vector<u8> Run(u32 seed) {
    // Each run is a game of its own: a fresh in-game animation phase.
    Char_ReleaseAll();
    Anim_ShutdownInGame();
    Anim_InitInGame(ANIM_GAME_HEAP_SIZE, ANIM_GAME_BUFFER_SIZE);
    std::vector<std::unique_ptr<CharBody>> bodies;
    Rand_Seed(&gRandGame, seed);
    for (int i = 0; i < FIGURES; ++i) {
      bodies.push_back(std::make_unique<CharBody>());
      CharBody* b = bodies.back().get();
      Char_Create(b, i < 52 ? 1 : 3, nullptr, nullptr, 1.0f);
      Char_SetState(b, i < 20 ? 2 : (i < 52 ? 32 : 35));
      Char_PlaceAt(b, static_cast<f32>(i % 8) * 20.0f, static_cast<f32>(i / 8) * 20.0f, 0.0f, 0.1f * i);
      Char_PlayMotion(b, static_cast<i32>(Rand_Next(&gRandGame) % 4), i % 2, 1.0f);
    }
    std::vector<u8> out;
    auto put = [&out](const void* p, size_t n) {
      const u8* b = static_cast<const u8*>(p);
      out.insert(out.end(), b, b + n);
    };
    AnimTestUpdate u;
    for (int step = 0; step < 600; ++step) {
      Char_ClearBoneCaches();
      Char_ResetAll();
      Char_SavePreviousPositions();
      // The role machines' part: now and then a new motion, blended.
      for (int i = 0; i < 20; ++i) {
        CharBody* b = bodies[static_cast<size_t>(i)].get();
        if (Char_IsAnimDone(b) || Rand_Next(&gRandGame) % 97 == 0)
          Char_PlayMotion(b, static_cast<i32>(Rand_Next(&gRandGame) % 4), i % 2, 1.0f);
      }
      Char_StepAll(STEP);
      Char_UpdateVelocities();
      Char_UpdateAll();
      for (auto& body : bodies) {
        CharBody* b = body.get();
        f32 hand[3];
        Char_GetBonePosition(b, 0, hand);
        Char_GetBonePosition(b, 5, hand);
        put(&b->actionState, 1);
        put(&b->motionId, 2);
        put(&b->framesInState, 4);
        const f32 t = Char_GetAnimTime(b);
        put(&t, 4);
        put(b->position, sizeof b->position);
        put(&b->facing, 4);
        put(b->boneCacheValid, sizeof b->boneCacheValid);
        put(b->boneCache, sizeof b->boneCache);
      }
    }
    Char_ReleaseAll();
    return out;
  }
};

TEST_F(CharacterSceneTest, TwoRunsFromOneSeedAgreeByteForByte) {
  const std::vector<u8> first = Run(1234);
  const std::vector<u8> second = Run(1234);
  ASSERT_EQ(first.size(), second.size());
  EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size()), 0);
  const std::vector<u8> other = Run(99);
  EXPECT_NE(std::memcmp(first.data(), other.data(), first.size()), 0) << "the seed matters";
}

TEST_F(CharacterSceneTest, AGamesFiguresBatsAndDrawSkinsFitTheirMemory) {
  MemPool* pool = Anim_GetInGamePool();
  ASSERT_NE(pool, nullptr);
  const u32 poolFree = Mem_PoolGetFreeSize(pool);
  const u32 heapFree = Mem_GetFreeSize();
  std::vector<CharBody> bodies(CHAR_LIST_CAPACITY);
  for (CharBody& b : bodies) Char_Create(&b, 1, nullptr, nullptr, 1.0f);
  EXPECT_EQ(Char_GetCount(), CHAR_LIST_CAPACITY);
  const u32 figures = poolFree - Mem_PoolGetFreeSize(pool);
  DataBody_CreateDrawSkinList();
  DataBody_InitWorldDrawSkins(0, nullptr);
  DataBody_InitHUDDrawSkins(0, nullptr);
  const u32 poolUsed = poolFree - Mem_PoolGetFreeSize(pool);
  // The figures' records are the game heap's ("team characters"), here a
  // vector; the list and the sequencers of the shared draw skins are taken
  // from it.
  const u32 heapUsed = heapFree - Mem_GetFreeSize() + static_cast<u32>(sizeof(CharBody)) * CHAR_LIST_CAPACITY;
  std::printf("budget: %d figures (%u bytes each) and the shared draw skins (2 bats): in-game animation pool %u of "
              "%u bytes (figures %u), game heap %u bytes\n",
              CHAR_LIST_CAPACITY, static_cast<u32>(sizeof(CharBody)), poolUsed, ANIM_GAME_HEAP_SIZE, figures,
              heapUsed);
  EXPECT_LE(poolUsed, ANIM_GAME_HEAP_SIZE);
  EXPECT_GT(figures, 0u);
  DataBody_Release();
  Char_ReleaseAll();
}

}  // namespace
