// The ballpark's dynamic objects: profiles, play modes, triggers from the
// cut-scenes and the half-speed clock.
#include <string>
#include <vector>

#include "base/event.h"
#include "base/ini.h"
#include "game/gameblock.h"
#include "resource/resource.h"
#include "scene_support.h"

namespace {

using scene_support::Key;

// Loads small ini profiles into dynamic objects and checks which objects come out, when they run
// and how far they have moved. The fixture supplies two one-node models, a one-second animation
// and two textures. Load parses the text and hands it over through the resource manager, so it
// must come before a test fetches an object. From there Event_Post starts and stops the objects,
// and DynamicObj_UpdateAll advances them. The objects and the resource manager point at the
// fixture's own members, so TearDown lets go of them before the base class destroys the kit
// objects and counts those left.
class DynObjTest : public scene_support::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    Event_Init();
    DynamicObj_Init();
    Particles_ClearRegistry();
    dict_ = MakeDict({"sign0", "sign1"});
    flag_ = MakeModel(1, nullptr);
    board_ = MakeModel(1, Find(dict_, "sign0"));
    // One second long, turning 90 degrees; the second key's last argument, 0, links it to the
    // first key, whose -1 means none before it.
    anim_ = MakeAnimation(1.0f, {Key(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, -1), Key(1.0f, 90.0f, 10.0f, 0.0f, 0.0f, 0)});
    // These names must match the DFFName and ANMName values in the profiles; the flag is true for
    // the animation and false for models.
    entries_[0] = {"flag.dff", flag_, false};
    entries_[1] = {"flag.anm", anim_, true};
    entries_[2] = {"board.dff", board_, false};
  }
  void TearDown() override {
    for (i32 i = 0; i < DYNOBJ_MAX; ++i) DynamicObj_Release(DynamicObj_Get(i));
    DynamicObj_ClearList();
    ResourceManager* r = Main_GetResources();
    r->dynamicObjectIni = nullptr;
    r->dynamicObjects = nullptr;
    Event_Init();
    SceneTest::TearDown();
  }
  // Loads the profile as the resource manager would hand it over.
  i32 Load(const std::string& text) {
    // Text and parsed ini are kept in members because the resource manager still holds a pointer
    // to ini_ after this call returns.
    text_ = text;
    Ini_Parse(&ini_, text_.data(), static_cast<i32>(text_.size()));
    ResourceManager* r = Main_GetResources();
    r->dynamicObjectIni = &ini_;
    r->dynamicObjects = entries_;
    DynamicObj_LoadAll();
    return DynamicObj_GetCount();
  }
  // Brings the half-speed clock to the first call of a pair.
  static void SyncClock(const HAnimCtrl* c) {
    // Only every second update moves the time. On return the last call was a moving one, so the
    // next stands still. The object must be running, or the time never changes.
    const f32 before = c->time;
    DynamicObj_UpdateAll(1.0f / 60.0f);
    if (c->time == before) DynamicObj_UpdateAll(1.0f / 60.0f);
  }
  // The extra lines land inside the FLAG section, so they must be its keys, each ending in a
  // newline for the next section to follow.
  static std::string Flag(const std::string& extra) {
    return "[FLAG]\nTechType=HAnim\nDFFName=flag.dff\nANMName=flag.anm\n" + extra;
  }
  KitTexDictionary* dict_ = nullptr;
  KitClump* flag_ = nullptr;
  KitClump* board_ = nullptr;
  KitAnimation* anim_ = nullptr;
  DynamicObjectEntry entries_[8] = {};
  std::string text_;
  IniFile ini_{};
};

TEST_F(DynObjTest, ParticlesAloneBuildNothing) {
  EXPECT_EQ(Load("[DYNAMICOBJECTS]\nDynamicObject0=STEAM\n[STEAM]\nTechType=Particle\nParticleType=Sprite\n"), 0);
  EXPECT_EQ(Particles_GetRegistryCount(), 0);
}

