// The in-game initialisation and the way back to the front end: the
// PRE_GAMEINIT, GAMEINIT and GAMETOSHELL modes.
#pragma once

#include "platform/types.h"

int PreGameInit_Update(u32 step, u8 mode, f32 dt);
void GameInit_Enter(u8 mode);
int GameInit_Update(u32 step, u8 mode, f32 dt);
void GameInit_Render(u32 step, u32 frame, u8 mode, f32 dt);
void GameInit_Exit(u8 mode);
void GameToShell_Enter(u8 mode);
int GameToShell_Update(u32 step, u8 mode, f32 dt);
void GameToShell_Exit(u8 mode);
