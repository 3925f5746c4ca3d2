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

// ---- The quick simulation's play-by-play, as the box score sees it ----
struct PlayerRecord;
// 1 while a watched quick simulation with play-by-play text runs.
int Sim_IsPlayByPlayActive();
// Adds a run scorer to the current entry of the play-by-play log.
void Sim_NoteRunScorer(const PlayerRecord* player);
// Test control of the stand-in (removed with it).
void Sim_StandInSetPlayByPlay(int active);
