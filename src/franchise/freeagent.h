// Free agents signed by the clubs: whom a club would take for a position
// code, and the signing itself.
#pragma once

#include "league/playerrecord.h"
#include "platform/types.h"

// The free agent the club would sign for the position code (-1 closer, 0
// reliever, 1 starter, 2-10 a fielding position); null when none.
PlayerRecord* FreeAgent_ChooseForTeam(i32 code, i32 team);
// Puts the player under contract with the club, on the major roster (flag
// 1) or the minors: team and roster bytes, salary and years at least 1,
// lineup fields reset, news 4.
void FreeAgent_SignPlayer(PlayerRecord* player, i32 team, i32 major);
// A computer club's in-season offer to the free agent: 1 when affordable
// and accepted (he is signed to the major roster), else 0 and nothing
// changes.
i32 FreeAgent_CpuSignInSeason(PlayerRecord* player, i32 team);

// Test control of the stand-in (removed with it): the free agent every
// choice names (null: nobody).
void FreeAgent_StandInSetChoice(PlayerRecord* player);
