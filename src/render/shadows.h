// Character projected shadows: the figures nearest to the camera each get a
// small square texture rendered from the light's point of view with the
// figure drawn as a flat silhouette; the texture is projected onto the
// ground triangles under the figure (the shadow world's ground model) and
// multiplied into the picture.
//
// Eight shadow objects: 0-2 with 128 x 128 textures for the three casters
// nearest to the camera (pool A), 3-7 with 64 x 64 textures for the next
// five (pool B). At most two textures are re-rendered a frame (newly
// assigned casters always are); the others are re-projected at the
// caster's new place from their old texture.
//
// Units: kit units (centimetres, y up) unless a field says feet. Main thread
// only; the caster render opens and plays a push-buffer batch of its own.
#pragma once

#include "platform/kit/kit.h"
#include "platform/types.h"

struct CharBody;
struct KitCamera;
struct KitRaster;
struct KitWorld;

// A light that casts shadows. The game installs one: the sun.
inline constexpr u8 SHADOW_LIGHT_DIRECTIONAL = 0;
struct ShadowLight {
  u8 kind;          // 0 directional, otherwise a point light whose shadow fades with distance
  f32 vector[3];    // kit units: the direction it shines (directional), else its position
  f32 range;        // where a point light's shadow has faded out
  u8 intensity;     // 0-255; a directional light's constant shadow intensity
  u8 minimum;       // a shadow whose intensity is not above this is not rendered
};

// Shadow options: bits 0-3 index the size table, bits 4-7 hold 16 x the
// filter passes (blur), bit 8 downsamples the texture to half size.
inline constexpr u32 SHADOW_OPT_SIZE_MASK = 0x00F;
inline constexpr u32 SHADOW_OPT_FILTER_MASK = 0x0F0;
inline constexpr u32 SHADOW_OPT_DOWNSAMPLE = 0x100;
inline constexpr u32 SHADOW_OPT_128 = 7;  // pool A: 128 x 128, no filter
inline constexpr u32 SHADOW_OPT_64 = 6;   // pool B: 64 x 64, no filter
// The texture side of each size index.
inline constexpr i32 kShadowSizeTable[16] = {16, 16, 16, 16, 16, 32, 64, 128, 256, 256, 256, 256, 256, 256, 256, 256};

inline constexpr i32 SHADOW_OBJECTS = 8;
inline constexpr i32 SHADOW_POOL_A_SLOTS = 3;
inline constexpr i32 SHADOW_POOL_B_SLOTS = 5;
inline constexpr i32 SHADOW_MAX_VERTICES = 156;  // 52 receiver triangles
inline constexpr i32 SHADOW_CASTERS = 58;        // one per figure of the character list
// 0.28 x 255, truncated: the intensity every shadow starts with.
inline constexpr u8 SHADOW_START_INTENSITY = 71;

// A receiver vertex: its place and its texture coordinates x 256. The
// coordinates are signed: corners of a kept triangle may lie outside the
// texture (clamp addressing then reads its empty border).
struct ShadowVertex {
  f32 x, y, z;
  i16 u, v;
};

struct ProjectedShadow {
  u32 lastRenderFrame;
  u32 created;                // 1 once made
  KitCamera* camera;          // pooled shadow camera of the main size
  KitRaster* result;          // the texture the draw samples (main, or half with downsampling)
  KitRaster* main;            // size x size, 16-bit, locked in video memory
  KitRaster* half;            // size / 2, only with downsampling
  KitCamera* filterCamera;    // the pooled camera of the result size, only with a filter option
  KitRaster* filterRaster;    // pooled, only with a filter option
  const ShadowLight* light;   // bound light, null before the first binding
  f32 receiverCentre[3];
  f32 receiverRadius;
  f32 target[3];              // the caster's point the shadow is centred on
  f32 targetRadius;
  KitMatrix projection;       // world point -> (u, v, w): u, v 0..1 across the texture, w along the light
  f32 lightDirection[3];
  u32 options;
  u8 filterPasses;
  u8 intensity;
  f32 collectedAt[3];         // target when the receiver triangles were last gathered
  u32 vertexCount;
  ShadowVertex vertices[SHADOW_MAX_VERTICES];
};

