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
