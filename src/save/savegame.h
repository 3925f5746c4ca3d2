// The save system's part in a game in progress.
#pragma once

#include "platform/types.h"

struct GameSettings;

// Start-up, after every other block of the persistent image is carved: the
// in-game save buffer's chunks take their places, and the buffer starts
// cleared (no game to resume).
void SaveGame_InitInGameBuffer();
// Step of the in-game initialisation table: -> next state, 0 when done.
i32 SaveGame_InGameInit(i32 state, GameSettings* settings);
// Clears the in-game save chunks' area when a game is left.
void SaveGame_ClearChunks();
// Marks the game's save data changed (the pause's close).
void SaveGame_MarkDirty();

// One of the user-activity tests of a demonstration game: always 0 (the
// card layer's, save/memcard.cpp).
int MemCard_PollNone();
