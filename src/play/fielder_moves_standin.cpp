// Stand-ins for the fielder record's movement layer and the catches until
// they exist: a task goes into the fielder part; actions and motions play
// on his character (mirrored when he throws left, at 1.0); standing clears
// the move and the catch; the other calls are logged and do nothing. Of
// the catch tables only the catcher's two receiving tables exist, with
// their motions and the glove points the set-up would measure (zero until
// a test writes them).
#include "anim/anim.h"
#include "base/standin_log.h"
#include "game/onfield.h"
#include "play/fielder.h"
#include "play/roles.h"

namespace {
// The catcher's tables (program data; measured fields zero); never saved.
CatchMotionEntry sPitchZones[16];
CatchMotionEntry sOffPlate[10];
constexpr i16 kPitchZoneMotions[16] = {516, 517, 518, 519, 520, 521, 522, 523, 524, 511, 512, 513, 514, 508, 509, 510};
constexpr i16 kOffPlateMotions[10] = {1129, 1133, 1137, 1103, 1104, 1105, 1106, 1101, 1102, 515};
}  // namespace

void Fielder_SetTask(Player* player, u8 task) {
  StandIn_Log("Fielder_SetTask", task);
  if (player && player->fielder) player->fielder->task = task;
}
i32 Fielder_PlayAction(Player* player, i32 action) {
  StandIn_Log("Fielder_PlayAction", action);
  if (!player || !player->character || !player->fielder) return 0;
  return Char_PlayAction(player->character, action, static_cast<i32>(player->fielder->throwsLeft), 1.0f);
}
i32 Fielder_PlayMotion(Player* player, i32 motion) {
  StandIn_Log("Fielder_PlayMotion", motion);
  if (!player || !player->character || !player->fielder) return 0;
  return Char_PlayMotion(player->character, motion, static_cast<i32>(player->fielder->throwsLeft), 1.0f);
}
void Fielder_RunTask(Player*) { StandIn_Log("Fielder_RunTask"); }
void Fielder_Stand(Player* player) {
  StandIn_Log("Fielder_Stand");
  if (!player || !player->fielder) return;
  PlayerFielder* f = player->fielder;
  f->task = FIELDER_TASK_STANDING;
  f->moveFlag = 0;
  f->committed = 0;
  f->throwReady = 0;
}
bool Fielder_MoveTo(Player*, const f32[3], i32 frameLimit, f32, f32) {
  StandIn_Log("Fielder_MoveTo", frameLimit);
  return false;
}
bool Fielder_TurnToFace(Player*) {
  StandIn_Log("Fielder_TurnToFace");
  return false;
}
bool Fielder_TurnInPlace(Player*, const f32[3]) {
  StandIn_Log("Fielder_TurnInPlace");
  return false;
}

CatchMotionEntry* Fielder_GetCatchTable(i32 table, i32* count) {
  if (sPitchZones[0].motion == 0) {
    for (int i = 0; i < 16; ++i) sPitchZones[i].motion = kPitchZoneMotions[i];
    for (int i = 0; i < 10; ++i) sOffPlate[i].motion = kOffPlateMotions[i];
  }
  CatchMotionEntry* entries = nullptr;
  i32 n = 0;
  if (table == CATCH_TABLE_CATCHER_ZONES) {
    entries = sPitchZones;
    n = 16;
  } else if (table == CATCH_TABLE_CATCHER_OFF_PLATE) {
    entries = sOffPlate;
    n = 10;
  }
  if (count) *count = n;
  return entries;
}
void Fielder_PlayCatchRecovery(Player*) { StandIn_Log("Fielder_PlayCatchRecovery"); }
void Fielder_TryCatchRelay(Player*) { StandIn_Log("Fielder_TryCatchRelay"); }
void Fielder_TryCatch(Player*, i32 base, int storeOffset) { StandIn_Log("Fielder_TryCatch", base, storeOffset); }
void Fielder_StartDive(Player*) { StandIn_Log("Fielder_StartDive"); }
void Fielder_StartJump(Player*) { StandIn_Log("Fielder_StartJump"); }
void Fielder_TryPopFlyCatch(Player*) { StandIn_Log("Fielder_TryPopFlyCatch"); }
