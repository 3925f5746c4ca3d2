// Figures for the tests of the layers that drive characters: made by
// Char_Create from a small pool (outside a game's animation phase they
// have no sequencer: motions play nothing, bones sit at the figure's
// position) and put in a state with an action and its time in state.
#pragma once

#include "anim/anim.h"

struct CharTestPool {
  static constexpr int SIZE = 32;
  CharBody bodies[SIZE];
  int used = 0;
};
inline CharTestPool& CharTest_Pool() {
  static CharTestPool pool;
  return pool;
}
// A listed player figure in the state (null when the pool is used up).
inline CharBody* CharTest_Create(u8 state, u16 actionId, i32 framesInState) {
  CharTestPool& pool = CharTest_Pool();
  if (pool.used >= CharTestPool::SIZE) return nullptr;
  CharBody* body = &pool.bodies[pool.used++];
  Char_Create(body, 1, nullptr, nullptr, 1.0f);
  Char_SetState(body, state);
  body->actionId = actionId;
  body->framesInState = framesInState;
  body->timeInState = static_cast<f32>(framesInState) / 60.0f;
  return body;
}
// Empties the pool and the list (figures of earlier tests are gone: they
// are forgotten, not released).
inline void CharTest_ResetAll() {
  Char_ClearList();
  CharTest_Pool().used = 0;
}
// Puts a bone slot's position of this step in the figure's cache, as a
// query would have computed it.
inline void CharTest_SetBone(CharBody* body, i32 slot, f32 x, f32 y, f32 z) {
  body->boneCache[slot][0] = x;
  body->boneCache[slot][1] = y;
  body->boneCache[slot][2] = z;
  body->boneCacheValid[slot] = 1;
}

// A standing pose for a figure outside a game's animation phase: the body
// skeleton's bone matrices of this step, as a pose build would have left
// them, in a sequencer of the test's own (nothing plays on it). Facing +x,
// y to his left, z up, ft from the figure's position: pelvis 3.2 ft up,
// chest 4.5, head 5.6, shins from the knees (1.7) to the ankles (0.3)
// 0.35 ft to each side, both hands at chest height 1 ft in front.
struct CharTestPose {
  AnimSeq seq{};
  Mat4 matrices[ANIM_BODY_BONES]{};
};
inline CharTestPose& CharTest_PoseSlot(const CharBody* body) {
  static CharTestPose poses[CharTestPool::SIZE];
  const CharTestPool& pool = CharTest_Pool();
  const std::ptrdiff_t i = body - pool.bodies;
  return poses[i >= 0 && i < CharTestPool::SIZE ? i : 0];
}
// Poses a figure of the pool where it stands now (pose it again after
// moving it).
inline void CharTest_Stand(CharBody* body) {
  struct Joint {
    u8 bone;
    f32 x, y, z;
  };
  static constexpr Joint kJoints[] = {
      {1, 0.0f, 0.0f, 3.2f},    {14, 0.0f, 0.0f, 4.5f},   {59, 0.0f, 0.0f, 5.2f},   {60, 0.0f, 0.0f, 5.6f},
      {2, 0.0f, 0.35f, 3.1f},   {3, 0.1f, 0.35f, 1.7f},   {4, 0.0f, 0.35f, 0.3f},   {6, 0.5f, 0.35f, 0.1f},
      {7, 0.0f, -0.35f, 3.1f},  {8, 0.1f, -0.35f, 1.7f},  {9, 0.0f, -0.35f, 0.3f},  {11, 0.5f, -0.35f, 0.1f},
      {15, 0.0f, 0.6f, 4.9f},   {16, 0.0f, 0.8f, 4.8f},   {17, 0.5f, 0.8f, 4.3f},   {18, 0.8f, 0.75f, 4.4f},
      {19, 0.9f, 0.7f, 4.5f},   {20, 1.0f, 0.7f, 4.5f},   {36, 1.0f, 0.7f, 4.5f},   {37, 0.0f, -0.6f, 4.9f},
      {38, 0.0f, -0.8f, 4.8f},  {39, 0.5f, -0.8f, 4.3f},  {40, 0.8f, -0.75f, 4.4f}, {41, 0.9f, -0.7f, 4.5f},
      {42, 1.0f, -0.7f, 4.5f},  {58, 1.0f, -0.7f, 4.5f},
  };
  CharTestPose& pose = CharTest_PoseSlot(body);
  const f32* at = body->position;
  for (Mat4& m : pose.matrices) Mat4_Translation(&m, Vec3{at[0], at[1], at[2]});
  for (const Joint& j : kJoints)
    Mat4_Translation(&pose.matrices[j.bone], Vec3{at[0] + j.x, at[1] + j.y, at[2] + j.z});
  pose.seq = AnimSeq{};
  pose.seq.hierarchy = Anim_GetHierarchy(ANIM_HIER_BODY);
  pose.seq.boneCount = ANIM_BODY_BONES;
  pose.seq.matrices = pose.matrices;
  pose.seq.flags = ANIMSEQ_MATRICES_MADE;
  body->modelData.drawSkin.sequencer = &pose.seq;
  for (u8& valid : body->boneCacheValid) valid = 0;
}
