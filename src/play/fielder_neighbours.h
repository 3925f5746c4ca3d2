// What the throws and the fielders' positioning ask of the code around
// them: the fielder record's movement layer and the catches, the cover
// logic and the play-base logic, and the base runners. Each is implemented
// by its owner; until an owner exists a stand-in answers
// (docs/stand-ins.md): fielder_moves_standin.cpp, fielder_cover_standin.cpp,
// fielder_runner_standin.cpp.
#pragma once

#include "base/math.h"
#include "platform/types.h"

struct Player;

// ---- The fielder record and its movement layer ----
// Sets the task (a change keeps the old one as previous and zeroes the
// task timers).
void Fielder_SetTask(Player* player, u8 task);
// Plays an action / one motion on his character, mirrored when he throws
// left, at his speed factor when it is a running one.
void Fielder_PlayAction(Player* player, i32 action);
void Fielder_PlayMotion(Player* player, i32 motion);
void Fielder_RunTask(Player* player);
void Fielder_Stand(Player* player);
// -> true whenever it handled the step.
bool Fielder_MoveTo(Player* player, const Vec3& point, i32 frameLimit, f32 stopRadius, f32 startRadius);
// -> true when a turn plays or was started.
bool Fielder_TurnToFace(Player* player);
bool Fielder_TurnInPlace(Player* player, const Vec3& point);

// ---- Catching ----
// A catch motion of the catch tables: motion, side (0 forehand, 1
// backhand, 2 straight on, 3 special) and the throw row of the throw out
// of it are program data; frames to catch and the glove offset (ft, his own
// frame: x ahead, y to the left, for a right-handed fielder) are measured
// at set-up.
struct CatchMotionEntry {
  i16 motion;
  i16 side;
  i32 throwRow;
  i32 framesToCatch;
  i32 setupWord;
  f32 gloveOffset[3];
  i32 setupWords[3];
};
// The catcher's receiving tables: kind 1 the 16 pitch-zone entries, kind 0
// the 10 off-the-plate entries; the count through count.
const CatchMotionEntry* Fielder_GetCatcherReceiveTable(i32 kind, i32* count);
void Fielder_PlayCatchRecovery(Player* player);
void Fielder_TryCatchRelay(Player* player);
void Fielder_TryCatch(Player* player, i32 base, i32 storeOffset);
void Fielder_StartDive(Player* player);
void Fielder_StartJump(Player* player);
// In the pop-fly waiting loop: commits the paired catch once it is due.
void Fielder_TryPopFlyCatch(Player* player);
// Sets the positioning mode (the previous nonzero mode kept).
void Fielder_SetAlignment(Player* player, i32 mode);

// ---- The cover logic and the play-base logic ----
// Seconds until the cover man of the base can take a throw there; -1
// when nobody covers it.
f32 FielderCover_GetCoverTime(i32 base);
// The fielder of slots 0-8 in the base's cover mode (5-8), null none.
Player* FielderCover_GetCoveringFielder(i32 base);
// The aim point of a throw to the base, with the thrower's error; *wild
// tells whether the throw is off target.
void FielderCover_GetAimPoint(i32 base, Vec3* out, i32* wild);
void FielderCover_GetReceiverPosition(Player* receiver, Vec3* out);
// The throw motion out of a second-base pivot, 0 when none.
u16 FielderCover_GetPivotThrowMotion(Player* fielder, const Vec3& target);
void FielderCover_CheckCover(Player* fielder);
void FielderCover_RunSituation(Player* fielder);
// Pulls a long throw's aim back to the cut-off man for the target base.
void PlayBase_AimAtCutoff(Player* thrower, Vec3* aim);
// 1 when in play state 23 he stands within 1 ft of the throw's line.
int PlayBase_CutoffTakesThrow(Player* cutoff);
void PlayBase_DecideDiveOrJump(Player* fielder);

// ---- The base runners ----
// Runners not out of slots 12 down to 9 (the batter while live).
i32 BaseRunner_CountLiveRunners();
// The first active runner (third, second, first) who is stealing; null.
Player* BaseRunner_FindStealer();

// Test controls of the stand-ins (removed with them).
void BaseRunner_StandInSetStealer(Player* runner);
void BaseRunner_StandInSetLiveRunners(i32 count);  // -1: count the runner parts
void FielderCover_StandInSetCoverTime(i32 base, f32 seconds);
void FielderCover_StandInReset();

// ---- The catcher and leaving the field ----
void Player_LeaveField(Player* player);
