// What the season's booking of a game asks of the clubs' rosters: the
// daily injury countdown, the injuries of a side after a game, and the
// computer general manager's reaction to a result.
#pragma once

#include "platform/types.h"

// One calendar day of the injury countdown.
void Injury_DailyTick();
// The injury replacements a side logged in the game just booked (team: the
// side's team record; played: the user played the game).
void Injury_AfterGameSide(i32 side, u8* team, const u8* date, int played);
// The club's general manager after a game it won or lost by `margin` runs
// (its runs minus the opponent's).
void CpuGM_AfterGame(i32 team, i32 margin);
