/*
 * Checks how a light set travels from its defaults or an ini text into one of a rig's three slots,
 * and from there into the push buffer's light record or onto lights in the kit's world. Each test
 * works on the fixture's own rig unless the code under test uses the global one. The light record
 * and the main world are shared state, so set-up resets the record and tear-down removes both
 * groups of lights, counts what is left and only then destroys the world. Expected numbers are
 * mostly chosen so that a value from the wrong source would show.
 */
#include "render/lights.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "base/ini.h"
#include "base/mem.h"
#include "base/staticinit.h"
#include "core/skeleton.h"
#include "game/game.h"
#include "game/gameblock.h"
#include "platform/kit/kit.h"
#include "render/pushbuf_interp.h"
#include "resource/resource.h"

namespace {

class LightsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Static storage outlives the single test, while the pool over it is initialised again for
    // each one. The size is 1 << 20, or 1048576 bytes.
    static std::vector<u8> arena(1u << 20);
    static MemPool pool;
    Mem_InitPool(&pool, "LightsTest", arena.data(), static_cast<u32>(arena.size()), 128, 0);
    // Must be read before the test's pool becomes current, or tear-down would have nothing to go
    // back to.
    previous_ = Mem_GetCurrentPool();
    Mem_SetCurrentPool(&pool);
    if (!Main_GetWorld()) {
      ASSERT_TRUE(Main_InitWorld());
    }
    LightRig_Init(&rig_);
    // The light record is not part of the rig, so without this a set selected by an earlier test
    // would still be in it.
    PushBuf_SetLights(nullptr);
  }
  void TearDown() override {
    // Some tests have already destroyed their lights or never made any, so both calls must also
    // accept an empty rig.
    Light_DestroySceneLights(&rig_);
    Light_DestroySetUpLights(&rig_);
    EXPECT_EQ(Kit_WorldCountLights(Main_GetWorld()), 0);
    // The main world goes again (a later test counts the kit's live objects).
    Kit_WorldDestroy(Main_GetWorld());
    StaticInit_RunAll();
    Mem_SetCurrentPool(previous_);
  }
  // The word picks the entry of gLightPresets: 0 and 1 each have one, and 2 is used below as a
  // value that creates nothing.
  static GameSettings Night(i32 word) {
    GameSettings s{};
    s.word[GAMESETTINGS_WORD_CONDITIONS] = word;
    return s;
  }
  // The null check returns from this helper only, so a missing light is reported without being
  // read and the calling test carries on. The fourth value of want is not compared.
  static void ExpectColor(const KitLight* light, const f32 want[4], const char* what) {
    ASSERT_NE(light, nullptr) << what;
    const f32* c = Kit_LightGetColor(light);
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(c[i], want[i]) << what << " channel " << i;
  }
  LightRig rig_;
  MemPool* previous_ = nullptr;
};

// A set whose every applied value differs from the defaults.
LightSet Marked(f32 base) {
  LightSet s;
  Light_InitLightSet(&s);
  // Already of length 1, so normalising leaves exactly 1 in z and the tests can compare it.
  s.Inf_dir[0] = 0.0f, s.Inf_dir[1] = 0.0f, s.Inf_dir[2] = 1.0f;
  for (int i = 0; i < 3; ++i) {
    // Each channel gets its own number so that swapped channels show: base 40 gives diffuse 40,
    // 41, 42 and hemisphere top 50, 51, 52.
    s.Inf_diffuse_color[i] = base + static_cast<f32>(i);
    s.Hemi_top_color[i] = base + 10.0f + static_cast<f32>(i);
  }
  s.Inf_bump_specular_power = static_cast<i32>(base);
  s.Skin_sat_factor = base / 100.0f;
  s.Fill_dir[0] = 1.0f, s.Fill_dir[1] = 0.0f, s.Fill_dir[2] = 0.0f;
  return s;
}

