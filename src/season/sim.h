// The quick simulation's part in a game in progress.
#pragma once

#include "platform/types.h"

struct GameSettings;

// Step of the in-game initialisation table: -> next state, 0 when done.
i32 Sim_LoadInGameData(i32 state, GameSettings* settings);
// Clears the pointer to the quick-simulation data block (a game is left).
void Sim_ClearDataPointer();
// Clears the quick simulation's running word (a game is left).
void Sim_EndGameHook();
