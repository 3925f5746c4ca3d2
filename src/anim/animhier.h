// The static skeletons that sequencers walk: bone records with their rest
// pose and walk flags, and the one matrix stack they share. Run-time records
// only (never stored).
#pragma once

#include "base/math.h"
#include "platform/types.h"

struct AnimPoseNode;

// Bone flags.
inline constexpr u32 ANIMBONE_TRANSFORM = 1;     // the bone has a transform of its own
inline constexpr u32 ANIMBONE_PUSH = 2;          // remember the current parent before this bone
inline constexpr u32 ANIMBONE_POP = 4;           // after this bone, return to the remembered parent
inline constexpr u32 ANIMBONE_CONTROLLER = 16;   // bone controllers (head look-at)
inline constexpr u32 ANIMBONE_CALLBACK = 0x20;   // call the bone callback after its matrix is made

struct AnimBone;
using AnimBoneCallback = void (*)(AnimBone* bone, i32 index);

struct AnimBone {
  u32 nodeId;
  u32 flags;
  Vec3 restTranslation;   // ft, in the parent's frame
  Quat restRotation;      // four zeros read as identity
  f32 controllerValue;    // the bone controllers' three words
  u32 controllerData[2];
  AnimBoneCallback callback;
};

// One for all skeletons ("Mstack_stack").
struct AnimMatrixStack {
  Mat4 current;           // scratch: the matrix of the current parent
  Mat4* cursor;           // output being written
  Mat4* base;             // the bone matrices
  i32 depth;
  i8* parents;            // capacity entries of remembered parent indexes
  i32 capacity;
};

struct AnimHierarchy {
  AnimMatrixStack* stack;
  const u8* nodeToBone;   // node n's bone record
  u8 boneCount;
  AnimBone* bones;
  // Filled by the evaluation for bone callbacks.
  Mat4* currentMatrices;
  AnimPoseNode* currentNodes;
};

void AnimHierarchy_SetMatrixStack(AnimHierarchy* hierarchy, AnimMatrixStack* stack);
// Clears bone flags 16 and 0x20 and the three controller words of every bone.
void AnimHierarchy_ClearBoneControllers(AnimHierarchy* hierarchy);