TEST_F(DynObjTest, ATexAnimOnAnHAnimModelIsDrawnOnce) {
  // Three entries give two objects: SIGN names the model FLAG already animates and joins it, so
  // index 1 is BOARD.
  const i32 n = Load("[DYNAMICOBJECTS]\nDynamicObject0=FLAG\nDynamicObject1=SIGN\nDynamicObject2=BOARD\n" +
                     Flag("") +
                     "[SIGN]\nTechType=TexAnim\nDFFName=flag.dff\nNumSequences=1\nTextureList00=SEQ\n"
                     "[SEQ]\nNumFrames=2\nTexture000=sign0.tga\nTexture001=sign1\nTriggerType=Looping\n"
                     "[BOARD]\nTechType=TexAnim\nDFFName=board.dff\nNumSequences=1\nTextureList00=SEQ\n");
  ASSERT_EQ(n, 2);
  DynamicObj* flag = DynamicObj_Get(0);
  EXPECT_EQ(flag->kind, DYNOBJ_KIND_HANIM | DYNOBJ_KIND_TEXANIM);
  EXPECT_EQ(flag->texanim->drawsModel, 0u);
  EXPECT_EQ(DynamicObj_Get(1)->texanim->drawsModel, 1u);
  // The board's material now uses the sequence's animated texture.
  KitMaterial* m = Kit_GeometryGetMaterial(Kit_AtomicGetGeometry(Kit_ClumpGetAtomic(board_, 0)), 0);
  EXPECT_EQ(Kit_MaterialGetTexture(m), DynamicObj_Get(1)->texanim->sequences[0]->anim.animatedTexture);
  const u64 before = Kit_GetDrawStats()->clumpRenders;
  DynamicObj_RenderAll(7);
  EXPECT_EQ(Kit_GetDrawStats()->clumpRenders - before, 2u);  // the flag once, the board once
}

TEST_F(DynObjTest, HomeRunTriggersWaitForTheirSide) {
  // Both entries use the same model and animation, yet stay two objects, unlike a TexAnim joining
  // an HAnim.
  Load("[DYNAMICOBJECTS]\nDynamicObject0=FLAG\nDynamicObject1=CHEER\n" + Flag("TriggerType=Looping\n") +
       "[CHEER]\nTechType=HAnim\nDFFName=flag.dff\nANMName=flag.anm\nTriggerType=Looping\n"
       "TriggerEvent00=HomeHomeRun\n");
  ASSERT_EQ(DynamicObj_GetCount(), 2);
  DynamicObj* always = DynamicObj_Get(0);
  DynamicObj* cheer = DynamicObj_Get(1);
  EXPECT_TRUE(DynamicObj_IsRunning(always));  // plays from the start
  EXPECT_FALSE(DynamicObj_IsRunning(cheer));
  EXPECT_EQ(cheer->hanim->mask, DYNOBJ_EVENT_HOME_HOME_RUN);
  struct Step {
    const char* what;
    u8 code;
    u32 kind;
    i8 homeBatting;
    bool running;
  };
  // The rows run in order on one object, so each starts from the state the row before left.
  const Step kSteps[] = {
      {"a visitors' home run", EVT_CUTSCENE_START, 57, 0, false},
      {"its end", EVT_CUTSCENE_END, 57, 0, false},
      {"the game's start", EVT_CUTSCENE_START, 1, 1, false},
      {"a home team's home run", EVT_CUTSCENE_START, 57, 1, true},
      {"its end", EVT_CUTSCENE_END, 57, 1, false},
  };
  for (const Step& s : kSteps) {
    gGame.homeBatting = s.homeBatting;
    Event_Post(s.code, 0, s.kind);
    EXPECT_EQ(DynamicObj_IsRunning(cheer), s.running) << s.what;
    EXPECT_TRUE(DynamicObj_IsRunning(always)) << s.what;
  }
  // While it runs it loops.
  Event_Post(EVT_CUTSCENE_START, 0, 57);
  // The last row left homeBatting at 1, so this event starts the cheer. 200 calls at half speed
  // make about 1.67 s, which wraps the one-second animation to about 0.67.
  for (int i = 0; i < 200; ++i) DynamicObj_UpdateAll(1.0f / 60.0f);
  EXPECT_TRUE(DynamicObj_IsRunning(cheer));
  EXPECT_GT(cheer->hanim->ctrl->time, 0.0f);
  EXPECT_LT(cheer->hanim->ctrl->time, 1.0f);
}

