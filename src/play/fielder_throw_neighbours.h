// What the throws and the fielders' positioning ask of the cover logic,
// the play-base logic and the base runners beyond the fielder record
// (play/fielder.h) and the runner counts (play/fielder_neighbours.h). Each
// is implemented by its owner; until an owner exists a stand-in answers
// (docs/stand-ins.md): fielder_steal_standin.cpp.
#pragma once

#include "base/math.h"
#include "platform/types.h"

struct Player;

// ---- The base runners ----
// The first active runner (third, second, first) who is stealing; null.
Player* BaseRunner_FindStealer();

// Test controls of the stand-ins (removed with them).
void BaseRunner_StandInSetStealer(Player* runner);
