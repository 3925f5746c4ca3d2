// What only the ball's own files and their tests use.
#pragma once

#include "game/ball.h"
#include "game/game.h"

// The lift coefficient at a speed (ft/s): the table's segment of
// min(trunc(speed), 220) / 10, interpolated with the uncapped speed.
f32 Ball_GetLiftCoefficient(f32 speed);
// The spin display's mode (0-5) and rate for a play state; in play state
// 14 by the selected pitch's kind (0-8) and the pitcher's throwing hand.
void Ball_ChooseSpinDisplay(u8 playState, i32 pitchKind, int leftHanded, f32 horizontalSpeed, i32* mode,
                            f32* rate);