TEST_F(DynObjTest, TriggeredRunsOnceAndHoldsOrSnapsBack) {
  struct Case {
    const char* events;
    f32 timeAfter;
  };
  const Case kCases[] = {{"TriggerEvent00=BeginGame\n", 0.0f},
                         {"TriggerEvent00=BeginGame\nTriggerEvent01=NoResetOnCompletion\n", 1.0f}};
  for (const Case& c : kCases) {
    // Each case needs a fresh world. The pair swaps the one the framework set up for a new one,
    // which its own final TearDown then clears.
    TearDown();
    SetUp();
    Load("[DYNAMICOBJECTS]\nDynamicObject0=FLAG\n" + Flag(std::string("TriggerType=Triggered\n") + c.events));
    DynamicObj* o = DynamicObj_Get(0);
    ASSERT_NE(o, nullptr);
    EXPECT_FALSE(DynamicObj_IsRunning(o));
    Event_Post(EVT_CUTSCENE_START, 0, 1);
    EXPECT_TRUE(DynamicObj_IsRunning(o));
    // One second takes about 120 calls at half speed; the limit of 200 ends the loop if the object
    // never stops.
    for (int i = 0; i < 200 && DynamicObj_IsRunning(o); ++i) DynamicObj_UpdateAll(1.0f / 60.0f);
    EXPECT_FALSE(DynamicObj_IsRunning(o)) << c.events;
    EXPECT_FLOAT_EQ(o->hanim->ctrl->time, c.timeAfter) << c.events;
  }
}

TEST_F(DynObjTest, ObjectsRunAtHalfTheGameSpeed) {
  Load("[DYNAMICOBJECTS]\nDynamicObject0=FLAG\n" + Flag("TriggerType=Looping\n"));
  const HAnimCtrl* c = DynamicObj_Get(0)->hanim->ctrl;
  SyncClock(c);
  const f32 start = c->time;
  DynamicObj_UpdateAll(1.0f / 60.0f);
  // An exact comparison holds because the call after SyncClock leaves the time untouched; the next
  // one adds a full 1/60 s, so two calls advance one step.
  EXPECT_EQ(c->time, start);
  DynamicObj_UpdateAll(1.0f / 60.0f);
  EXPECT_NEAR(c->time - start, 1.0f / 60.0f, 1e-6f);
}

TEST_F(DynObjTest, AContinuousEmitterIsSizedByRateAndLife) {
  // Capture must begin before Load, since the message about the held capacity is printed while the
  // profile loads.
  testing::internal::CaptureStdout();
  Load("[DYNAMICOBJECTS]\nDynamicObject0=FLAG\nDynamicObject1=STEAM\nDynamicObject2=HUGE\n" + Flag("") +
       "[STEAM]\nTechType=Particle\nParticleType=Sprite\nReleaseType=Continuous\nEmissionRate=10\n"
       "ParticleLifeSpan=2\nParticleLifeSpanRandomness=0.5\nParticleSpeed=2\nTriggerType=Looping\n"
       "[HUGE]\nTechType=Particle\nParticleType=Sprite\nEmissionRate=40000\n");
  const std::string printed = testing::internal::GetCapturedStdout();
  ASSERT_EQ(DynamicObj_GetCount(), 3);
  const DynamicObjParticle* steam = DynamicObj_Get(1)->particle;
  ASSERT_NE(steam->emitter, nullptr);
  // 10 births a second over 2 + 0.5 s make 25, and the capacity below is five times that.
  EXPECT_EQ(steam->data->count, 25);
  EXPECT_EQ(steam->data->interval, -1.0f);
  EXPECT_EQ(steam->emitter->capacity, 125);
  EXPECT_FLOAT_EQ(steam->data->speed, 2.0f * 30.48f);
  // "steam.dff" names it; a burst profile asking too much is held.
  EXPECT_STREQ(steam->modelName, "STEAM.dff");
  EXPECT_EQ(DynamicObj_Get(2)->particle->emitter->capacity, DYNOBJ_MAX_PARTICLES);
  EXPECT_NE(printed.find("capacity held to 5000"), std::string::npos);
  EXPECT_EQ(Particles_GetRegistryCount(), 2);
}

}  // namespace
