// What the controller and the sequencer take from the animation memory
// (decoded channels, the in-game pool, the skeletons), answered by a
// stand-in until the animation memory exists. Test controls at the end.
#pragma once

#include "anim/animcodec.h"
#include "anim/animhier.h"
#include "base/mem.h"

// Makes sure the header's channels exist and adds a user; a null header
// or one without a stored motion is ignored.
void Anim_AcquireDecoded(AnimHeader* header);
// Drops one user; the channels stay decoded.
void Anim_ReleaseDecoded(AnimHeader* header);
// The in-game pool "AnimationHeapInGame" (null outside an in-game phase).
MemPool* Anim_GetInGamePool();

// The skeletons.
enum AnimHierarchyId : i32 {
  ANIM_HIERARCHY_BODY = 0,     // 61 bones
  ANIM_HIERARCHY_SECOND = 1,   // 61 bones, a copy of the body
  ANIM_HIERARCHY_REDUCED = 2,  // 31 bones: 0-20, 36-42, 58-60
  ANIM_HIERARCHY_BAT = 3,      // 5 bones
  ANIM_HIERARCHY_ONE_BONE = 4,
  ANIM_HIERARCHY_COUNT = 5,
};
AnimHierarchy* Anim_GetHierarchy(i32 id);

// Test controls of the stand-in (removed with it).
void AnimStandIn_SetInGamePool(MemPool* pool);
void AnimStandIn_SetHierarchy(i32 id, AnimHierarchy* hierarchy);
// Users of a decoded header, -1 when the stand-in never decoded it.
i32 AnimStandIn_GetUsers(const AnimHeader* header);
// Forgets every decoded buffer; the headers are the caller's to reset.
void AnimStandIn_Reset();