TEST_F(LightsTest, DefaultsAreTheTable) {
  LightSet s;
  // A field the initialiser forgot would hold 0xAB bytes, not a zero that could pass for a
  // default.
  std::memset(&s, 0xAB, sizeof s);
  Light_InitLightSet(&s);
  EXPECT_FLOAT_EQ(s.Inf_dir[1], -0.875212f);
  EXPECT_EQ(s.Inf_diffuse_color[2], 170.0f);
  EXPECT_EQ(s.Inf_bump_specular_color[2], 48.0f);
  EXPECT_EQ(s.Inf_bump_specular_power, 31);
  EXPECT_EQ(s.Inf_flat_specular_color[0], 28.0f);
  EXPECT_EQ(s.Hemi_axis[1], 1.0f);
  EXPECT_EQ(s.Hemi_top_color[2], 244.0f);
  EXPECT_EQ(s.Hemi_bottom_color[1], 72.0f);
  EXPECT_FLOAT_EQ(s.Self_shadow_ambient, 0.25f);
  EXPECT_FLOAT_EQ(s.Skin_sat_factor, 0.2f);
  EXPECT_EQ(s.Fill_dir[1], -1.0f);
  EXPECT_EQ(s.Fill_diffuse_color[0], 0.0f);
  EXPECT_EQ(s.Fill_diffuse_color[3], 255.0f);
}

TEST_F(LightsTest, CopyAndSelectUseTheNumbersOneZeroTwoInMemoryOrder) {
  struct Case {
    i32 which;
    int slot;  // -1: no set of that number
  };
  // Set number 1 lives in slot 0 and number 0 in slot 1; only number 2 matches its slot.
  const Case cases[] = {{1, 0}, {0, 1}, {2, 2}, {3, -1}, {-1, -1}};
  for (const Case& c : cases) {
    // Clears the previous case's set, so a match below can come only from this copy.
    LightRig_Init(&rig_);
    const LightSet marked = Marked(40.0f + static_cast<f32>(c.which));
    Light_CopyLightSet(&rig_, &marked, c.which);
    // Both sides are true or false: the expected slot must match and the others must not. With
    // slot -1 all three must differ.
    for (int slot = 0; slot < 3; ++slot)
      EXPECT_EQ(std::memcmp(&rig_.sets[slot], &marked, sizeof marked) == 0, slot == c.slot)
          << "number " << c.which << " slot " << slot;
    PushBuf_SetLights(nullptr);
    // A copy, not the pointer: the record is changed in place, and comparing it with itself would
    // prove nothing.
    PushBufLightRecord before = *PushBuf_GetLightRecord();
    Light_SelectLightSet(&rig_, c.which);
    const PushBufLightRecord* after = PushBuf_GetLightRecord();
    if (c.slot < 0) {
      EXPECT_EQ(std::memcmp(&before, after, sizeof before), 0) << "number " << c.which << " applies nothing";
      continue;
    }
    // The record's names differ from the set's: ambient holds the infinite light's diffuse colour,
    // field44 its specular power and colour1 the hemisphere's top colour.
    EXPECT_EQ(after->ambient[0], marked.Inf_diffuse_color[0]) << c.which;
    EXPECT_EQ(after->field44, marked.Inf_bump_specular_power) << c.which;
    EXPECT_EQ(after->colour1[2], marked.Hemi_top_color[2]) << c.which;
    EXPECT_EQ(after->direction[2], 1.0f) << c.which;
    // The marked set's fill direction is (1, 0, 0), so had it been applied these two would read 0
    // and 1.
    EXPECT_EQ(after->vector120[1], -1.0f) << "the fill light stays the push buffer's default";
    EXPECT_EQ(after->vector120[0], 0.0f);
  }
}

