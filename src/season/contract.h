// Releases and their cost: what a club pays to let a player under contract
// go, and whether a veteran may still be sent down instead.
#pragma once

#include "league/playerrecord.h"
#include "platform/types.h"

// What is left of this season's salary and half of every later year, in
// budget points; read only while a season is loaded.
f32 Contract_ReleaseCost(const PlayerRecord* player);
// 1 when a season is loaded and the player is a major-leaguer of 30 or more
// whose release costs at least one budget point: he cannot be sent down.
i32 Contract_IsCostlyRelease(const PlayerRecord* player);
// The computer general manager's release: the club pays the cost, news 6,
// free agency, and the four backup ids -1 and share marks 0.
void Contract_ReleaseAndClearLineupMarks(PlayerRecord* player);

// Test control of the stand-in (removed with it): the one player whose
// release is costly, at that cost (null: nobody).
void Contract_StandInSetCostly(const PlayerRecord* player, f32 cost);
