// Contract prices: how many years a player wants, what he demands a year,
// the higher price he opens a negotiation with and what an offer of another
// length is worth to him; the twin valuation of coach offers. A player's
// draws are seeded from his own record (speed x age + games played), so he
// asks the same until he plays a game; the franchise generator is reseeded
// with a fresh seed after each.
#pragma once

#include "league/playerrecord.h"
#include "platform/types.h"

// 0..5 by the overall (51, 71, 81, 91, 96 start classes 1-5; above 100 is 0).
i32 Contract_GetOverallClass(const PlayerRecord* player);
// 0..4 by the age (25, 30, 34, 38 start classes 1-4; above 44 is 0).
i32 Contract_GetAgeClass(const PlayerRecord* player);
// 1..7 years (0 when no entry of the row hits: never with the table).
i32 Contract_GetDesiredYears(const PlayerRecord* player);
// BP a year, at least 1.
i32 Contract_GetDemand(const PlayerRecord* player);
// 1.0 or more: the opening price is the demand times it.
f32 Contract_GetAskingFactor(const PlayerRecord* player);
// An offer of another length than desired is worth less (0 beyond 6 years
// off); at the desired length it is worth its BP.
i32 Contract_ValueOffer(i32 offeredYears, i32 offeredBP, i32 desiredYears, const PlayerRecord* player);
// Shorter than desired costs a coach a tenth a year (0 beyond 9); longer
// nothing.
i32 Contract_ValueCoachOffer(i32 offeredYears, i32 offeredBP, i32 desiredYears);
// A standard normal value (the polar method) on the franchise generator.
f32 FreeAgent_DrawNormal();

// The seven cumulative percentages of the years table (tests).
const u8* Contract_GetYearsRow(i32 overallClass, i32 ageClass);

// 1 while the user's negotiation record is open for a re-signing.
int Negotiation_IsResigning();

// A computer club's offer to extend the player's contract: accepted, his
// years grow (news 15); refused, his attitude drops.
void Contract_CpuExtend(i32 team, PlayerRecord* player);
