/*
 * Checks how light data is parsed from text: lamp position lists read straight from a string, and
 * light sets read from the day or night section of an INI. The fixture gives each test a fresh
 * resource manager and a private 256 KB pool, made current so that INI records are drawn from it.
 * Position tests pass text in and look at the manager's counts and arrays. Light set tests parse
 * over the renderer's defaults and look at the resulting set.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "base/ini.h"
#include "base/mem.h"
#include "render/lights.h"
#include "resource/resource.h"

namespace {

class LightsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    arena_.assign(256u << 10, 0);
    previous_ = Mem_GetCurrentPool();
    // The pool works inside arena_'s own storage, so arena_ must not be resized after this point.
    Mem_InitPool(&pool_, "LightsTest", arena_.data(), static_cast<u32>(arena_.size()), 128, 0);
    Mem_SetCurrentPool(&pool_);
    r_ = new ResourceManager{};
  }
  void TearDown() override {
    delete r_;
    Mem_SetCurrentPool(previous_);
  }
  IniFile* Ini(const std::string& text) {
    texts_.push_back(text);
    auto* ini = static_cast<IniFile*>(Mem_Alloc("IniFile", sizeof(IniFile), 0));
    // The record is zeroed first, so parsing starts from an empty IniFile whatever the pool's
    // bytes held.
    std::memset(ini, 0, sizeof *ini);
    Ini_Parse(ini, texts_.back().data(), static_cast<i32>(texts_.back().size()));
    return ini;
  }
  // The suffix picks the section: 'd' reads [PS2DAY], 'n' reads [PS2NIGHT].
  LightSet Parse(const std::string& text, char suffix) {
    LightSet set;
    Light_InitLightSet(&set);
    Resource_ParseLightSet(r_, &set, Ini(text), suffix);
    return set;
  }
  void Positions(const std::string& text) { Resource_ParseLightPositions(r_, text.data(), static_cast<u32>(text.size())); }
  std::vector<u8> arena_;
  std::vector<std::string> texts_;
  MemPool pool_{};
  MemPool* previous_ = nullptr;
  ResourceManager* r_ = nullptr;
};

TEST_F(LightsTest, TheLightPositionExample) {
  // Commas, blanks and line ends all separate numbers. Each of the three lists is a count followed
  // by that many triples, so the two zeros are lists 1 and 2.
  Positions("2 1,2,3 4 5 6\n0\n0\n");
  EXPECT_EQ(r_->lightCounts[0], 2);
  EXPECT_EQ(r_->lightCounts[1], 0);
  EXPECT_EQ(r_->lightCounts[2], 0);
  const f32 want[2][3] = {{1, 2, 3}, {4, 5, 6}};
  for (int i = 0; i < 2; ++i)
    for (int k = 0; k < 3; ++k) EXPECT_EQ(r_->lightPositions[0][i][k], want[i][k]) << i << "," << k;
}

TEST_F(LightsTest, NumbersAndTheirEdges) {
  struct Case {
    const char* text;
    i32 counts[3];
    f32 first[3];  // list 0's first position
  };
  // Texts end in a blank where their last number matters, because a number needs a character after
  // it to count. In the "x" row the count 1 is read, then the three coordinates and both later
  // counts all stop at "x" and give 0. In the "-3" row no triples are skipped, so the next 1
  // becomes list 1's count.
  const Case cases[] = {
      {"1 -1.5,2.25,-0.5 0 0 ", {1, 0, 0}, {-1.5f, 2.25f, -0.5f}},
      {"1 7 8 9", {1, 0, 0}, {7, 8, 0}},           // a number at the very end reads 0
      {"1 x 2 3 1 4 5 6 0 ", {1, 0, 0}, {0, 0, 0}},  // "x" is no number: every read stays put
      {"0 1 9 9 9 0 ", {0, 1, 0}, {0, 0, 0}},
      {"-3 1 1 1 1 ", {0, 1, 0}, {0, 0, 0}},         // a negative count is none
      {"1 1e3 2 3 0 0 ", {1, 0, 0}, {1, 0, 0}},      // no exponents
  };
  for (const Case& c : cases) {
    *r_ = ResourceManager{};
    Positions(c.text);
    for (int l = 0; l < 3; ++l) EXPECT_EQ(r_->lightCounts[l], c.counts[l]) << c.text << " list " << l;
    for (int k = 0; k < 3; ++k) EXPECT_EQ(r_->lightPositions[0][0][k], c.first[k]) << c.text << " " << k;
  }
}

TEST_F(LightsTest, ListsHoldAtMost128AndTheTextStaysInStep) {
  std::string text = "130\n";
  // Each x equals its index, so slot 127 must hold 127. Entries 128 and 129 must still be read and
  // dropped; otherwise the "1" after them would not be taken as list 1's count.
  for (int i = 0; i < 130; ++i) text += std::to_string(i) + " 0 0\n";
  text += "1 7 7 7\n0\n";
  Positions(text);
  EXPECT_EQ(r_->lightCounts[0], RESOURCE_LIGHTS_PER_LIST);
  EXPECT_EQ(r_->lightPositions[0][127][0], 127.0f);
  EXPECT_EQ(r_->lightCounts[1], 1);
  EXPECT_EQ(r_->lightPositions[1][0][2], 7.0f);
  // A huge count over a short text ends with the text.
  *r_ = ResourceManager{};
  // The count does not fit in 32 bits and the text holds just one triple, yet the parse must
  // finish, with the count clamped to the list's capacity.
  Positions("99999999999999 1 2 3 x");
  EXPECT_EQ(r_->lightCounts[0], RESOURCE_LIGHTS_PER_LIST);
}

TEST_F(LightsTest, DirectionsFromAnglesAndVectors) {
  f32 d[3];
  // The function takes radians, while the INI keys below are in degrees. Yaw 0 with pitch 90
  // points straight up the z axis.
  Resource_DirectionFromAngles(d, 0.0f, 90.0f * 0.017453292f, 1.0f);
  EXPECT_NEAR(d[0], 0.0f, 1e-6);
  EXPECT_NEAR(d[1], 0.0f, 1e-6);
  EXPECT_NEAR(d[2], 1.0f, 1e-6);
  struct Case {
    const char* keys;
    f32 want[3];
  };
  // Angles win only when yaw and pitch are both given. For (3, 0, 4) the length is 5, hence (0.6,
  // 0, 0.8).
  const Case cases[] = {
      {"Inf_yaw=0\nInf_pitch=90\n", {0, 0, 1}},
      {"Inf_dir_X=3\nInf_dir_Y=0\nInf_dir_Z=4\n", {0.6f, 0, 0.8f}},           // no angles: the vector, normalised
      {"Inf_yaw=90\nInf_pitch=0\nInf_dir_X=3\n", {0, 1, 0}},                   // both angles: the vector is ignored
      {"Inf_yaw=9999\nInf_pitch=0\nInf_dir_Z=-2\n", {0, 0, -1}},               // 9999 means not given
      {"Inf_yaw=45\nInf_dir_Y=5\n", {0, 1, 0}},                                // one angle alone counts as none
      {"Inf_yaw=1\n", {0, 0, 0}},                                              // a zero vector stays zero
  };
  for (const Case& c : cases) {
    LightSet set = Parse(std::string("[PS2DAY]\n") + c.keys, 'd');
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(set.Inf_dir[k], c.want[k], 1e-6) << c.keys << " " << k;
  }
  // Unlike the Inf direction, the fill direction accepts a single angle: pitch 90 with no yaw
  // still gives z = 1.
  LightSet set = Parse("[PS2DAY]\nHemi_yaw=0\nHemi_pitch=90\nFill_pitch=90\n", 'd');
  EXPECT_NEAR(set.Hemi_axis[2], 1.0f, 1e-6);
  EXPECT_NEAR(set.Fill_dir[2], 1.0f, 1e-6);
  set = Parse("[PS2DAY]\n", 'd');
  EXPECT_NEAR(set.Fill_dir[0], 1.0f, 1e-6) << "fill angles default to 0: (1, 0, 0)";
}

TEST_F(LightsTest, ColoursStay0To255AndNightFallsBackToDefaults) {
  const char* text =
      "[PS2DAY]\nInf_diffuse_color_R=255\nInf_diffuse_color_G=128\nInf_diffuse_color_B=7\n"
      "Hemi_top_color_R=200\nInf_bump_specular_power=12\nSelf_shadow_ambient=0.35\nSkin_sat_factor=1.5\n"
      "Fill_diffuse_color_B=90\n"
      "[PS2NIGHT]\nInf_diffuse_color_R=40\nSkin_sat_factor=0.5\n";
  // Colours are kept on the file's 0 to 255 scale, not brought down to 0 to 1.
  LightSet day = Parse(text, 'd');
  EXPECT_EQ(day.Inf_diffuse_color[0], 255.0f);
  EXPECT_EQ(day.Inf_diffuse_color[1], 128.0f);
  EXPECT_EQ(day.Inf_diffuse_color[2], 7.0f);
  EXPECT_EQ(day.Hemi_top_color[0], 200.0f);
  EXPECT_EQ(day.Fill_diffuse_color[2], 90.0f);
  EXPECT_EQ(day.Inf_bump_specular_power, 12);
  EXPECT_FLOAT_EQ(day.Self_shadow_ambient, 0.35f);
  EXPECT_FLOAT_EQ(day.Skin_sat_factor, 1.5f);
  // A key absent from the night section reads as 0, even when the day section has it.
  LightSet night = Parse(text, 'n');
  EXPECT_EQ(night.Inf_diffuse_color[0], 40.0f);
  EXPECT_EQ(night.Inf_diffuse_color[1], 0.0f) << "not the day's 128";
  EXPECT_EQ(night.Hemi_top_color[0], 0.0f);
  EXPECT_EQ(night.Inf_bump_specular_power, 0);
  EXPECT_EQ(night.Self_shadow_ambient, 0.0f);
  EXPECT_FLOAT_EQ(night.Skin_sat_factor, 0.5f);
  // A missing file keeps the renderer's defaults.
  LightSet defaults;
  Light_InitLightSet(&defaults);
  LightSet none = defaults;
  // With no INI at all the set is left untouched, byte for byte, which differs from a present
  // section with missing keys.
  Resource_ParseLightSet(r_, &none, nullptr, 'n');
  EXPECT_EQ(std::memcmp(&none, &defaults, sizeof none), 0);
}

}  // namespace
