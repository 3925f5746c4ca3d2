// Lineups: what the engine core asks of the roster management.
#pragma once

#include "platform/types.h"

// Batting-order index 0-8 of the side's player at a defensive position,
// -1 when the position does not bat.
i32 Lineup_GetBattingOrderOfPosition(i32 side, i32 position);
// Test control of the stand-in (removed with it): the answer for one side
// and position (1-10); every other answer is -1.
void Lineup_StandInSetBattingOrder(i32 side, i32 position, i32 battingOrder);

struct PlayerRecord;
// The player record in a position 1-10 of the side's lineup, null when the
// position is empty.
PlayerRecord* Lineup_GetPlayerFromPosition(i32 side, i32 position);
// Test controls of the stand-in (removed with it): the record of one side
// and position (null empties it); the reset empties every position.
void Lineup_StandInSetPlayer(i32 side, i32 position, PlayerRecord* record);
void Lineup_StandInClearPlayers();

// Registers the "InjuryInit" listener (game set-up).
void Injury_RegisterListener();
