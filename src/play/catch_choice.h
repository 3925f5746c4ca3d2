// The special catches of a fielder chasing the ball: a jump at the wall, a
// leaping catch at the wall, a forward dive or a dive. Each step the
// choice below decides whether he commits and with which motion; the
// fielder update then plays it (the dive-pending, jump-pending and wall
// catch states of the fielder record, play/roles.h).
//
// Units: feet, frames of 1/60 s, radians.
#pragma once

#include "platform/types.h"

struct Player;
struct CatchMatch;

// The computer-controlled ball fielder's choice; also steers his pursuit.
// Nothing without a ball fielder or for a person-controlled fielding team.
void PlayBase_ChooseComputerCatch();
// The choice of a fielder chasing the ball or backing up.
void PlayBase_ChooseBackupCatch(Player* player);

// The tries, each 1 when the catch applies (result filled by the catch
// solver). wallDistance: ft to the wall ahead of the fielder (very large
// without one).
int PlayBase_TryWallLeap(Player* player, CatchMatch* result, f32 reach, f32 wallDistance);
int PlayBase_TryForwardDive(Player* player, CatchMatch* result, f32 reach, f32 wallDistance);
int PlayBase_TryDive(Player* player, CatchMatch* result, f32 reach);
int PlayBase_TryWallJump(Player* player, CatchMatch* result, f32 reach, f32 wallDistance);

// The distance to the wall ahead: a wall ray from the fielder's position
// raised by 3 ft along his facing; very large when the ray meets nothing.
f32 PlayBase_GetWallDistance(const Player* player);
// The reach margins of the leap (a) and the dive (b): 5 and 5 ft, 8 and
// 12 with a usable second intercept, both times the tuning row 37.
void PlayBase_GetReachMargins(const Player* player, f32* leap, f32* dive);
