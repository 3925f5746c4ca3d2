// Particles: the ball's dust, emission windows, trails, the sheet frames,
// repeatable births and unrotated sprites.
#include <vector>

#include "base/event.h"
#include "anim/character.h"
#include "game/ball.h"
#include "game/onfield.h"
#include "scene_support.h"

namespace {

class ParticlesTest : public scene_support::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    Event_Init();
    Particles_ClearRegistry();
    testing::internal::CaptureStdout();
    for (i32 step = 0, calls = 0; calls == 0 || step != 0; ++calls) step = Particles_InitStep(step);
    testing::internal::GetCapturedStdout();
    EmitterData_Init(&data_);
  }
  void TearDown() override {
    Emitter_Destroy(&emitter_);
    Particles_Release();
    Particles_ClearRegistry();
    SceneTest::TearDown();
  }
  static i32 Ghosts(const ParticleEmitter& e) {
    i32 n = 0;
    for (i32 i = 0; i < e.liveCount; ++i) n += e.particles[i].ghost;
    return n;
  }
  ParticleEmitterData data_{};
  ParticleEmitter emitter_{};
};

TEST_F(ParticlesTest, DirtRaisesDustOnceWithinThePause) {
  ParticleEmitter* dust = Particles_GetBuiltIn(0);
  ASSERT_NE(dust, nullptr);
  EXPECT_EQ(Particles_GetRegistryCount(), 2);
  gBall.speed = 25.0f;
  gBall.position = {10.0f, 20.0f, 0.0f};
  struct Bounce {
    u32 surface;
    f32 after;    // s of updates after the bounce
    i32 live;     // dust particles then
  };
  // Dirt, dirt again 0.1 s later (within the 0.25 s pause), then grass.
  const Bounce kBounces[] = {{1, 0.1f, 5}, {1, 0.1f, 5}, {2, 0.3f, 5}};
  for (const Bounce& b : kBounces) {
    Event_Post(EVT_BALL_ON_GROUND, b.surface, 0);
    for (f32 t = 0.0f; t < b.after; t += 0.05f) Particles_Update(0.05f);
    EXPECT_EQ(dust->liveCount, b.live) << b.surface;
  }
  EXPECT_EQ(Particles_GetLastBurst()->emitter, 0);
  EXPECT_FLOAT_EQ(Particles_GetLastBurst()->y, 20.0f);
  EXPECT_FLOAT_EQ(dust->matrix.pos.z, -30.48f * 20.0f);
  // Grass never raises dust, nor a slow ball on dirt.
  Particles_StopAll();
  Event_Post(EVT_BALL_ON_GROUND, 2, 0);
  Particles_Update(0.05f);
  gBall.speed = 15.0f;
  Event_Post(EVT_BALL_ON_GROUND, 1, 0);
  Particles_Update(0.05f);
  EXPECT_EQ(dust->liveCount, 0);
}

// The last-burst record names the burst of one picture, for the replay
// recorder's frame of that step: the next picture ends it, whether it is
// drawn or not (a run that draws only some pictures records the same).
TEST_F(ParticlesTest, BurstRecordEndsWithThePictureDrawnOrNot) {
  gBall.speed = 25.0f;
  gBall.position = {10.0f, 20.0f, 0.0f};
  for (const bool drawn : {true, false}) {
    Particles_StopAll();
    Event_Post(EVT_BALL_ON_GROUND, 1, 0);
    Particles_Update(0.05f);
    EXPECT_EQ(Particles_GetLastBurst()->emitter, 0) << drawn;
    if (drawn)
      Particles_Render();
    else
      Particles_NotDrawn();
    EXPECT_EQ(Particles_GetLastBurst()->emitter, -1) << drawn;
    Particles_Update(0.05f);
    EXPECT_EQ(Particles_GetLastBurst()->emitter, -1) << drawn;
  }
}

// Event 86 posts seen by a listener of the test.
std::vector<EventMessage> gDustPosts;
void OnDust(const EventMessage* m) { gDustPosts.push_back(*m); }

