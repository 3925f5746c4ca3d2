// What only the game folder uses.
#pragma once

#include "game/gameblock.h"

// The play states' module flags back to a new game's values (set-up step 0).
void Game_ResetPlayStateFlags();
// The kind of game: online (pregame game mode 6), demonstration (pregame
// mode 9), Ziv Azuz (GameSettings game mode 3).
int Game_IsOnline();
int Game_IsDemonstration();
int Game_IsZivAzuz();