TEST_F(LightsTest, AnIniSetWithoutFillKeysAppliesItsInfiniteAndHemisphereValues) {
  const char text[] =
      "[PS2DAY]\nInf_dir_X=0\nInf_dir_Y=-3\nInf_dir_Z=4\nInf_diffuse_color_R=200\nInf_diffuse_color_G=100\n"
      "Inf_diffuse_color_B=50\nHemi_axis_X=0\nHemi_axis_Y=0\nHemi_axis_Z=2\nHemi_top_color_R=11\n"
      "Hemi_bottom_color_B=33\nSkin_sat_factor=0.75\n";
  // The parser takes a writable buffer, which the constant text cannot be.
  std::string copy = text;
  IniFile ini{};
  Ini_Parse(&ini, copy.data(), static_cast<i32>(copy.size()));
  LightSet set;
  // Has to come before parsing, so that keys the text leaves out keep their defaults.
  Light_InitLightSet(&set);
  Resource_ParseLightSet(nullptr, &set, &ini, 'd');
  Light_CopyLightSet(&rig_, &set, LIGHTSET_PLAYERS);
  Light_SelectLightSet(&rig_, LIGHTSET_PLAYERS);
  const PushBufLightRecord* r = PushBuf_GetLightRecord();
  // The text's direction (0, -3, 4) has length 5 and arrives normalised as (0, -0.6, 0.8); the
  // hemisphere axis (0, 0, 2) likewise becomes (0, 0, 1).
  EXPECT_NEAR(r->direction[1], -0.6f, 1e-6f);
  EXPECT_NEAR(r->direction[2], 0.8f, 1e-6f);
  EXPECT_EQ(r->ambient[0], 200.0f);
  EXPECT_EQ(r->ambient[2], 50.0f);
  EXPECT_NEAR(r->direction2[2], 1.0f, 1e-6f) << "hemisphere axis";
  EXPECT_EQ(r->colour1[0], 11.0f);
  EXPECT_EQ(r->colour2[2], 33.0f);
  f32 sat;
  // Copied out by byte offset, which avoids reading the bytes through a float pointer.
  std::memcpy(&sat, reinterpret_cast<const u8*>(r) + 116, 4);
  EXPECT_FLOAT_EQ(sat, 0.75f);
  PushBufLightRecord defaults;
  PushBuf_GetDefaultLightRecord(&defaults);
  EXPECT_EQ(std::memcmp(reinterpret_cast<const u8*>(r) + LIGHTSET_APPLIED_BYTES,
                        reinterpret_cast<const u8*>(&defaults) + LIGHTSET_APPLIED_BYTES,
                        sizeof defaults - LIGHTSET_APPLIED_BYTES),
            0)
      << "past Skin_sat_factor the push buffer keeps its defaults";
}

