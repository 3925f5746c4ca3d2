// The head look-at controller: a character turns its head toward a point
// while its body animation goes on. The controller replaces the head
// bone's local rotation during the sequencer's matrix build with one that
// aims the bone's z axis at the target, blending in and out over given
// times. One step is 1/60 s; the target is feet in the field frame.
#pragma once

#include "anim/character.h"

// States of LookAtController::state.
inline constexpr u8 LOOKAT_STATE_START = 0;
inline constexpr u8 LOOKAT_STATE_DONE = 1;
inline constexpr u8 LOOKAT_STATE_BLEND_IN = 2;
inline constexpr u8 LOOKAT_STATE_HOLD = 3;
inline constexpr u8 LOOKAT_STATE_BLEND_OUT = 4;

inline constexpr i32 LOOKAT_HEAD_BONE = 60;
inline constexpr f32 LOOKAT_STEP = 0.016666668f;
// Squared distance (ft^2) the target may move between two goal computations.
inline constexpr f32 LOOKAT_MAX_TARGET_MOVE_SQ = 7.0f;
// A blend-out ends when 1 - the blend's cosine is at most this.
inline constexpr f32 LOOKAT_END_TOLERANCE = 0.001f;

// Clears the character's held flag, drops its matrix reference, no owner.
void Char_OnLookAtReleased(LookAtController* controller);
void LookAt_Start(LookAtController* controller, DrawSkin* drawSkin, i32 bone, const f32* target, f32 blendSeconds);
void LookAt_Attach(DrawSkin* drawSkin, LookAtController* controller, AnimHierarchy* hierarchy, i32 bone,
                   const f32* target, f32 blendSeconds);
// 0 releases at once; otherwise a blend-out over that time (unless one runs).
void LookAt_Stop(LookAtController* controller, f32 blendOutSeconds);
// Clears the draw-skin's update callback (which runs the release) and the
// controller record.
void LookAt_Release(DrawSkin* drawSkin);
// The draw-skin's update callback: marks the bone for the dispatcher.
void LookAt_OnDrawSkinUpdate(DrawSkin* drawSkin);
// The goal rotation that aims the bone at the target (lastTarget updated).
void LookAt_ComputeGoal(LookAtController* controller);
// Writes the bone's world matrix (parent's times local) and its pose.
void LookAt_ApplyBone(AnimHierarchy* hierarchy, i32 bone, const Quat& rotation, const Vec3& translation);
