// Scene lights: the kit's lights in the world (game lights and the set-up
// lights) and the light sets handed to the push buffer before players,
// bats and ballpark objects are drawn. Light sets come from the ballpark
// lighting files (resource/resource_lights.cpp), the player editor or the
// defaults here.
//
// Units: directions are unit vectors in the kit's frame (y up); colours
// are 0-255 per channel in the light sets, 0-1 for the kit's lights.
#pragma once

#include "platform/kit/kit.h"
#include "platform/types.h"
#include "render/render.h"

// One light set: 148 bytes, in the push buffer's order. The field names are
// the lighting files' keys. Alpha components are never read from a file.
struct LightSet {
  f32 Inf_dir[3];
  f32 Inf_diffuse_color[4];
  f32 Inf_bump_specular_color[4];
  i32 Inf_bump_specular_power;
  f32 Inf_flat_specular_color[4];
  i32 Inf_flat_specular_power;
  f32 Hemi_axis[3];
  f32 Hemi_top_color[4];
  f32 Hemi_bottom_color[4];
  f32 Self_shadow_ambient;
  f32 Skin_sat_factor;
  f32 Fill_dir[3];
  f32 Fill_diffuse_color[4];
};
static_assert(sizeof(LightSet) == 148);
static_assert(offsetof(LightSet, Hemi_axis) == 68 && offsetof(LightSet, Skin_sat_factor) == 116 &&
              offsetof(LightSet, Fill_dir) == 120);
// Inf_dir through Skin_sat_factor: what a selected set hands the push buffer.
inline constexpr u32 LIGHTSET_APPLIED_BYTES = 120;

// The scene's light rig: the game lights (ambient, three directionals), the
// set-up lights (ambient, two directionals), then the three light sets.
// The sets are selected by the numbers 1, 0 and 2, in this memory order.
struct LightRig {
  KitLight* ambient;
  KitLight* directional[3];
  KitLight* setUpAmbient;
  KitLight* setUpDirectional[2];
  LightSet sets[3];
};

// The global rig (one, cleared and given default sets before main runs).
// LightRig gLightRig is declared in render/render.h.

// Light set numbers: 1 players, bats and ball; 0 heads; 2 ballpark objects.
inline constexpr i32 LIGHTSET_PLAYERS = 1;
inline constexpr i32 LIGHTSET_HEADS = 0;
inline constexpr i32 LIGHTSET_OBJECTS = 2;

// Every set := defaults; every light word none. -> rig.
LightRig* LightRig_Init(LightRig* rig);
// The rig's set of a number (1, 0, 2), null for any other number.
LightSet* LightRig_GetSet(LightRig* rig, i32 which);
// Applies the rig's set number which (1, 0 or 2; others do nothing).
void Light_SelectLightSet(LightRig* rig, i32 which);
// The push buffer's default light record with the set's first 30 values
// (Inf_dir .. Skin_sat_factor); the fill light is not passed.
void Light_ApplyLightSet(const LightSet* set);
// Removes and destroys the game lights, then releases the stadium lights.
void Light_DestroySceneLights(LightRig* rig);
// Rows right, up, at of a matrix whose at axis is the direction; the
// position row is left as it was.
void Light_FrameFromDirection(KitMatrix* matrix, const KitV3& direction);
// out := v - n (v . n): the part of v perpendicular to the unit vector n.
void Vec3_RejectFromAxis(KitV3* out, const KitV3& v, const KitV3& n);

// Preset colours of the game lights (r, g, b, a on 0-1): 0 day, 1 night.
struct LightPreset {
  f32 second[4];
  f32 third[4];
  f32 ambient[4];
};
extern const LightPreset gLightPresets[2];