TEST_F(LightsTest, FrameFromDirectionTakesTheSmallestAxisAndTiesFallToZ) {
  struct Case {
    KitV3 d;
    KitV3 reference;
    const char* what;
  };
  const f32 a = 0.2f, b = 0.6f;
  const f32 c = std::sqrt(1.0f - a * a - b * b);
  // Sizes are compared without sign, which is why 0.3 and -0.3 tie. The last row is the exception
  // to the tie rule: z would be parallel to the direction and leave no right vector.
  const Case cases[] = {
      {{a, b, c}, {1, 0, 0}, "x smallest"},
      {{-b, a, c}, {0, 1, 0}, "y smallest"},
      {{b, -c, a}, {0, 0, 1}, "z smallest"},
      {{0.6f, 0.6f, 0.52915026f}, {0, 0, 1}, "x and y tie: z"},
      {{0.3f, 0.9055385f, -0.3f}, {0, 0, 1}, "x and z tie: z"},
      {{0, -1, 0}, {0, 0, 1}, "x and z tie at 0"},
      {{0, 0, 1}, {1, 0, 0}, "along z: x in place of the parallel z"},
  };
  for (const Case& k : cases) {
    KitMatrix m;
    m.pos = KitV3{7.0f, 8.0f, 9.0f};
    Light_FrameFromDirection(&m, k.d);
    // The expected right vector is the reference axis less its part along d, scaled to length 1;
    // up is then d cross right.
    const f32 dr = k.reference.x * k.d.x + k.reference.y * k.d.y + k.reference.z * k.d.z;
    KitV3 want{k.reference.x - k.d.x * dr, k.reference.y - k.d.y * dr, k.reference.z - k.d.z * dr};
    const f32 len = std::sqrt(want.x * want.x + want.y * want.y + want.z * want.z);
    EXPECT_NEAR(m.right.x, want.x / len, 1e-6f) << k.what;
    EXPECT_NEAR(m.right.y, want.y / len, 1e-6f) << k.what;
    EXPECT_NEAR(m.right.z, want.z / len, 1e-6f) << k.what;
    EXPECT_NEAR(m.up.x, k.d.y * m.right.z - k.d.z * m.right.y, 1e-6f) << k.what;
    EXPECT_NEAR(m.up.y, k.d.z * m.right.x - k.d.x * m.right.z, 1e-6f) << k.what;
    EXPECT_NEAR(m.up.z, k.d.x * m.right.y - k.d.y * m.right.x, 1e-6f) << k.what;
    EXPECT_EQ(m.at.x, k.d.x);
    EXPECT_EQ(m.at.z, k.d.z);
    EXPECT_EQ(m.pos.y, 8.0f) << "the position row is left alone";
  }
  // The same function against plain constants, independent of the formula above: for (0, -1, 0)
  // right is z and up is (-1, 0, 0).
  KitMatrix m{};
  Light_FrameFromDirection(&m, KitV3{0, -1, 0});
  EXPECT_EQ(m.right.z, 1.0f);
  EXPECT_EQ(m.right.x, 0.0f);
  EXPECT_EQ(m.up.x, -1.0f);
  EXPECT_EQ(m.up.z, 0.0f);
}

TEST_F(LightsTest, SceneLightsTwiceLeaveFourWithThePresetColours) {
  for (i32 night = 0; night < 2; ++night) {
    LightSet players = Marked(90.0f);
    Light_CopyLightSet(&rig_, &players, LIGHTSET_PLAYERS);
    const GameSettings settings = Night(night);
    Light_CreateSceneLights(&rig_, &settings);
    // The second call must replace the first one's lights: one ambient and three directional make
    // 4, not 8.
    Light_CreateSceneLights(&rig_, &settings);
    EXPECT_EQ(Kit_WorldCountLights(Main_GetWorld()), 4) << "night " << night;
    const LightPreset& p = gLightPresets[night];
    ExpectColor(rig_.ambient, p.ambient, "ambient");
    ExpectColor(rig_.directional[1], p.second, "second");
    ExpectColor(rig_.directional[2], p.third, "third");
    // Set colours run to 255 and the kit's to 1, so the marked 90, 91, 92 are divided by 255.
    const f32 first[4] = {90.0f / 255.0f, 91.0f / 255.0f, 92.0f / 255.0f, 1.0f};
    ExpectColor(rig_.directional[0], first, "first: the players' set's diffuse colour");
    const KitMatrix* m = Kit_FrameGetMatrix(Kit_LightGetFrame(rig_.directional[0]));
    EXPECT_NEAR(m->at.z, 1.0f, 1e-6f) << "the first light points along the set's direction";
    EXPECT_EQ(PushBuf_GetLightRecord()->ambient[1], 91.0f) << "the players' set is applied";
    Light_DestroySceneLights(&rig_);
    EXPECT_EQ(Kit_WorldCountLights(Main_GetWorld()), 0);
  }
  // The loop compares the lights with the preset table itself, so these two lines pin numbers in
  // the table.
  EXPECT_FLOAT_EQ(gLightPresets[0].second[2], 0.88f);
  EXPECT_FLOAT_EQ(gLightPresets[1].ambient[0], 0.35f);
}

