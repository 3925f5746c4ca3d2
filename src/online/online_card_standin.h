// What the list pages read of the online user card until it exists: the
// shown card's wins, losses and quits of the four levels and their total
// (five each), and its rates.
#pragma once

#include "platform/types.h"

const i32* OnlineCard_GetWins();
const i32* OnlineCard_GetLosses();
const i32* OnlineCard_GetQuits();
f32 OnlineCard_GetAvgGameLength();
f32 OnlineCard_GetRunsPer9();
f32 OnlineCard_GetBattingAverage();
f32 OnlineCard_GetSlugging();
f32 OnlineCard_GetOnBase();
f32 OnlineCard_GetStealsPer9();
f32 OnlineCard_GetHomeRunsPer9();
f32 OnlineCard_GetERA();
f32 OnlineCard_GetStrikeoutsPer9();
f32 OnlineCard_GetAvgTeamRating();

// Test control of the stand-in (removed with it): the card's figures (ten
// rates in the order above); null gives zeros.
void OnlineCard_StandInSet(const i32* wins, const i32* losses, const i32* quits, const f32* rates);
