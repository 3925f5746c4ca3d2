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
// The rest of a game simulated from the inning, half and outs given (the
// quit-and-simulate choice of the pause).
void Sim_FinishGame(i32 kind, i32 visitor, i32 home, i32 inning, i32 half, i32 outs);

// ---- The quick simulation's play-by-play, as the box score sees it ----
struct PlayerRecord;
// 1 while a watched quick simulation with play-by-play text runs.
int Sim_IsPlayByPlayActive();
// Adds a run scorer to the current entry of the play-by-play log.
void Sim_NoteRunScorer(const PlayerRecord* player);
// Test control of the stand-in (removed with it).
void Sim_StandInSetPlayByPlay(int active);
// The next batting index of the side at bat in the game cast (0 without
// the simulation's data), and of a side (0/1).
i32 Sim_GetCurrentBattingIndex();
i32 Sim_GetBattingIndexOfSide(i32 side);

// ---- The playoffs, as the box score sees them ----
// 1 in playoff mode, or in a season whose regular season is over.
int Playoffs_IsActive();
// The series record shown on the bracket (144 bytes; i32 words: 1 the seed
// row of the club listed first, 5-11 and 12-18 the two listed scores of
// games 1-7, 33 the series length, 34 games played, 35 the round depth),
// null without a playoffs record.
u8* Playoffs_GetShownSeries();
// Test control of the stand-ins above (removed with them): the playoffs
// flag and shown series (null: none).
void Playoffs_StandInSetShown(int active, u8* series);

// ---- A whole game played by the quick simulation ----
// Plays a game between the two teams into the box score (the in-game team
// database built for them first).
void Sim_PlayGame(i32 away, i32 home);
