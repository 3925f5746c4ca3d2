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
