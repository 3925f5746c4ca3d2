/*
 * Holds the season's shared day state and unpacks its lineup selector: 3 gives DH 1 and RHP 1, 2
 * gives 1 and 0.
 */
#include "season/day_state.h"

SeasonDayState gSeasonDay = {};
u8 gSeasonKeptState = 0;

int Season_IsScheduledGameStart() { return gSeasonDay.scheduledGameStart ? 1 : 0; }
void Season_SetScheduledGameStart(int value) { gSeasonDay.scheduledGameStart = value ? 1u : 0u; }

i32 Season_GetLineupVariantDH() { return static_cast<i32>(gSeasonDay.lineupVariantSelector / 2); }
i32 Season_GetLineupVariantRHP() { return static_cast<i32>(gSeasonDay.lineupVariantSelector & 1u); }
