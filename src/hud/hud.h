// The in-game HUD: what the engine core calls.
#pragma once

#include "platform/types.h"

struct KitCamera;

int HUD_SetCamera(KitCamera* camera);
int Pause_UpdateMode(u32 step, u8 mode, f32 dt);

// ---- The HUD's part in the in-game initialisation ----
struct GameSettings;
// Step of the in-game initialisation table: -> next state, 0 when done.
i32 Hud_Init(i32 state, GameSettings* settings);
// The pause-menu screen handler named with the screen set "INGAME".
int HUD_PauseMenuHandler(void* screen, int message);
// The end of the loading screen: installs the in-game menu handler, starts
// the box score's game unless in Ziv Azuz, requests play state 1 and
// APPDIR_MODE_CUTSCENE2, makes the opening cut-scene pending, posts event 14.
void HUD_StartGame();
// Set to 1 when a game is left for the front end.
void HUD_SetReturnedFromGame(int flag);
// Registers the listener "Ziv Azuz".
void Duel_RegisterListener();
