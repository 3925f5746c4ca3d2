// The front end's mode handlers and start-up hooks that the engine core calls.
#pragma once

#include "platform/types.h"

int Screen_Update(f32 dt);
void Shell_Render(u32 step, u32 frame, u8 mode, f32 dt);
void LoadingMovie_EnterMode(u8 mode);
void Title_EnterMode(u8 mode);
int Title_UpdateMode(f32 dt);
void Title_ExitMode(u8 mode);
void Shell_EnterAttractMode(u8 mode);
int Shell_UpdateMode(f32 dt);
void Shell_ExitMode(u8 mode);
// The movie player's timing set-up at start-up.
void Movie_TimingSetup();