TEST_F(LightsTest, ANightWordOtherThanZeroOrOneCreatesNoLights) {
  PushBufLightRecord before = *PushBuf_GetLightRecord();
  const GameSettings settings = Night(2);
  Light_CreateSceneLights(&rig_, &settings);
  EXPECT_EQ(Kit_WorldCountLights(Main_GetWorld()), 0);
  EXPECT_EQ(rig_.ambient, nullptr);
  EXPECT_EQ(std::memcmp(&before, PushBuf_GetLightRecord(), sizeof before), 0) << "the push buffer keeps its set";
}

TEST_F(LightsTest, SetUpLightsApplyTheirFrameDirectionAndGoAway) {
  Light_CreateSetUpLights(&rig_);
  EXPECT_EQ(Kit_WorldCountLights(Main_GetWorld()), 3);
  const f32 ambient[4] = {0.15f, 0.15f, 0.15f, 1.0f};
  const f32 first[4] = {0.9f, 0.81f, 0.98f, 1.0f};
  const f32 second[4] = {0.7f, 0.6f, 0.6f, 1.0f};
  ExpectColor(rig_.setUpAmbient, ambient, "set-up ambient");
  ExpectColor(rig_.setUpDirectional[0], first, "set-up first");
  ExpectColor(rig_.setUpDirectional[1], second, "set-up second");
  const KitMatrix* m = Kit_FrameGetMatrix(Kit_LightGetFrame(rig_.setUpDirectional[0]));
  // The at axis after 80 degrees about -z, then 45 about x, is (0, -sin 45, cos 45).
  EXPECT_NEAR(m->at.x, 0.0f, 1e-6f);
  // The at axis starts on z, so the turn about -z leaves it alone and only the 45 degrees about x
  // show here.
  EXPECT_NEAR(m->at.y, -0.70710678f, 1e-6f);
  EXPECT_NEAR(m->at.z, 0.70710678f, 1e-6f);
  const PushBufLightRecord* r = PushBuf_GetLightRecord();
  // Reads x, y and z of the at row as three consecutive floats. The record's direction comes from
  // the light's frame here, not from the set.
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(r->direction[i], (&m->at.x)[i], 1e-6f);
  // No set was copied in, so the players' slot still holds what LightRig_Init put there.
  EXPECT_EQ(r->ambient[0], 180.0f) << "the rest is the players' set";
  Light_CreateSetUpLights(&rig_);
  EXPECT_EQ(Kit_WorldCountLights(Main_GetWorld()), 3) << "a second set-up replaces the first one's lights";
  Light_DestroySetUpLights(&rig_);
  EXPECT_EQ(Kit_WorldCountLights(Main_GetWorld()), 0);
  EXPECT_EQ(rig_.setUpDirectional[1], nullptr);
}

TEST_F(LightsTest, MatStackGetsAnAlignedBlockAndDropsTheGameLightsOnRelease) {
  MatStack stack{};
  MatStack_Release(&stack);  // never created: nothing
  // A 4-byte allocation first, so that the block's 16-byte alignment is less likely to come about
  // by chance.
  Mem_Alloc("misalign", 4, 0);
  RenderView view{};
  f32* block = MatStack_Create(&stack, nullptr, &view);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 16, 0u);
  EXPECT_EQ(stack.view, &view);
  EXPECT_EQ(stack.created, 1u);
  const GameSettings settings = Night(0);
  // The global rig, not the fixture's: MatStack_Release is given no rig and clears this one, which
  // the fixture's tear-down does not touch.
  Light_CreateSceneLights(&gLightRig, &settings);
  EXPECT_EQ(Kit_WorldCountLights(Main_GetWorld()), 4);
  MatStack_Release(&stack);
  EXPECT_EQ(Kit_WorldCountLights(Main_GetWorld()), 0);
  EXPECT_EQ(gLightRig.ambient, nullptr);
}

}  // namespace