struct ShadowSlotPool;
struct ShadowCaster;
struct ShadowSlot {
  ShadowSlotPool* pool;
  ProjectedShadow* shadow;  // null when the light count left the slot without one
  ShadowCaster* caster;     // null while free
};
struct ShadowSlotPool {
  u16 capacity;
  ShadowSlot* slots;
  u16 freeCount;
  ShadowSlot** freeStack;  // the top is freeStack[freeCount - 1]
};

// One per figure of the character list, in list order.
struct ShadowCaster {
  u8 isNew;               // 1 until its first render with the present slot
  u32 lastRenderFrame;
  f32 distanceSq;         // squared distance from the camera, kit units
  CharBody* character;
  ShadowSlot* slot;       // null without one
};

// The shadow system block: made by ShadowSys_Init with the in-game
// resources, emptied by ShadowSys_Shutdown; never saved.
struct ShadowSystem {
  ProjectedShadow shadows[SHADOW_OBJECTS];
  i32 shadowCount;  // objects made (creation stops at the first failure)
  const ShadowLight* lights;
  i32 lightCount;
  ShadowCaster casters[SHADOW_CASTERS];
  i32 casterCount;
  ShadowCaster* visible[SHADOW_CASTERS];  // this frame's listed casters, nearest first
  i32 visibleCount;
  ShadowSlotPool pools[2];  // A, B
  ShadowSlot slotsA[SHADOW_POOL_A_SLOTS];
  ShadowSlot slotsB[SHADOW_POOL_B_SLOTS];
  ShadowSlot* freeA[SHADOW_POOL_A_SLOTS];
  ShadowSlot* freeB[SHADOW_POOL_B_SLOTS];
  // Shared by all shadows of one size (32, 64, 128, 256), made on first use.
  KitCamera* pooledCameras[4];
  KitRaster* pooledFilterRasters[4];
  u32 initialised;
};

// ---- lifecycle (in-game resources, game set-up) ----
// Empties the block and makes the shadow objects (ShadowSys_Create).
void ShadowSys_Init();
// Destroys the objects' rasters, the pooled rasters and cameras, the pools.
void ShadowSys_Shutdown();
// Makes the 8 objects (stopping at the first failure) and both pools.
void ShadowSys_Create();
// Stores the light array (the caller keeps it alive) and binds the slots to
// shadow objects; both pools start with every slot free.
void ShadowSys_SetLights(const ShadowLight* lights, i32 count);

// ---- per frame ----
// Chooses the casters, hands out the slots and renders at most two shadow
// textures (plus the newly assigned ones).
void ShadowSys_Update(u32 frameCounter);
// ShadowSys_Update for a frame that is not drawn: the same choices and
// caster draws, but the device records each texture's render instead of
// rasterizing it, and the texture is filled when a drawn frame samples it.
void ShadowSys_UpdateNotDrawn(u32 frameCounter);
// Rasterizes the recorded renders still due, so every texture holds what
// rendering on every frame leaves. ShadowSys_Draw does it first.
void ShadowSys_DrawRecorded();
// Draws every assigned shadow onto the ground triangles of the shadow
// world; only the world and the frame counter are used.
void ShadowSys_Draw(KitWorld* world, i32 mode, KitLight* light, u32 frameCounter);
// What the draw does to the shadows, without drawing: each assigned shadow
// re-projected and its receiver triangles followed. For a frame that is
// not drawn, so the next drawn frame finds the shadows as if it had been.
void ShadowSys_Follow(KitWorld* world, u32 frameCounter);

// ---- one shadow ----
// -> 1, 0 when a raster or camera could not be made. Intensity 0..1.
i32 Shadow_Create(ProjectedShadow* shadow, u32 options, f32 intensity);
// Gathers the receiver triangles again once the target moved 10 units,
// otherwise only recomputes their texture coordinates; then draws them.
void Shadow_Draw(ProjectedShadow* shadow, KitWorld* world);
// The silhouette draw used while a shadow camera is active.
void CharPass_DrawShadowCaster(CharBody* character, i32 shadowFlag);

// The caster render around a silhouette draw: the shadow camera's update,
// no depth, alpha blending, alpha test "alpha > 126", every written pixel's
// alpha bit set, and a scissor one texel inside the raster's edges (its
// border texels stay empty). The end restores all of it.
void Shadow_BeginCasterRender(ProjectedShadow* shadow);
void Shadow_EndCasterRender(ProjectedShadow* shadow);

// The block (tests and diagnostics).
const ShadowSystem* ShadowSys_Get();
