// The in-game HUD: what the engine core calls.
#pragma once

#include "platform/types.h"

struct KitCamera;

int HUD_SetCamera(KitCamera* camera);
int Pause_UpdateMode(u32 step, u8 mode, f32 dt);
