// Stand-ins for the characters and bats until the character system
// exists: the per-step calls are no-ops (logged); single characters come
// from a small pool that tests fill; playing a motion turns the character
// to a facing the test chose.
#include <cstring>

#include "anim/anim.h"
#include "base/standin_log.h"

namespace {
constexpr int POOL_SIZE = 32;
constexpr int MOTION_FACINGS = 8;
// The stand-in's characters and motion facings: set by tests; never saved.
struct CharacterStandIn {
  CharBody pool[POOL_SIZE];
  int used;
  i32 motion[MOTION_FACINGS];
  f32 facing[MOTION_FACINGS];
  int motions;
};
CharacterStandIn s;
}  // namespace

void Char_ClearBoneCaches() { StandIn_Log("Char_ClearBoneCaches"); }
void Char_BeginStepAll() { StandIn_Log("Char_BeginStepAll"); }
void Char_StorePreviousPositions() { StandIn_Log("Char_StorePreviousPositions"); }
void Char_AnimateAll(f32) { StandIn_Log("Char_AnimateAll"); }
void Char_AdvanceAnimationsAll(f32) { StandIn_Log("Char_AdvanceAnimationsAll"); }
void Char_UpdateVelocitiesAll() { StandIn_Log("Char_UpdateVelocitiesAll"); }
void Char_UpdateAll() { StandIn_Log("Char_UpdateAll"); }
void Char_PrepareSlots() { StandIn_Log("Char_PrepareSlots"); }
void Char_SetupFieldSlots(GameTeam*, GameTeam*, i32 flag) { StandIn_Log("Char_SetupFieldSlots", flag); }
CharBody* Char_GetBackgroundSlot(i32) { return nullptr; }
void Char_ReleaseAll() { StandIn_Log("Char_ReleaseAll"); }

void Char_SetState(CharBody* body, i32 state) {
  StandIn_Log("Char_SetState", state);
  if (body->actionState != state) body->previousActionState = body->actionState;
  body->actionState = static_cast<u8>(state);
  body->timeInState = 0.0f;
  body->framesInState = 0;
}
void Char_SetStateAt(CharBody* body, i32 state, i32 action, f32 x, f32 y, f32 z, f32 facing) {
  Char_SetState(body, state);
  body->position[0] = x;
  body->position[1] = y;
  body->position[2] = z;
  body->facing = facing;
  Char_PlayAction(body, action, 0, 1.0f);
}
i32 Char_PlayAction(CharBody* body, i32 action, i32, f32) {
  StandIn_Log("Char_PlayAction", action);
  body->actionId = static_cast<u16>(action);
  return 0;
}
i32 Char_PlayMotion(CharBody* body, i32 motion, i32, f32) {
  StandIn_Log("Char_PlayMotion", motion);
  body->motionId = static_cast<u16>(motion);
  return 0;
}
int Char_IsAnimDone(const CharBody*) { return 0; }
void Char_Teleport(CharBody* body, const f32 point[3]) { std::memcpy(body->position, point, sizeof body->position); }
void Char_SetFacing(CharBody* body, f32 angle) { body->facing = angle; }
void Char_AdvanceAnimation(CharBody* body, int, f32) {
  for (int i = 0; i < s.motions; ++i)
    if (s.motion[i] == body->motionId) body->facing = s.facing[i];
}
void CharModel_ResetAnimation(CharBody*) {}
void Char_GetBonePosition(CharBody* body, i32, f32 out[3]) { std::memcpy(out, body->position, 3 * sizeof(f32)); }

void Bat_Init(BatObject* bat, i32 drawSkin) {
  StandIn_Log("Bat_Init", drawSkin);
  *bat = BatObject{};
  bat->drawSkin = drawSkin;
}
void Bat_Update(BatObject* bat, f32) { StandIn_Log("Bat_Update", bat->drawSkin); }
void Bat_SetHolderLook(BatObject* bat, const CharBody* holder) {
  StandIn_Log("Bat_SetHolderLook", bat->drawSkin);
  bat->holder = holder;
}
void Bat_Reset(BatObject* bat) {
  StandIn_Log("Bat_Reset", bat->drawSkin);
  bat->broken = 0;
  bat->inHand = 1;
  bat->visible = 1;
}
void Bat_ClearInHand(BatObject* bat) {
  StandIn_Log("Bat_ClearInHand", bat->drawSkin);
  bat->inHand = 0;
}

void Look_LoadTeamUniforms(i32 team0, i32 uniform0, i32 team1, i32) {
  StandIn_Log("Look_LoadTeamUniforms", team0, uniform0, team1);
}
void Look_LockPlayerTextures() { StandIn_Log("Look_LockPlayerTextures"); }
void Motion_ResetRotationCounter() { StandIn_Log("Motion_ResetRotationCounter"); }

CharBody* Char_StandInCreate(u8 actionState, u16 actionId, i32 framesInState) {
  if (s.used >= POOL_SIZE) return nullptr;
  CharBody* body = &s.pool[s.used++];
  *body = CharBody{};
  body->kind = 1;
  body->actionState = actionState;
  body->actionId = actionId;
  body->framesInState = framesInState;
  body->timeInState = static_cast<f32>(framesInState) / 60.0f;
  body->visible = 1;
  body->scale = 1.0f;
  return body;
}
void Char_StandInResetAll() { s = CharacterStandIn{}; }
void Char_StandInSetMotionFacing(i32 motion, f32 facing) {
  for (int i = 0; i < s.motions; ++i) {
    if (s.motion[i] == motion) {
      s.facing[i] = facing;
      return;
    }
  }
  if (s.motions >= MOTION_FACINGS) return;
  s.motion[s.motions] = motion;
  s.facing[s.motions++] = facing;
}
