// What the throws and the fielders' positioning ask of the cover logic,
// the play-base logic and the base runners beyond the fielder record
// (play/fielder.h) and the runner counts (play/fielder_neighbours.h). Each
// is implemented by its owner; until an owner exists a stand-in answers
// (docs/stand-ins.md): fielder_cover_standin.cpp, fielder_steal_standin.cpp.
#pragma once

#include "base/math.h"
#include "platform/types.h"

struct Player;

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
void PlayBase_DecideDiveOrJump(Player* fielder);

// ---- The base runners ----
// The first active runner (third, second, first) who is stealing; null.
Player* BaseRunner_FindStealer();

// Test controls of the stand-ins (removed with them).
void BaseRunner_StandInSetStealer(Player* runner);
void FielderCover_StandInSetCoverTime(i32 base, f32 seconds);
void FielderCover_StandInReset();
