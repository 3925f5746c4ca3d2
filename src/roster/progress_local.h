// What only the development steps and their tests share: the steps with
// their draws passed in, the growth factor and the tables' readings of a
// record from outside.
#pragma once

#include "roster/playergen.h"
#include "roster/playergen_local.h"
#include "roster/progress.h"

// The development category (byte 246) within 1..12.
i32 Progress_CategoryOf(const PlayerRecord* player);
// The archetype the hitter tables read: byte 247 when within 0..30, else
// the most common archetype of the player's position.
i32 Progress_HitterArchetypeOf(const PlayerRecord* player);
// The archetype the pitcher tables read: byte 247 when within 28..30, else
// 30.
i32 Progress_PitcherArchetypeOf(const PlayerRecord* player);
// The growth factor F of `steps` steps (1 when steps <= 0).
f32 Progress_GrowthFactor(const PlayerRecord* player, i32 steps);
// The steps with the draws taken from `draws` (the outcome first).
void Progress_HitterStepWith(PlayerRecord* player, i32 steps, PlayerGenDraws& draws);
void Progress_PitcherStepWith(PlayerRecord* player, i32 steps, PlayerGenDraws& draws);
// Age clamped to 19..47, less 19: the aging tables' index.
i32 Progress_AgeIndex(i32 age);
// A year's points at `age` (growth or decline by the years from the peak-
// start or decline age, clamped to the tables), before the coach factor.
i32 Progress_YearPoints(i32 age, i32 peakStart, i32 decline);
// The coach factor f of the year's points (1 when a post is vacant).
f32 Progress_CoachFactor(const PlayerRecord* player);
// The scouted category for a scout of skill k.
i32 Progress_ScoutedCategoryWith(const PlayerRecord* player, i32 skill);
// The injury's cost with the draws taken from `draws` (a, b, then the
// points' draw).
void Progress_InjuryLossWith(PlayerRecord* player, PlayerGenDraws& draws);
