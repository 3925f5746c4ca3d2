// What the scouts make of players. With scouting on in a franchise nobody
// sees a player's true ratings: every club sees them through its scout, the
// true value moved by an error whose size depends on the scout's skill, the
// player's age and the scout's bonuses. The error is a pure function of the
// player's name, the skill and the true value, so a player shows the same
// estimate every time until one of them changes.
#pragma once

#include "league/playerrecord.h"

// 1 in franchise mode, with no roster-editing menu (409-433) in list slot
// 0, a career attached and its scouting option positive.
int Scout_IsScoutingActive();
// Stores the career's scouting option.
void Scout_SetScoutingOption(i32 value);
// The user's scout (cached; fetched again when it no longer works for the
// user's club); null when the post is vacant.
u8* Scout_GetUserScout();
// The core rule: the value moved within +-spread, 0..100.
i32 Scout_Distort(i32 skill, i32 value, i32 age, const PlayerRecord* player, f32 factor);
// The factor that scales a scout's error for a player (his bonuses).
f32 Scout_GetAccuracyFactor(const u8* scout, const PlayerRecord* player);
i32 Scout_EstimateOverall(const u8* scout, const PlayerRecord* player);
// Never below the estimated overall.
i32 Scout_EstimatePotential(const u8* scout, const PlayerRecord* player);
// The overall as the club's scout sees it (the true overall when scouting
// is off or the club has no scout). The two names are one estimate.
i32 Scout_EstimateOverallForTeam(i32 team, const PlayerRecord* player);
i32 Scout_GetOverall(i32 team, const PlayerRecord* player);
// The overall outside franchise mode; in it the scouted potential (with
// scouting and a scout), else the true potential.
i32 Scout_GetPotential(i32 team, const PlayerRecord* player);
// The same for the user's scout.
i32 Scout_GetUserOverall(const PlayerRecord* player);
i32 Scout_GetUserPotential(const PlayerRecord* player);
// A single rating as the user's scout sees it (his pitching skill for a
// pitcher's ratings, else his hitting skill; no bonuses).
i32 Scout_EstimateForUser(i32 value, i32 age, i32 pitcher, const PlayerRecord* player);
// The overall projected one year back, with the flag set and scouting
// active as the user's scout sees it.
i32 Scout_ProjectUserOverall(const PlayerRecord* player, int scouted);
// The overall projected `years` ahead as the club's scout sees it.
i32 Scout_ProjectOverallForTeam(i32 team, const PlayerRecord* player, i32 years);