TEST_F(ParticlesTest, PlayerDustRisesAtTheEventsBoneOrHisPosition) {
  ParticleEmitter* dust = Particles_GetBuiltIn(1);
  ASSERT_NE(dust, nullptr);
  static EventListener listener;
  const u8 codes[] = {86, 0};
  Event_RegisterListener(&listener, "test", OnDust, codes);
  // A player on dirt whose bone slots are cached at (slot, 2 slot + 1, 3).
  Player player{};
  player.fieldSlot = 6;
  player.surface = 1;
  CharBody body{};
  body.kind = PLAYER_KIND_PLAYER;
  body.actionState = 4;
  body.owner = &player;
  body.position[0] = 55.0f;
  body.position[1] = 66.0f;
  for (i32 k = 0; k < CHAR_BONE_SLOTS; ++k) {
    body.boneCache[k][0] = static_cast<f32>(k);
    body.boneCache[k][1] = static_cast<f32>(2 * k + 1);
    body.boneCache[k][2] = 3.0f;
    body.boneCacheValid[k] = 1;
  }
  struct Case {
    i32 code;
    i32 slot;  // -1: the character's position, no event 86
  };
  const Case kCases[] = {{94, -1}, {95, 6},  {96, 20}, {97, 2},  {98, 20},  {99, 21},  {100, -1}, {101, 7},
                         {102, 6}, {103, 8}, {104, 14}, {105, 15}, {106, 9}, {107, 3}, {108, -1}, {109, -1}};
  for (const Case& c : kCases) {
    gDustPosts.clear();
    Particles_StopAll();
    Particles_HandleEvent(c.code, 0, 0, &body);
    const f32 x = c.slot < 0 ? 55.0f : static_cast<f32>(c.slot);
    const f32 y = c.slot < 0 ? 66.0f : static_cast<f32>(2 * c.slot + 1);
    EXPECT_EQ(dust->liveCount, Particles_GetBuiltInData(1)->count) << c.code;
    EXPECT_EQ(Particles_GetLastBurst()->emitter, 1) << c.code;
    EXPECT_FLOAT_EQ(Particles_GetLastBurst()->x, x) << c.code;
    EXPECT_FLOAT_EQ(Particles_GetLastBurst()->y, y) << c.code;
    EXPECT_FLOAT_EQ(dust->matrix.pos.x, 30.48f * x) << c.code;
    EXPECT_FLOAT_EQ(dust->matrix.pos.y, 0.0f) << c.code << ": on the ground";
    EXPECT_FLOAT_EQ(dust->matrix.pos.z, -30.48f * y) << c.code;
    ASSERT_EQ(gDustPosts.size(), c.slot < 0 ? 0u : 1u) << c.code;
    if (c.slot >= 0) {
      EXPECT_EQ(gDustPosts[0].a, 6u) << "the player's field slot";
    }
  }
  // No dust off the dirt, for a character off the field, for a coach, or
  // for codes outside 94-109.
  struct Refused {
    u32 surface;
    u8 actionState, kind;
    i32 code;
  };
  const Refused kRefused[] = {{2, 4, PLAYER_KIND_PLAYER, 95}, {1, 0, PLAYER_KIND_PLAYER, 95},
                              {1, 4, 2, 95}, {1, 4, PLAYER_KIND_PLAYER, 93}, {1, 4, PLAYER_KIND_PLAYER, 110}};
  for (const Refused& r : kRefused) {
    Particles_StopAll();
    gDustPosts.clear();
    player.surface = r.surface;
    body.actionState = r.actionState;
    body.kind = r.kind;
    Particles_HandleEvent(r.code, 0, 0, &body);
    EXPECT_EQ(dust->liveCount, 0) << r.code << " " << r.surface << " " << int{r.actionState} << " " << int{r.kind};
    EXPECT_TRUE(gDustPosts.empty());
  }
  Event_RegisterListener(&listener, nullptr, nullptr, nullptr);
}

TEST_F(ParticlesTest, AWindowedEmitterEmitsAfterEachReset) {
  data_.count = 10;
  data_.interval = 0.1f;
  data_.life = 5.0f;
  Emitter_Init(&emitter_, 50, &data_, nullptr);
  EXPECT_EQ(Particles_GetRegistryCount(), 3);
  auto run = [&] {
    std::vector<i32> counts;
    for (int i = 0; i < 60; ++i) {
      Emitter_Update(&emitter_, 0.005f);
      counts.push_back(emitter_.liveCount);
    }
    return counts;
  };
  const std::vector<i32> first = run();
  // About one birth every 0.01 s (two updates) while the window lasts.
  EXPECT_GE(first[9], 4);
  EXPECT_LE(first[9], 5);
  EXPECT_GE(first[21], 9);
  EXPECT_LE(first[21], 10);
  EXPECT_EQ(first.back(), first[22]);  // then nothing until a reset
  Emitter_Reset(&emitter_);
  EXPECT_EQ(run(), first);
}

