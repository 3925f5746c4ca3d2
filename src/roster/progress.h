// Player development: the steps that move a player's ratings up (growth)
// or down (a player made young again), the year's development points by
// age and coaching, the yearly aging of physical and pitching ratings, the
// projected overall (potential), the cost of an injury and the progress
// the user sees. Every draw comes from the franchise generator.
#pragma once

#include "league/playerrecord.h"
#include "platform/types.h"

// ---- Development steps ----
// The hitting, fielding and running ratings of any player by `steps`
// steps; for a position player the overall (byte 192) is recomputed.
void Progress_HitterDevelopmentStep(PlayerRecord* player, i32 steps);
// A pitcher's stamina, repertoire and pitching ratings by `steps` steps
// (after the hitter step), then bytes 220 and 221 and his overall.
// Nothing for a player who is not a pitcher.
void Progress_PitcherDevelopmentStep(PlayerRecord* player, i32 steps);

// ---- A year ----
// The year's development points (growth before the peak-start age, decline
// past the decline age, scaled by the club's coaches) and the steps they
// cross.
void Progress_YearlyRatingChanges(PlayerRecord* player);
// Ten per-age draws change speed, 261, 96, 97, weight, 123, 122, 307, 306
// and 117; the 'Y' and 'B' marks may appear; 105, 106, 107 and 152 follow.
void Progress_AgePhysicalRatings(PlayerRecord* player);
// Stamina (30..127), pitch speeds and controls by three per-age factors;
// backward inverts every factor, which undoes a year.
void Progress_AgePitcherRatings(PlayerRecord* player, int backward);
// The development cost of an injury: points and perhaps the category.
void Progress_InjuryDevelopmentLoss(PlayerRecord* player);

// ---- Potential ----
// The overall the player would have `years` years on (negative: back),
// from a copy of his record; the record is never written. Draws from the
// franchise generator seeded from the record, and leaves the generator as
// it found it.
i32 Progress_ProjectOverall(const PlayerRecord* player, i32 years);
// Byte 250: the projection to the peak-start age when he is younger, else
// the current overall.
void Progress_ComputePotential(PlayerRecord* player);
// Byte 250.
i32 Rating_GetPotential(const PlayerRecord* player);
// Writes byte 250 to *potential; 1 when the decline age is below the age.
int Progress_GetPotentialIfDeclining(const PlayerRecord* player, i32* potential);

// ---- What the user sees ----
// The development category (1..12) as the user's scout sees it.
i32 Progress_GetScoutedCategory(const PlayerRecord* player);
// The overall now minus one year ago (positive: improved); with the flag,
// both as the user's scout sees them.
i32 Progress_GetPlayerProgress(const PlayerRecord* player, int scouted);
// The whole-number mean age of the team's players in the league view, 0
// for a team without players.
i32 Roster_GetAverageAge(i32 team);

// ---- The progress page ----
struct ScreenMessage;
// The page's messages: the first of the screen opens slot 0 on the user's
// club, left and right move the column cursor, advance goes to the draft
// summary, Back answers the integer -1; anything else is not handled.
void* ProgressPage_HandleMessage(const ScreenMessage& message);
