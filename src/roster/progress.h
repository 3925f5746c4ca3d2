// Player development: the steps that move a player's ratings up (growth)
// or down (a player made young again), by his archetype's gains, his
// development category's outcome chances and, for growth, his remaining
// development points and his minor-league manager. Every draw comes from
// the franchise generator.
#pragma once

#include "league/playerrecord.h"
#include "platform/types.h"

// The hitting, fielding and running ratings of any player by `steps`
// steps; for a position player the overall (byte 192) is recomputed.
void Progress_HitterDevelopmentStep(PlayerRecord* player, i32 steps);
// A pitcher's stamina, repertoire and pitching ratings by `steps` steps
// (after the hitter step), then bytes 220 and 221 and his overall.
// Nothing for a player who is not a pitcher.
void Progress_PitcherDevelopmentStep(PlayerRecord* player, i32 steps);

// The yearly development: the age change of the physical ratings and the
// year's development steps.
void Progress_AgePhysicalRatings(PlayerRecord* player);
void Progress_YearlyRatingChanges(PlayerRecord* player);
