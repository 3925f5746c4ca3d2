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
// Pulls a long throw's aim back to the cut-off man for the target base.
void PlayBase_AimAtCutoff(Player* thrower, Vec3* aim);
// 1 when in play state 23 he stands within 1 ft of the throw's line.
int PlayBase_CutoffTakesThrow(Player* cutoff);

// ---- The base runners ----
// The first active runner (third, second, first) who is stealing; null.
Player* BaseRunner_FindStealer();

// Test controls of the stand-ins (removed with them).
void BaseRunner_StandInSetStealer(Player* runner);
