// The wind of an open-air ballpark: a constant vector for the game block,
// drawn once per game from the ballpark's climate bytes, and a displayed
// speed and direction that drift in gusts around it. Display only: the
// draws come from the second generator, never from the game generator.
#pragma once

#include "platform/types.h"

// The wind state: cleared and drawn by Wind_Init at every game start;
// never saved. Speeds in mph, directions in degrees.
struct WindState {
  f32 baseDirection;     // fixed for the game
  f32 currentDirection;  // drifts toward the target
  f32 targetDirection;
  f32 baseSpeed;         // fixed for the game; 0 means no wind
  f32 currentSpeed;      // drifts toward the target
  f32 targetSpeed;
  f32 gustTimer;         // s to the next new target
};
extern WindState gWind;

// Climate bytes of a ballpark record (signed): the open-air byte is
// STADIUM_ROOF ('O'); the speed of months 3-10 at STADIUM_WIND_SPEED +
// month, of months 0-2 at byte 0; the direction of months 0-10 at
// STADIUM_WIND_DIRECTION + month. December reads November's bytes.
inline constexpr u8 WIND_OPEN_AIR = 'O';
inline constexpr f32 WIND_MPH_TO_FTPS = 1.4666667f;
inline constexpr f32 WIND_VECTOR_SCALE = 0.45f;  // share of the wind the game block's vector keeps

// The in-game initialisation step (game.h declares it): the state, the
// game block's wind vector. Wind_Update (game.h) drifts the gusts.
// The displayed speed (mph) while the pregame "Wind" option is on, else 0.
f32 Wind_GetSpeed();
// The displayed direction, degrees.
f32 Wind_GetDirection();
