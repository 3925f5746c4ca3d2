// The catcher's own step (field slot 1): he sets up behind the plate,
// receives the pitch with a motion chosen by its location, returns the
// ball and reacts to pop-ups, fouls and plays at the plate; and the
// walk-off toward the dugout that every defender runs after the third out
// (action state 31).
#pragma once

#include "platform/types.h"

struct Player;

// His spot behind home plate (ft) and facing toward the field (rad).
inline constexpr f32 CATCHER_SPOT_X = -3.5f;
inline constexpr f32 CATCHER_SPOT_Y = -3.5f;
inline constexpr f32 CATCHER_FACING = 0.7853982f;
// The receiving motions: 551 + the pitch's 3 x 3 cell (555 down the middle).
inline constexpr i32 CATCHER_RECEIVE_MOTION = 551;
inline constexpr i32 CATCHER_MIDDLE_MOTION = 555;

// The catcher's step (Player_Update calls it for field slot 1).
void Catcher_Update(Player* player);
// The 3 x 3 cell (0-8) of the pitch's target point in the current
// batter's zone units: row 0 for v >= 1, 1 for -1 <= v < 1, 2 below;
// column 0 for u < -1, 1 for -1 <= u < 1, 2 from 1 on.
i32 Catcher_PitchZone3x3();
// Looks for a receiving motion that meets the pitch; a pitch that none
// meets but that comes within 10 ft of home is still taken with 555.
void Catcher_TryCatchPitch(Player* player);
// The walk-off toward his team's dugout, every step in action state 31.
void Player_LeaveField(Player* player);
