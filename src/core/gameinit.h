// The in-game initialisation and the way back to the front end: the
// PRE_GAMEINIT, GAMEINIT and GAMETOSHELL modes. Loading a game runs as a
// table of step functions, one call per update step, and ends with the
// loading screen's wait, the game generator's seed and the opening
// cut-scene.
#pragma once

#include "platform/types.h"

struct GameSettings;

// A step of the initialisation table: takes (state, settings), starts with
// state 0 and returns the next state; 0 ends the step.
using GameInitStepFn = i32 (*)(i32 state, GameSettings* settings);
struct GameInitStep {
  const char* name;
  GameInitStepFn fn;
};
inline constexpr int GAMEINIT_STEP_COUNT = 12;
// The table: GAMEINIT_STEP_COUNT records, then the end record {null, null}.
const GameInitStep* GameInit_GetStepTable();

// Mode handlers (the mode table's slots).
int PreGameInit_Update(u32 step, u8 mode, f32 dt);
void GameInit_Enter(u8 mode);
int GameInit_Update(u32 step, u8 mode, f32 dt);
void GameInit_Render(u32 step, u32 frame, u8 mode, f32 dt);
void GameInit_Exit(u8 mode);
void GameToShell_Enter(u8 mode);
int GameToShell_Update(u32 step, u8 mode, f32 dt);
void GameToShell_Exit(u8 mode);

// Ends the loading screen's wait as if the player had pressed.
void GameInit_SetAdvanceFlag();
// 1 once the loading screen's wait is over; tests clear it.
i32 GameInit_GetAdvanceFlag();
void GameInit_ClearAdvanceFlag();
// Leaves a game for the front end (requests GAMETOSHELL). -> 6; in an
// online game the game-result report's result, 0 when none is sent.
i32 GameInit_RequestGameToShell();
// The release of a game: its objects, then the game's load set.
void GameInit_FreeGame();
void GameInit_FreeGameObjects();
// Clears the initialisation's sub-phase word (the finish step's flag);
// the game set-up's last step calls it.
void GameInit_ClearSubPhase();
// 1 unless the pregame game mode is 6, 7 or 8.
i32 GameInit_IsSpecialMode();

// The table's position and the current step's state, for tests and the
// debug display: the index of the current record (GAMEINIT_STEP_COUNT at
// the end record) and its state.
int GameInit_GetStepIndex();
i32 GameInit_GetStepState();