TEST_F(ParticlesTest, TrailsLeaveCopiesThatFade) {
  data_.life = 10.0f;
  data_.trail = 4;
  Emitter_Init(&emitter_, 100, &data_, nullptr);
  ASSERT_NE(Emitter_Spawn(&emitter_, 0.0f), nullptr);
  for (int i = 1; i <= 3; ++i) {
    Emitter_Update(&emitter_, 1.0f / 60.0f);
    EXPECT_EQ(Ghosts(emitter_), i);
  }
  // A copy born with 1 s of life left ages 15 times as fast: gone after its
  // fourth frame.
  Emitter_Reset(&emitter_);
  data_.life = 2.0f;
  Particle* p = Emitter_Spawn(&emitter_, 0.0f);
  p->age = 1.0f;
  Particle* ghost = Emitter_SpawnGhost(&emitter_, p, 0.0f);
  ASSERT_NE(ghost, nullptr);
  EXPECT_NEAR(ghost->spin, 1.0f / (0.01667f * 4.0f), 1e-3f);
  data_.trail = 0;
  for (int frame = 1; frame <= 4; ++frame) Emitter_Update(&emitter_, 1.0f / 60.0f);
  ASSERT_EQ(Ghosts(emitter_), 1);
  ParticleSprite s;
  Emitter_SpriteOf(&emitter_, &emitter_.particles[1], &s);
  EXPECT_EQ(s.colour[0], 255);  // default colours: the fade shows in t
  EXPECT_GT(emitter_.particles[1].age / emitter_.particles[1].life, 0.99f);
  Emitter_Update(&emitter_, 1.0f / 60.0f);
  EXPECT_EQ(Ghosts(emitter_), 0);
}

TEST_F(ParticlesTest, SheetFramesAndColours) {
  data_.gridSize = 4;
  data_.startSize = 10.0f;
  data_.endSize = 30.0f;
  data_.endColour[3] = 0;
  Emitter_Init(&emitter_, 4, &data_, nullptr);
  Particle p{};
  p.life = 1.0f;
  p.age = 0.5f;
  ParticleSprite s;
  Emitter_SpriteOf(&emitter_, &p, &s);
  // Frame 8 of 16: row 2, column 0.
  EXPECT_FLOAT_EQ(s.uv[0], 0.25f);
  EXPECT_FLOAT_EQ(s.uv[1], 0.75f);
  EXPECT_FLOAT_EQ(s.uv[2], 0.0f);
  EXPECT_FLOAT_EQ(s.uv[3], 0.5f);
  EXPECT_FLOAT_EQ(s.size, 20.0f);
  EXPECT_EQ(s.colour[3], 127);
  data_.gridSize = 1;
  Emitter_SpriteOf(&emitter_, &p, &s);
  EXPECT_EQ(std::vector<f32>(s.uv, s.uv + 4), (std::vector<f32>{1, 1, 0, 0}));
}

TEST_F(ParticlesTest, ResetsRepeatTheBirths) {
  data_.count = 6;
  data_.life = 2.0f;
  data_.lifeRandom = 0.5f;
  data_.speed = 100.0f;
  data_.speedRandom = 20.0f;
  data_.spread = 45.0f;
  data_.positionRandom = 30.0f;
  data_.spinRandom = 10.0f;
  Emitter_Init(&emitter_, 10, &data_, nullptr);
  auto births = [&] {
    Emitter_Reset(&emitter_);
    std::vector<f32> out;
    for (int i = 0; i < data_.count; ++i) {
      const Particle* p = Emitter_Spawn(&emitter_, 0.0f);
      out.insert(out.end(), {p->position[0], p->position[2], p->velocity[0], p->velocity[1], p->life, p->spin});
    }
    return out;
  };
  const std::vector<f32> first = births();
  EXPECT_EQ(births(), first);
  EXPECT_NE(first[0], first[6]);  // the particles differ among themselves
}

TEST_F(ParticlesTest, OnlyRandomSpinRotates) {
  struct Case {
    f32 spinRandom;
    int rotated;
  };
  for (const Case c : {Case{0.0f, 0}, Case{20.0f, 1}}) {
    data_.spinBase = 20.0f;
    data_.spinRandom = c.spinRandom;
    Emitter_Init(&emitter_, 4, &data_, nullptr);
    void* channel = nullptr;
    i32 stride = 0;
    EXPECT_EQ(Kit_PTankLockChannel(emitter_.tank, KIT_PTANK_ROTATION, &channel, &stride), c.rotated);
    EXPECT_EQ(emitter_.spinning, c.rotated);
    Emitter_Destroy(&emitter_);
  }
}

}  // namespace
