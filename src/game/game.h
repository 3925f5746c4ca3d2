// The game in progress: the mode handlers and releases the engine calls.
#pragma once

#include "platform/types.h"

int Game_Step(u32 step, u8 mode, f32 dt);
int Game_StepSlowMotion(u32 step, u8 mode, f32 dt);
// Releases the in-game objects (teams, players, bodies, ball).
void Game_Release();
