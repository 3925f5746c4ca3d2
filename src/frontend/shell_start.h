// The shell's request for a game to start.
#pragma once

#include "platform/types.h"

// Requests the game: GameSettings word 0 := the start kind (kind 3, Ziv
// Azuz, also word 5 := 6), then the switch to PRE_GAMEINIT.
void Shell_RequestGameStart(i32 kind);
