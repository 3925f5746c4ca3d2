// What the franchise's creation and rollover ask of the season that the
// season's code does not answer yet (stand-ins in
// career_season_standin.cpp).
#pragma once

#include "platform/types.h"

// Sets the season's pending league-data refresh flag (the career clears it
// when it leaves the club pick).
void Season_SetPendingRefresh(i32 value);
i32 Season_StandInGetPendingRefresh();
// The running season's fantasy-draft order option (1 "Random Order",
// 2 "Fixed Order", 3 "Serpentine"; 0 off or without a season).
i32 Season_GetDraftOrderOption();
// The playoffs record's current round, -1 without playoffs.
i32 Playoffs_GetCurrentRound();
// The post-season main menu of the game mode.
i32 Season_GetPostSeasonMainMenu();
