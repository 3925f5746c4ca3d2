// Draw skins: one drawable model instance of the game scene. A skinned
// instance (a character, a bat) is driven by an animation sequencer and
// moved by its own root motion; a rigid one (the ball, circles, zones) is
// placed by position, rotation and scale. The shared list holds the ball,
// the bats and the HUD and field models (render/databody.h).
//
// Units: feet and radians in the field frame (z up); the rigid path hands
// the kit centimetres (x 1 / 30.48 on the way back, 0.0328084).
#pragma once

#include "anim/animseq.h"
#include "base/math.h"
#include "platform/types.h"

struct KitClump;
struct KitFrame;
struct KitHierarchy;
struct KitAnimation;
struct MotionBank;
struct DrawSkin;

using DrawSkinCallback = void (*)(DrawSkin* skin);
using DrawSkinRelease = void (*)(void* userData);

struct DrawSkin {
  MotionBank* bank;        // none: rigid
  AnimSeq* sequencer;
  Vec3 rootScale;
  Vec3 bodyScale;
  Vec3 position;           // ft
  Vec3 rotation;           // radians about x, y, z
  u32 dirty;
  u32 timeAdvance;         // 0: the next advance re-evaluates at the current time
  u32 ownerFlag;
  const Vec3* boneScaleTable;  // 65 entries, or none
  DrawSkinCallback updateCallback;
  DrawSkinRelease release;
  void* userData;
  KitClump* clump;
  const i32* matrixIndexMap;
  KitAnimation* hierarchyAnimation;
  KitFrame* hierarchyFrame;
  KitHierarchy* hierarchy;
};

struct DrawSkinList {
  DrawSkin* skins;
  i32 count;
};

inline constexpr i32 DRAWSKIN_BODY_SCALE_BONES = 65;
inline constexpr f32 DRAWSKIN_CM_TO_FT = 0.0328084f;
inline constexpr f32 DRAWSKIN_FT_TO_KIT = 30.48f;  // the kit's centimetres per foot

i32 DrawSkin_Create(DrawSkin* skin, AnimHierarchy* hierarchy, MotionBank* bank);
i32 DrawSkin_Init(DrawSkin* skin, AnimSeq* sequencer, MotionBank* bank, f32 scale, f32 bodyScale);
void DrawSkin_SetPosition(DrawSkin* skin, const Vec3& position);
void DrawSkin_SetPositionXYZ(DrawSkin* skin, f32 x, f32 y, f32 z);
void DrawSkin_SetRotation(DrawSkin* skin, f32 x, f32 y, f32 z);
void DrawSkin_SetRotationVec(DrawSkin* skin, const Vec3& rotation);
i32 DrawSkin_MarkMoved(DrawSkin* skin, u32 keep);
i32 DrawSkin_IsAdvanced(const DrawSkin* skin);
void DrawSkin_Advance(DrawSkin* skin, f32 dt);
void DrawSkin_UpdateMatrices(DrawSkin* skin, i32 advance);
void DrawSkin_SetUpdateOnQuery(int flag);
int DrawSkin_GetUpdateOnQuery();
void DrawSkin_GetBonePosition(DrawSkin* skin, i32 bone, Vec3* out);
// A bone query's bring-up-to-date on its own (only while the
// update-on-query switch is on) -> 1 when it rebuilt the bone matrices, so
// that bone positions read from them before are out of date.
int DrawSkin_RefreshForQuery(DrawSkin* skin);
// World matrix of a bone of a skinned model (brought up to date as a bone
// position query is).
void DrawSkin_GetBoneMatrix(DrawSkin* skin, i32 bone, Mat4* out);
f32 DrawSkin_GetTimeToEvent(DrawSkin* skin, i32 eventKind, f32 dt);
void DrawSkin_RestoreAnimState(DrawSkin* skin, i32 motionA, u32 flagsA, i32 motionB, u32 flagsB, f32 timeA,
                               f32 timeB, f32 weight, f32 blendDuration);
void DrawSkin_ResetAnimation(DrawSkin* skin);
void DrawSkin_ReleaseSequencer(DrawSkin* skin);
void DrawSkin_SetCallback(DrawSkin* skin, DrawSkinCallback callback, void* userData, DrawSkinRelease release);
void DrawSkin_ClearCallback(DrawSkin* skin);
void* DrawSkin_GetCallbackData(const DrawSkin* skin);
void DrawSkin_SetClump(DrawSkin* skin, KitClump* clump);
void DrawSkin_Render(DrawSkin* skin);
void DrawSkin_RenderSkinned(DrawSkin* skin, KitClump* clump);
i32 DrawSkin_RenderRigid(DrawSkin* skin);
i32 DrawSkin_PlaceAndRender(DrawSkin* skin, const Vec3& position, f32 sx, f32 sy, f32 sz);
void DrawSkin_DrawSlotModel(i32 slot, const Vec3& position, f32 scale);
const Vec3* DrawSkin_GetBodyScaleTable(i32 bodyType);
DrawSkin* DrawSkinList_Create(DrawSkinList* list, i32 count);
