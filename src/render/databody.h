// The in-game model data: the model table by resource model id (clump,
// default hierarchy animation, matrix-index map), the shared list of draw
// skins with fixed slots (ball, bats, HUD and field models), the animator
// set characters borrow for their hand and head models, and two motion
// look-ups (event times and durations of the body bank).
#pragma once

#include "platform/types.h"
#include "render/drawskin.h"

struct KitAtomic;
struct KitClump;
struct KitFrame;
struct KitHierarchy;
struct KitAnimation;
struct KitMaterial;
struct GameSettings;

struct DataBodyModel {
  KitClump* clump;
  KitAnimation* hierarchyAnimation;  // only for models with a map
  const i32* matrixIndexMap;         // none for unskinned models
};

struct DataBodyAnimator {
  u32 inUse;
  KitFrame* frame;
  KitHierarchy* hierarchy;
};
struct DataBodyAnimatorSet {
  i32 count;
  DataBodyAnimator* entries;
};

inline constexpr i32 DATABODY_MODEL_COUNT = 25;  // resource model ids 0-24
inline constexpr i32 DATABODY_DRAWSKIN_COUNT = 27;
inline constexpr i32 DATABODY_GAME_ANIMATORS = 48;
// Slots of the shared draw-skin list.
inline constexpr i32 DRAWSKIN_SLOT_BALL = 12;
inline constexpr i32 DRAWSKIN_SLOT_BAT0 = 21;
inline constexpr i32 DRAWSKIN_SLOT_BAT1 = 22;

// The shared list (empty until DataBody_CreateDrawSkinList).
DrawSkinList* DataBody_GetDrawSkinList();
// One entry of the shared list, null when the list or the slot is not there.
DrawSkin* DataBody_GetDrawSkin(i32 slot);
// The first in-game initialisation step's call: the 27 draw skins.
void DataBody_CreateDrawSkinList();

// In-game initialisation steps: -> next state, 0 when done.
i32 DataBody_RwLoad(i32 state, GameSettings* settings);
i32 DataBody_InitWorldDrawSkins(i32 state, GameSettings* settings);
i32 DataBody_InitHUDDrawSkins(i32 state, GameSettings* settings);

// Model entries.
DataBodyModel* DataBody_GetModelEntry(i32 id);
KitClump* DataBody_GetModelClump(i32 id);
void DataBody_InitModelEntry(DataBodyModel* entry, i32 id);
void DataBody_ClearModelEntry(DataBodyModel* entry);
i32 DataBody_InitModelEntries();
i32 DataBody_InitPreviewModelEntries();
i32 DataBody_ClearPreviewModelEntries();
const i32* DataBody_GetMatrixIndexMap(i32 id);
// Entries of a model's map (0 for an id without one).
i32 DataBody_GetMatrixIndexMapSize(i32 id);

// Hierarchies.
void DataBody_BindModelHierarchy(KitClump* clump);
void DataBody_BindModelAnimation(KitClump* clump);
void DataBody_PrepareHierarchy(KitHierarchy* hierarchy, KitAnimation* animation);
void DataBody_ResetHierarchyFrame(KitHierarchy* hierarchy, KitFrame* frame, KitAnimation* animation);
void DataBody_CreateHierarchyFrame(KitFrame** frame, KitHierarchy** outHierarchy, KitHierarchy* hierarchy,
                                   KitAnimation* animation);
void DataBody_DestroyHierarchyFrame(KitFrame** frame, KitHierarchy** hierarchy);

// Binding models to draw skins.
void DataBody_BindSlot(DrawSkin* skin, i32 modelId, KitAnimation* animation);
void DataBody_BindSlotClump(DrawSkin* skin, KitClump* clump, KitAnimation* animation);
void DataBody_UnbindSlot(DrawSkin* skin);
KitClump* DataBody_AttachModel(DrawSkin* skin, i32 modelId, KitAnimation* animation);
void DataBody_DetachModel(DrawSkin* skin);
void DataBody_AttachPlayerBody(DrawSkin* skin);
void DataBody_AttachUmpireBody(DrawSkin* skin);
void DataBody_DetachPlayerBody(DrawSkin* skin);
void DataBody_DetachUmpireBody(DrawSkin* skin);
void DataBody_BindBall(DrawSkin* skin);
void DataBody_UnbindBall(DrawSkin* skin);
void DataBody_BindBat(DrawSkin* skin);
void DataBody_UnbindBat(DrawSkin* skin);
void DataBody_BindHUDModels();
void DataBody_UnbindHUDModels();
void DataBody_Release();

// Animators.
void DataBody_CreateAnimators(i32 count);
void DataBody_DestroyAnimators();
DataBodyAnimatorSet* DataBody_GetAnimatorSet();
DataBodyAnimator* DataBody_AcquireAnimator(DataBodyAnimatorSet* set);
void DataBody_ReleaseAnimator(DataBodyAnimatorSet* set, DataBodyAnimator* entry);

// The resident animations (resource animations 0 and 1).
void DataBody_LoadBodyAnimation();
void DataBody_LoadBatAnimation();
KitAnimation* DataBody_GetBodyAnimation();
KitAnimation* DataBody_GetBatAnimation();

// Motion look-ups on the body bank: seconds into the motion at which the
// kind's channel first fires (-1 when it never does or the id is outside
// the bank); the motion's duration (0 outside the bank).
f32 DataBody_GetMotionEventTime(i32 motion, i32 eventKind);
f32 DataBody_GetMotionDuration(i32 motion);

// Model operations.
KitHierarchy* Model_FindHierarchy(KitClump* clump);
KitAtomic* Model_BindAtomicHierarchy(KitAtomic* atomic, KitHierarchy* hierarchy);
// The same for an atomic whose geometry has skin data; others are left alone.
KitAtomic* Model_BindSkinnedAtomicHierarchy(KitAtomic* atomic, KitHierarchy* hierarchy);
void Model_SetAtomicFlags(KitAtomic* atomic, u8 flags);
void Model_ClearGeometryLit(KitAtomic* atomic);
KitAtomic* Model_GetLastAtomic(KitClump* clump);
KitMaterial* Model_GetLastMaterial(KitClump* clump);
